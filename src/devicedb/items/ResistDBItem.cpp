#include "ResistDBItem.h"

#include "PointResistDBItem.h"
#include "SizeLists.h"

#include "devicedb/core/CalcCollector.h"
#include "devicedb/core/CatalogueXml.h"

#include "core/ItemDictionary.h"
#include "core/ParserStream.h"
#include "core/PrintfStringStream.h"
#include "core/Stream.h"
#include "storage/TreeView.h"

using namespace CatalogueXml;

namespace {

const char *const kResistItemXmlModes[] = {"kv", "zeta", "dp"};
const char *const kResistItemTextModes[] = {"kvs", "zeta", "dp"};

QString ResistYesNo(bool yes)
{
    return yes ? QStringLiteral("Yes") : QStringLiteral("No");
}

} // namespace

float ResistSubType::GetValue(bool cooling) const
{
    return cooling && HasCoolingValue ? UniqueValueForCooling : UniqueValue;
}

ResistDBItem::ResistDBItem(const QString &name, const QString &path) : DeviceDBItem(ItemType, name, path) {}

void ResistDBItem::ReadText(TParserStream &parser, qint16 version)
{
    if (version < 0 || version == 2 || version > CoolingTextVersion)
        TextVersionError(parser);
    Version = version;
    ReadParserText(parser, HomePage);
    if (version != 0)
        ReadParserText(parser, NameBase);
    QString mode;
    parser >> mode;
    const char16_t first = mode.isEmpty() ? u'\0' : mode[0].toUpper().unicode();
    switch (first) {
    case u'K':
        ResistMode = ResistItemKv;
        break;
    case u'Z':
        ResistMode = ResistItemZeta;
        break;
    case u'D':
        ResistMode = ResistItemDp;
        break;
    default:
        break;
    }
    parser >> DefaultValue;
    qint16 flags = 0;
    parser >> flags;
    Flags = quint16(flags);
    parser >> Listing;
    // Only the cooling version carries cooling values; an older file that
    // sets the flag has none, and a cooling value of 0 must not stand for
    // one.
    const bool cooling = version == CoolingTextVersion && (Flags & ResistHasCoolingValues);
    if (version != CoolingTextVersion)
        Flags &= quint16(~ResistHasCoolingValues);
    DefaultValueForCooling = 0;
    if (cooling)
        parser >> DefaultValueForCooling;
    ReadParserList(parser, Sizes, [&](ResistSubType &s) {
        ReadParserText(parser, s.SizeName);
        ReadParserText(parser, s.FullName);
        parser >> s.DN;
        if (Flags & ResistHasUniqueValues) {
            parser >> s.UniqueValue;
            if (cooling)
                parser >> s.UniqueValueForCooling >> s.HasCoolingValue;
        }
        parser >> s.EstimateCode;
    });
}

bool ResistDBItem::ReadXML(XmlPullParser &parser)
{
    parser.Normalize = true;
    const QString element = parser.CurName();
    const QString mode = parser.Attribute(QStringLiteral("ResistMode"));
    int modeIndex = -1;
    for (int i = 0; i < 3; ++i)
        if (mode == QLatin1String(kResistItemXmlModes[i]))
            modeIndex = i;
    if (modeIndex < 0)
        RaiseCatalogueError(QStringLiteral("IDS_XMLPARSERERROR+17"), {mode});
    ResistMode = qint16(modeIndex);
    Flags = 0;
    if (parser.Attribute(QStringLiteral("HasUniqueValues")) == QLatin1String("Yes"))
        Flags |= ResistHasUniqueValues;
    if (parser.Attribute(QStringLiteral("HasCoolingValues")) == QLatin1String("Yes"))
        Flags |= ResistHasCoolingValues;
    Listing = parser.Attribute(QStringLiteral("Listing")) == QLatin1String("Yes") ? 1 : 0;
    Version = CurrentVersion;
    Sizes.clear();
    while (parser.Scan()) {
        if (IsStart(parser, "ItemHeader")) {
            if (!ReadXMLHeader(parser))
                return false;
        } else if (IsStart(parser, "ResistSubType")) {
            ResistSubType s;
            ReadXMLSizeParts(parser, QStringLiteral("ResistSubType"), s, [&] {
                if (IsStart(parser, "FullName"))
                    ReadCatalogueXmlText(parser, s.FullName);
                else if (IsContent(parser, "DN"))
                    s.DN = Short(parser);
                else if (IsContent(parser, "UniqueValue"))
                    s.UniqueValue = Number(parser);
                else if (IsContent(parser, "UniqueValueForCooling")) {
                    s.UniqueValueForCooling = Number(parser);
                    s.HasCoolingValue = 1;
                } else if (IsContent(parser, "EstimateCode"))
                    s.EstimateCode = Text(parser);
            });
            Sizes.push_back(s);
        } else if (IsStart(parser, "NameBase")) {
            ReadXMLNameBase(parser, NameBase);
        } else if (IsContent(parser, "DefaultValue")) {
            DefaultValue = Number(parser);
        } else if (IsContent(parser, "DefaultValueForCooling")) {
            DefaultValueForCooling = Number(parser);
        } else if (IsEnd(parser, element)) {
            return true;
        }
    }
    return false;
}

