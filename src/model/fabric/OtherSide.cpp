#include "OtherSide.h"

#include "MaterialXml.h"
#include "PanelColumns.h"

#include "core/Languages.h"
#include "core/ListHeaderFormat.h"
#include "core/ParseValue.h"
#include "core/Stream.h"
#include "core/XmlNodeHelpers.h"
#include "platform/XmlPullParser.h"
#include "storage/ProjektOptions.h"

#include <cmath>

TOthersideTempClass::TOthersideTempClass(const TProjektOptions *options)
{
    if (options) {
        OverTempWinter = options->Heating.InSideTemp;
        OverTempSummer = options->Cooling.InSideTemp;
    }
}

void TOthersideTempClass::SetTemperatures(float winter, float summer, qint16 flag)
{
    OverTempWinter = winter;
    OverTempSummer = summer;
    if (flag != 0)
        Flags |= NeedBuWinterFlag | NeedBuSummerFlag;
}

void TOthersideTempClass::SetFactors(float value, qint16 flag)
{
    BuWinter = value;
    BuSummer = value;
    if (flag != 0)
        Flags |= BuEverywhere;
}

void TOthersideTempClass::SetMode(qint16 mode)
{
    Flags = qint16((Flags & ~ModeMask) | (mode & ModeMask));
}

void TOthersideTempClass::CalcWinterTemp(float ti, float te)
{
    const long double t = (long double)ti - ((long double)ti - te) * BuWinter;
    OverTempWinter = float(std::floor(t + 0.5L));
}

QString TOthersideTempClass::GetDescription(const TListColumn &column) const
{
    switch (column.Code) {
    case 16:
        return FormatColumnValue(column, OverTempWinter);
    case 17:
        return FormatColumnValue(column, OverTempSummer);
    case 40:
        return Languages().GetLanguageText(NeedBuWinter() ? QStringLiteral("IDS_OVERSIDENOTHEATED")
                                                        : QStringLiteral("IDS_OVERSIDEHEATED"));
    case 41:
        if ((Flags & ModeMask) == 0)
            return QStringLiteral("-");
        if (BuWinter == BuSummer)
            return FormatColumnValue(column, BuWinter);
        return FormatColumnValue(column, BuWinter) + QLatin1Char('/') + FormatColumnValue(column, BuSummer);
    default:
        return {};
    }
}

void TOthersideTempClass::ReadFromStream(MyMemoryStream &stream)
{
    StreamReadFloat(stream, OverTempWinter);
    StreamReadFloat(stream, BuWinter);
    StreamReadFloat(stream, OverTempSummer);
    StreamReadFloat(stream, BuSummer);
    StreamReadShort(stream, Flags);
}

void TOthersideTempClass::WriteToStream(MyMemoryStream &stream) const
{
    StreamWriteFloat(stream, OverTempWinter);
    StreamWriteFloat(stream, BuWinter);
    StreamWriteFloat(stream, OverTempSummer);
    StreamWriteFloat(stream, BuSummer);
    StreamWriteShort(stream, Flags);
}

void TOthersideTempClass::WriteXML(XmlNode parent) const
{
    XmlNode e = parent.AddChild(QStringLiteral("OverSideTemp"));
    WriteXmlAttrInt(e, QStringLiteral("Flags"), Flags);
    WriteXmlAttrFloat(e, QStringLiteral("OverTempWinter"), OverTempWinter);
    WriteXmlAttrFloat(e, QStringLiteral("OverTempSummer"), OverTempSummer);
    WriteXmlAttrFloat(e, QStringLiteral("BuWinter"), BuWinter);
    WriteXmlAttrFloat(e, QStringLiteral("BuSummer"), BuSummer);
}

void TOthersideTempClass::ReadXML(const XmlNode &element)
{
    ReadXmlAttrShort(element, QStringLiteral("Flags"), Flags);
    ReadXmlAttrFloat(element, QStringLiteral("OverTempWinter"), OverTempWinter);
    ReadXmlAttrFloat(element, QStringLiteral("OverTempSummer"), OverTempSummer);
    ReadXmlAttrFloat(element, QStringLiteral("BuWinter"), BuWinter);
    ReadXmlAttrFloat(element, QStringLiteral("BuSummer"), BuSummer);
}

void TOthersideTempClass::ReadXMLAttributes(const XmlPullParser &parser)
{
    Flags = ParserAttrShort(parser, QStringLiteral("Flags"));
    OverTempWinter = ParserAttrFloat(parser, QStringLiteral("OverTempWinter"));
    OverTempSummer = ParserAttrFloat(parser, QStringLiteral("OverTempSummer"));
    BuWinter = ParserAttrFloat(parser, QStringLiteral("BuWinter"));
    BuSummer = ParserAttrFloat(parser, QStringLiteral("BuSummer"));
}
