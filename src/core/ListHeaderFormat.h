#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

// One column of a list-view layout.
struct TListColumn {
    quint8 Shown = 1;
    // What the column displays; 0 is the item's name.
    qint16 Code = 0;
    // The header lines (at most two).
    QStringList Texts;

    // Sets the text of one header line, adding empty lines before it.
    void SetHeaderText(int line, const QString &text);
};

// The column layout of a list view. Columns are kept in display order.
class TListHeaderFormat {
public:
    TListHeaderFormat() = default;
    explicit TListHeaderFormat(QString name) : m_name(std::move(name)) {}

    const QString &Name() const { return m_name; }
    qint16 ColumnCount() const { return qint16(m_columns.size()); }
    qint16 HeaderLines() const { return m_headerLines; }
    void SetHeaderLines(qint16 lines) { m_headerLines = lines; }

    // The column at a display position, null when out of range.
    TListColumn *GetColumn(int position);
    const TListColumn *GetColumn(int position) const;
    TListColumn &AddColumn(qint16 code, const QStringList &texts = {});

private:
    QString m_name;
    qint16 m_headerLines = 1;
    std::vector<TListColumn> m_columns;
};

// One row of a list view as the model fills it: the caption and the texts of
// the further columns. The window shows it; the model never sees the widget.
struct TListItem {
    QString Caption;
    QStringList SubItems;
    int ImageIndex = -1;
    QVariant Data;
};
