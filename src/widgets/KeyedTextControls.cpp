/*
 * Fills a combo box or a tree from numbered language texts, counting up from 0 until a text comes
 * back empty, so a gap in the numbering ends the list. For the tree, group nodes are found or
 * created along each path, and the data role marks which nodes are groups and which entry a leaf
 * stands for. The selection is then looked up through the same role.
 */
#include "KeyedTextControls.h"

#include "core/KeyedTexts.h"
#include "core/Languages.h"

#include <QComboBox>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <limits>

void FillItemsFromTexts(QComboBox *box, const QString &stem)
{
    for (int n = 0;; ++n) {
        const QString text = Languages().GetLanguageText(ListEntryKey(stem, n));
        if (text.isEmpty())
            break;
        box->addItem(text);
    }
}

namespace {

// A node that carries no entry data matches neither a group nor an index.
int NodeData(const QTreeWidgetItem *item)
{
    bool ok = false;
    const int value = item->data(0, KeyedTreeDataRole).toInt(&ok);
    // A failed conversion yields 0, which would pass for entry 0; the smallest int cannot be
    // mistaken for an index or a group.
    return ok ? value : std::numeric_limits<int>::min();
}

QTreeWidgetItem *FindGroup(QTreeWidget *tree, QTreeWidgetItem *parent, const QString &text)
{
    const int count = parent ? parent->childCount() : tree->topLevelItemCount();
    for (int i = 0; i < count; ++i) {
        QTreeWidgetItem *item = parent ? parent->child(i) : tree->topLevelItem(i);
        // The -1 is checked as well as the text, so a leaf with the same caption is not taken as a
        // parent.
        if (item->text(0) == text && NodeData(item) == -1)
            return item;
    }
    return nullptr;
}

QTreeWidgetItem *AddNode(QTreeWidget *tree, QTreeWidgetItem *parent, const QString &text, int data)
{
    auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
    item->setText(0, text);
    item->setData(0, KeyedTreeDataRole, data);
    return item;
}

} // namespace

void FillTreeFromTexts(QTreeWidget *tree, const QString &stem, int selected)
{
    for (int n = 0;; ++n) {
        const QString text = Languages().GetLanguageText(ListEntryKey(stem, n));
        if (text.isEmpty())
            break;
        const QStringList parts = text.split(QLatin1Char(';'));
        QTreeWidgetItem *parent = nullptr;
        // All parts but the last are groups: "A;B;C" as entry 4 gives groups A and B and a leaf C
        // holding 4. A text without ";" skips the loop and becomes a top-level leaf.
        for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
            QTreeWidgetItem *group = FindGroup(tree, parent, parts[i]);
            parent = group ? group : AddNode(tree, parent, parts[i], -1);
        }
        AddNode(tree, parent, parts.last(), n);
    }

    // Any earlier selection is dropped first, so it does not linger when the index is negative or
    // not found.
    tree->clearSelection();
    tree->setCurrentItem(nullptr);
    if (selected < 0)
        return;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if (NodeData(*it) == selected) {
            tree->setCurrentItem(*it);
            (*it)->setSelected(true);
            return;
        }
    }
}
