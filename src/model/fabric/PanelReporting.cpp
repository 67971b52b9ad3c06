// What the structure report asks of a structure, its layers and its
// thermal-bridge corrections.

#include "Panel.h"
#include "reports/columns/ColumnRows.h"

#include "core/FloatFormat.h"
#include "core/KeyedTexts.h"
#include "core/Languages.h"
#include "core/ListHeaderFormat.h"
#include "core/PrintfStringStream.h"

namespace {

// The digits argument goes on as the precision of a general-format number, so by default every
// value in the report lines gets a precision of 3.
QString ReportNumber(double value, int digits = 3)
{
    return UserFloatToStrF(value, ffGeneral, digits, 0);
}

// Wraps the text in one RTF paragraph that resets the formatting first, so nothing leaks in from
// the paragraph before. The text is inserted unescaped: callers pass names through RtfUserText
// themselves, because their own RTF codes have to survive.
QString ReportLine(const QString &text)
{
    return QStringLiteral("\\pard\\plain\\f4\\fs20\\lang1038 ") + text + QStringLiteral("\\par\r\n");
}

} // namespace

void Panel::WriteDescription(TPrintfStringStream &stream, const ProjectContext &context)
{
    WriteDescriptionLines(stream, true, false, context);
}

// A linear bridge has no layer table to show, so its picture decides; for other types being
// layered is enough.
bool Panel::HasModelData() const
{
    if (Type.IsLinearBridge())
        return !Picture.isEmpty();
    return IsLayered();
}

// For a linear bridge neither the options nor the mask count, only the picture. Other types need
// their bit in panelTypes, where bit n stands for type code n: code 5 is tested with mask 32.
bool Panel::IsDiagramWanted(std::uint64_t panelTypes) const
{
    if (Type.IsLinearBridge())
        return !Picture.isEmpty();
    const int code = Type.GetType();
    // The range test comes first because shifting a 64-bit value by a negative count or by 64 and
    // more is undefined. A code outside 0 to 63 counts as not selected.
    const bool selected = code >= 0 && code < 64 && (panelTypes & (std::uint64_t(1) << code)) != 0;
    return OptionsList.GetValue(QStringLiteral("DiagramCalc")) != QLatin1String("No") && selected;
}

// With neither option present the calculation report is wanted. It is left out only when
// DiagramCalc is there without CalcReport.
bool Panel::IsCalcReportWanted() const
{
    return OptionsList.HasOption(QStringLiteral("CalcReport")) || !OptionsList.HasOption(QStringLiteral("DiagramCalc"));
}

bool Panel::HasGridModel() const
{
    return Type.IsLinearBridge() && GridModel.IsDefined();
}

bool Panel::HasAirLayer() const
{
    if (!IsLayered())
        return false;
    for (const Layer &layer : Layers)
        if (layer.Type == mtAir)
            return true;
    return false;
}

void Panel::WriteAirLayerData(TPrintfStringStream &stream) const
{
    for (const Layer &layer : Layers) {
        if (layer.Type != mtAir)
            continue;
        QString line = RtfUserText(TranslateFreeText(layer.GetName())) + QStringLiteral(": d = ") +
                       ReportNumber(layer.Thickness) + QStringLiteral(" cm, R = ") + ReportNumber(layer.R) +
                       QStringLiteral(" m\\u178?K/W");
        if (layer.IsVentilated())
            line += QStringLiteral(", ") + RtfUserText(Languages().GetLanguageText(QStringLiteral("ID_PANEL83")));
        stream.WriteText(ReportLine(line));
    }
    // This line does not depend on an air layer having been listed above; a loss of zero or less
    // prints nothing.
    if (VentilationRLoss > 0)
        stream.WriteText(ReportLine(RtfUserText(Languages().GetLanguageText(QStringLiteral("ID_PANEL86"))) +
                                    QStringLiteral(": ") + ReportNumber(VentilationRLoss) +
                                    QStringLiteral(" m\\u178?K/W")));
}

void Panel::WriteLayerCorrections(TPrintfStringStream &stream) const
{
    bool first = true;
    for (const Layer &layer : Layers) {
        if (!layer.HasLambdaModifier())
            continue;
        // The heading waits for the first layer that has a modifier, so a structure without
        // corrections adds nothing to the stream.
        if (first)
            stream.WriteText(QStringLiteral("\\pard\\plain \\s32\\keepn\\f4\\fs20\\lang1038\\sb120 ") +
                             RtfUserText(Languages().TextOrKey(QStringLiteral("IDS_LAYERCORRECTIONS"))) +
                             QStringLiteral("\\par\r\n"));
        first = false;
        const float factor = layer.LambdaModifier.GetFactor();
        // Prints stored conductivity, factor and product: 0.04 with a factor of 1.5 gives 0.06
        // W/mK. The product is formed from the unrounded values, so it can differ slightly from
        // what the printed ones give. The braces confine the font switch to the one letter.
        stream.WriteText(ReportLine(RtfUserText(TranslateFreeText(layer.GetName())) + QStringLiteral(": {\\f1 l} = ") +
                                    ReportNumber(layer.ThermalCond) + QStringLiteral(" W/mK \\u215? ") +
                                    ReportNumber(factor) + QStringLiteral(" = ") +
                                    ReportNumber(layer.ThermalCond * factor) + QStringLiteral(" W/mK")));
    }
}

// An unknown column ID leaves text as the caller passed it.
void ThermalBridgeModifier::FillColumn(const TListHeaderFormatCol &column, QString &text) const
{
    switch (column.ID) {
    case 0:
        text = TranslateFreeText(Name);
        break;
    case 1:
        // The type number becomes part of the text key: type 2 looks up
        // IDS_THERMALBRIDGEMODIFIERTYPES+2.
        text = Languages().GetLanguageText(QStringLiteral("IDS_THERMALBRIDGEMODIFIERTYPES+%1").arg(Type));
        break;
    case 2:
        text = FormatColumnValue(column, double(Size));
        break;
    case 3:
        text = FormatColumnValue(column, double(Value));
        break;
    case 4:
        text = FormatColumnValue(column, double(dU));
        break;
    case 5:
        text = Comment.Text();
        break;
    default:
        break;
    }
}
