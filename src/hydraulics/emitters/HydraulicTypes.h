#pragma once

#include "core/HydraulicData.h"

#include <QHash>
#include <QString>

#include <vector>

// One type-replacement rule of the hydraulic bulk change: catalogue items of
// one kind whose type and sub-type equal the given texts take the new ones.
struct ChangeHydraulicsItem {
    // The item kinds: even kinds carry a sub-type, odd ones stand for the type
    // alone (for radiators the family with its main type).
    enum Kind : qint32 {
        RadiatorSize = 0,
        RadiatorMainType = 1,
        FloorHeatingSubType = 2,
        FloorHeatingSystem = 3,
        PipeSize = 4,
        PipeType = 5,
        ValveSubType = 6,
        ValveType = 7,
        ResistSubType = 8,
        ResistType = 9,
        OverflowValveSubType = 10,
        OverflowValveType = 11,
        ControllerSubType = 12,
        ControllerType = 13,
        PointResistSubType = 14,
        PointResistType = 15,
        InsulationSubType = 16,
        InsulationType = 17,
        OneTubeValveSubType = 18,
        OneTubeValveType = 19,
        Medium = 20,
    };

    qint32 ItemKind = 0;
    QString Type;
    QString SubType;
    QString NewType;
    QString NewSubType;

    ChangeHydraulicsItem() = default;
    ChangeHydraulicsItem(qint32 kind, const QString &type, const QString &subType)
        : ItemKind(kind), Type(type), SubType(subType)
    {
    }

    // Kind, type and sub-type equal, compared exactly; the new texts do not
    // take part.
    bool Matches(qint32 kind, const QString &type, const QString &subType) const
    {
        return ItemKind == kind && Type == type && SubType == subType;
    }
    bool Matches(const ChangeHydraulicsItem &other) const { return Matches(other.ItemKind, other.Type, other.SubType); }

    // The device-database item type of a kind; 0 for a kind outside 0 to 20.
    static qint16 DeviceTypeOfKind(qint32 kind);
    // The kind of a node of a catalogue item's own tree: its top-level nodes
    // give the odd kind of the item's type, the nodes beneath them the even
    // one; the medium has one kind. -1 for a type without kinds.
    static qint32 KindOfNode(qint16 deviceType, bool topLevel);
    // The language text of "IDS_SALDRINTYPES+" and the kind.
    static QString KindText(qint32 kind);
    // kind#type#subtype, the key of the replacement table.
    static QString KeyText(qint32 kind, const QString &type, const QString &subType);
    QString KeyText() const { return KeyText(ItemKind, Type, SubType); }
    // newtype#newsubtype.
    QString ReplacementText() const { return NewType + QLatin1Char('#') + NewSubType; }
    // "type subtype" and "newtype newsubtype", the display columns.
    QString OldText() const { return Type + QLatin1Char(' ') + SubType; }
    QString NewText() const { return NewType + QLatin1Char(' ') + NewSubType; }

    // The line of a rules file: kind#type#subtype#newtype#newsubtype.
    QString ToLine() const;
    // Fills the rule from one line of a rules file: the first four fields
    // end at the first "#" each, the rest of the line is the new subtype; a
    // line that runs out of separators leaves the later fields as they are.
    // Raises the conversion error for a kind that is not a whole number.
    void Parse(const QString &line);
    // The separators of a line; a line of a rules file holds four or more.
    static int SeparatorCount(const QString &line) { return int(line.count(QLatin1Char('#'))); }
};

// The type mapping of the hydraulic bulk change: while collecting, every item
// reports its (kind, type, sub-type) triples and each new one becomes a rule;
// while replacing, the rules' replacement table gives the new texts.
class HydraulicTypeMapping : public HydraulicChangeRules {
public:
    // Collecting appends to them through the const interface.
    mutable std::vector<ChangeHydraulicsItem> Rules;

    // Fills the replacement table from the rules; the replace run reads only
    // the table.
    void BuildLookupTable();
    // Collect (replace false): appends a rule for a triple no rule matches
    // yet and answers false. Replace: true, with new texts, when the table
    // holds a replacement whose new type is not empty; a new type equal to
    // the text of "IDS_DELETECAPTION" empties the type.
    bool MapItemType(qint16 kind, QString &type, QString &subType, bool replace) const override;

private:
    QHash<QString, QString> m_lookup;
};
