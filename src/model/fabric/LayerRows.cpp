// A layer's cells in the layer lists, its rows of the two RTF layer tables
// and of the spreadsheet part, and the report lines of its conductivity
// modifier and its variable thickness.

#include "Layer.h"
#include "LayerMoisture.h"
#include "reports/columns/ColumnRows.h"
#include "SaturationPressure.h"

#include "core/ClipboardStream.h"
#include "core/FloatFormat.h"
#include "core/Languages.h"
#include "core/ListHeaderFormat.h"
#include "core/PrintfStringStream.h"
#include "core/StringResources.h"
#include "reports/columns/CellFormat.h"

#include <cmath>

namespace {

// The variable thickness's two lines (the modifier's are 4751 to 4764).
enum : int { VariableThicknessLines = 4770 };

void RegisterLayerReportLines()
{
    RegisterStringResourcesOnce([] {
        const QString pard = QStringLiteral("\\pard\\plain \\s32\\keepn\\f4\\fs20\\lang1038\\tx2200 ");
        const struct {
            int Id;
            QString Text;
        } lines[] = {
            {4751, QStringLiteral("\\tab %s (#ID_LAMBDACORRECTION2#) \\par \r\n")},
            {4752, pard + QStringLiteral("F{\\sub T}=e{\\super %s")},
            {4753, QStringLiteral("*(%s")},
            {4754, QStringLiteral("-%s)}")},
            {4755, QStringLiteral("=%s")},
            {4756, pard + QStringLiteral("F{\\sub T}= %s")},
            {4757, QStringLiteral("\\tab %s (#ID_LAMBDACORRECTION3#) \\par \r\n")},
            {4758, pard + QStringLiteral("F{\\sub m}=e{\\super %s")},
            {4759, QStringLiteral("*(%s")},
            {4760, QStringLiteral("-%s)}")},
            {4761, QStringLiteral("=%s")},
            {4762, pard + QStringLiteral("F{\\sub m}= %s")},
            {4763, QStringLiteral("\\tab %s (#ID_LAMBDACORRECTION4#)\\par \r\n")},
            {4764, pard + QStringLiteral("F{\\sub a}= %s")},
            {4770, QStringLiteral("\\pard\\plain \\s31\\keepn\\sb80\\f4\\fs20\\lang1038 * #ID_VARIABLETHICKNESS1# %s.")},
            {4771, QStringLiteral(" #ID_VARIABLETHICKNESS2# %s cm\\par \r\n")},
        };
        for (const auto &line : lines)
            RegisterStringResource(line.Id, line.Text);
    });
}

// The digits are the precision of the general format, not a number of decimals.
QString LayerRowNumber(float value, int digits)
{
    return UserFloatToStrF(double(value), ffGeneral, digits, 0);
}

float LayerRound1(float t)
{
    return float(std::floor(double(t) * 10 + 0.5) * 0.1);
}

// The relative humidity at a face in whole percent: 1170 Pa where saturation is 2340 Pa gives 50.
// The result is not capped, so a pressure above saturation shows as more than 100. A saturation
// pressure of 0 gives 0 instead of a division by it.
float LayerFaceHumidity(float p, float t)
{
    const float saturation = CalcSaturationPressure(t);
    return saturation > 0 ? float(std::floor(double(p) / double(saturation) * 100 + 0.5)) : 0.0f;
}

// Whole pascals, halves upwards: 1285.5 gives 1286.
float LayerRoundedPressure(float p)
{
    return float(std::floor(double(p) + 0.5));
}

// The layer tables of the RTF part open with their head: the program's
// template when it has one, else a row definition with the captions of the
// language.
void WriteLayerTableHead(TClipboardStream &clip, const QString &templateName, const QString &captionKey, int columns)
{
    // A template brings its own captions and widths, so captionKey and columns matter only when
    // there is none.
    if (RtfTemplateExists(templateName)) {
        clip.WriteRtfTemplate(templateName, QString());
        return;
    }
    TPrintfStringStream &rtf = clip.RtfPart;
    rtf.WriteText(QStringLiteral("\\pard\\plain \\s34\\keepn\\f4\\fs16\\lang1038\\trowd\\trgaph40 "));
    // The running right edge of the cells in twips. The first cell ends at 400, the second at 2400
    // and each further one 720 later, so 12 columns end at 9600 and 10 columns at 8160.
    qint32 x = 400;
    clip.WriteCellBorder(x);
    for (int i = 1; i < columns; ++i) {
        x += i == 1 ? 2000 : 720;
        clip.WriteCellBorder(x);
    }
    rtf.WriteText(QStringLiteral("\r\n\\intbl \\qc "));
    // The caption keys count from 0: for 12 columns the key's suffix runs from 0 to 11.
    for (int i = 0; i < columns; ++i)
        clip.WriteCell(Languages().GetLanguageText(captionKey + QString::number(i)));
    clip.EndRow();
}

} // namespace

