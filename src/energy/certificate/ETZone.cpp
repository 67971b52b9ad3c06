/*
 * Stores, loads, copies and compares a certified unit together with its certificate document, and
 * composes the document's address blocks for output. The binary form is a row of tagged chunks
 * whose contents carry no names, so a writer and its reader must handle the same fields in the
 * same order; the document is a complete record nested in one chunk of the unit. The XML form goes
 * by attribute and element names instead, and a unit's XML holds its document as a child element.
 * The study of alternative systems stays an unparsed block of bytes with the version it belongs
 * to, and only the exchange form of other programs is parsed on reading.
 */
#include "ETZone.h"

#include "AlterSystems.h"

#include "core/Stream.h"
#include "core/XmlNodeHelpers.h"
#include "model/tables/RowTables.h"
#include "energy/zones/ZoneInfo.h"
#include "model/buildings/Building.h"
#include "model/rooms/Room.h"
#include "platform/Xml.h"
#include "core/Exception.h"
#include "core/KeyedTexts.h"
#include "core/Languages.h"
#include "storage/ProjektData.h"
#include "storage/ProjektOptions.h"

#include <QDate>
#include <QStringList>

#include <functional>

namespace {

// The value from StreamBeginChunk has to reach StreamEndChunk, so the content is passed in as a
// function that runs between the two. That function may itself write a whole nested record, as the
// unit does with its document.
void ETZoneWriteChunk(MyMemoryStream &stream, qint16 tag, const std::function<void()> &body)
{
    const qint64 at = StreamBeginChunk(stream, tag);
    body();
    StreamEndChunk(stream, at);
}

// The order of the pointers is the order in the stream. The list given here must name the same
// texts in the same order as the matching ETZoneWriteStrings call, because a swapped pair would be
// read without any error.
void ETZoneReadStrings(MyMemoryStream &stream, std::initializer_list<QString *> texts)
{
    for (QString *t : texts)
        stream.ReadString(*t);
}

void ETZoneWriteStrings(MyMemoryStream &stream, std::initializer_list<const QString *> texts)
{
    for (const QString *t : texts)
        stream.WriteString(*t);
}

void ETZoneReadAddressXML(const XmlNode &node, TETZoneDoc::Address &a)
{
    ReadXmlAttrText(node, QStringLiteral("ZipCode"), a.ZipCode);
    ReadXmlAttrText(node, QStringLiteral("City"), a.City);
    ReadXmlAttrText(node, QStringLiteral("Street"), a.Street);
    ReadXmlAttrShort(node, QStringLiteral("StreetType"), a.StreetType);
    // HousNr is the attribute's spelling in ETZoneWriteAddressXML too. Changing it on one side
    // alone would lose the house number between export and import, and changing both would cut off
    // files already written.
    ReadXmlAttrText(node, QStringLiteral("HousNr"), a.HousNr);
    ReadXmlAttrText(node, QStringLiteral("Building"), a.Building);
    ReadXmlAttrText(node, QStringLiteral("StairCase"), a.StairCase);
    ReadXmlAttrText(node, QStringLiteral("Floor"), a.Floor);
    ReadXmlAttrText(node, QStringLiteral("Door"), a.Door);
}

void ETZoneReadDateXML(const XmlNode &node, std::array<qint16, 3> &date)
{
    // The array order of year, month and day is shared with the constructor, the stream form and
    // ETZoneWriteDateXML.
    ReadXmlAttrShort(node, QStringLiteral("Year"), date[0]);
    ReadXmlAttrShort(node, QStringLiteral("Month"), date[1]);
    ReadXmlAttrShort(node, QStringLiteral("Day"), date[2]);
}

// The shortest general form that reads back as the same float, so that an
// export and its re-import hold the same values.
QString ETZoneExactFloatText(float value)
{
    // Tries 5 to 8 significant digits and stops at the first text that reads back equal. 0.1 is
    // done at once, while 1234.567 fails as 1234.6 and as 1234.57 and is accepted with 7 digits.
    for (int precision = 5; precision < 9; ++precision) {
        const QString text = XmlFloatText(value, ffGeneral, precision, 1);
        if (text.toFloat() == value)
            return text;
    }
    // Nine significant digits are enough to tell any two floats apart, so this last form needs no
    // check. A NaN also ends here, since it never equals itself.
    return XmlFloatText(value, ffGeneral, 9, 1);
}

void ETZoneWriteExactFloat(XmlNode node, const char *name, float value)
{
    node.SetAttribute(QString::fromLatin1(name), ETZoneExactFloatText(value));
}

void ETZoneWriteAddressXML(XmlNode node, const TETZoneDoc::Address &a)
{
    WriteXmlAttrText(node, QStringLiteral("ZipCode"), a.ZipCode);
    WriteXmlAttrText(node, QStringLiteral("City"), a.City);
    WriteXmlAttrText(node, QStringLiteral("Street"), a.Street);
    WriteXmlAttrInt(node, QStringLiteral("StreetType"), a.StreetType);
    WriteXmlAttrText(node, QStringLiteral("HousNr"), a.HousNr);
    WriteXmlAttrText(node, QStringLiteral("Building"), a.Building);
    WriteXmlAttrText(node, QStringLiteral("StairCase"), a.StairCase);
    WriteXmlAttrText(node, QStringLiteral("Floor"), a.Floor);
    WriteXmlAttrText(node, QStringLiteral("Door"), a.Door);
}

void ETZoneWriteDateXML(XmlNode parent, const QString &name, const std::array<qint16, 3> &date)
{
    XmlNode node = parent.AddChild(name);
    WriteXmlAttrInt(node, QStringLiteral("Year"), date[0]);
    WriteXmlAttrInt(node, QStringLiteral("Month"), date[1]);
    WriteXmlAttrInt(node, QStringLiteral("Day"), date[2]);
}

// The lines of an address block: words joined by blanks into a line buffer,
// each closed line kept when not empty.
class ETZoneAddressLines {
public:
    void Add(const QString &text, const QString &suffix = QString())
    {
        // An empty word is dropped together with its suffix, so a missing floor or door leaves
        // neither a lone caption nor a double blank.
        if (text.isEmpty())
            return;
        if (!m_line.isEmpty())
            m_line += QLatin1Char(' ');
        m_line += text + suffix;
    }
    void Close()
    {
        // A line without words is not kept, so callers can close after optional parts without
        // testing whether anything was added.
        if (!m_line.isEmpty())
            m_lines.append(m_line);
        m_line.clear();
    }
    // The street, its type, the house number and the building, staircase,
    // floor and door parts of an address, then the line closed.
    void AddStreetLine(const TETZoneDoc::Address &a)
    {
        // With the street "Fő", a type whose list text is "utca", the house number "12" and no
        // further parts, the line becomes "Fő utca 12.".
        Add(a.Street);
        Add(StreetTypeText(a.StreetType));
        // The number gets its closing dot unless it was typed with one: "12" and "12." both give
        // "12.". With no number the dot is not added either, because Add returns on the empty text
        // first.
        Add(a.HousNr, a.HousNr.endsWith(QLatin1Char('.')) ? QString() : QStringLiteral("."));
        Add(a.Building, PartSuffix("IDS_PROJECTDATABUILDING"));
        Add(a.StairCase, PartSuffix("IDS_PROJECTDATASTAIRCASE"));
        Add(a.Floor, PartSuffix("IDS_PROJECTDATAFLOOR"));
        Add(a.Door, PartSuffix("IDS_PROJECTDATADOOR"));
        Close();
    }
    QString Text() const
    {
        QString text;
        // The last line ends with a line break as well, and a block without lines gives an empty
        // text.
        for (const QString &line : m_lines)
            text += line + QStringLiteral("\r\n");
        return text;
    }

private:
    static QString StreetTypeText(qint16 type)
    {
        // A negative type has no entry in the list. The empty text returned for it is dropped by
        // Add, so the street line simply goes on with the house number.
        if (type < 0)
            return {};
        const QString text = Tr(ListEntryKey(QStringLiteral("IDS_VATISTREETTYPES+"), type));
        // The list's entry for any other kind of public place names none.
        return text == QStringLiteral("egyéb") ? QString() : text;
    }
    // A blank and the part's word; the language files give the word with its
    // leading blank, which is not doubled.
    static QString PartSuffix(const char *key)
    {
        return QLatin1Char(' ') + Tr(QString::fromLatin1(key)).trimmed();
    }

