// A structure's description lines, its clipboard copy (plain text, RTF with
// the layer tables, XML, spreadsheet cells, the native form and the material
// that stands for it) and the text its row carries when dragged out to
// another program.

#include "Condensation.h"
#include "Panel.h"
#include "UValue.h"

#include "core/ClipboardStream.h"
#include "core/FloatFormat.h"
#include "core/ItemKinds.h"
#include "core/KeyedTexts.h"
#include "core/PrintfStringStream.h"
#include "core/StringResources.h"
#include "platform/CodePage.h"
#include "platform/Registry.h"
#include "platform/Xml.h"
#include "storage/DataModuleForm.h"
#include "storage/ProjectContext.h"
#include "storage/ProjektOptions.h"

#include <cmath>

namespace {

// Description line n: plain text at 680 + n, RTF at 790 + n.
enum : int { PlainLines = 680, RtfLines = 790 };
// The layer table headings (normal and reverse order) and the message list's.
enum : int { LayerHeadingNormal = 810, LayerHeadingReverse = 811, MessagesHeading = 812 };

// Has to run before a line is written by its number, so each method that writes these lines calls
// it first. The ranges share one number space: the highest line, 104, lands at 784 in plain text,
// just below the RTF base 790. A line numbered 110 or more would run into the RTF texts.
void RegisterPanelLines()
{
    RegisterStringResourcesOnce([] {
        const QString a = QStringLiteral("\\pard\\plain \\s32\\keepn\\f4\\fs20\\lang1038\\tqr\\tx3600\\tx3672\\tqr\\tx4320\\tx4392 ");
        const QString b = QStringLiteral("\\pard\\plain \\s32\\keepn\\f4\\fs20\\lang1038\\tqr\\tx3600\\tx3672 ");
        const QString c = QStringLiteral("\\pard\\plain \\s32\\keepn\\f4\\fs20\\lang1038 ");
        const QString par = QStringLiteral("\\par \r\n");
        struct Line {
            int N;
            const char *Plain; // null: the plain form has no line
            const char *Rtf;
            char Prefix;  // 'A', 'B', 'C' or 0 for a whole line
            bool NoEnd;   // no line end / no paragraph end
        };
        // clang-format off
        const Line lines[] = {
            {0, "%s", "\\pard\\plain \\s31\\keepn\\sb80\\f4\\fs20\\lang1038\\b %s", 0, false},
            {1, "#ID_PANEL1#: %s", "#ID_PANEL1#:\\tab %s", 'A', false},
            {2, "#ID_PANEL2#: %s m", "#ID_PANEL2#:\\tab %s\\tab m", 'A', false},
            {3, "#ID_PANEL3#: %s m", "#ID_PANEL3#:\\tab %s\\tab m", 'A', false},
            {4, "#ID_PANEL4#: %.3f W/m^2K", "#ID_PANEL4#:\\tab %.3f\\tab W/m\\u178?K", 'A', false},
            {5, "#ID_PANEL5#: %.3f W/mK", "#ID_PANEL5#:\\tab %.3f\\tab W/mK", 'A', false},
            {6, "#ID_PANEL6#: %.2f", "#ID_PANEL6#:\\tab %.2f", 'A', false},
            {7, "#ID_PANEL7#: %.1f h", "#ID_PANEL7#:\\tab %.1f\\tab h", 'A', false},
            {8, "#ID_PANEL8#: %.0f kg/m^2", "#ID_PANEL8#:\\tab %.0f\\tab kg/m\\u178?", 'A', false},
            {9, "#ID_PANEL9#: %.0f kg/m^2", "#ID_PANEL9#:\\tab %.0f\\tab kg/m\\u178?", 'A', false},
            {10, "#ID_PANEL9#: %.0f/%0.f kg/m^2", "#ID_PANEL9#:\\tab %.0f / %0.f\\tab kg/m\\u178?", 'A', false},
            {11, "#ID_PANEL11#: %.3f kJ/m^2Ks^1/2", "#ID_PANEL11#:\\tab %.3f\\tab kJ/m\\u178?Ks{\\super 1/2}", 'A', false},
            {12, "#ID_PANEL12#: %.1f °C   %.0f %%", "#ID_PANEL12#:\\tab %.1f\\tab °C\\tab %0.f\\tab %%", 'A', false},
            {13, "#ID_PANEL13#: %.1f °C   %.0f %%", "#ID_PANEL13#:\\tab %.1f\\tab °C\\tab %0.f\\tab %%", 'A', false},
            {14, "#ID_PANEL14#: %.2f m^2K/W", "#ID_PANEL14#:\\tab %.2f\\tab m\\u178?K/W", 'B', false},
            {15, "#ID_PANEL15#: %.2f m^2K/W", "#ID_PANEL15#:\\tab %.2f\\tab m\\u178?K/W", 'B', false},
            {16, "#ID_PANEL16#: %.2f ", "#ID_PANEL16#:\\tab %3g\\tab ", 'A', true},
            {17, "#ID_PANEL17#: %4g m", "#ID_PANEL17#:\\tab %4g\\tab m", 'A', false},
            {18, "#ID_PANEL18a#: %.0f #ID_PANEL18b#", "#ID_PANEL18a#:\\tab %.0f\\tab #ID_PANEL18b#", 'A', false},
            {19, "#ID_PANEL19#: %.1f %%", "#ID_PANEL19#:\\tab %.0f\\tab %%", 'A', false},
            {23, "#ID_PANEL23#: %s", "#ID_PANEL23#:\\tab  %s", 'A', false},
            {24, "W/m^2K", "W/m\\u178?K", 0, false},
            {25, "%", "%", 0, false},
            {27, "#ID_PANEL27#: %.3f W/m^2K", "#ID_PANEL27#:\\tab %.3f\\tab W/m\\u178?K", 'A', false},
            {28, "#ID_PANEL28#:", "#ID_PANEL28#:\\tab ", 'A', true},
            {29, "%.1f °C   %.0f %%", "%.1f\\tab °C\\tab %0.f\\tab %%", 0, false},
            // The value with its power of ten, made by the number service.
            {30, "#ID_PANEL30#: %s", "#ID_PANEL30#:\\tab %s", 'A', false},
            {31, "#ID_PANEL31#: %.1f m", "#ID_PANEL31#:\\tab %.1f\\tab m", 'A', false},
            {42, "#ID_PANEL42#: %.3f ", "#ID_PANEL42#:\\tab %3g\\tab ", 'A', true},
            {43, "#ID_PANEL43#: %.2f W/mK", "#ID_PANEL43#:\\tab %.3f\\tab W/mK", 'A', false},
            {44, "#ID_PANEL44#: %.3f W/m²K", "#ID_PANEL44#:\\tab %.3f\\tab W/m\\u178?K", 'A', false},
            {45, "#ID_PANEL45#: %.2f m", "#ID_PANEL45#:\\tab %.2f\\tab m", 'A', false},
            {46, "#ID_PANEL46#: %.1f cm", "#ID_PANEL46#:\\tab %.1f\\tab cm", 'A', false},
            {47, "#ID_PANEL47#: %.3f m²K/W", "#ID_PANEL47#:\\tab %.3f\\tab m\\u178?K/W", 'A', false},
            {48, "#ID_PANEL48#: %.2f m", "#ID_PANEL48#:\\tab %.2f\\tab m", 'A', false},
            {49, "#ID_PANEL49#: %.2f m", "#ID_PANEL49#:\\tab %.2f\\tab m", 'A', false},
            {50, "#ID_PANEL50#: %.3f W/m²K", "#ID_PANEL50#:\\tab %.3f\\tab W/m\\u178?K", 'A', false},
            {51, "#ID_PANEL51#: %.3f W/m²K", "#ID_PANEL51#:\\tab %.3f\\tab W/m\\u178?K", 'A', false},
            {52, "#ID_PANEL52#", "{\\b #ID_PANEL52#}", 'C', false},
            {53, "#ID_PANEL53#", "{\\b #ID_PANEL53#}", 'C', false},
            {54, nullptr, "{\\b #ID_PANEL54#}", 'C', false},
            {55, nullptr, "{\\b #ID_PANEL55#}", 'C', false},
            {56, nullptr, "\\pard\\plain \\s32\\keepn\\f4\\fs20\\ri5500\\lang1038 %s", 0, false},
            {58, nullptr, "{\\b #ID_PANEL58#}", 'C', false},
            {75, nullptr, "#ID_PANEL70#:\\tab %.3f", 'A', false},
            {76, nullptr, "#ID_PANEL71#:\\tab %.3f\\tab m\\u178?K/W", 'A', false},
            {77, nullptr, "#ID_PANEL72#:\\tab %.3f", 'A', false},
            {78, nullptr, "#ID_PANEL73#:\\tab %s", 'A', false},
            {79, nullptr, "#ID_PANEL74#:\\tab %.3f", 'A', false},
            {90, "#ID_PANEL76#: %.3f W/mK", "#ID_PANEL76#:\\tab %.3f\\tab W/mK", 'A', false},
            {91, "#ID_PANEL77#: %.2f m", "#ID_PANEL77#:\\tab %.2f\\tab m", 'A', false},
            {92, "#ID_PANEL78#: %.2f m", "#ID_PANEL78#:\\tab %.2f\\tab m", 'A', false},
            {93, "#ID_PANEL79#: %.3f W/m²K", "#ID_PANEL79#:\\tab %.3f\\tab W/m\\u178?K", 'A', false},
            {94, "#ID_PANEL80#: %.3f W/m²K", "#ID_PANEL80#:\\tab %.3f\\tab W/m\\u178?K", 'A', false},
            {95, "#ID_PANEL81# %.1f m²,", "#ID_PANEL81# %.1f m\\u178?,", 'A', true},
            {96, " #ID_PANEL82# %.1f m", " #ID_PANEL82# %.1f m", 0, false},
            {97, "#ID_PANEL83#. %s", "#ID_PANEL83#.\\par %s", 'A', false},
            {98, "#ID_PANEL84#: %.0f mm2", "#ID_PANEL84#:\\tab %.0f\\tab mm\\u178?", 'A', false},
            {99, "#ID_PANEL85#: %.2f m²K/W", "#ID_PANEL85#:\\tab %.2f\\tab m\\u178?K/W", 'A', false},
            {100, "#ID_PANEL86#: %.2f m²K/W", "#ID_PANEL86#:\\tab %.2f\\tab m\\u178?K/W", 'A', false},
            {101, "#ID_PANEL87#: %.0f kJ/m²K", "#ID_PANEL87#:\\tab %.0f\\tab kJ/m\\u178?K", 'A', false},
            {102, "#ID_PANEL87#: %.0f / %0.f kJ/m²K", "#ID_PANEL87#:\\tab %.0f / %0.f\\tab kJ/m\\u178?K", 'A', false},
            {103, "#ID_PANEL88#: %.2f W/mK", "#ID_PANEL88#:\\tab %.2f\\tab W/mK", 'A', false},
            {104, "#ID_PANEL89#: %.2f m²K/W", "#ID_PANEL89#:\\tab %.2f\\tab m\\u178?K/W", 'A', false},
        };
        // clang-format on
        for (const Line &line : lines) {
            // A null plain form registers nothing, so lines such as 54 to 56 have a text in the
            // RTF range alone. Lines marked NoEnd stay open because another piece follows: 16 and
            // 42 are completed by the unit in 24 or 25, 28 by 29, and 95 by 96.
            if (line.Plain)
                RegisterStringResource(PlainLines + line.N,
                                       QString::fromUtf8(line.Plain) + (line.NoEnd ? QString() : QStringLiteral("\r\n")));
            const QString prefix = line.Prefix == 'A' ? a : line.Prefix == 'B' ? b : line.Prefix == 'C' ? c : QString();
            RegisterStringResource(RtfLines + line.N,
                                   prefix + QString::fromUtf8(line.Rtf) + (line.NoEnd ? QString() : par));
        }
        RegisterStringResource(LayerHeadingNormal, c + QStringLiteral("#ID_PANEL20#\\par \r\n"));
        RegisterStringResource(LayerHeadingReverse, c + QStringLiteral("#ID_PANEL21#\\par \r\n"));
        RegisterStringResource(MessagesHeading,
                               QStringLiteral("\\pard\\plain \\s32\\keepn\\f4\\fs20\\lang1038\\sb180 #ID_PANEL22#: \r\n"));
    });
}

// The assessment lines follow the project's rule set (not under the first
// rule set's transition) and the structure report's printing option.
bool WantsUAssessment(const TProjektOptions *options)
{
    // Without options there is no rule set to judge by, so no assessment is written.
    if (!options || options->Energetic.EPBDCalculationNorm == 1)
        return false;
    TRegistry reg;
    if (OpenProductRegistryKey(reg) && reg.OpenKey(QStringLiteral("PrintingOptions"), false))
        return reg.ReadBool(QStringLiteral("PanelUAssessment")).value_or(true);
    // The assessment is on by default: a missing key and a missing value both count as yes.
    return true;
}

QString KeyText(const char *key, int n)
{
    // The number is appended to the key, so "IDS_PANELTYPES+" with 26 looks up
    // "IDS_PANELTYPES+26".
    return Languages().GetLanguageText(QString::fromLatin1(key) + QString::number(n));
}

} // namespace

