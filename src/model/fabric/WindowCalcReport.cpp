// The description lines of a window calculation, plain (base 680) or RTF
// (base 790), as the structure's description writes them.

#include "WindowCalc.h"

#include "core/KeyedTexts.h"
#include "core/PrintfStringStream.h"
#include "core/StringResources.h"

namespace {

// A text's number is one of these bases plus the line's offset, so the heading at offset 60 is 740
// in plain text and 850 in RTF. The offsets run from 60 to 86, which keeps the two ranges apart.
enum : int { WindowPlainBase = 680, WindowRtfBase = 790 };

void RegisterWindowCalcLines()
{
    RegisterStringResourcesOnce([] {
        // The opening of a paragraph with its tab stops. Only the first piece of a line carries
        // it; the pieces that follow continue the same paragraph, and the one with \par ends it.
        const QString pa = QStringLiteral("\\pard\\plain \\s32\\keepn\\f4\\fs20\\lang1038\\tx1800\\tx5400\\tx7500 ");
        const QString pb = QStringLiteral("\\pard\\plain \\s32\\keepn\\f4\\fs20\\lang1038\\tx100\\tqr\\tx1000\\tx1072"
                                          "\\tx1600\\tqr\\tx2500\\tx2572\\tx3500\\tqr\\tx4300\\tx4500");
        // Lacks the two stops that pb has for the g column. A glazing line uses nine tabs up to
        // its name and a frame or spacer line seven, so the name lands at 4500 in both.
        const QString pc = QStringLiteral("\\pard\\plain \\s32\\keepn\\f4\\fs20\\lang1038\\tx100\\tqr\\tx1000\\tx1072"
                                          "\\tx1600\\tqr\\tx2500\\tx2572\\tx4500");
        const QString crlf = QStringLiteral("\r\n");
        // The pieces are joined into lines: 61, 62 and 63 make up the glazing line, and only 63
        // has the line break. Offsets 65 to 68 must stay in the order of the sides, because
        // WriteRTF adds the side number to 65.
        const struct {
            int Offset;
            QString Plain;
            QString Rtf;
        } lines[] = {
            {60, QStringLiteral("#ID_PANEL60#") + crlf,
             QStringLiteral("\\pard\\plain \\s32\\keepn\\f4\\fs20\\sb72\\lang1038 #ID_PANEL60#\\par ") + crlf},
            {61, QStringLiteral("#ID_PANEL61#: %s"), pa + QStringLiteral("#ID_PANEL61#:\\tab %s")},
            {62, QStringLiteral(", Ug: %.3f W/m²K"), QStringLiteral("\\tab U{\\sub g} = %.3f W/m\\u178?K")},
            {63, QStringLiteral(", g: %.3f") + crlf, QStringLiteral("\\tab g = %.3f\\par ") + crlf},
            {64, QStringLiteral("#ID_PANEL62# (#ID_PANEL63#): %s"), pa + QStringLiteral("#ID_PANEL62# (#ID_PANEL63#):\\tab %s")},
            {65, QStringLiteral("#ID_PANEL62# (#ID_PANEL64#): %s"), pa + QStringLiteral("#ID_PANEL62# (#ID_PANEL64#):\\tab %s")},
            {66, QStringLiteral("#ID_PANEL62# (#ID_PANEL65#): %s"), pa + QStringLiteral("#ID_PANEL62# (#ID_PANEL65#):\\tab %s")},
            {67, QStringLiteral("#ID_PANEL62# (#ID_PANEL66#): %s"), pa + QStringLiteral("#ID_PANEL62# (#ID_PANEL66#):\\tab %s")},
            {68, QStringLiteral("#ID_PANEL62# (#ID_PANEL67#): %s"), pa + QStringLiteral("#ID_PANEL62# (#ID_PANEL67#):\\tab %s")},
            {69, QStringLiteral(", Uf: %.3f W/m²K"), QStringLiteral("\\tab U{\\sub f} = %.3f W/m\\u178?K")},
            {70, QStringLiteral(", #ID_PANEL68#: %.0f mm") + crlf, QStringLiteral("\\tab #ID_PANEL68# = %.0f mm\\par ") + crlf},
            {71, QStringLiteral("#ID_PANEL69#: %s"), pa + QStringLiteral("#ID_PANEL69#:\\tab %s")},
            {72, QStringLiteral(", Pszig: %.3f W/mK") + crlf, QStringLiteral("\\tab {\\f1 Y}{\\sub g} = %.3f W/mK\\par ") + crlf},
            {80, QStringLiteral("A: %.3f m²"), pb + QStringLiteral("\\tab A:\\tab %.3f\\tab m\\u178?")},
            {81, QStringLiteral(", U: %.3f W/m²K"), QStringLiteral("\\tab U:\\tab %.3f\\tab W/m\\u178?K")},
            {82, QStringLiteral(", g: %.3f"), QStringLiteral("\\tab g:\\tab %.3f")},
            {83, QStringLiteral(", %s") + crlf, QStringLiteral("\\tab %s\\par ") + crlf},
            {84, QStringLiteral("A: %.3f m²"), pc + QStringLiteral("\\tab A:\\tab %.3f\\tab m\\u178?")},
            {85, QStringLiteral("L: %.3f m"), pc + QStringLiteral("\\tab L:\\tab %.3f\\tab m")},
            {86, QStringLiteral(", Pszi: %.3f W/mK"), QStringLiteral("\\tab {\\f1 Y}:\\tab %.3f\\tab W/mK")},
        };
        // Both forms are registered together, so the caller's base alone selects plain text or
        // RTF.
        for (const auto &line : lines) {
            RegisterStringResource(WindowPlainBase + line.Offset, line.Plain);
            RegisterStringResource(WindowRtfBase + line.Offset, line.Rtf);
        }
    });
}

} // namespace