    QString m_line;
    QStringList m_lines;
};

// Both addresses of the document are compared through this function. A field added to the address
// must be added here too, or a change in it alone would leave two documents equal.
bool SameAddress(const TETZoneDoc::Address &a, const TETZoneDoc::Address &b)
{
    return a.ZipCode == b.ZipCode && a.City == b.City && a.Street == b.Street && a.StreetType == b.StreetType &&
           a.HousNr == b.HousNr && a.Building == b.Building && a.StairCase == b.StairCase && a.Floor == b.Floor &&
           a.Door == b.Door;
}

} // namespace

// A new document is dated today. Reading replaces the date only when the source holds one, so XML
// without a Date element keeps what was set here.
TETZoneDoc::TETZoneDoc()
{
    const QDate today = QDate::currentDate();
    Date = {qint16(today.year()), qint16(today.month()), qint16(today.day())};
}

bool operator==(const TETZoneDoc &a, const TETZoneDoc &b)
{
    // The floats are compared exactly, without a tolerance. That suits the XML form, which is
    // written with enough digits to give back the same values. A new stored field has to join this
    // comparison.
    return a.OrderName == b.OrderName && SameAddress(a.Construction, b.Construction) && a.LotNr == b.LotNr &&
           a.AuditorName == b.AuditorName && SameAddress(a.Auditor, b.Auditor) && a.AuditorPhone == b.AuditorPhone &&
           a.AuditorEmail == b.AuditorEmail && a.AuditorRegNr == b.AuditorRegNr && a.NettoArea == b.NettoArea &&
           a.Volume == b.Volume && a.AperV == b.AperV && a.NumOfHeatedFloors == b.NumOfHeatedFloors &&
           a.PurposeOfMaking == b.PurposeOfMaking && a.SubjectOfCalculation == b.SubjectOfCalculation &&
           a.UsingMode == b.UsingMode && a.HeritageProtection == b.HeritageProtection && a.Flags == b.Flags &&
           a.SiteInspectionDate == b.SiteInspectionDate && a.OldHETNumber == b.OldHETNumber &&
           a.ModifyOptions.Text == b.ModifyOptions.Text && a.ModifyComment == b.ModifyComment &&
           a.YearOfBuilding == b.YearOfBuilding && a.YearOfModernization == b.YearOfModernization &&
           a.TypeOfAlternativeEnergy == b.TypeOfAlternativeEnergy &&
           a.AlternativeEnergyComment == b.AlternativeEnergyComment && a.Date == b.Date && a.Comment == b.Comment;
}

