#include "StokerItem.h"

#include "AllowedFuels.h"
#include "EnergyConsumption.h"
#include "EnergySourceTypes.h"
#include "SystemLossFit.h"

#include "core/FloatFormat.h"
#include "core/Languages.h"
#include "core/ParseValue.h"
#include "core/PrintfStringStream.h"
#include "core/Stream.h"
#include "core/XmlNodeHelpers.h"
#include "platform/XmlPullParser.h"
#include "storage/ProjektOptions.h"

#include <QDebug>

#include <cmath>

namespace {

qint16 StokerXmlShort(const QString &text)
{
    return qint16(StrToInt(text.trimmed(), -32768, 32767));
}

// The generator-type list of a type's entries.
QString StokerTypeListKey(qint16 type)
{
    switch (type) {
    case TStokerItem::WaterHeatingGenerator:
    case TStokerItem::WaterHeatingGeneratorWithoutAux:
        return QStringLiteral("IDS_WATERBOYLERTYPES+");
    case TStokerItem::Cooler:
    case TStokerItem::CoolerWithoutAux:
        return QStringLiteral("IDS_COOLERTYPES+");
    default:
        return QStringLiteral("IDS_BOYLERTYPES+");
    }
}

// The general-format text of a number with the given significant digits.
QString StokerG(double value, int digits)
{
    return FloatToStrF(value, ffGeneral, digits, 0);
}

// Whether template n has exactly one directive and that directive takes a
// text: the check that keeps a trail text out of a number template.
bool StokerTemplateTakesOneText(int n)
{
    const QString text = Languages().GetResourceText(n);
    int directives = 0;
    bool takesText = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('%'))
            continue;
        if (i + 1 < text.size() && text[i + 1] == QLatin1Char('%')) {
            ++i;
            continue;
        }
        qsizetype j = i + 1;
        while (j < text.size() && QStringLiteral("-+ 0#.0123456789hlL").contains(text[j]))
            ++j;
        if (j >= text.size())
            break;
        ++directives;
        takesText = text[j] == QLatin1Char('s');
        i = j;
    }
    return directives == 1 && takesText;
}

} // namespace

int EnergyCalculationNorm(const TProjektOptions *options)
{
    return options ? options->Energetic.EPBDCalculationNorm : 0;
}

void TStokerItem::SetTableValues(int mode, double area)
{
    if (UserDefined)
        return;
    int ckFamily = -1;
    int qkvFamily = -1;
    bool noAux = false;
    switch (Type) {
    case HeatingGenerator:
    case AiringHeater:
    case AiringHeaterWithoutAux:
        ckFamily = 0, qkvFamily = 1, noAux = Type == AiringHeaterWithoutAux;
        break;
    case WaterHeatingGenerator:
    case WaterHeatingGeneratorWithoutAux:
        ckFamily = 7, qkvFamily = 8, noAux = Type == WaterHeatingGeneratorWithoutAux;
        break;
    case Cooler:
    case CoolerWithoutAux:
        ckFamily = 14, qkvFamily = 15, noAux = Type == CoolerWithoutAux;
        break;
    default:
        return;
    }
    Ck = GetSystemLossFit(mode, ckFamily, CkType, area);
    qkv = noAux ? 0.0f : GetSystemLossFit(mode, qkvFamily, CkType, area);
}

void TStokerItem::Accumulate(int mode, double area, double &shareSum, double &a, double &b, double &c,
                             const TProjektOptions *options)
{
    SetTableValues(mode, area);
    int type = EnergySourceType;
    PrimerEnergyMultiplier =
        SubstituteEnergySource(options, EnergyCalculationNorm(options), type, PrimerEnergyMultiplier, SusFactor);
    EnergySourceType = qint16(type);
    shareSum += Share;
    a += double(Share) * PrimerEnergyMultiplier * Ck;
    b += double(Share) * qkv;
    c += GetWeightedFactor(options);
}

float TStokerItem::GetWeightedFactor(const TProjektOptions *options) const
{
    const bool coolingInSus = options && options->Energetic.CoolingInSus != 0;
    if (IsCooler() && !coolingInSus)
        return Ck * Share * SusFactor;
    if (Ck < 1)
        return Share * (Ck * SusFactor + (1 - Ck));
    return Ck * Share * SusFactor;
}

void TStokerItem::CalcConsumption(float need, TEnergyConsumption &consumption, const TProjektOptions *options)
{
    if (need <= 0) {
        QFinal = 0;
        return;
    }
    QFinal = need * Share;
    consumption.AddConsumption(EnergySourceType, QFinal * Ck, PrimerEnergyMultiplier);
    if (!IsCooler() && Ck > 0 && Ck <= 0.37f)
        consumption.AddConsumption(EnergySource::AmbientHeat, (1 - Ck) * QFinal, 1.0f);
    if ((Flags & Cogeneration) && CogenerativEfficiency > 0)
        consumption.AddConsumption(EnergySource::Electric, -QFinal * CogenerativEfficiency / 100,
                                   GetPrimaryEnergyFactor(EnergySource::Electric, EnergyCalculationNorm(options), 0));
}