// The pressures are stored by warm and cold side, while the tables show them by first and second
// face. This puts them in face order, so that p1 belongs to TempFirst and p2 to TempSecond. With
// -5 °C at the first face and 12 °C at the second, p1 is the cold pressure. Equal temperatures
// take the first face as the cold one.
void Layer::FacePressures(float &p1, float &p2) const
{
    if (TempFirst <= TempSecond) {
        p1 = ColdPressure;
        p2 = WarmPressure;
    } else {
        p1 = WarmPressure;
        p2 = ColdPressure;
    }
}

// The column's ID selects the value. IDs without a case here fall through to Material, so the
// layer only handles the columns that depend on its own data or on its thickness.
QString Layer::GetColumnText(const TListHeaderFormatCol &column) const
{
    const auto value = [&](float v) { return FormatColumnValue(column, double(v)); };
    float p1 = 0;
    float p2 = 0;
    FacePressures(p1, p2);
    // Thickness is in centimetres, the vapour and thermal formulas below need metres: 30 becomes
    // 0.3.
    const float metres = Thickness / 100;
    switch (column.ID) {
    case 1: {
        QString text = value(Thickness);
        if (HasVariableThickness())
            text += QLatin1Char('*');
        return text;
    }
    case 3: {
        // The thermal resistance from the corrected conductivity: 0.3 m at 0.6 gives 0.5.
        // ThermalCond tells whether the material gives a conductivity at all, and the test of
        // lambda keeps the division from a zero. Otherwise the corrected resistance is taken.
        const float lambda = GetCorrectedLambda();
        return value(ThermalCond > 0 && lambda > 0 ? metres / lambda : GetCorrectedR());
    }
    // The vapour conductivity and the resistance factor from whichever
    // vapour value the material gives, as the vapour resistance and Sd
    // below: a material given by mu alone has a delta, not one of 0.
    case 4:
        if (Type == mtNormal || Type == mtThick)
            return value(VapourConductivity());
        return Material::GetColumnText(column);
    case 10:
        // A factor given by the material is shown as it stands. Only without one is it derived
        // from the conductivity, and it is 0 when there is no conductivity to divide by.
        if (SteamDiffResNum > 0 || (Type != mtNormal && Type != mtThick))
            return Material::GetColumnText(column);
        if (const float delta = VapourConductivity(); delta > 0)
            return value(float(StillAirVapourPermeability / double(delta)));
        return value(0);
    // The first positive value wins: conductivity, then resistance factor, then Sd, and at last
    // the resistance itself. Column 27 must keep the same order, or the two columns would describe
    // different data. A factor of 10 over 0.3 m gives 3 / 0.18519, about 16.2. The 5.4 for Sd is
    // the rounded reciprocal of 0.18519, so an Sd of 3 gives 16.2 as well.
    case 5:
        if (SteamDiffCond > 0)
            return value(metres / SteamDiffCond);
        if (SteamDiffResNum > 0)
            return value(SteamDiffResNum * metres / 0.18519f);
        if (SteamSDValue > 0)
            return value(SteamSDValue * 5.4f);
        return value(SteamDiffRes);
    case 12:
        return value(ThermalCondFactor);
    case 27:
        // The layer's equivalent air-layer thickness from whichever vapour
        // value its material gives, as column 5 takes them: a material
        // given by its mu alone has an Sd of mu times the layer's thickness.
        if (SteamDiffCond > 0)
            return value(0.18519f * metres / SteamDiffCond);
        if (SteamDiffResNum > 0)
            return value(SteamDiffResNum * metres);
        if (SteamSDValue > 0)
            return value(SteamSDValue);
        // The reverse of column 5: a resistance of 16.2 gives an Sd of about 3.
        return value(SteamDiffRes * 0.18519f);
    case 13:
        // The pressure term counts only for a ventilated layer, so others show a dash even if
        // SteamRes holds a number.
        return Ventilled ? value(SteamRes) : QStringLiteral("-");
    case 14:
        return value(TempFirst);
    case 15:
        return value(TempSecond);
    case 16:
        return value(LayerFaceHumidity(p1, TempFirst));
    case 17:
        return value(LayerFaceHumidity(p2, TempSecond));
    case 18:
        return value(LayerRoundedPressure(p1));
    case 19:
        return value(LayerRoundedPressure(p2));
    case 20:
        return value(MeanRelHumidity);
    // The moisture contents need the layer's moisture data (a normal layer,
    // its isotherm for the equilibrium moisture), the excess and the
    // condensate in g/m² its mass too: without them nothing was counted, and
    // no amount is shown.
    case 21:
        if (GetMoistureDataGap(*this) == MoistureDataGap::NotNormal)
            return QStringLiteral("-");
        return value(InitialMoisture);
    case 22:
        if (GetMoistureDataGap(*this) == MoistureDataGap::NotNormal
            || GetMoistureDataGap(*this) == MoistureDataGap::NoSaturationMoisture)
            return QStringLiteral("-");
        return value(Moisture);
    case 23:
        if (GetMoistureDataGap(*this) != MoistureDataGap::None)
            return QStringLiteral("-");
        // Centimetres times mass percent times kg/m³ is ten times the g/m²: 10 cm, 0.5 % and 800
        // kg/m³ give 4000, shown as 400. Rounding comes before the division, so the result has
        // steps of 0.1. It is negative when the layer is drier than at the start.
        return value(float(std::floor(double(Thickness * (Moisture - InitialMoisture) * Density) + 0.5) / 10));
    case 24:
        if (GetMoistureDataGap(*this) != MoistureDataGap::None)
            return QStringLiteral("-");
        // The same scale as column 23, from the condensate's mass percent instead of the
        // difference.
        return value(float(std::floor(double(Density * (Thickness * CondensateMoisture)) + 0.5) / 10));
    case 25:
        return value(FluxIn);
    case 26:
        return FormatInteger(column, Number);
    case 30:
        // Empty text, not a dash, for a layer without a modifier.
        if ((Type == mtNormal || Type == mtThick) && HasLambdaModifier())
            return value(LambdaModifier.GetFactor());
        return QString();
    default:
        return Material::GetColumnText(column);
    }
}