// Chunks 1 to 4 are written whatever they hold, chunk 5 only for a comment that is not empty. A
// field added inside a chunk would shift what follows it for the reader, so both sides have to
// change together.
bool TETZoneDoc::WriteStream(MyMemoryStream &stream) const
{
    ETZoneWriteChunk(stream, 1, [&] {
        const Address &c = Construction;
        ETZoneWriteStrings(stream, {&OrderName, &c.ZipCode, &c.City, &c.Street});
        StreamWriteShort(stream, c.StreetType);
        ETZoneWriteStrings(stream, {&c.HousNr, &c.Building, &c.StairCase, &c.Floor, &c.Door, &LotNr});
    });
    ETZoneWriteChunk(stream, 2, [&] {
        const Address &a = Auditor;
        // Keeps a place between the door and the phone number. ReadStream reads it into a local
        // text and drops it; leaving it out on one side would move the phone, email and
        // registration number by one.
        const QString reserved;
        ETZoneWriteStrings(stream, {&AuditorName, &a.ZipCode, &a.City, &a.Street});
        StreamWriteShort(stream, a.StreetType);
        ETZoneWriteStrings(stream, {&a.HousNr, &a.Building, &a.StairCase, &a.Floor, &a.Door, &reserved,
                                    &AuditorPhone, &AuditorEmail, &AuditorRegNr});
    });
    ETZoneWriteChunk(stream, 3, [&] {
        for (float f : {NettoArea, Volume, AperV})
            StreamWriteFloat(stream, f);
        for (qint16 v : {NumOfHeatedFloors, PurposeOfMaking, SubjectOfCalculation, UsingMode, HeritageProtection,
                         Flags, SiteInspectionDate[0], SiteInspectionDate[1], SiteInspectionDate[2]})
            StreamWriteShort(stream, v);
        ETZoneWriteStrings(stream,
                           {&OldHETNumber, &ModifyOptions.Text, &ModifyComment, &YearOfBuilding, &YearOfModernization});
        // This number stands between texts in the stream, so the texts around it cannot be written
        // in one list.
        StreamWriteShort(stream, TypeOfAlternativeEnergy);
        stream.WriteString(AlternativeEnergyComment);
    });
    ETZoneWriteChunk(stream, 4, [&] {
        for (qint16 v : Date)
            StreamWriteShort(stream, v);
    });
    // Without a comment there is no chunk, and ReadStream then leaves Comment as it is. A document
    // to be read into should therefore start empty.
    if (!Comment.isEmpty())
        ETZoneWriteChunk(stream, 5, [&] { stream.WriteString(Comment); });
    StreamEndRecord(stream);
    return true;
}