void ResistDBItem::WriteText(TPrintfStringStream &stream)
{
    // Cooling values need the cooling version; without them the file stays
    // readable by readers that know only the older ones.
    const bool cooling = HasCoolingValues();
    WriteTextHeader(stream, TextKeywordLine(cooling ? CoolingTextVersion : TextVersion,
                                            QStringLiteral("; alaki ellenállás adatok")));
    WriteCatalogueNameBaseHead(stream, *this, NameBase);
    const int mode = ResistMode >= 0 && ResistMode <= ResistItemDp ? int(ResistMode) : int(ResistItemZeta);
    WriteCatalogueQuoted(stream, QString::fromLatin1(kResistItemTextModes[mode]));
    WriteCatalogueText(stream, QStringLiteral("\t; Ertek tipusa\r\n"));
    WriteCatalogueFloat(stream, DefaultValue);
    WriteCatalogueText(stream, QStringLiteral("\t; Ellenallas ertek\r\n"));
    WriteCatalogueShort(stream, qint16(Flags));
    WriteCatalogueText(stream, QStringLiteral("\t; Vannak egyedi ertekek?\r\n"));
    WriteCatalogueShort(stream, Listing);
    WriteCatalogueText(stream, QStringLiteral("\t; listázandó?\r\n"));
    if (cooling) {
        WriteCatalogueFloat(stream, DefaultValueForCooling);
        WriteCatalogueText(stream, QStringLiteral("\t; Ellenallas ertek hűtéskor\r\n"));
    }
    WriteCatalogueSizeCount(stream, Sizes.size());
    if (HasUniqueValues())
        WriteCatalogueText(stream, cooling ? QStringLiteral("; Méret\tdn\tdmax\tell.\tell. hűtéskor\tvan?\t"
                                                            "költségvetés azonosító\r\n;\t[mm]\t[mm]\r\n")
                                           : QStringLiteral("; Méret\tdn\tdmax\tell.\tköltségvetés azonosító\r\n"
                                                            ";\t[mm]\t[mm]\r\n"));
    else
        WriteCatalogueText(stream, QStringLiteral("; Méret\tdn\tdmax\tköltségvetés azonosító\r\n;\t[mm]\r\n"));
    for (const ResistSubType &s : Sizes) {
        WriteTabTextField(stream, s.SizeName);
        WriteTabTextField(stream, s.FullName);
        WriteCatalogueShort(stream, s.DN);
        if (HasUniqueValues()) {
            WriteCatalogueFloat(stream, s.UniqueValue);
            if (cooling) {
                WriteCatalogueFloat(stream, s.UniqueValueForCooling);
                WriteCatalogueShort(stream, s.HasCoolingValue);
            }
        }
        WriteCatalogueQuoted(stream, s.EstimateCode);
        WriteCatalogueText(stream, QStringLiteral("\r\n"));
    }
    WriteCatalogueText(stream, QStringLiteral("\r\n\r\n"));
}

