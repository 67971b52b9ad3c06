#pragma once

#include "core/ListHeaderFormat.h"

#include <QHeaderView>
#include <QTreeWidget>

#include <functional>

class QMenu;

// The title bar of a list: it owns the list's column layout, paints its one
// or two title rows with title markup (units with superscripts, Symbol-font
// letters), builds the list's columns from it, opens the column settings
// dialog and exports the table to the clipboard. Being the list's own header
// view, it scrolls with the list.
class TListHeader : public QHeaderView {
public:
    explicit TListHeader(QWidget *owner = nullptr);

    // Loads the layout of that resource name (the list's columns are not
    // rebuilt here).
    void SetFormatName(const QString &name);
    const QString &FormatName() const { return m_formatName; }
    // The key below "Headers" that keeps the user's order and settings;
    // empty: never stored.
    QString RegistryName;
    QString ProductKey;
    TListHeaderFormat Format;
    qint16 LineHeight = 0;
    qint16 CharWidth = 0;
    qint16 Leading = 0;
    // What a click on the header and the first popup item do.
    std::function<void()> OnClick;

    // Applies the stored order and settings and rebuilds the list's columns.
    void LoadFromRegistry(const QString &productKey);
    // The list's columns from the layout: one per visible column in display
    // order, its width Width x CharWidth.
    void SetListColumns();
    // Recomputes the font measures and the height.
    void StyleChanged();
    // Runs the column settings dialog; true after OK (the list's columns are
    // then rebuilt and its rows cleared for the caller to refill).
    bool ChangeColumnsPropertis();
    void ResizeTitleAction();
    void ExportTableAction();
    // The column of the layout behind a list column; null when none.
    const TListHeaderFormatCol *ColumnOfSection(int section) const;
    static QString ColoredStringWithoutColor(const QString &text);

    QTreeWidget *List() const;
    QMenu *PopupMenu() const { return m_menu; }
    QSize sizeHint() const override;

    // Runs the dialog for ChangeColumnsPropertis; tests replace it.
    using DialogRunner = std::function<bool(QDialog &)>;
    static DialogRunner SetDialogRunner(DialogRunner runner);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    void changeEvent(QEvent *event) override;

private:
    QString m_formatName;
    QMenu *m_menu;
};

// A report list whose columns come from its TListHeader.
class TListViewWithHeader : public QTreeWidget {
public:
    explicit TListViewWithHeader(QWidget *owner = nullptr);
    TListHeader *Header() const { return m_header; }
    // Fills a row from the item's list row texts, each cell aligned by its
    // column.
    void SetRowTexts(QTreeWidgetItem *row, const QStringList &texts) const;

private:
    TListHeader *m_header;
};