bool TETZoneDoc::ReadStream(MyMemoryStream &stream)
{
    // Fields are filled by chunk tag, so the order of the chunks does not matter and one with an
    // unknown tag is passed over. The order within a chunk is fixed by WriteStream.
    ChunkReader chunks(stream);
    while (chunks.Next()) {
        switch (chunks.Tag()) {
        case 1: {
            Address &c = Construction;
            ETZoneReadStrings(stream, {&OrderName, &c.ZipCode, &c.City, &c.Street});
            StreamReadShort(stream, c.StreetType);
            ETZoneReadStrings(stream, {&c.HousNr, &c.Building, &c.StairCase, &c.Floor, &c.Door, &LotNr});
            break;
        }
        case 2: {
            Address &a = Auditor;
            QString reserved;
            ETZoneReadStrings(stream, {&AuditorName, &a.ZipCode, &a.City, &a.Street});
            StreamReadShort(stream, a.StreetType);
            ETZoneReadStrings(stream, {&a.HousNr, &a.Building, &a.StairCase, &a.Floor, &a.Door, &reserved,
                                       &AuditorPhone, &AuditorEmail, &AuditorRegNr});
            break;
        }
        case 3:
            // Follows the order of chunk 3 in WriteStream: three floats, nine short numbers, five
            // texts, then the type of alternative energy and its comment.
            for (float *f : {&NettoArea, &Volume, &AperV})
                StreamReadFloat(stream, *f);
            for (qint16 *v : {&NumOfHeatedFloors, &PurposeOfMaking, &SubjectOfCalculation, &UsingMode,
                              &HeritageProtection, &Flags, &SiteInspectionDate[0], &SiteInspectionDate[1],
                              &SiteInspectionDate[2]})
                StreamReadShort(stream, *v);
            ETZoneReadStrings(stream, {&OldHETNumber, &ModifyOptions.Text, &ModifyComment, &YearOfBuilding,
                                       &YearOfModernization});
            StreamReadShort(stream, TypeOfAlternativeEnergy);
            stream.ReadString(AlternativeEnergyComment);
            break;
        case 4:
            for (qint16 &v : Date)
                StreamReadShort(stream, v);
            break;
        case 5:
            stream.ReadString(Comment);
            break;
        default:
            break;
        }
    }
    return true;
}

bool TETZoneDoc::ReadXML(const XmlNode &node)
{
    ReadXmlAttrFloat(node, QStringLiteral("NettoArea"), NettoArea);
    ReadXmlAttrFloat(node, QStringLiteral("Volume"), Volume);
    ReadXmlAttrFloat(node, QStringLiteral("AperV"), AperV);
    ReadXmlAttrShort(node, QStringLiteral("NumOfHeatedFloors"), NumOfHeatedFloors);
    ReadXmlAttrShort(node, QStringLiteral("PurposeOfMaking"), PurposeOfMaking);
    ReadXmlAttrShort(node, QStringLiteral("SubjectOfCalculation"), SubjectOfCalculation);
    ReadXmlAttrShort(node, QStringLiteral("UsingMode"), UsingMode);
    ReadXmlAttrShort(node, QStringLiteral("HeritageProtection"), HeritageProtection);
    ReadXmlAttrShort(node, QStringLiteral("Flags"), Flags);
    ReadXmlAttrText(node, QStringLiteral("OldHETNumber"), OldHETNumber);
    // Emptied before the read, so that nothing of an earlier text can remain whatever the node
    // holds.
    ModifyOptions.Text.clear();
    ReadXmlAttrText(node, QStringLiteral("ModifyOptions"), ModifyOptions.Text);
    ReadXmlAttrText(node, QStringLiteral("ModifyComment"), ModifyComment);
    ReadXmlAttrText(node, QStringLiteral("YearOfBuilding"), YearOfBuilding);
    ReadXmlAttrText(node, QStringLiteral("YearOfModernization"), YearOfModernization);
    ReadXmlAttrShort(node, QStringLiteral("TypeOfAlternativeEnergy"), TypeOfAlternativeEnergy);
    ReadXmlAttrText(node, QStringLiteral("AlternativeEnergyComment"), AlternativeEnergyComment);
    ReadXmlAttrText(node, QStringLiteral("Comment"), Comment);
    // The children are recognised by name and may come in any order. One that is absent leaves its
    // part of the document unchanged, and one with another name is ignored.
    for (const XmlNode &child : node.ChildElements()) {
        const QString name = child.Name();
        if (name == QLatin1String("Construction")) {
            // The order name and the lot number are attributes of the same element as the
            // construction address, though they are not part of the Address structure. The
            // auditor's name and contacts are handled likewise below.
            ReadXmlAttrText(child, QStringLiteral("OrderName"), OrderName);
            ETZoneReadAddressXML(child, Construction);
            ReadXmlAttrText(child, QStringLiteral("LotNr"), LotNr);
        } else if (name == QLatin1String("Auditor")) {
            ReadXmlAttrText(child, QStringLiteral("Name"), AuditorName);
            ETZoneReadAddressXML(child, Auditor);
            ReadXmlAttrText(child, QStringLiteral("Phone"), AuditorPhone);
            ReadXmlAttrText(child, QStringLiteral("Email"), AuditorEmail);
            ReadXmlAttrText(child, QStringLiteral("RegNr"), AuditorRegNr);
        } else if (name == QLatin1String("SiteInspectionDate")) {
            ETZoneReadDateXML(child, SiteInspectionDate);
        } else if (name == QLatin1String("Date")) {
            ETZoneReadDateXML(child, Date);
        }
    }
    return true;
}