void WindowCalcClass::WriteRTF(TPrintfStringStream &stream, int base) const
{
    if (CalculatedWindow != FrameAndGlazing && CalculatedWindow != Composite)
        return;
    // Must come before the first write, since the numbers used below are registered here.
    RegisterWindowCalcLines();
    const auto text = [&](int offset, const QString &value) { stream.WriteResourceText(base + offset, value); };
    const auto number = [&](int offset, float value) { stream.WriteResourceFloat(base + offset, true, value); };
    stream.WriteResource(base + 60);
    if (CalculatedWindow == FrameAndGlazing) {
        text(61, TranslateFreeText(GlassName));
        number(62, Ug);
        number(63, g);
        for (int side = 0; side < SidesInUse(); ++side) {
            // A single frame uses 64; separate frames use 65 to 68. Side 2 takes 67, which is 747
            // in plain text and 857 in RTF.
            text(DifferentFrames != 0 ? 65 + side : 64, TranslateFreeText(FrameName[size_t(side)]));
            number(69, Uf[size_t(side)]);
            number(70, Width[size_t(side)]);
        }
        text(71, TranslateFreeText(DeviderName));
        number(72, Pszi);
        // Entries that Areas may still hold do not belong to this mode and are not listed.
        return;
    }
    // Each case writes an open line of values, and the name after the switch closes it.
    for (const WindowAreaClass &area : Areas) {
        switch (area.Type) {
        case WindowAreaClass::Glazing:
            number(80, area.A);
            number(81, area.U);
            number(82, area.g);
            break;
        case WindowAreaClass::Frame:
            number(84, area.A);
            number(81, area.U);
            break;
        default:
            // Here A holds the length in m and U the Psi value, hence the separate texts 85 and
            // 86.
            number(85, area.A);
            number(86, area.U);
            break;
        }
        // Has to be the last piece, as 83 is the only one of the area texts with a line break;
        // without it the next entry would run on in the same line.
        text(83, TranslateFreeText(area.Name));
    }
}
