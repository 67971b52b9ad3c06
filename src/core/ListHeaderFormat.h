#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <vector>

// The layout of a list or report table: its columns, their widths, number
// forms and title rows. This is the plain data the item classes fill rows
// from; loading, formatting, drawing and the user's stored settings live in
// reports/columns.

// One title row of a column. A row paired with a measurement lets the user
// choose the unit its values are shown in.
struct TListHeaderFormatColLine {
    // The title with title markup ("[m\u2\p]").
    QString Text;
    // The measurement the title names a unit of ("Power"); empty: no unit choice.
    QString MeasurementID;
    // The unit the items deliver their values in, and the one chosen for
    // display; -1 when none.
    qint16 DefaultUnit = -1;
    qint16 Unit = -1;

    friend bool operator==(const TListHeaderFormatColLine &, const TListHeaderFormatColLine &) = default;
};

// One column of a layout.
struct TListHeaderFormatCol {
    // What the column shows; the items' cell-text operations switch on it.
    qint16 ID = 0;
    // Width in characters.
    qint16 Width = 50;
    bool Visible = true;
    // 0 left, 1 right, 2 centre.
    quint8 TitleAlignment = 0;
    quint8 DataAlignment = 0;
    // 0 text, 1 integer, 2 floating-point number, 3 number-like ('c').
    qint32 Kind = 0;
    // Significant digits; decimals (fixed form) or minimum exponent digits.
    qint16 Precision = 5;
    qint16 Digits = 3;
    // False: an exact zero is shown as "-".
    bool ShowZero = true;
    // 0 general, 1 exponent, 2 fixed.
    quint8 FloatFormat = 0;
    std::array<TListHeaderFormatColLine, 2> Lines;
    // False when the column's module flag names no module the program has.
    bool ModulOK = true;
    // The user's own title and unit: shown value = value x Factor + Offset.
    bool UserDefined = false;
    QString FirstLine;
    QString SecondLine;
    float Factor = 1.0f;
    float Offset = 0.0f;

    // The title of row 0 or 1 as shown: the user's line when UserDefined.
    QString TitleText(int row) const;
    // Sets the text of one title row (0 or 1).
    void SetHeaderText(int line, const QString &text);
    // The title row texts up to the last one that is not empty.
    QStringList Texts() const;

    friend bool operator==(const TListHeaderFormatCol &, const TListHeaderFormatCol &) = default;
};

// The column layout. Columns are kept in storage order; Order maps display
// positions to storage indices and is always a permutation of them.
class TListHeaderFormat {
public:
    TListHeaderFormat() = default;
    explicit TListHeaderFormat(QString name) : m_name(std::move(name)) {}

    qint16 TitleRows = 1;
    std::vector<TListHeaderFormatCol> Columns;
    std::vector<qint16> Order;
    // Measures of the font last used to draw the titles.
    qint16 LineHeight = 0;
    qint16 CharWidth = 0;
    qint16 Leading = 0;

    const QString &Name() const { return m_name; }
    void SetName(const QString &name) { m_name = name; }
    qint16 ColumnCount() const { return qint16(Columns.size()); }
    qint16 HeaderLines() const { return TitleRows; }
    void SetHeaderLines(qint16 lines) { TitleRows = lines; }

    // Back to a new layout: no columns, one title row.
    void Clear();
    // Copies the columns, their order and the title rows (not the font
    // measures); assigning a layout to itself does nothing.
    void Assign(const TListHeaderFormat &other);

    // The column at a display position, null when out of range.
    TListHeaderFormatCol *GetColumn(int position);
    const TListHeaderFormatCol *GetColumn(int position) const;
    // Exchanges two display positions; nothing when either is out of range.
    void SwapColumns(int a, int b);
    // Appends a column shown at the last display position.
    TListHeaderFormatCol &AddColumn(qint16 id, const QStringList &texts = {});
    TListHeaderFormatCol &AddColumn(const TListHeaderFormatCol &column);
    // The display position of the first column with that ID, -1 when none.
    int PositionOf(qint16 id) const;

private:
    QString m_name;
};

// One row of a list view as the model fills it: the caption and the texts of
// the further columns. The window shows it; the model never sees the widget.
struct TListItem {
    QString Caption;
    QStringList SubItems;
    int ImageIndex = -1;
    QVariant Data;
};