void TETZoneDoc::WriteXML(XmlNode parent) const
{
    // TETZone::ReadXML looks for the document under this element name, and the names of the
    // attributes and children below are those ReadXML asks for.
    XmlNode e = parent.AddChild(QStringLiteral("ETZoneDoc"));
    ETZoneWriteExactFloat(e, "NettoArea", NettoArea);
    ETZoneWriteExactFloat(e, "Volume", Volume);
    ETZoneWriteExactFloat(e, "AperV", AperV);
    WriteXmlAttrInt(e, QStringLiteral("NumOfHeatedFloors"), NumOfHeatedFloors);
    WriteXmlAttrInt(e, QStringLiteral("PurposeOfMaking"), PurposeOfMaking);
    WriteXmlAttrInt(e, QStringLiteral("SubjectOfCalculation"), SubjectOfCalculation);
    WriteXmlAttrInt(e, QStringLiteral("UsingMode"), UsingMode);
    WriteXmlAttrInt(e, QStringLiteral("HeritageProtection"), HeritageProtection);
    WriteXmlAttrInt(e, QStringLiteral("Flags"), Flags);
    WriteXmlAttrText(e, QStringLiteral("OldHETNumber"), OldHETNumber);
    WriteXmlAttrText(e, QStringLiteral("ModifyOptions"), ModifyOptions.Text);
    WriteXmlAttrText(e, QStringLiteral("ModifyComment"), ModifyComment);
    WriteXmlAttrText(e, QStringLiteral("YearOfBuilding"), YearOfBuilding);
    WriteXmlAttrText(e, QStringLiteral("YearOfModernization"), YearOfModernization);
    WriteXmlAttrInt(e, QStringLiteral("TypeOfAlternativeEnergy"), TypeOfAlternativeEnergy);
    WriteXmlAttrText(e, QStringLiteral("AlternativeEnergyComment"), AlternativeEnergyComment);
    WriteXmlAttrText(e, QStringLiteral("Comment"), Comment);

    XmlNode construction = e.AddChild(QStringLiteral("Construction"));
    WriteXmlAttrText(construction, QStringLiteral("OrderName"), OrderName);
    ETZoneWriteAddressXML(construction, Construction);
    WriteXmlAttrText(construction, QStringLiteral("LotNr"), LotNr);

    XmlNode auditor = e.AddChild(QStringLiteral("Auditor"));
    WriteXmlAttrText(auditor, QStringLiteral("Name"), AuditorName);
    ETZoneWriteAddressXML(auditor, Auditor);
    WriteXmlAttrText(auditor, QStringLiteral("Phone"), AuditorPhone);
    WriteXmlAttrText(auditor, QStringLiteral("Email"), AuditorEmail);
    WriteXmlAttrText(auditor, QStringLiteral("RegNr"), AuditorRegNr);

    // The dates are child elements of their own because the three numbers of each share the same
    // attribute names.
    ETZoneWriteDateXML(e, QStringLiteral("SiteInspectionDate"), SiteInspectionDate);
    ETZoneWriteDateXML(e, QStringLiteral("Date"), Date);
}

