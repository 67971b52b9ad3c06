#include "ListHeaderFormat.h"

TListColumn *TListHeaderFormat::GetColumn(int position)
{
    return position >= 0 && position < int(m_columns.size()) ? &m_columns[size_t(position)] : nullptr;
}

const TListColumn *TListHeaderFormat::GetColumn(int position) const
{
    return position >= 0 && position < int(m_columns.size()) ? &m_columns[size_t(position)] : nullptr;
}

TListColumn &TListHeaderFormat::AddColumn(qint16 code, const QStringList &texts)
{
    TListColumn column;
    column.Code = code;
    column.Texts = texts;
    m_columns.push_back(column);
    return m_columns.back();
}

void TListColumn::SetHeaderText(int line, const QString &text)
{
    if (line < 0)
        return;
    while (Texts.size() <= line)
        Texts.append(QString());
    Texts[line] = text;
}
