// The rows of the internal-gain tables of the room report. Every table has
// its descriptive cells and then 24 hour cells, "X" where the gain is on; the
// first row of a kind opens the kind's table with its RTF template.

#include "InternalPower.h"

#include "core/ClipboardStream.h"
#include "core/FloatFormat.h"
#include "core/KeyedTexts.h"
#include "core/Languages.h"
#include "core/ProgramState.h"
#include "storage/ProgramOptions.h"

#include <algorithm>

namespace {

// The right edges (twips) of the descriptive cells of each kind's table; the
// 24 hour cells follow up to the text width of the report's A4 page. The
// templates of the table heads use the same edges.
constexpr int GainReportHourStart = 3878;
// Twenty-four cells of 240 twips add 5760 to the start edge, so the last cell ends at 3878 + 5760
// = 9638. A change to either value has to be made in the table head templates as well.
constexpr int GainReportHourWidth = 240;

QString GainReportText(const QString &key)
{
    return Languages().GetLanguageText(key);
}

QString GainReportList(const char *list, qint32 index)
{
    // The index is appended to the list key, so the list IDS_LAMPTYPES+ with type 2 asks for the
    // text IDS_LAMPTYPES+2.
    return GainReportText(QString::fromLatin1(list) + QString::number(index));
}

// The general form without a forced decimal.
QString GainReportNumber(float value, int digits)
{
    return UserFloatToStrF(value, ffGeneral, digits, 0);
}

// Writes the row definition, which RTF needs before the text of the cells. Edges are absolute
// positions in ascending order, one for each descriptive cell the caller goes on to write, and the
// last must be GainReportHourStart because the first hour cell begins there. Only index 0 writes
// the table head, so the rows of a kind have to be numbered from 0 and written in that order.
void GainReportOpen(TClipboardStream &target, int index, const char *table, std::initializer_list<int> edges)
{
    if (index == 0)
        target.WriteRtfTemplate(QString::fromLatin1(table), QString());
    QString row = QStringLiteral("\\trowd\\trgaph28\\trleft-28\\trkeep ");
    for (int edge : edges)
        row += QStringLiteral("\\cellx%1").arg(edge);
    // Hours count from 1 here because an edge is the right side of its cell: hour 1 ends at 3878 +
    // 240 = 4118.
    for (int h = 1; h <= InternalPower::Hours; ++h)
        row += QStringLiteral("\\cellx%1").arg(GainReportHourStart + h * GainReportHourWidth);
    target.RtfPart.WriteText(row + QStringLiteral("\r\n\\pard\\plain \\intbl\\f4\\lang1038 "));
}

// Fills the 24 cells GainReportOpen defined and ends the row, so it comes after the descriptive
// cells. An hour that is off still gets an empty cell; leaving it out would shift the later marks
// to the left.
void GainReportHours(TClipboardStream &target, const InternalPower &gain)
{
    target.RtfPart.WriteText(QStringLiteral("\\qc\\fs16 "));
    for (int h = 0; h < InternalPower::Hours; ++h)
        target.WriteCell(gain.IsWorkingHour(h) ? QStringLiteral("X") : QString());
    target.EndRow();
}

} // namespace

void ManPower::WriteReportTable(TClipboardStream &target, int index) const
{
    GainReportOpen(target, index, "ManTable", {838, GainReportHourStart});
    target.RtfPart.WriteText(QStringLiteral("\\ql\\fs20 "));
    target.WriteCell(QString::number(NumOfMans));
    // Type 2 carries its own power per person and shows that number; the other types show their
    // name from the language texts.
    if (Type == 2)
        target.WriteCell(GainReportNumber(Power, 4) + QStringLiteral(" W/") + GainReportText(QStringLiteral("IDS_PROPERSON")));
    else
        target.WriteCell(GainReportList("IDS_MANTYPES+", Type));
    GainReportHours(target, *this);
}

void LightingPower::WriteReportTable(TClipboardStream &target, int index) const
{
    GainReportOpen(target, index, "LightingTable", {938, 3338, GainReportHourStart});
    target.RtfPart.WriteText(QStringLiteral("\\qc\\fs20 "));
    target.WriteCell(GainReportNumber(Power, 5));
    target.WriteCell(GainReportList("IDS_LAMPTYPES+", Type));
    // The row has three edges for every lamp type, so this cell is passed on for the other types
    // too; v2 counts only for type 2.
    target.WriteOptionalCell(Type == 2, GainReportNumber(v2, 4));
    GainReportHours(target, *this);
}