void TStokerItem::AddToTable(TEnergyConsumption &consumption) const
{
    const float delivered = QFinal * Ck;
    const int group = GetEnergySourceGroup(EnergySourceType);
    if (delivered > 0 && group >= 0)
        consumption.AddTableItem(qint16(group), delivered, GetEnergySourceGroupFactor(EnergySourceType), 0);
    if (!IsCooler() && Ck > 0 && Ck <= 0.37f)
        consumption.AddTableItem(14, (1 - Ck) * QFinal, 1.0f, 0);
    if ((Flags & Cogeneration) && CogenerativEfficiency > 0)
        consumption.AddTableItem(15, CogenerativEfficiency * QFinal / 100, 1.0f, TConsumptionTableItem::Produced);
}

bool TStokerItem::IsComplete() const
{
    return EnergySourceType >= 0 && Share > 0 && (UserDefined != 0 || CkType >= 0);
}

bool TStokerItem::IsFuelAllowed() const
{
    return IsEnergySourceAllowed(Type, UserDefined ? -1 : CkType, EnergySourceType);
}

QString TStokerItem::GetDescription() const
{
    if (UserDefined || CkType < 0)
        return CkDescription;
    return Languages().GetLanguageText(StokerTypeListKey(Type) + QString::number(CkType));
}

void TStokerItem::WriteStream(MyMemoryStream &stream) const
{
    qint64 chunk = StreamBeginChunk(stream, 1);
    StreamWriteShort(stream, Type);
    StreamWriteFloat(stream, Share);
    StreamWriteShort(stream, EnergySourceType);
    StreamWriteFloat(stream, PrimerEnergyMultiplier);
    StreamWriteShort(stream, UserDefined);
    StreamWriteShort(stream, CkType);
    stream.WriteString(CkDescription);
    StreamWriteFloat(stream, Ck);
    StreamWriteFloat(stream, qkv);
    StreamWriteFloat(stream, SusFactor);
    StreamEndChunk(stream, chunk);
    chunk = StreamBeginChunk(stream, 2);
    StreamWriteFloat(stream, QFinal);
    StreamEndChunk(stream, chunk);
    chunk = StreamBeginChunk(stream, 3);
    StreamWriteShort(stream, Flags);
    StreamWriteFloat(stream, CogenerativEfficiency);
    StreamEndChunk(stream, chunk);
    StreamEndRecord(stream);
}

void TStokerItem::ReadStream(MyMemoryStream &stream, qint16 version, bool chunked)
{
    auto readHead = [&](bool withSus) {
        StreamReadShort(stream, Type);
        StreamReadFloat(stream, Share);
        qint16 source = -1;
        StreamReadShort(stream, source);
        EnergySourceType = CheckedEnergySourceType(source, QStringLiteral("StokerItem"));
        StreamReadFloat(stream, PrimerEnergyMultiplier);
        StreamReadShort(stream, UserDefined);
        StreamReadShort(stream, CkType);
        stream.ReadString(CkDescription);
        StreamReadFloat(stream, Ck);
        StreamReadFloat(stream, qkv);
        if (withSus)
            StreamReadFloat(stream, SusFactor);
    };
    if (!chunked) {
        readHead(version > 61);
        return;
    }
    ChunkReader chunks(stream);
    while (chunks.Next()) {
        switch (chunks.Tag()) {
        case 1:
            readHead(true);
            break;
        case 2:
            StreamReadFloat(stream, QFinal);
            break;
        case 3:
            StreamReadShort(stream, Flags);
            StreamReadFloat(stream, CogenerativEfficiency);
            break;
        default:
            break;
        }
    }
}

void TStokerItem::WriteXML(XmlNode parent, const QString &elementName) const
{
    XmlNode e = parent.AddChild(elementName.isEmpty() ? QStringLiteral("StokerItem") : elementName);
    AddXmlTextChild(e, QStringLiteral("Type"), QString::number(Type), true);
    AddXmlFloatChild(e, QStringLiteral("Share"), Share);
    AddXmlTextChild(e, QStringLiteral("EnergySourceType"), QString::number(EnergySourceType), true);
    AddXmlTextChild(e, QStringLiteral("EnergySourceTypeDescription"), EnergySourceTypeName(EnergySourceType), true);
    AddXmlFloatChild(e, QStringLiteral("PrimerEnergyMultiplier"), PrimerEnergyMultiplier);
    AddXmlFloatChild(e, QStringLiteral("SusFactor"), SusFactor);
    AddXmlTextChild(e, QStringLiteral("UserDefined"), QString::number(UserDefined), true);
    AddXmlTextChild(e, QStringLiteral("CkType"), QString::number(UserDefined ? -1 : CkType), true);
    AddXmlTextChild(e, QStringLiteral("CkDescription"), GetDescription(), true);
    AddXmlFloatChild(e, QStringLiteral("Ck"), Ck);
    AddXmlFloatChild(e, QStringLiteral("qkv"), qkv);
    AddXmlFloatChild(e, QStringLiteral("QFinal"), QFinal);
    AddXmlTextChild(e, QStringLiteral("Flags"), QString::number(Flags), true);
    AddXmlFloatChild(e, QStringLiteral("CogenerativEfficiency"), CogenerativEfficiency);
}