// Writes the lines in a fixed sequence, choosing between plain text and RTF by adding the line
// number to one of two bases. It shows results such as kFromLayers and DesignSurfaceTemp without
// calculating them, so the caller has to have calculated the structure beforehand, as
// CopyToClipboard() does. After a mere ClearResults() the U from the layers would stand there as
// 0.
void Panel::WriteDescriptionLines(TPrintfStringStream &s, bool rtf, bool brief, const ProjectContext &context)
{
    RegisterPanelLines();
    const int base = rtf ? RtfLines : PlainLines;
    const auto text = [&](int n, const QString &value) { s.WriteResourceText(base + n, value); };
    const auto line = [&](int n, bool flag, float value) { s.WriteResourceFloat(base + n, flag, value); };
    const auto line2 = [&](int n, bool flag, float v1, float v2) { s.WriteResourceFloat2(base + n, flag, v1, v2); };
    const auto plain = [&](int n) { s.WriteResource(base + n); };
    const qint16 kind = Type.GetType();
    const bool layered = simple == 0;
    const bool lengthBased = Type.IsLengthBased();
    // Completes a correction line left open by 16 or 42: mode 0 gives the U-value unit, another
    // mode the percent sign.
    const auto unit = [&](qint16 mode) { plain(mode == 0 ? 24 : 25); };

    text(0, TranslateFreeText(GetName()));
    if (!Description.isEmpty()) {
        // Text from the first "//" on stays out of the output: "Brick wall // check" is written as
        // "Brick wall ".
        const qsizetype comment = Description.indexOf(QStringLiteral("//"));
        text(56, TranslateFreeText(comment < 0 ? Description : Description.left(comment)));
    }
    text(1, KeyText("IDS_PANELTYPES+", kind));
    if (x > 0)
        text(2, UserFloatToStrF(double(x), ffGeneral, 5, 0));
    if (y > 0)
        text(3, UserFloatToStrF(double(y), ffGeneral, 5, 0));
    if (layered && LayeredkModifier != 0) {
        line(42, true, LayeredkModifier);
        unit(LayeredkModifierMode);
    }
    // For these two kinds the average U, once it is above 0, takes the place of the U from the
    // layers, both in the line shown and in the verdict below.
    const bool averaged = (kind == 25 || kind == 26) && AverageU > 0;
    if (layered) {
        line(averaged ? 94 : 50, true, averaged ? AverageU : kFromLayers);
        if (averaged) {
            // Area and perimeter share one printed line: 95 has no line end and 96 supplies it, so
            // the two must stay together and in this order.
            line(95, true, Area);
            line(96, true, Perimeter);
        }
    }
    line(103, kind == 26 && WallFloorPszi > 0, WallFloorPszi);
    // The verdict against the requirement of the project's rule set.
    const float area = x * y;
    // The key depends on the size: 0.6 by 0.7 gives 0.42 and key 1, while 0.5 or more gives key 0.
    // A structure without a width or height has area 0 and also takes key 0.
    const float required = GetRequiredU(area > 0 && area < 0.5f ? 1 : 0, context.ProjektOptions);
    // The requirement for key 0 whatever the size, needed below for a small structure that has no
    // requirement of its own.
    const float requiredLarge = GetRequiredU(0, context.ProjektOptions);
    const bool assess = WantsUAssessment(context.ProjektOptions);
    if (layered) {
        if (assess && required > 0) {
            line(51, true, required);
            plain(required >= (averaged ? AverageU : kFromLayers) ? 52 : 53);
        }
    } else if (kind != 26) {
        line(lengthBased ? 5 : 4, k != 0, k);
        if (!lengthBased && assess) {
            if (required > 0) {
                line(51, true, required);
                plain(required >= k ? 54 : 55);
            } else if (requiredLarge > 0) {
                // Reached when the requirement for this size is absent but the one for key 0
                // exists.
                plain(58);
            }
        }
    }
    if (layered) {
        if (kModifier != 0) {
            if (lengthBased) {
                line(16, true, kModifier);
                unit(kModifierMode);
                line(5, kind != 26 && k != 0, k);
            } else {
                line(27, k != 0, k);
                line(16, true, kModifier);
                unit(kModifierMode);
            }
        } else if (kind != 26) {
            line(lengthBased ? 5 : 4, k != 0, k);
        }
    }
    if (Type.IsGlazed())
        WindowCalc.WriteRTF(s, base);
    if (Type.HasInfiltration()) {
        // The factor is shown in units of 10^-4, so 1.5 stands for 0.00015. The text is put
        // together here because the exponent is written differently in RTF and in plain text.
        if (InfiltrationFactor > 0)
            s.WriteResourceFormat(base + 30, DisplayFixed(double(InfiltrationFactor), 1) +
                                                 DisplayPowerOfTen(-4, rtf ? TExponentStyle::Rtf : TExponentStyle::Caret));
        line(31, InfiltrationLength > 0, InfiltrationLength);
    }
    if (!brief && kind != 33) {
        line(6, DampFactor > 0, DampFactor);
        line(7, Delay > 0, Delay);
    }
    line(8, Mass > 0, Mass);
    // A second value puts both into one line, "first / second"; the first one remains the
    // condition for that line. The heat capacities below follow the same pattern.
    if (HeatMass2 > 0)
        line2(10, HeatMass > 0, HeatMass, HeatMass2);
    else
        line(9, HeatMass > 0, HeatMass);
    if (HeatCapacity2 > 0)
        line2(102, HeatCapacity > 0, HeatCapacity, HeatCapacity2);
    else
        line(101, HeatCapacity > 0, HeatCapacity);
    if (!brief && FloorHeatAbsorb > 0) {
        line(11, true, FloorHeatAbsorb);
        text(23, GetFloorWarmthText());
    }
    // A layered structure gets its Rsi further down together with Rse, in the brief form too, so
    // this line is for given values.
    if (!brief && simple == 1)
        line(15, Rsi > 0, Rsi);
    line(19, Type.IsGlazed(), GlassRatio);
    if (!brief && layered && Type.IsExternal() && Type.IsMassive() && OutSideTemp < InSideTemp) {
        plain(28);
        line2(29, true, DesignSurfaceTemp, GetDesignSurfaceRelHum(*this));
    }
    if (!brief && layered) {
        line2(12, true, OutSideTemp, OutSideRelHum);
        line2(13, true, InSideTemp, InSideRelHum);
    }
    if (layered) {
        line(14, true, Rse);
        line(15, true, Rsi);
        line(17, Type.IsEarthContact(), FloorLevel);
        if (kind == 25) {
            line(43, true, EarthLambda);
            line(44, true, FloorU);
        } else if (kind == 26) {
            line(43, true, EarthLambda);
            line(45, true, BaseWidth);
            line(104, FloorLevel > 0.5f, PlinthWallU);
            // FloorISOPszi is a run-time result that ClearResults() sets to 0, so the insulation
            // data appear after a calculation that found a correction. Mode 0 lists the insulation
            // itself, mode 1 the values of a separate two-dimensional calculation, and another
            // mode lists neither.
            if (FloorISOPszi != 0) {
                if (ISOCorrectionMode == 0) {
                    line(46, true, FloorIsolationThickness);
                    line(47, true, FloorIsolationResist);
                    line(48, FloorIsolationWidth > 0, FloorIsolationWidth);
                    line(49, FloorIsolationHeight > 0, FloorIsolationHeight);
                } else if (ISOCorrectionMode == 1) {
                    line(90, true, L2D);
                    line(91, true, WallHeight);
                    line(92, true, FloorWidth);
                    line(93, true, WallU);
                }
            }
        }
    }
    if (!brief && layered)
        line(18, DiffusionDays > 0, DiffusionDays);
    if (VentilationState != 0) {
        text(97, KeyText("IDS_VENTILMODES+", VentilationState));
        // The index is a result and can be out of step with the layer list; it is 0 after clearing
        // even when there are no layers. The sign is tested before the cast, which would turn a
        // negative index into a huge one.
        if (VentilatedLayerIndex >= 0 && size_t(VentilatedLayerIndex) < Layers.size()) {
            const Layer &vent = Layers[size_t(VentilatedLayerIndex)];
            if (vent.VentilledA > 0 && vent.VentilledRs > 0) {
                line(98, true, vent.VentilledA);
                line(99, VentilationRLoss > 0, vent.VentilledRs);
                line(100, VentilationRLoss > 0, VentilationRLoss);
            }
        }
    }
    if (Type.IsGlazed() && ExtendedWindow != 0) {
        line(75, true, GetGlassgValue());
        line(76, NightPlusR > 0, NightPlusR);
        // A factor of 1 means no shading, so it is left out.
        line(77, ShadowFactorWinter < 1, ShadowFactorWinter);
        if (ShadowMode != 0) {
            text(78, KeyText("IDS_SHADOWMODES+", ShadowMode));
            line(79, true, ShadowFactor);
        }
    }
    // The typed model is tied to the linear bridge kinds here, while the grid model is asked for
    // by its presence alone.
    if (Type.IsLinearBridge() && HasAgrosModel())
        AgrosModel.WriteReport(s, rtf);
    if (HasGridModel())
        GridModel.WriteReport(s, rtf);
}