// Builds up to four lines: the construction name, the postal code with the city, the street line
// and the lot number. Parts without text leave no blank line. The name comes from the project, so
// a null project just omits it, even when the name is asked for.
QString TETZoneDoc::GetConstructionText(bool withConstructionName, const TProjektData *project) const
{
    ETZoneAddressLines lines;
    if (withConstructionName && project) {
        lines.Add(project->ConstructionName);
        lines.Close();
    }
    lines.Add(Construction.ZipCode);
    lines.Add(Construction.City);
    lines.Close();
    lines.AddStreetLine(Construction);
    // Tested here because the caption would otherwise make a line even without a number. The
    // caption and the number are joined directly, so a blank between them has to come from the
    // language text.
    if (!LotNr.isEmpty()) {
        lines.Add(Tr(QStringLiteral("IDS_PROJECTDATALOTNR")) + LotNr);
        lines.Close();
    }
    return lines.Text();
}

QString TETZoneDoc::GetAuditorText() const
{
    ETZoneAddressLines lines;
    lines.Add(AuditorName);
    lines.Close();
    lines.Add(Auditor.ZipCode);
    lines.Add(Auditor.City);
    lines.Close();
    lines.AddStreetLine(Auditor);
    // Each contact is closed as a line of its own, so a missing phone number lets the email follow
    // the address directly.
    for (const QString *line : {&AuditorPhone, &AuditorEmail, &AuditorRegNr}) {
        lines.Add(*line);
        lines.Close();
    }
    return lines.Text();
}

// Tags 2 and 3 belong to the base class, which is told to write its links under them. Chunk 6
// standing before chunk 5 does no harm, as ReadStream goes by the tag.
void TETZone::WriteStream(MyMemoryStream &stream) const
{
    ETZoneWriteChunk(stream, 1, [&] {
        stream.WriteString(Name);
        StreamWriteShort(stream, Flags);
        StreamWriteShort(stream, UseZones);
        StreamWriteShort(stream, Symbol);
    });
    TZoneAreaClass::WriteStream(stream, 2, 3);
    ETZoneWriteChunk(stream, 4, [&] {
        for (float f : {SummerGlazingRatio, SummerGlazingShare, SpecificLoss, SpecificLossLimit, PrimerEnergyLimit,
                        CO2EmissionLimit})
            StreamWriteFloat(stream, f);
    });
    ETZoneWriteChunk(stream, 6, [&] { StreamWriteFloat(stream, AperV); });
    // The document writes its own chunks and record end inside this one, so its tags 1 to 5 do not
    // clash with the unit's.
    ETZoneWriteChunk(stream, 5, [&] { Doc.WriteStream(stream); });
    // The chunk is left out only when there is no study. A study of zero bytes still gets a chunk,
    // and ReadStream restores it as present but empty.
    if (AlterSystems)
        ETZoneWriteChunk(stream, 7, [&] { stream.WriteBuffer(AlterSystems->constData(), AlterSystems->size()); });
    StreamEndRecord(stream);
}

void TETZone::ReadStream(MyMemoryStream &stream, qint16 version)
{
    // Chunks may be missing from the stream, so the unit is cleared first to keep values of an
    // earlier content from staying.
    Clear();
    ChunkReader chunks(stream);
    while (chunks.Next()) {
        switch (chunks.Tag()) {
        case 1:
            stream.ReadString(Name);
            StreamReadShort(stream, Flags);
            StreamReadShort(stream, UseZones);
            StreamReadShort(stream, Symbol);
            break;
        case 4:
            for (float *f : {&SummerGlazingRatio, &SummerGlazingShare, &SpecificLoss, &SpecificLossLimit,
                             &PrimerEnergyLimit, &CO2EmissionLimit})
                StreamReadFloat(stream, *f);
            break;
        case 5:
            Doc.ReadStream(stream);
            break;
        case 6:
            StreamReadFloat(stream, AperV);
            break;
        case 7: {
            // The stream holds no length for the study; it is what remains of the chunk. With the
            // chunk's end at 500 and the position at 380, 120 bytes are read.
            QByteArray bytes(qsizetype(chunks.End() - stream.Position()), '\0');
            if (!bytes.isEmpty())
                stream.ReadBuffer(bytes.data(), bytes.size());
            AlterSystems = bytes;
            // The bytes are not interpreted here, so the version of the stream they came from is
            // kept beside them.
            AlterSystemsVersion = version;
            break;
        }
        default:
            // Any tag not handled above goes to the base class with the same two tag numbers
            // WriteStream gave it. They must stay equal in both places, or the links are not found
            // again.
            ReadLinkChunk(stream, chunks.Tag(), version, 2, 3);
            break;
        }
    }
}

