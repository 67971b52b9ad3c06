#pragma once

#include "core/MakroItem.h"
#include "hydraulics/emitters/OneTubeRadiatorConnection.h"

// A radiator connection macro: how a radiator joins a one-pipe loop, stored
// under a name in the project (item type 103), so that the same connection
// goes onto many radiators.
class TConnectionMakro : public TMakroItem {
public:
    static constexpr qint16 ClassVersion = 14;
    static constexpr qint16 MinVersion = 10;
    // The record's one chunk: the connection.
    static constexpr qint16 TagConnection = 1;

    TConnectionMakro() = default;

    TOneTubeRadiatorConnection Connection;

    bool Load(MyMemoryStream &stream, qint16 version) override;
    bool Save(MyMemoryStream &stream, bool writeVersion) override;
    void ImportText(TParserStream &parser, qint16 version) override;
    void WriteXML(XmlNode parent, const QString &path) override;
    bool ReadXML(XmlNode element, QString &path) override;
    // A default connection, so that nothing of a former load stays.
    void Reset() override { Connection = TOneTubeRadiatorConnection(); }

    // The connection record's version of a macro version (10 to 14).
    static qint16 ConnectionVersion(qint16 makroVersion) { return qint16(40 + makroVersion); }
};