void Panel::WriteRTFWithLayers(TClipboardStream &clip, const ProjectContext &context)
{
    RegisterPanelLines();
    WriteDescriptionLines(clip.RtfPart, true, false, context);
    // A structure with given values or without layers ends after its description, so no layer
    // heading stands over an empty table.
    if (simple != 0 || Layers.empty())
        return;
    clip.RtfPart.WriteResource(Ordering == 0 ? LayerHeadingNormal : LayerHeadingReverse);
    // Works on the structure's own layers, before their rows are written, so that the rows go out
    // with current numbers.
    RenumberLayers();
    for (const Layer &layer : Layers)
        layer.WriteRtfRow(clip);
}

// Puts the structure on the clipboard in several forms, each into its own part of clip. One clip
// can collect several structures: the RTF template and the cell titles are written at the start,
// and each further structure is appended. The call calculates the structure in place, so its
// results and layer numbers may differ afterwards.
bool Panel::CopyToClipboard(TClipboardStream &clip, QObject *owner)
{
    RegisterPanelLines();
    const ProjectContext context = CurrentProjectContext();
    // Must come first, since the texts, layer rows, messages and cells below all read the
    // calculated values.
    CalculateU(*this, context);
    WriteDescriptionLines(clip.TextPart, false, false, context);
    WriteXML(clip.XmlParent, clip.GroupPath);
    // The document template has to stand ahead of the first structure's RTF lines.
    if (clip.RtfHeaderPending)
        clip.WriteRtfTemplate(QStringLiteral("PanelRTFHeader"), QString());
    // The diagram picture belongs to the structure dialogs, which draw it
    // into the document when they are there.
    WriteDescriptionLines(clip.RtfPart, true, false, context);
    const bool layered = simple == 0;
    if (layered && !Layers.empty()) {
        clip.RtfPart.WriteResource(Ordering == 0 ? LayerHeadingNormal : LayerHeadingReverse);
        RenumberLayers();
        for (const Layer &layer : Layers)
            layer.WriteRtfRow(clip);
        // "\pard" resets the paragraph formatting left by the rows, so the result rows after it
        // form a table of their own and the message heading does not take over their layout.
        clip.RtfPart.WriteText(QStringLiteral("\\pard\r\n"));
        for (const Layer &layer : Layers)
            layer.WriteRtfResultRow(clip);
        clip.RtfPart.WriteText(QStringLiteral("\\pard\r\n"));
        clip.RtfPart.WriteResource(MessagesHeading);
        GetMessagesText(*this, clip.RtfPart, QStringLiteral("\\par \r\n"), context.ProgramOptions);
    }

    // Spreadsheet cells, under their titles once per copy.
    const bool catalogue = clip.ListExport;
    // A list export gives each structure a single row of cells; a single copy of a layered
    // structure adds its climate data and one row per layer.
    const bool full = !catalogue && layered;
    if (clip.Row == 0) {
        clip.ClearExcelCells();
        // These eleven titles match, in order, the eleven cells from the name to FloorHeatAbsorb
        // below. A cell added there needs its title here.
        for (int n = 0; n <= 10; ++n)
            clip.AddExcelText(KeyText("IDS_PANELBIFFTITLE+", n));
        if (full) {
            // Titles 11 to 19 stand over the nine climate and correction values. The second title
            // row starts at column 20, the column where the layer rows start as well.
            for (int n = 11; n <= 20; ++n)
                clip.AddExcelText(KeyText("IDS_PANELBIFFTITLE+", n));
            clip.NextExcelRow();
            clip.SetExcelColumn(20);
            for (int n = 21; n <= 44; ++n)
                clip.AddExcelText(KeyText("IDS_PANELBIFFTITLE+", n));
        }
        clip.NextExcelRow();
    }
    const qint16 kind = Type.GetType();
    clip.AddExcelText(TranslateFreeText(GetName()));
    clip.AddExcelText(KeyText("IDS_PANELTYPES+", kind));
    clip.AddExcelNumber(x);
    clip.AddExcelNumber(y);
    clip.AddExcelNumber(k);
    // A value that does not apply still has to use up its column, or the cells after it would move
    // out from under their titles. Kind 33 has no damping or delay here, as in the description
    // lines.
    clip.AddExcelNumberOrSkip(DampFactor > 0 && kind != 33, DampFactor);
    clip.AddExcelNumberOrSkip(Delay > 0 && kind != 33, Delay);
    for (float v : {Mass, HeatMass, HeatMass2, FloorHeatAbsorb})
        clip.AddExcelNumberOrSkip(v > 0, v);
    if (full) {
        for (float v : {OutSideTemp, InSideTemp, Rse, Rsi, OutSideRelHum, InSideRelHum, kModifier, FloorLevel,
                        DiffusionDays})
            clip.AddExcelNumber(v);
        for (const Layer &layer : Layers) {
            // The first layer shares the row of the structure's own cells and the others follow
            // below it, each beginning again at column 20.
            clip.SetExcelColumn(20);
            layer.AddExcelRow(clip);
            clip.NextExcelRow();
        }
    }
    // After layer rows this leaves an empty row: with two layers a structure begun in row 5 fills
    // rows 5 and 6, and the next one starts in row 8. Without them it just ends the structure's
    // row.
    clip.NextExcelRow();

    WriteNativeForm(clip.Native);
    // The material that stands for a layered structure, so that it can be
    // pasted into a materials window. Its block header takes the same string
    // form as the export records, so the materials window reads the group
    // names as they were.
    if (layered) {
        // A temporary material, filled from the calculated structure and written to the second
        // native part; the structure itself is not changed by it.
        Material material;
        material.SetName(GetName());
        material.SetFromPanel(*this);
        // In a list export the group path and name precede the block, and the name is repeated
        // inside it ahead of the material's data. A single copy has neither path nor block.
        // BeginBlock() and EndBlock() must stay paired around the data.
        if (catalogue) {
            clip.Native2.WriteString(clip.GroupPath);
            clip.Native2.WriteString(GetName());
            clip.BeginBlock(true);
            clip.Native2.WriteString(GetName());
            material.Save(clip.Native2, false);
            clip.EndBlock(true);
        } else {
            clip.Native2.WriteString(GetName());
            material.Save(clip.Native2, false);
        }
    }
    (void)owner;
    return true;
}