void ResistDBItem::WriteXML(TXMLWriter &writer)
{
    const int mode = ResistMode >= 0 && ResistMode <= ResistItemDp ? int(ResistMode) : int(ResistItemZeta);
    const QString attributes =
        XmlAttributeText(QStringLiteral("ResistMode"), QString::fromLatin1(kResistItemXmlModes[mode])) +
        XmlAttributeText(QStringLiteral("HasUniqueValues"), ResistYesNo(HasUniqueValues())) +
        XmlAttributeText(QStringLiteral("HasCoolingValues"), ResistYesNo(HasCoolingValues())) +
        XmlAttributeText(QStringLiteral("Listing"), ResistYesNo(Listing != 0));
    const QString element = OpenItemXML(writer, *this, attributes.trimmed());
    writer.NewLine(2);
    if (!NameBase.GetText().isEmpty())
        writer.WriteElement(QStringLiteral("NameBase"), QString(), NameBase.GetText(), true, true);
    writer.WriteElement(QStringLiteral("DefaultValue"), QString(), Float(DefaultValue, 5), true);
    if (HasCoolingValues())
        writer.WriteElement(QStringLiteral("DefaultValueForCooling"), QString(), Float(DefaultValueForCooling, 5),
                            true);
    for (const ResistSubType &s : Sizes) {
        writer.NewLine(2);
        writer.WriteElement(QStringLiteral("ResistSubType"), QString(), QString(), false);
        writer.WriteElement(QStringLiteral("SizeName"), QString(), s.SizeName.GetText(), true);
        if (!s.FullName.GetText().isEmpty()) {
            writer.Tab();
            writer.WriteElement(QStringLiteral("FullName"), QString(), s.FullName.GetText(), true);
        }
        writer.Tab();
        writer.WriteElement(QStringLiteral("DN"), QString(), QString::number(s.DN), true);
        if (HasUniqueValues()) {
            writer.Tab();
            writer.WriteElement(QStringLiteral("UniqueValue"), QString(), Float(s.UniqueValue, 4), true);
            if (s.HasCoolingValue) {
                writer.Tab();
                writer.WriteElement(QStringLiteral("UniqueValueForCooling"), QString(),
                                    Float(s.UniqueValueForCooling, 4), true);
            }
        }
        writer.Tab();
        writer.WriteElement(QStringLiteral("EstimateCode"), QString(), s.EstimateCode, true);
        writer.WriteEndTag(QStringLiteral("ResistSubType"));
    }
    CloseItemXML(writer, element);
}

int ResistDBItem::WriteStream(MyMemoryStream &stream)
{
    Version = CurrentVersion;
    WriteStreamNameBaseHead(stream, Version, *this, NameBase);
    StreamWriteShort(stream, ResistMode);
    StreamWriteFloat(stream, DefaultValue);
    StreamWriteShort(stream, qint16(Flags));
    StreamWriteShort(stream, Listing);
    if (HasCoolingValues())
        StreamWriteFloat(stream, DefaultValueForCooling);
    WriteStreamList(stream, Sizes, [&](const ResistSubType &s) {
        stream.WriteMultiLanguageText(s.SizeName);
        stream.WriteMultiLanguageText(s.FullName);
        StreamWriteShort(stream, s.DN);
        if (HasUniqueValues()) {
            StreamWriteFloat(stream, s.UniqueValue);
            if (HasCoolingValues()) {
                StreamWriteFloat(stream, s.UniqueValueForCooling);
                StreamWriteShort(stream, s.HasCoolingValue);
            }
        }
        stream.WriteString(s.EstimateCode);
    });
    return 1;
}

int ResistDBItem::ReadStream(MyMemoryStream &stream)
{
    ReadStreamVersion(*this, stream, Version, CurrentVersion, 3);
    ReadStreamText(stream, HomePage);
    if (Version != 0)
        ReadStreamText(stream, NameBase);
    StreamReadShort(stream, ResistMode);
    if (ResistMode < 0 || ResistMode > ResistItemDp)
        ResistMode = ResistItemZeta;
    StreamReadFloat(stream, DefaultValue);
    qint16 flags = 0;
    StreamReadShort(stream, flags);
    Flags = quint16(flags);
    StreamReadShort(stream, Listing);
    DefaultValueForCooling = 0;
    if (HasCoolingValues()) {
        // Records before version 2 hold no cooling value of the family: the
        // family's own value serves for cooling, never a resistance of 0.
        if (Version >= 2)
            StreamReadFloat(stream, DefaultValueForCooling);
        else
            DefaultValueForCooling = DefaultValue;
    }
    ReadStreamList(stream, Sizes, [&](ResistSubType &s) {
        ReadStreamText(stream, s.SizeName);
        ReadStreamText(stream, s.FullName);
        StreamReadShort(stream, s.DN);
        if (HasUniqueValues()) {
            StreamReadFloat(stream, s.UniqueValue);
            if (HasCoolingValues()) {
                StreamReadFloat(stream, s.UniqueValueForCooling);
                StreamReadShort(stream, s.HasCoolingValue);
            }
        }
        stream.ReadString(s.EstimateCode);
    });
    return 1;
}