namespace {

// The stored values a calculation sets, in the unit's XML (the program's own
// export only; another writer's element lacks them and they stay).
std::vector<std::pair<const char *, float TETZone::*>> ETZoneStoredFloats()
{
    // ReadXML and WriteXML both run through this table, so a value added here is read and written
    // under the same name. If it is a limit, ETZoneIsLimit has to know it as well.
    return {{"SummerGlazingRatio", &TETZone::SummerGlazingRatio}, {"SummerGlazingShare", &TETZone::SummerGlazingShare},
            {"SpecificLoss", &TETZone::SpecificLoss},             {"SpecificLossLimit", &TETZone::SpecificLossLimit},
            {"AperV", &TETZone::AperV},                           {"PrimerEnergyLimit", &TETZone::PrimerEnergyLimit},
            {"CO2EmissionLimit", &TETZone::CO2EmissionLimit}};
}

bool ETZoneIsLimit(float TETZone::*member)
{
    return member == &TETZone::SpecificLossLimit || member == &TETZone::PrimerEnergyLimit ||
           member == &TETZone::CO2EmissionLimit;
}

// Differs from the element AlterSystems on purpose: this one holds the raw bytes as text, the
// other the exchange form, and ReadXML tells them apart by the name alone.
const QString ETZoneStoredAlterSystems = QStringLiteral("StoredAlterSystems");

} // namespace

void TETZone::ReadXML(const XmlNode &node)
{
    ReadXmlAttrText(node, QStringLiteral("Name"), Name);
    ReadXmlAttrShort(node, QStringLiteral("UseZones"), UseZones);
    ReadXmlAttrShort(node, QStringLiteral("Flags"), Flags);
    ReadXmlAttrShort(node, QStringLiteral("Symbol"), Symbol);
    for (const auto &[name, member] : ETZoneStoredFloats())
        ReadXmlAttrFloat(node, QString::fromLatin1(name), this->*member);
    for (const XmlNode &child : node.ChildElements()) {
        // The base class takes the link elements first. When it reports one as its own, the names
        // below are not tried.
        if (ReadXMLLink(child))
            continue;
        if (child.Name() == QLatin1String("ETZoneDoc")) {
            Doc.ReadXML(child);
        } else if (child.Name() == ETZoneStoredAlterSystems) {
            // Decoding stops at the first invalid character, and the import then fails with an
            // exception instead of keeping a damaged study. Blanks and line breaks around the text
            // would count as invalid, so they are trimmed off first.
            auto decoded = QByteArray::fromBase64Encoding(child.Text().toLatin1().trimmed(),
                                                          QByteArray::AbortOnBase64DecodingErrors);
            if (!decoded)
                throw Exception(Languages().TextOrKey(QStringLiteral("IDS_DATAREADERROR")));
            AlterSystems = *decoded;
            // The element carries no version, so the bytes are taken to be in the form of the
            // current class version.
            AlterSystemsVersion = Building::ClassVersion;
        } else if (child.Name() == QLatin1String("AlterSystems")) {
            // The study in the exchange form of other programs' files.
            TAlterSystems study;
            study.ReadXML(child, CurrentProjectContext());
            // The parsed study is only a local object; storing it into the unit is what keeps it.
            study.StoreTo(*this);
        }
    }
}

void TETZone::WriteXML(XmlNode parent) const
{
    XmlNode e = parent.AddChild(QStringLiteral("ETZone"));
    WriteXmlAttrText(e, QStringLiteral("Name"), Name);
    WriteXmlAttrInt(e, QStringLiteral("UseZones"), UseZones);
    WriteXmlAttrInt(e, QStringLiteral("Flags"), Flags);
    WriteXmlAttrInt(e, QStringLiteral("Symbol"), Symbol);
    // A limit of 0 is none calculated (a unit without a requirement, or
    // not calculated yet): left out, so that no reader takes it for one.
    for (const auto &[name, member] : ETZoneStoredFloats())
        if (!ETZoneIsLimit(member) || this->*member > 0)
            ETZoneWriteExactFloat(e, name, this->*member);
    // Both link lists, whatever the mode, as the stored form keeps them.
    WriteXMLLinks(e);
    Doc.WriteXML(e);
    // Raw bytes cannot stand in XML text, so the study is written as Base64, which ReadXML decodes
    // again.
    if (AlterSystems)
        AddXmlTextChild(e, ETZoneStoredAlterSystems, QString::fromLatin1(AlterSystems->toBase64()), true);
}