// Builds the text in three parts: a source line, the quoted full name, and the structure as XML,
// closed by an empty line. The XML is decoded to a string so that line breaks can be inserted, and
// the whole is encoded again at the end. Unlike CopyToClipboard() it calculates nothing.
QByteArray Panel::GetExchangeText(ItemContainer &container)
{
    QString slashPath;
    QString backslashPath;
    // In another kind of container both paths stay empty and the structure goes out under its bare
    // name.
    if (auto *store = dynamic_cast<TDataModuleForm *>(&container)) {
        // The name is appended directly to this path, so its closing separator is kept; the
        // backslash form for the XML loses its last character below.
        slashPath = store->GetGroupPath(ItemCode::PanelGroup, GetGroup(), QStringLiteral("/"), false);
        backslashPath = store->GetGroupPath(ItemCode::PanelGroup, GetGroup(), QStringLiteral("\\"), false);
        if (!backslashPath.isEmpty())
            backslashPath.chop(1);
    }
    // The quoted full name keeps its quotes whatever the names hold: a
    // backslash and a double quote inside it get a backslash before them.
    QString fullName = slashPath + GetName();
    // Backslashes go first. In the other order the backslash put before a quote would itself be
    // doubled: 8" would end as 8\\" instead of 8\".
    fullName.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    fullName.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    QString text = QStringLiteral("Source=Kalvend_00\n");
    text += QStringLiteral("kxszerkezet=\"") + fullName + QStringLiteral("\"\n");

    XmlDocument document;
    document.Create(QStringLiteral("Kalvend32Project"));
    WriteXML(document.DocumentElement(), backslashPath);
    QString xml = CodePage::Decode(CodePage::Id::Iso8859_2, document.Save("ISO-8859-2", false));
    document.Clear();
    qsizetype from = 0;
    // Breaks the line after the root's start tag, the structure's end tag and the root's end tag.
    // Each search starts behind the previous insertion, so the markers must be listed in document
    // order; one that is not found is passed over without moving the position.
    for (const QString &marker :
         {QStringLiteral("<Kalvend32Project>"), QStringLiteral("</Kalvend32Panel>"), QStringLiteral("</Kalvend32Project>")}) {
        const qsizetype at = xml.indexOf(marker, from);
        if (at < 0)
            continue;
        from = at + marker.size();
        xml.insert(from, QStringLiteral("\r\n"));
        // Steps over the two characters just inserted.
        from += 2;
    }
    // Trailing line ends are removed, whichever way they are written, so that the text closes with
    // exactly the two added at the end.
    while (xml.endsWith(QLatin1Char('\n')) || xml.endsWith(QLatin1Char('\r')))
        xml.chop(1);
    // Brings the XML to the bare "\n" that the two lines above it use.
    xml.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text += xml + QStringLiteral("\n\n");
    // The whole text in the code page its XML declaration names; the XML
    // writer already wrote the characters that code page lacks as references.
    return CodePage::Encode(CodePage::Id::Iso8859_2, text);
}
