#pragma once

#include "core/MakroItem.h"
#include "hydraulics/emitters/TubeCooling.h"

// A pipe-cooling macro: the connection pipes and bypass of a one-pipe
// radiator stored under a name in the project (item type 105), so that the
// same pipes go onto many radiators.
class TTubeCoolingMakro : public TMakroItem {
public:
    static constexpr qint16 ClassVersion = 11;
    static constexpr qint16 MinVersion = 10;
    // The record's one chunk: the pipe cooling.
    static constexpr qint16 TagTubeCooling = 1;

    TTubeCoolingMakro() = default;

    TTubeCooling TubeCooling;

    bool Load(MyMemoryStream &stream, qint16 version) override;
    bool Save(MyMemoryStream &stream, bool writeVersion) override;
    void ImportText(TParserStream &parser, qint16 version) override;
    void WriteXML(XmlNode parent, const QString &path) override;
    bool ReadXML(XmlNode element, QString &path) override;
    // Nothing: the pipe cooling's reader empties its lists itself.
    void Reset() override {}
};
