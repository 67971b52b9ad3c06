#pragma once

#include "core/ListHeaderFormat.h"

#include <QString>
#include <QStringList>

#include <vector>

class TBPage;
class TPrintfStringStream;

// One column of a report table: the list column the items fill by its code,
// its width and the alignment of its cells.
struct TReportColumn {
    TListColumn Column;
    // Millimetres on the page.
    int WidthMM = 20;
    // 0 left, 1 right, 2 centred.
    int Alignment = 0;
};

// The columns of a report table in display order, with their title rows.
// Titles may use the title markup: "\u" superscript, "\d" subscript, "\f"
// Symbol, "\p" plain, "\\" a backslash and "\;" the end of the short title.
class TReportColumns {
public:
    std::vector<TReportColumn> Columns;
    int TitleRows = 1;

    TReportColumn &Add(qint16 code, const QStringList &titles, int widthMM, int alignment);
    int VisibleCount() const;
    // The title of one row of a column as RTF (escaped, markup turned into
    // \super, \sub, \f1, \plain).
    QString TitleRtf(const TReportColumn &column, int row) const;
    // The title as plain text.
    QString TitlePlain(const TReportColumn &column, int row) const;
};
