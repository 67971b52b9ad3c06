/*
 * Reads and writes an expansion tank family in three forms (text catalogue, XML and versioned
 * binary stream) and answers lookups on its list of sizes. The three readers fill the same fields,
 * and the lookups, tree, dictionary and estimate code collection work from those. Most steps are
 * delegated to the shared size list templates, with lambdas supplying what is particular to a tank
 * size. The text and stream forms carry no field names, so each writer and its reader must keep
 * the same field order.
 */
#include "TankDBItem.h"

#include "SizeLists.h"

#include "devicedb/core/CalcCollector.h"
#include "devicedb/core/CatalogueXml.h"

#include "core/ItemDictionary.h"
#include "core/ParserStream.h"
#include "core/PrintfStringStream.h"
#include "core/Stream.h"
#include "storage/DeviceDBStore.h"
#include "storage/TreeView.h"

using namespace CatalogueXml;

namespace {

// Indexed by build type, so the order must follow the enum's values. The XML reader and writer
// both use these strings, so renaming one makes existing XML files fall back to a closed vessel.
const char *const kTankBuildTypeNames[TankBuildTypeCount] = {"Opened", "Closed", "ConstPressure", "WithPump"};

} // namespace

QString TankBuildTypeText(int type)
{
    return type >= 0 && type < TankBuildTypeCount ? QString::fromLatin1(kTankBuildTypeNames[type]) : QString();
}

TankDBItem::TankDBItem(const QString &name, const QString &path) : DeviceDBItem(ItemType, name, path) {}

quint16 TankDBItem::GetUsageFlags() const
{
    // One bit per build type: 0 gives 1, 2 gives 4, 3 gives 8. The range check keeps the shift
    // within the 16 bits of the result; a value outside it yields no flags.
    return BuildType >= 0 && BuildType < 16 ? quint16(1u << BuildType) : 0;
}

void TankDBItem::ReadText(TParserStream &parser, qint16 version)
{
    if (version < 0 || version > CurrentVersion)
        TextVersionError(parser);
    Version = version;
    ReadParserText(parser, HomePage);
    ReadParserText(parser, NameBase);
    parser >> PressureLimit;
    // Version 0 has no build type field, so the default must be set before the conditional read.
    BuildType = TankClosed;
    if (version >= 1)
        parser >> BuildType;
    ReadParserList(parser, Sizes, [&](TankSubType &s) {
        ReadParserText(parser, s.SizeName);
        parser >> s.Volume >> s.EstimateCode;
    });
}

bool TankDBItem::ReadXML(XmlPullParser &parser)
{
    parser.Normalize = true;
    Version = CurrentVersion;
    // The attributes belong to the start tag the scanner stands on, so they are read before
    // ReadNameBaseItemXML moves it on.
    if (IsFilteredOut(parser.Attribute(QStringLiteral("PrgFilter"))))
        return false;
    const QString build = parser.Attribute(QStringLiteral("BuildType"));
    // A missing or unknown BuildType leaves this default in place, since the loop assigns only on
    // an exact match.
    BuildType = TankClosed;
    for (int i = 0; i < TankBuildTypeCount; ++i)
        if (build == QLatin1String(kTankBuildTypeNames[i]))
            BuildType = qint16(i);
    // Sizes are only appended below, so a reused item would otherwise keep its old ones.
    Sizes.clear();
    // With false for headerFilters, the result of ReadXMLHeader does not end the reading; only the
    // PrgFilter attribute above filters a tank out.
    return ReadNameBaseItemXML(*this, parser, NameBase, false, [&] {
        if (IsStart(parser, "TankSubType")) {
            TankSubType s;
            ReadXMLSizeParts(parser, QStringLiteral("TankSubType"), s, [&] {
                if (IsContent(parser, "Volume"))
                    s.Volume = Number(parser);
                else if (IsContent(parser, "EstimateCode"))
                    s.EstimateCode = Text(parser);
            });
            AddNamedXMLSize(Sizes, s);
        } else if (IsContent(parser, "PressureLimit")) {
            PressureLimit = Number(parser);
        }
    });
}

void TankDBItem::WriteText(TPrintfStringStream &stream)
{
    // Announces CurrentVersion, not the version the item was read with, because the build type is
    // written unconditionally.
    WriteTextHeader(stream, TextKeywordLine(CurrentVersion, QStringLiteral("; tágulási tartály adatok")));
    WriteCatalogueNameBaseHead(stream, *this, NameBase);
    WriteCatalogueFloat(stream, PressureLimit);
    WriteCatalogueText(stream, QStringLiteral(" ; maximális nyomás [bar abszolut]\r\n"));
    WriteCatalogueShort(stream, BuildType);
    WriteCatalogueText(stream, QStringLiteral(" ; kivitel típusa\r\n"));
    WriteCatalogueSizeCount(stream, Sizes.size());
    WriteCatalogueText(stream, QStringLiteral("; Méret\tV\tköltségvetés azonosító\r\n;\t[l]\r\n"));
    for (const TankSubType &s : Sizes) {
        WriteTabTextField(stream, s.SizeName);
        WriteCatalogueFloat(stream, s.Volume);
        WriteCatalogueQuoted(stream, s.EstimateCode);
        WriteCatalogueText(stream, QStringLiteral("\r\n"));
    }
    WriteCatalogueText(stream, QStringLiteral("\r\n\r\n"));
}

