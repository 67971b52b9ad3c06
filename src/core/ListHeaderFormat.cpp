#include "ListHeaderFormat.h"

#include <utility>

QString TListHeaderFormatCol::TitleText(int row) const
{
    if (row < 0 || row > 1)
        return {};
    if (UserDefined)
        return row == 0 ? FirstLine : SecondLine;
    return Lines[size_t(row)].Text;
}

void TListHeaderFormatCol::SetHeaderText(int line, const QString &text)
{
    if (line < 0 || line > 1)
        return;
    Lines[size_t(line)].Text = text;
}

QStringList TListHeaderFormatCol::Texts() const
{
    QStringList texts;
    for (const TListHeaderFormatColLine &line : Lines)
        texts.append(line.Text);
    while (!texts.isEmpty() && texts.last().isEmpty())
        texts.removeLast();
    return texts;
}

void TListHeaderFormat::Clear()
{
    TitleRows = 1;
    Columns.clear();
    Order.clear();
}

void TListHeaderFormat::Assign(const TListHeaderFormat &other)
{
    if (&other == this)
        return;
    TitleRows = other.TitleRows;
    Columns = other.Columns;
    Order = other.Order;
}

TListHeaderFormatCol *TListHeaderFormat::GetColumn(int position)
{
    if (position < 0 || position >= int(Order.size()))
        return nullptr;
    const int index = Order[size_t(position)];
    return index >= 0 && index < int(Columns.size()) ? &Columns[size_t(index)] : nullptr;
}

const TListHeaderFormatCol *TListHeaderFormat::GetColumn(int position) const
{
    return const_cast<TListHeaderFormat *>(this)->GetColumn(position);
}

void TListHeaderFormat::SwapColumns(int a, int b)
{
    const int n = ColumnCount();
    if (a < 0 || b < 0 || a >= n || b >= n || a >= int(Order.size()) || b >= int(Order.size()))
        return;
    std::swap(Order[size_t(a)], Order[size_t(b)]);
}

TListHeaderFormatCol &TListHeaderFormat::AddColumn(qint16 id, const QStringList &texts)
{
    TListHeaderFormatCol column;
    column.ID = id;
    for (int i = 0; i < texts.size() && i < 2; ++i)
        column.Lines[size_t(i)].Text = texts[i];
    return AddColumn(column);
}

TListHeaderFormatCol &TListHeaderFormat::AddColumn(const TListHeaderFormatCol &column)
{
    Order.push_back(qint16(Columns.size()));
    Columns.push_back(column);
    return Columns.back();
}

int TListHeaderFormat::PositionOf(qint16 id) const
{
    for (int p = 0; p < ColumnCount(); ++p)
        if (const TListHeaderFormatCol *column = GetColumn(p); column && column->ID == id)
            return p;
    return -1;
}