// The format chooses the columns and GetColumnText supplies each text, so a new column needs a
// case there and nothing here.
void Layer::FillListItem(TListItem &row, const TListHeaderFormat *format)
{
    FillColumnRow(row, format, [this](const TListHeaderFormatCol &column) { return GetColumnText(column); });
}

// The head is written with layer number 1, so the layers must be numbered from 1 and written in
// that order. The calls below make 12 cells, the number of columns given to the head; a cell added
// here needs a column there.
void Layer::WriteRtfRow(TClipboardStream &clip) const
{
    if (Number == 1)
        WriteLayerTableHead(clip, QStringLiteral("PanelLayerTable"), QStringLiteral("IDS_LAYERTABLE+"), 12);
    TPrintfStringStream &rtf = clip.RtfPart;
    rtf.WriteText(QStringLiteral("\\intbl \\qc "));
    clip.WriteCell(QString::number(Number));
    rtf.WriteText(QStringLiteral("\\ql "));
    clip.WriteCell(GetName());
    rtf.WriteText(QStringLiteral("\\qr "));
    clip.WriteCell(LayerRowNumber(Thickness, 4));
    // The flag goes into the call instead of deciding whether to make it, so every layer makes the
    // same number of cell calls and the values stay under their captions.
    const auto optional = [&](bool flag, float v) { clip.WriteOptionalCell(flag, LayerRowNumber(v, 4)); };
    optional(ThermalCond > 0, ThermalCond);
    optional(ThermalCondFactor != 0, ThermalCondFactor);
    optional(ThermalRes > 0, ThermalRes);
    for (float v : {SteamDiffCond, SteamDiffRes, SteamDiffResNum, SteamSDValue, HeatCapacity})
        optional(v > 0, v);
    // HideDensity keeps the density out of the table although the layer has one and calculates
    // with it.
    optional(Density > 0 && !(Flags & HideDensity), Density);
    clip.EndRow();
}

// The results that belong to WriteRtfRow's input table, again with the head at layer 1. Number,
// seven face and mean values, moisture and flux make the 10 columns of the head.
void Layer::WriteRtfResultRow(TClipboardStream &clip) const
{
    if (Number == 1)
        WriteLayerTableHead(clip, QStringLiteral("PanelLayerResultTable"), QStringLiteral("IDS_LAYERRESULTTABLE+"),
                            10);
    float p1 = 0;
    float p2 = 0;
    FacePressures(p1, p2);
    TPrintfStringStream &rtf = clip.RtfPart;
    rtf.WriteText(QStringLiteral("\\intbl \\qc "));
    clip.WriteCell(QString::number(Number));
    rtf.WriteText(QStringLiteral("\\qr "));
    for (float v : {LayerRound1(TempFirst), LayerRound1(TempSecond), LayerFaceHumidity(p1, TempFirst),
                    LayerFaceHumidity(p2, TempSecond), LayerRoundedPressure(p1), LayerRoundedPressure(p2),
                    MeanRelHumidity})
        clip.WriteCell(LayerRowNumber(v, 4));
    clip.WriteCell(LayerRowNumber(Moisture, 3));
    clip.WriteCell(LayerRowNumber(FluxIn, 3));
    clip.EndRow();
}