void TankDBItem::WriteXML(TXMLWriter &writer)
{
    // A build type the table does not name is left out; the reader then takes
    // a closed vessel.
    const QString build = TankBuildTypeText(BuildType);
    const QString element = OpenItemXML(
        writer, *this, build.isEmpty() ? QString() : XmlAttributeText(QStringLiteral("BuildType"), build).trimmed());
    Element(writer, 2, QStringLiteral("NameBase"), NameBase.GetText(), true);
    Element(writer, 2, QStringLiteral("PressureLimit"), Float(PressureLimit, 5));
    for (const TankSubType &s : Sizes) {
        writer.NewLine(2);
        writer.WriteElement(QStringLiteral("TankSubType"), QString(), QString(), false);
        writer.WriteElement(QStringLiteral("SizeName"), QString(), s.SizeName.GetText(), true);
        writer.WriteElement(QStringLiteral("Volume"), QString(), Float(s.Volume, 5), true);
        writer.WriteElement(QStringLiteral("EstimateCode"), QString(), s.EstimateCode, true);
        writer.WriteEndTag(QStringLiteral("TankSubType"));
    }
    CloseItemXML(writer, element);
}

int TankDBItem::WriteStream(MyMemoryStream &stream)
{
    // Also updates the item itself, so one loaded from an older version counts as current once
    // written.
    Version = CurrentVersion;
    WriteStreamNameBaseHead(stream, Version, *this, NameBase);
    StreamWriteFloat(stream, PressureLimit);
    StreamWriteShort(stream, BuildType);
    WriteStreamList(stream, Sizes, [&](const TankSubType &s) {
        stream.WriteMultiLanguageText(s.SizeName);
        StreamWriteFloat(stream, s.Volume);
        stream.WriteString(s.EstimateCode);
    });
    return 1;
}

int TankDBItem::ReadStream(MyMemoryStream &stream)
{
    // CurrentVersion is passed as the old format limit too, so every earlier version has its
    // strings read in the old format. Raising CurrentVersion would extend that to streams written
    // today.
    ReadStreamNameBaseHead(*this, stream, Version, CurrentVersion, CurrentVersion, NameBase);
    StreamReadFloat(stream, PressureLimit);
    BuildType = TankClosed;
    if (Version >= 1)
        StreamReadShort(stream, BuildType);
    ReadStreamList(stream, Sizes, [&](TankSubType &s) {
        ReadStreamText(stream, s.SizeName);
        StreamReadFloat(stream, s.Volume);
        stream.ReadString(s.EstimateCode);
    });
    return 1;
}

void TankDBItem::FillTree(TreeView &tree) const
{
    FillSizeTree(tree, Name(), Sizes);
}

void TankDBItem::CollectEstimateCodes(TCalcCollector &collector) const
{
    CollectSizeEstimateCodes(collector, Sizes, [this](const QString &size) { return GetFullName(size); });
}

void TankDBItem::AddToDictionary() const
{
    AddSizesToDictionary(ItemName, NameBase, Sizes, [](const TankSubType &) {});
}

std::unique_ptr<TankDBItem> TankDBItem::Find(TDeviceDataModuleForm &store, const QString &name)
{
    // The caller owns the loaded item; the result is null when the store has no tank of that name.
    return FindStoredItem<TankDBItem>(store, name);
}

std::unique_ptr<TankDBItem> TankDBItem::Find(const QString &name)
{
    return Find(ProgramDeviceStore(), name);
}

int TankDBItem::FindSubType(const QString &name) const
{
    return FindSizeIndex(Sizes, name);
}

// Takes the first size in list order that is large enough, which is the smallest fitting one only
// if the sizes are listed by ascending volume. With 8, 12 and 18, a volume of 10 selects 12, while
// 30 exceeds them all and falls back to the last, 18. The result is empty only for an empty list
// or a nameless size.
QString TankDBItem::SelectSizeForVolume(double volume) const
{
    for (const TankSubType &s : Sizes)
        if (s.Volume >= volume)
            return s.GetSizeName();
    return Sizes.empty() ? QString() : Sizes.back().GetSizeName();
}

int TankDBItem::FillSizeCombo(QStringList &entries, bool withAuto, const QString &selected) const
{
    // Appends to entries, and the index returned counts those already there: with two present and
    // the automatic entry wanted, an empty selection returns 2.
    return FillSizeComboEntries(entries, Sizes, withAuto, selected);
}

QString TankDBItem::GetFullName(const QString &size) const
{
    return DeviceDBItem::GetFullName(NameBase, size, true);
}

QString TankDBItem::GetEstimateCode(const QString &name) const
{
    const int at = FindSubType(name);
    // An unknown size and a size without a code both give an empty string.
    return at < 0 ? QString() : Sizes[size_t(at)].EstimateCode;
}
