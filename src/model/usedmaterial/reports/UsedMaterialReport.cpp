#include "UsedMaterialReport.h"

#include "model/usedmaterial/UsedMaterial.h"

#include "core/ClipboardStream.h"
#include "core/Languages.h"
#include "core/ListHeaderFormat.h"

#include <algorithm>
#include <cmath>

namespace {

// A cell keeps this many characters of room beside its text, so that a long
// name stands clearly apart from the next column.
constexpr int UsedMaterialCellPadding = 4;

} // namespace

TUsedMaterialReport::TUsedMaterialReport(TUsedMaterial &bill, const TMarginsMM &marginsMM)
    : TBReport(nullptr, nullptr, marginsMM), m_bill(bill)
{
    m_bill.Rewind();
    LoadColumns(Columns, QString::fromLatin1(TitleName), QString::fromLatin1(LayoutName));
    WidenColumnsByLength();
}

TUsedMaterialReport::~TUsedMaterialReport() = default;

bool TUsedMaterialReport::NextItem()
{
    ItemState = 1;
    return m_bill.NextSelected() != nullptr;
}

void TUsedMaterialReport::GetColumnText(const TListHeaderFormatCol &column, QString &text)
{
    if (const TUsedMaterialItem *line = m_bill.CurrentItem())
        line->GetColumnText(column, text);
}

QStringList TUsedMaterialReport::ColumnTexts(const TListHeaderFormatCol &column) const
{
    QStringList texts;
    for (int row = 0; row < Columns.HeaderLines(); ++row)
        texts << column.TitleText(row);
    for (const TUsedMaterialItem &line : m_bill.Items)
        if (line.Selected) {
            QString text;
            line.GetColumnText(column, text);
            texts << text;
        }
    return texts;
}

void TUsedMaterialReport::WidenColumnsByLength()
{
    for (int p = 0; p < Columns.ColumnCount(); ++p) {
        TListHeaderFormatCol *column = Columns.GetColumn(p);
        if (!column)
            continue;
        int longest = 0;
        for (const QString &text : ColumnTexts(*column))
            longest = std::max(longest, int(text.size()));
        // A character of the table is 0.4 of the font size; the report
        // font's letters average a little more.
        const int chars = int(std::ceil(longest * 1.2)) + UsedMaterialCellPadding;
        column->Width = qint16(std::max<int>(column->Width, chars));
    }
}

void TUsedMaterialReport::WidenColumnsOnPage()
{
    m_widenedOnPage = true;
    // A column's width counts in characters of the table's size, and the
    // frame may step that size down to fit the page (and keeps the fit it
    // made first). A character is 0.4 of the size rounded to whole units,
    // so at some sizes it is narrower than the text shrinks: the widths are
    // measured at the full size and made wide enough for every size the
    // frame can step down to.
    const int size = TableFontSize();
    const int floor = std::max(1, int(7 * PixelsPerInch() / 72.0 + 0.5));
    double unitsPerChar = 0;
    for (int s = std::min(floor, size); s <= size; ++s)
        unitsPerChar = std::max(unitsPerChar, double(s) / std::max(1, int(std::floor(s * 0.4f + 0.5f))));
    Page().SelectFont(0, false, size * 72.0 / std::max(1, PixelsPerInch()));
    for (int p = 0; p < Columns.ColumnCount(); ++p) {
        TListHeaderFormatCol *column = Columns.GetColumn(p);
        if (!column || !column->Visible)
            continue;
        int widest = 0;
        for (const QString &text : ColumnTexts(*column))
            widest = std::max(widest, Page().TextWidth(text));
        column->Width = qint16(std::ceil(widest * unitsPerChar / size) + UsedMaterialCellPadding);
    }
    FitTable(Columns);
}

QString TUsedMaterialReport::MissingCodeNote() const
{
    if (m_bill.SelectedWithoutCode() == 0)
        return {};
    for (int p = 0; p < Columns.ColumnCount(); ++p)
        if (const TListHeaderFormatCol *column = Columns.GetColumn(p); column && column->ID == 1 && column->Visible)
            return Tr(QStringLiteral("IDS_USEDMATERIALNOCODENOTE"));
    return {};
}

namespace {

QString NoteRtf(const QString &note)
{
    return QStringLiteral("\\pard\\plain \\sb180\\f4\\fs16\\lang1038 ") + RtfUserText(note) + QStringLiteral("\\par ");
}

} // namespace

int TUsedMaterialReport::PrintSection(int kind, TRect &rect)
{
    // Measured once, on the first page, before its header and titles.
    if (!m_widenedOnPage)
        WidenColumnsOnPage();
    if (kind == ReportEnd) {
        const QString note = MissingCodeNote();
        if (note.isEmpty())
            return NothingMore;
        return PrintRTFText(rect, NoteRtf(note)) == PageFull ? PageFull : NothingMore;
    }
    return TBReport::PrintSection(kind, rect);
}

int TUsedMaterialReport::WriteRTFSection(int kind, TClipboardStream &target)
{
    if (kind == ReportEnd)
        if (const QString note = MissingCodeNote(); !note.isEmpty())
            target.RtfPart.WriteText(NoteRtf(note));
    return TBReport::WriteRTFSection(kind, target);
}
