/*
 * Keeps two temperatures, two factors and one flag word, and turns them into list cells, stream
 * bytes and XML. The flag word carries the mode in its two low bits and the seasonal marks above
 * them, so the setters change it through masks and leave the other bits alone. The XML routines
 * share one field table, whereas the stream pair spells out its own order; a new field therefore
 * has to be added in both places.
 */
#include "OtherSide.h"

#include "reports/columns/ColumnRows.h"

#include "core/FieldTable.h"
#include "core/Languages.h"
#include "core/ListHeaderFormat.h"
#include "core/ParseValue.h"
#include "core/Stream.h"
#include "core/XmlNodeHelpers.h"
#include "platform/XmlPullParser.h"
#include "storage/ProjektOptions.h"

#include <cmath>

namespace {

// The attributes of "OverSideTemp", in writing order. The stream holds the
// same fields in an order of its own.
const FieldTable<TOthersideTempClass> &XmlFields()
{
    using C = TOthersideTempClass;
    static const FieldTable<C> fields{
        {"Flags", &C::Flags},
        {"OverTempWinter", &C::OverTempWinter},
        {"OverTempSummer", &C::OverTempSummer},
        {"BuWinter", &C::BuWinter},
        {"BuSummer", &C::BuSummer},
    };
    return fields;
}

} // namespace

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
    // The bit is added to the mode, not exchanged for it: from the default mode 2 the mode bits
    // become 3, which UsesBuEverywhere() also accepts. A flag of 0 leaves the mode as it was.
    if (flag != 0)
        Flags |= BuEverywhere;
}

void TOthersideTempClass::SetMode(qint16 mode)
{
    // Flags 0x0E with mode 1 gives 0x0C | 0x01 = 0x0D: both seasonal marks stay.
    Flags = qint16((Flags & ~ModeMask) | (mode & ModeMask));
}

void TOthersideTempClass::CalcWinterTemp(float ti, float te)
{
    // With ti 20, te -10 and factor 0.5 this is 20 - 30 * 0.5 = 5.
    const long double t = (long double)ti - ((long double)ti - te) * BuWinter;
    OverTempWinter = float(std::floor(t + 0.5L));
}

QString TOthersideTempClass::GetDescription(const TListHeaderFormatCol &column) const
{
    switch (column.ID) {
    case 16:
        return FormatColumnValue(column, OverTempWinter);
    case 17:
        return FormatColumnValue(column, OverTempSummer);
    case 40:
        return Languages().GetLanguageText(NeedBuWinter() ? QStringLiteral("IDS_OVERSIDENOTHEATED")
                                                        : QStringLiteral("IDS_OVERSIDEHEATED"));
    case 41:
        // In mode 0 the factors are not in use, whatever values they still hold.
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
    // Same order as WriteToStream(), winter pair before summer pair.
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
    XmlFields().WriteXml(*this, parent.AddChild(QStringLiteral("OverSideTemp")));
}

void TOthersideTempClass::ReadXML(const XmlNode &element)
{
    XmlFields().ReadXml(*this, element);
}

void TOthersideTempClass::ReadXMLAttributes(const XmlPullParser &parser)
{
    XmlFields().ReadAttributes(*this, parser, EmptyNumber::Zero);
}
