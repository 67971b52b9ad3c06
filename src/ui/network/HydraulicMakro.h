#pragma once

#include "core/MakroItem.h"
#include "hydraulics/network/Hydraulic.h"

// A hydraulic macro: the hydraulic data of a network element stored under a
// name in the project (item type 101), so that the same pipe, insulation,
// valve and fitting choices go onto many elements.
class THydraulicMakro : public TMakroItem {
public:
    static constexpr qint16 ClassVersion = 14;
    static constexpr qint16 MinVersion = 10;
    // The record's one chunk: the hydraulic data.
    static constexpr qint16 TagHydraulic = 1;

    THydraulicMakro() = default;

    THydraulic Hydraulic;

    bool Load(MyMemoryStream &stream, qint16 version) override;
    bool Save(MyMemoryStream &stream, bool writeVersion) override;
    // The settings set of the macro text files.
    void ImportText(TParserStream &parser, qint16 version) override;
    void WriteXML(XmlNode parent, const QString &path) override;
    bool ReadXML(XmlNode element, QString &path) override;
    // A default hydraulic data set, so that nothing of a former load stays.
    void Reset() override { Hydraulic = THydraulic(); }

    // The hydraulic record's version of a macro version (10 to 14).
    static qint16 HydraulicVersion(qint16 makroVersion) { return qint16(246 + makroVersion); }
};