void AirPower::WriteReportTable(TClipboardStream &target, int index) const
{
    GainReportOpen(target, index, "AirTable", {1878, GainReportHourStart});
    target.RtfPart.WriteText(QStringLiteral("\\ql\\fs20 "));
    // The mode text is kept because its length also tells how much of the description to drop: a
    // text of 8 characters drops 9, with the space.
    const QString mode = GainReportList("IDS_FILTMODES+", Mode);
    target.WriteCell(mode);
    // The description is the mode's text, a space and the formula.
    target.WriteCell(GetDescription().mid(mode.size() + 1));
    GainReportHours(target, *this);
}

void TransportPower::WriteReportTable(TClipboardStream &target, int index) const
{
    GainReportOpen(target, index, "TransportTable", {1878, GainReportHourStart});
    target.RtfPart.WriteText(QStringLiteral("\\ql\\fs20 "));
    target.WriteCell(TranslateFreeText(Name));
    target.WriteCell(GetDescription().mid(Name.size() + 1));
    GainReportHours(target, *this);
}

void OtherCoolingPower::WriteReportTable(TClipboardStream &target, int index) const
{
    GainReportOpen(target, index, "OtherTable", {2878, GainReportHourStart});
    target.RtfPart.WriteText(QStringLiteral("\\ql\\fs20 "));
    target.WriteCell(TranslateFreeText(Name));
    target.RtfPart.WriteText(QStringLiteral("\\qc "));
    target.WriteCell(GainReportNumber(Power, 4));
    GainReportHours(target, *this);
}

// ---- The spreadsheet cells of a copied room -----------------------------------

float InternalPower::PeakLoad() const
{
    // The highest single hour, not the sum of the day: loads of 100, 250 and 180 give 250.
    return *std::max_element(Hourly.begin(), Hourly.end());
}

// Writes the part of a sheet row that the kinds share. The room name goes to column 0 only when
// program options exist and ask for it, and the loads start at the column given in hourly. Callers
// set the column again afterwards for their own cells.
void InternalPower::WriteSheetHours(TClipboardStream &target, qint16 hourly, const QString &roomName) const
{
    const TProgramOptions *options = Program().ProgramOptions;
    if (options && options->RoomExcelFirstCol) {
        target.SetExcelColumn(0);
        target.AddExcelText(TranslateFreeText(roomName));
    }
    target.SetExcelColumn(hourly);
    for (float load : Hourly)
        target.AddExcelNumber(load);
}

void ManPower::WriteSheetRow(TClipboardStream &target, qint16 first, qint16 hourly, const QString &roomName) const
{
    WriteSheetHours(target, hourly, roomName);
    target.SetExcelColumn(first);
    target.AddExcelNumber(NumOfMans);
    target.AddExcelNumber(PeakLoad());
}

void LightingPower::WriteSheetRow(TClipboardStream &target, qint16 first, qint16 hourly,
                                  const QString &roomName) const
{
    WriteSheetHours(target, hourly, roomName);
    target.SetExcelColumn(first);
    target.AddExcelNumber(Power);
    target.AddExcelText(GetDescription());
    target.AddExcelNumber(PeakLoad());
}

void AirPower::WriteSheetRow(TClipboardStream &target, qint16 first, qint16 hourly, const QString &roomName) const
{
    WriteSheetHours(target, hourly, roomName);
    target.SetExcelColumn(first);
    target.AddExcelText(GetDescription());
    target.AddExcelNumber(PeakLoad());
}

void TransportPower::WriteSheetRow(TClipboardStream &target, qint16 first, qint16 hourly,
                                   const QString &roomName) const
{
    WriteSheetHours(target, hourly, roomName);
    target.SetExcelColumn(first);
    target.AddExcelText(TranslateFreeText(Name));
    target.AddExcelNumber(PeakLoad());
}

void OtherCoolingPower::WriteSheetRow(TClipboardStream &target, qint16 first, qint16 hourly,
                                      const QString &roomName) const
{
    WriteSheetHours(target, hourly, roomName);
    target.SetExcelColumn(first);
    target.AddExcelText(TranslateFreeText(Name));
    target.AddExcelNumber(PeakLoad());
}
