#pragma once

#include "devicedb/items/ExpansionVesselSizing.h"

#include "platform/Xml.h"

#include <QString>

class MyMemoryStream;
class TClipboardStream;
class TMedium;
class TPrintfStringStream;
class TUsedMaterial;

// The string-table entries of the vessel's report lines: plain 3350 to 3366,
// RTF 3370 to 3386.
enum ExpansionTankReportEntries { TankReportPlain = 3350, TankReportRtf = 3370 };

// The expansion vessel of a network (each primary network, and each heat
// changer for its secondary network): the sizing's inputs and results, the
// size the user chose, and its stored, exchanged and printed forms.
//
// The vessel keeps no link to a medium. Its owner hands its own medium to
// each calculation, so a vessel copied into another owner (a secondary
// network's vessel taken from its heat changer) is always calculated with
// the medium of the owner that holds it, and no copy can point at a medium
// that has gone.
class TExpansionTank : public ExpansionVesselSizing {
public:
    // The size chosen by the user; empty: the recommended one.
    QString Size;

    TExpansionTank() = default;
    // The defaults of a new vessel; results and error bits cleared.
    void SetDefaults();
    TExpansionTank &Assign(const TExpansionTank &other);
    float GetNetworkVolume() const { return NetworkVolume; }
    QString SizeInUse() const { return Size.isEmpty() ? RecommendedSize : Size; }

    // Sizes the vessel with its owner's medium: when the coefficient is
    // calculated and the medium is a catalogue one, the medium's properties
    // are brought up to date at its own temperatures and the expansion is
    // taken from its densities at the two vessel temperatures. A medium that
    // gives no densities there (not in the catalogue) leaves the coefficient
    // as it was and sets CoefficientMediumUnknown; the vessel is sized with
    // the coefficient it keeps. True when no error bit is set.
    bool Calculate(TMedium &medium);
    // The error list's line of a vessel whose coefficient its medium could
    // not give, naming the vessel's owner and the medium; empty without
    // that bit.
    QString CoefficientNote(const QString &owner, const QString &medium) const;

    // The fixed record inside the owner's record, in the owner's string
    // format.
    void ReadFromStream(MyMemoryStream &stream);
    void WriteToStream(MyMemoryStream &stream) const;
    // The element "ExpansionTank" under parent; the error bits are not
    // written.
    void WriteXML(XmlNode parent) const;
    int ReadXML(const XmlNode &element);

    void WriteReport(TPrintfStringStream &stream, bool rtf) const;
    // The title in row 0 and 13 column titles in row 1, from the column on.
    void WriteBiffHeader(TClipboardStream &clipboard, qint16 column) const;
    // 13 cells of the current row from the column on.
    void WriteBiffRow(TClipboardStream &clipboard, qint16 column) const;

    // One line of the chosen tank size (the user's, else the recommended
    // one), with the size's cost-estimate code when the line is new; nothing
    // when the type is not in the catalogue.
    void AddUsedMaterials(TUsedMaterial &used) const;

    // The chosen tank type's home page when it is a web address (see
    // DeviceDBItem::GetWebHomePage); empty without one, or when the type is
    // not in the catalogue or of another build type.
    QString HomePage() const;

    friend bool operator==(const TExpansionTank &, const TExpansionTank &) = default;
};

// Adds the report templates of the vessel to the string table.
void RegisterExpansionTankReportTexts();