namespace {

// One field of an entry from its XML text; false for an unknown name.
bool SetStokerField(TStokerItem &s, const QString &name, const QString &text)
{
    if (name == QLatin1String("Type"))
        s.Type = StokerXmlShort(text);
    else if (name == QLatin1String("Share"))
        s.Share = ParseValue(text, PV_ANY);
    else if (name == QLatin1String("EnergySourceType"))
        s.EnergySourceType = CheckedEnergySourceType(StrToInt(text.trimmed()), QStringLiteral("StokerItem"));
    else if (name == QLatin1String("PrimerEnergyMultiplier"))
        s.PrimerEnergyMultiplier = ParseValue(text, PV_ANY);
    else if (name == QLatin1String("SusFactor"))
        s.SusFactor = ParseValue(text, PV_ANY);
    else if (name == QLatin1String("UserDefined"))
        s.UserDefined = StokerXmlShort(text);
    else if (name == QLatin1String("CkType"))
        s.CkType = StokerXmlShort(text);
    else if (name == QLatin1String("CkDescription"))
        s.CkDescription = text;
    else if (name == QLatin1String("Ck"))
        s.Ck = ParseValue(text, PV_ANY);
    else if (name == QLatin1String("qkv"))
        s.qkv = ParseValue(text, PV_ANY);
    else if (name == QLatin1String("QFinal"))
        s.QFinal = ParseValue(text, PV_ANY);
    else if (name == QLatin1String("Flags"))
        s.Flags = StokerXmlShort(text);
    else if (name == QLatin1String("CogenerativEfficiency"))
        s.CogenerativEfficiency = ParseValue(text, PV_ANY);
    else
        return false;
    return true;
}

} // namespace

bool TStokerItem::ReadXML(XmlPullParser &parser)
{
    if (parser.CurPartType() == XmlPullParser::ptEmptyTag)
        return true;
    const int depth = parser.Depth();
    // The field whose content is read: a direct child of the entry while it
    // is open (the scanner names the text between two tags after the last
    // one).
    QString field;
    while (parser.Scan()) {
        switch (parser.CurPartType()) {
        case XmlPullParser::ptStartTag:
            field = parser.Depth() == depth + 1 ? parser.CurName() : QString();
            break;
        case XmlPullParser::ptEndTag:
            if (parser.CurName() == QLatin1String("StokerItem") || parser.CurName() == QLatin1String("CoolerItem"))
                return true;
            field.clear();
            break;
        case XmlPullParser::ptContent:
        case XmlPullParser::ptCData:
            if (!field.isEmpty())
                SetStokerField(*this, field, GetParserContent(parser));
            break;
        default:
            field.clear();
            break;
        }
    }
    return false;
}

void TStokerItem::ReadXMLNode(const XmlNode &node)
{
    for (const XmlNode &child : node.ChildElements())
        if (const std::optional<QString> value = child.Value())
            SetStokerField(*this, child.Name(), *value);
}

void TStokerItem::WriteReport(TPrintfStringStream &stream, int firstRow, int mode, const QString &indexText,
                              const TProjektOptions *options, bool renewableDocumented, int renewableTrailRow) const
{
    (void)mode;
    QString heading = GetDescription();
    if (!indexText.isEmpty())
        heading = heading.isEmpty() ? indexText : indexText + QStringLiteral(": ") + heading;
    stream.WriteResourceText(firstRow, heading);
    stream.WriteResourceFloat(firstRow + 1, Share != 1, Share);
    stream.WriteResourceFloat(firstRow + 2, true, PrimerEnergyMultiplier);
    stream.WriteResourceText(firstRow + 3, EnergySourceTypeName(EnergySourceType));
    const bool perSystem = IsUniqueEnergySource(EnergySourceType) && SusFactor != 0;
    stream.WriteResourceFloat(firstRow + 6, renewableDocumented || perSystem, SusFactor);
    stream.WriteResourceFloat(firstRow + 4, true, Ck);
    stream.WriteResourceFloat(firstRow + 5, Type != CoolerWithoutAux && Type != AiringHeaterWithoutAux &&
                                                 Type != WaterHeatingGeneratorWithoutAux,
                              qkv);
    if (renewableTrailRow >= 0 && Ck < 1 && (renewableDocumented || perSystem)) {
        if (!StokerTemplateTakesOneText(renewableTrailRow)) {
            qWarning().noquote() << "report template" << renewableTrailRow << "does not take one text; trail left out";
            return;
        }
        const QString trail = StokerG(Share, 4) + QStringLiteral(" * (") + StokerG(Ck, 4) + QStringLiteral(" * ") +
                              StokerG(SusFactor, 4) + QStringLiteral(" + 1 - ") + StokerG(Ck, 4) +
                              QStringLiteral(") = ") + StokerG(Share * (Ck * SusFactor + 1 - Ck), 4);
        stream.WriteResourceText(renewableTrailRow, trail);
    }
}