// Gathers the ids of the unit's rooms, then loads each room from the building and lets it add its
// rows to the table. The rows object works on the caller's table, so the results arrive there
// directly.
void TETZone::CollectOptimiserPanels(Building &building, TDataModuleForm &project, const ZoneInfoClass &info,
                                     std::vector<OptimiserPanelItem> &table, const TProjektOptions *options)
{
    QList<qint32> rooms;
    CollectRooms(rooms, info, building.GetID());
    OptimiserRows rows(table);
    for (qint32 id : rooms) {
        const int position = building.IndexOfRoom(id);
        // An id the building does not know is skipped, as is a room that cannot be loaded below;
        // the remaining rooms are still collected.
        if (position < 0)
            continue;
        if (std::unique_ptr<Room> room = building.GetRoom(project, qint16(position)))
            room->AddOptimiserItems(rows, true, options);
    }
}

// Copying goes through the assignment, so the list of copied members exists only once.
TETZone::TETZone(const TETZone &other)
{
    *this = other;
}

TETZone &TETZone::operator=(const TETZone &other)
{
    if (this == &other)
        return *this;
    TZoneAreaClass::operator=(other);
    Name = other.Name;
    Flags = other.Flags;
    Symbol = other.Symbol;
    SummerGlazingRatio = other.SummerGlazingRatio;
    SummerGlazingShare = other.SummerGlazingShare;
    SpecificLoss = other.SpecificLoss;
    SpecificLossLimit = other.SpecificLossLimit;
    AperV = other.AperV;
    PrimerEnergyLimit = other.PrimerEnergyLimit;
    CO2EmissionLimit = other.CO2EmissionLimit;
    SumTable = other.SumTable;
    Doc = other.Doc;
    AlterSystems = other.AlterSystems;
    AlterSystemsVersion = other.AlterSystemsVersion;
    // The variants are copied part by part, so a part added to a variant is not copied until it is
    // named here.
    for (size_t v = 0; v < Variants.size(); ++v) {
        Variants[v].CalcZones = other.Variants[v].CalcZones;
        Variants[v].Consumption = other.Variants[v].Consumption;
        Variants[v].RefConsumption = other.Variants[v].RefConsumption;
        Variants[v].ReferenceGaps = other.Variants[v].ReferenceGaps;
        Variants[v].RequirementGaps = other.Variants[v].RequirementGaps;
    }
    return *this;
}

// Leaves value untouched when the system has no entry, so the caller has to look at the result
// before using it.
bool TETZone::GetRefValue(qint16 systemIndex, float &value) const
{
    for (const RefValueSaveClass &entry : RefValues)
        if (entry.SystemIndex == systemIndex) {
            value = entry.Value;
            return true;
        }
    return false;
}

void TETZone::SetRefValue(qint16 systemIndex, float value)
{
    // An existing entry is overwritten, which keeps one entry per system index. Setting index 3 to
    // 1.5 and then to 2 leaves a single entry of 2.
    for (RefValueSaveClass &entry : RefValues)
        if (entry.SystemIndex == systemIndex) {
            entry.Value = value;
            return;
        }
    RefValues.push_back({systemIndex, value});
}

bool operator==(const TETZone &a, const TETZone &b)
{
    // The casts select the comparison of the base class; without them this operator would call
    // itself endlessly. SumTable, the variants' results and the version of the study take no part,
    // so a recalculation that changes only those leaves two units equal.
    return static_cast<const TZoneAreaClass &>(a) == static_cast<const TZoneAreaClass &>(b) && a.Name == b.Name &&
           a.Flags == b.Flags && a.Symbol == b.Symbol && a.SummerGlazingRatio == b.SummerGlazingRatio &&
           a.SummerGlazingShare == b.SummerGlazingShare && a.SpecificLoss == b.SpecificLoss &&
           a.SpecificLossLimit == b.SpecificLossLimit && a.AperV == b.AperV &&
           a.PrimerEnergyLimit == b.PrimerEnergyLimit && a.CO2EmissionLimit == b.CO2EmissionLimit && a.Doc == b.Doc &&
           a.AlterSystems == b.AlterSystems;
}