// The spreadsheet row joins the inputs and results of both RTF tables and writes no head. Values
// go in as numbers, and absent ones through the skipping call, so the order of the calls fixes the
// columns.
void Layer::AddExcelRow(TClipboardStream &clip) const
{
    clip.AddExcelNumber(Number);
    clip.AddExcelText(GetName());
    clip.AddExcelNumber(Thickness);
    clip.AddExcelNumberOrSkip(ThermalCond > 0, ThermalCond);
    clip.AddExcelNumberOrSkip(ThermalCondFactor > 0, ThermalCondFactor);
    for (float v : {ThermalRes, SteamDiffCond, SteamDiffRes, SteamDiffResNum, SteamSDValue, HeatCapacity})
        clip.AddExcelNumberOrSkip(v > 0, v);
    clip.AddExcelNumberOrSkip(Density > 0 && !(Flags & HideDensity), Density);
    clip.AddExcelNumberOrSkip(InitialHumidity > 0, InitialHumidity);
    clip.AddExcelNumberOrSkip(PermitHumidity > 0, PermitHumidity);
    // The ventilation flag decides here, not the value, so a ventilated layer's SteamRes of 0 is
    // still passed on as a number.
    clip.AddExcelNumberOrSkip(Ventilled, SteamRes);
    float p1 = 0;
    float p2 = 0;
    FacePressures(p1, p2);
    for (float v : {LayerRound1(TempFirst), LayerRound1(TempSecond), LayerFaceHumidity(p1, TempFirst),
                    LayerFaceHumidity(p2, TempSecond), LayerRoundedPressure(p1), LayerRoundedPressure(p2),
                    MeanRelHumidity, Moisture, FluxIn})
        clip.AddExcelNumber(v);
}

// Writes nothing for a layer without a modifier, so it can be called for each layer in turn.
void Layer::WriteLambdaModifier(TPrintfStringStream &stream) const
{
    if (HasLambdaModifier())
        LambdaModifier.WriteRTF(stream);
}

void Layer::WriteVariableThickness(TPrintfStringStream &stream) const
{
    if (HasVariableThickness())
        VarThickness.WriteRTF(stream);
}

// Temperature, humidity and age are independent parts, each under its own flag. A factor marked as
// given is written alone, as its formula was not used. Each part ends with its comment line, which
// closes the paragraph.
void TLayerLambdaModifier::WriteRTF(TPrintfStringStream &stream) const
{
    RegisterLayerReportLines();
    const auto number = [](float v) { return UserFloatToStrF(double(v), ffGeneral, 5, 0); };
    const auto factor = [](float v) { return UserFloatToStrF(double(v), ffGeneral, 4, 0); };
    if (Flags & UseTemperature) {
        if (Flags & TemperatureGiven) {
            stream.WriteResourceText(4756, factor(FT));
        } else {
            // With fT 0.005, T2 20, T1 10 and FT 1.051, the four pieces read F_T =
            // e^(0.005*(20-10)) = 1.051.
            stream.WriteResourceText(4752, number(fT));
            stream.WriteResourceText(4753, number(T2));
            stream.WriteResourceText(4754, number(T1));
            stream.WriteResourceText(4755, factor(FT));
        }
        stream.WriteResourceText(4751, TempComment);
    }
    if (Flags & UseHumidity) {
        if (Flags & HumidityGiven) {
            stream.WriteResourceText(4762, factor(Fm));
        } else {
            stream.WriteResourceText(4758, number(fm));
            stream.WriteResourceText(4759, number(m2));
            stream.WriteResourceText(4760, number(m1));
            stream.WriteResourceText(4761, factor(Fm));
        }
        stream.WriteResourceText(4757, HumidityComment);
    }
    // The age part has no formula, only its factor.
    if (Flags & UseAge) {
        stream.WriteResourceText(4764, factor(Fa));
        stream.WriteResourceText(4763, AgeComment);
    }
}

void VariableThickness::WriteRTF(TPrintfStringStream &stream) const
{
    RegisterLayerReportLines();
    const auto number = [](float v) { return UserFloatToStrF(double(v), ffGeneral, 5, 0); };
    stream.WriteResourceText(VariableThicknessLines,
                             Languages().GetLanguageText(QStringLiteral("IDS_VARIABLETHICKNESSTYPE+") +
                                                         QString::number(Type)));
    const QString sizes = Type == 5 ? number(d0) + QStringLiteral(" / ") + number(d2) + QStringLiteral(" / ") + number(d1)
                                    : number(d0) + QStringLiteral(" / ") + number(d1);
    stream.WriteResourceText(VariableThicknessLines + 1, sizes);
}
