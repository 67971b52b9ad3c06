#include "IsolationDBItem.h"

#include "SizeLists.h"

#include "devicedb/core/CalcCollector.h"
#include "devicedb/core/CatalogueXml.h"

#include "core/ItemDictionary.h"
#include "core/ParserStream.h"
#include "core/PrintfStringStream.h"
#include "core/Stream.h"
#include "storage/TreeView.h"

#include <cmath>

using namespace CatalogueXml;

IsolationDBItem::IsolationDBItem(const QString &name, const QString &path) : DeviceDBItem(ItemType, name, path) {}

void IsolationDBItem::ReadText(TParserStream &parser, qint16 version)
{
    if (version < 0 || version > CurrentVersion)
        TextVersionError(parser);
    Version = version;
    ReadParserText(parser, HomePage);
    ReadParserText(parser, NameBase);
    parser >> ThermalCond;
    ReadParserList(parser, Sizes, [&](IsolationSubType &s) {
        ReadParserText(parser, s.SizeName);
        parser >> s.d2max >> s.Thickness >> s.EstimateCode;
    });
}

bool IsolationDBItem::ReadXML(XmlPullParser &parser)
{
    parser.Normalize = true;
    const QString element = parser.CurName();
    Version = CurrentVersion;
    // Without a ThermalCond element the item has none, and the value check
    // refuses it.
    ThermalCond = 0;
    Sizes.clear();
    return ReadNameBaseItemXML(*this, parser, NameBase, true, [&] {
        if (IsStart(parser, "IsolationSubType")) {
            IsolationSubType s;
            ReadXMLSizeParts(parser, QStringLiteral("IsolationSubType"), s, [&] {
                if (IsContent(parser, "d2max"))
                    s.d2max = Number(parser);
                else if (IsContent(parser, "Thickness"))
                    s.Thickness = Number(parser);
                else if (IsContent(parser, "EstimateCode"))
                    s.EstimateCode = Text(parser);
            });
            AddNamedXMLSize(Sizes, s);
        } else if (IsContent(parser, "ThermalCond")) {
            ThermalCond = Number(parser);
        }
    });
}

void IsolationDBItem::WriteText(TPrintfStringStream &stream)
{
    WriteTextHeader(stream, TextKeywordLine(CurrentVersion, QStringLiteral("; szigetelés adatok")));
    WriteCatalogueNameBaseHead(stream, *this, NameBase);
    WriteCatalogueFloat(stream, ThermalCond);
    WriteCatalogueText(stream, QStringLiteral(" ; hővezetési tényező\r\n"));
    WriteCatalogueSizeCount(stream, Sizes.size());
    WriteCatalogueText(stream, QStringLiteral("; Méret\tdkmax\tv\tköltségvetés azonosító\r\n;\t[mm]\t[mm]\r\n"));
    for (const IsolationSubType &s : Sizes) {
        WriteTabTextField(stream, s.SizeName);
        WriteCatalogueFloat(stream, s.d2max);
        WriteCatalogueFloat(stream, s.Thickness);
        WriteCatalogueQuoted(stream, s.EstimateCode);
        WriteCatalogueText(stream, QStringLiteral("\r\n"));
    }
    WriteCatalogueText(stream, QStringLiteral("\r\n\r\n"));
}

void IsolationDBItem::WriteXML(TXMLWriter &writer)
{
    const QString element = OpenItemXML(writer, *this);
    writer.NewLine(2);
    writer.WriteElement(QStringLiteral("NameBase"), QString(), NameBase.GetText(), true, true);
    writer.WriteElement(QStringLiteral("ThermalCond"), QString(), Float(ThermalCond, 5), true);
    for (const IsolationSubType &s : Sizes) {
        writer.NewLine(2);
        writer.WriteElement(QStringLiteral("IsolationSubType"), QString(), QString(), false);
        writer.WriteElement(QStringLiteral("SizeName"), QString(), s.SizeName.GetText(), true);
        writer.Tab();
        writer.WriteElement(QStringLiteral("d2max"), QString(), Float(s.d2max, 4), true);
        writer.Tab();
        writer.WriteElement(QStringLiteral("Thickness"), QString(), Float(s.Thickness, 4), true);
        writer.Tab();
        writer.WriteElement(QStringLiteral("EstimateCode"), QString(), s.EstimateCode, true);
        writer.WriteEndTag(QStringLiteral("IsolationSubType"));
    }
    CloseItemXML(writer, element);
}

int IsolationDBItem::WriteStream(MyMemoryStream &stream)
{
    Version = CurrentVersion;
    WriteStreamNameBaseHead(stream, Version, *this, NameBase);
    StreamWriteFloat(stream, ThermalCond);
    WriteStreamList(stream, Sizes, [&](const IsolationSubType &s) {
        stream.WriteMultiLanguageText(s.SizeName);
        StreamWriteFloat(stream, s.d2max);
        StreamWriteFloat(stream, s.Thickness);
        stream.WriteString(s.EstimateCode);
    });
    return 1;
}

int IsolationDBItem::ReadStream(MyMemoryStream &stream)
{
    ReadStreamNameBaseHead(*this, stream, Version, CurrentVersion, 1, NameBase);
    StreamReadFloat(stream, ThermalCond);
    ReadStreamList(stream, Sizes, [&](IsolationSubType &s) {
        ReadStreamText(stream, s.SizeName);
        StreamReadFloat(stream, s.d2max);
        StreamReadFloat(stream, s.Thickness);
        stream.ReadString(s.EstimateCode);
    });
    return 1;
}

void IsolationDBItem::FillTree(TreeView &tree) const
{
    FillSizeTree(tree, Name(), Sizes);
}

void IsolationDBItem::CollectEstimateCodes(TCalcCollector &collector) const
{
    CollectSizeEstimateCodes(collector, Sizes, [this](const QString &size) { return GetFullName(size); });
}

void IsolationDBItem::AddToDictionary() const
{
    AddSizesToDictionary(ItemName, NameBase, Sizes, [](const IsolationSubType &) {});
}

void IsolationDBItem::CheckValues() const
{
    // The insulation's thermal resistance divides by its conductivity.
    if (!(ThermalCond > 0) || !std::isfinite(ThermalCond))
        RefuseValue(QStringLiteral("ThermalCond = ") + QString::number(ThermalCond));
    for (const IsolationSubType &s : Sizes)
        if (!(s.Thickness >= 0) || !(s.d2max > 0))
            RefuseValue(s.GetSizeName() + QStringLiteral(": dkmax = ") + QString::number(s.d2max) +
                        QStringLiteral(", v = ") + QString::number(s.Thickness));
}

int IsolationDBItem::FindSubType(const QString &name) const
{
    return FindSizeIndex(Sizes, name);
}

QString IsolationDBItem::FindSizeForDiameter(float diameter) const
{
    for (const IsolationSubType &s : Sizes)
        if (s.d2max >= diameter)
            return s.GetSizeName();
    return {};
}

QString IsolationDBItem::GetFullName(const QString &size) const
{
    return DeviceDBItem::GetFullName(NameBase, size, true);
}

QString IsolationDBItem::GetEstimateCode(const QString &name) const
{
    const int at = FindSubType(name);
    return at < 0 ? QString() : Sizes[size_t(at)].EstimateCode;
}

int IsolationDBItem::FillSizeCombo(QStringList &entries, bool withAuto, const QString &selected) const
{
    return FillSizeComboEntries(entries, Sizes, withAuto, selected);
}