void ResistDBItem::FillTree(TreeView &tree) const
{
    FillSizeTree(tree, Name(), Sizes);
}

void ResistDBItem::CollectEstimateCodes(TCalcCollector &collector) const
{
    for (const ResistSubType &s : Sizes)
        collector.Add(s.EstimateCode, GetFullName(s.GetSizeName(), s.GetSizeName()));
}

void ResistDBItem::AddToDictionary() const
{
    AddSizesToDictionary(ItemName, NameBase, Sizes, [](const ResistSubType &s) { ::AddToDictionary(s.FullName); });
}

void ResistDBItem::CheckValues() const
{
    // kv divides the flow, zeta the dynamic pressure in the size's diameter.
    const auto refuse = [this](const QString &size, const char *what, double value) {
        RefuseValue((size.isEmpty() ? QString() : size + QStringLiteral(": ")) + QLatin1String(what) +
                    QStringLiteral(" = ") + QString::number(value));
    };
    if (ResistMode == ResistItemKv) {
        if (!HasUniqueValues() && !(DefaultValue > 0))
            refuse(QString(), "kv", DefaultValue);
        if (!HasUniqueValues() && HasCoolingValues() && !(DefaultValueForCooling > 0))
            refuse(QString(), "kv (cooling)", DefaultValueForCooling);
        if (HasUniqueValues())
            for (const ResistSubType &s : Sizes) {
                if (!(s.UniqueValue > 0))
                    refuse(s.GetSizeName(), "kv", s.UniqueValue);
                if (HasCoolingValues() && s.HasCoolingValue && !(s.UniqueValueForCooling > 0))
                    refuse(s.GetSizeName(), "kv (cooling)", s.UniqueValueForCooling);
            }
    }
    if (ResistMode == ResistItemZeta)
        for (const ResistSubType &s : Sizes)
            if (!(s.DN > 0))
                refuse(s.GetSizeName(), "DN", s.DN);
}

int ResistDBItem::FindSubType(const QString &name) const
{
    return FindSizeIndex(Sizes, name);
}

QString ResistDBItem::FindSizeByDN(qint16 first, qint16 second) const
{
    for (const ResistSubType &s : Sizes)
        if (s.DN == first)
            return s.GetSizeName();
    for (const ResistSubType &s : Sizes)
        if (s.DN == second)
            return s.GetSizeName();
    return {};
}

QString ResistDBItem::GetFullName(const QString &size, const QString &substitute) const
{
    const int at = FindSubType(size);
    if (at < 0)
        return DeviceDBItem::GetFullName(ItemName, size, true);
    const QString text = size.isEmpty() ? substitute : size;
    const ResistSubType &s = Sizes[size_t(at)];
    if (s.FullName.GetText().isEmpty())
        return DeviceDBItem::GetFullName(NameBase, text, true);
    return DeviceDBItem::GetFullName(s.FullName, text, false);
}

QString ResistDBItem::GetEstimateCode(const QString &name) const
{
    const int at = FindSubType(name);
    return at < 0 ? QString() : Sizes[size_t(at)].EstimateCode;
}

int ResistDBItem::FillSizeCombo(QStringList &entries, bool withAuto, const QString &selected) const
{
    std::vector<ResistSubType> named;
    for (const ResistSubType &s : Sizes)
        if (!s.GetSizeName().isEmpty())
            named.push_back(s);
    return FillSizeComboEntries(entries, named, withAuto, selected);
}

void ResistDBItem::FromPointResist(const PointResistDBItem &fitting)
{
    Date = fitting.Date;
    Extinct = fitting.Extinct;
    Version = fitting.Version;
    HomePage = fitting.HomePage;
    NameBase = fitting.NameBase;
    ResistMode = ResistItemZeta;
    DefaultValue = fitting.Zeta[0];
    DefaultValueForCooling = 0;
    Flags = 0;
    Listing = fitting.Listing;
    Sizes.clear();
    for (const PointResistSubType &f : fitting.Sizes) {
        ResistSubType s;
        s.SizeName = f.SizeName;
        s.FullName = f.FullName;
        s.DN = f.DN[0];
        s.EstimateCode = f.EstimateCode;
        Sizes.push_back(s);
    }
}
