/*
 * Turns a bill of materials into a three-level tree of check marks and carries the marks back into
 * the bill's Selected flags. A leaf is tied to its line only by the index kept in its user data,
 * so the bill must keep its order between filling the tree and applying it. The state functions
 * translate between Qt check states and the numbers 1, 2 and 3. The chooser object listens to the
 * tree: a press records Shift, and the double click and fold handlers then act on that record.
 */
#include "UsedMaterialChooser.h"

#include "model/usedmaterial/UsedMaterial.h"

#include "core/Languages.h"
#include "storage/ListFontAttributes.h"

#include <QAction>
#include <QHeaderView>
#include <QApplication>
#include <QMenu>
#include <QRadioButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

// Below every line index, so the range check in ApplyUsedMaterialSelection passes over group
// nodes.
constexpr int UsedMaterialGroupData = -1;

// The match is exact, so names that differ only in case get nodes of their own. Null means that
// the caller has to create the node.
QTreeWidgetItem *ChildWithText(QTreeWidgetItem *parent, const QString &text)
{
    for (int i = 0; i < parent->childCount(); ++i)
        if (QString::localeAwareCompare(parent->child(i)->text(0), text) == 0 && parent->child(i)->text(0) == text)
            return parent->child(i);
    return nullptr;
}

// The node comes back without a parent; the caller must add it to the tree, which then owns it.
QTreeWidgetItem *NewUsedMaterialNode(const QString &text, int data)
{
    auto *node = new QTreeWidgetItem(QStringList{text});
    node->setData(0, Qt::UserRole, data);
    // The marks change only through the chooser's double click and menu.
    node->setFlags(node->flags() & ~Qt::ItemIsUserCheckable);
    return node;
}

} // namespace

void FillUsedMaterialTree(const TUsedMaterial &bill, QTreeWidget *tree)
{
    tree->clear();
    // Sorting stays off while nodes are added, so that the tree does not rearrange itself at each
    // insertion.
    tree->setSortingEnabled(false);
    for (qint32 i = 0; i < bill.Count(); ++i) {
        const TUsedMaterialItem &line = bill.GetItem(i);
        // Piece lists take entry 15: entry 2 names the kind in the catalogue.
        const QString group = Languages().GetLanguageText(
            QStringLiteral("IDS_DEVICEDBTYPES+%1").arg(line.Type == 2 ? 15 : line.Type));
        // Groups are found by their shown text, so two types with the same text share one group.
        QTreeWidgetItem *top = nullptr;
        for (int t = 0; t < tree->topLevelItemCount() && !top; ++t)
            if (tree->topLevelItem(t)->text(0) == group)
                top = tree->topLevelItem(t);
        if (!top) {
            top = NewUsedMaterialNode(group, UsedMaterialGroupData);
            tree->addTopLevelItem(top);
        }
        // The search covers this group only: a catalogue that has lines of two types appears once
        // under each.
        QTreeWidgetItem *catalogue = ChildWithText(top, line.CatalogueName);
        if (!catalogue) {
            catalogue = NewUsedMaterialNode(line.CatalogueName, UsedMaterialGroupData);
            top->addChild(catalogue);
        }
        // A line the estimate program cannot price says so.
        const QString text = line.EstimateCode.isEmpty()
                                 ? line.Name + QStringLiteral(" (") + line.ShownEstimateCode() + QLatin1Char(')')
                                 : line.Name;
        // Lines are not merged, even with equal texts. The index stored here still finds the line
        // after the sort below has moved the leaf.
        catalogue->addChild(NewUsedMaterialNode(text, i));
    }
    tree->setSortingEnabled(true);
    tree->sortItems(0, Qt::AscendingOrder);
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        SetUsedMaterialNodeState(*it, 3);
    // Long product names are shown whole: the column takes the width of its
    // widest line, and the tree scrolls sideways when that is wider.
    tree->header()->setStretchLastSection(false);
    tree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    tree->setTextElideMode(Qt::ElideNone);
}

void ApplyUsedMaterialSelection(TUsedMaterial &bill, QTreeWidget *tree, bool all)
{
    for (TUsedMaterialItem &line : bill.Items)
        line.Selected = false;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        const int index = (*it)->data(0, Qt::UserRole).toInt();
        if (index < 0 || index >= bill.Count() || (*it)->childCount() > 0)
            continue;
        if (all || UsedMaterialNodeState(*it) == 1)
            bill.Items[size_t(index)].Selected = true;
    }
}

int UsedMaterialNodeState(const QTreeWidgetItem *node)
{
    switch (node->checkState(0)) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    default: return 3;
    }
}

void SetUsedMaterialNodeState(QTreeWidgetItem *node, int state)
{
    node->setCheckState(0, state == 1 ? Qt::Checked : state == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
    for (int i = 0; i < node->childCount(); ++i)
        SetUsedMaterialNodeState(node->child(i), state);
}

// Children marked 1 and 3 make both all and none false, which gives 2; a single child in state 2
// does the same. The loop has no early exit because each call also refreshes the groups further
// down.
int UpdateUsedMaterialGroupState(QTreeWidgetItem *node)
{
    if (node->childCount() == 0)
        return UsedMaterialNodeState(node);
    bool all = true, none = true;
    for (int i = 0; i < node->childCount(); ++i) {
        const int s = UpdateUsedMaterialGroupState(node->child(i));
        all = all && s == 1;
        none = none && s == 3;
    }
    const int state = all ? 1 : none ? 3 : 2;
    // Only this node is set. SetUsedMaterialNodeState would push the group's state down and
    // overwrite the leaves it was computed from.
    node->setCheckState(0, state == 1 ? Qt::Checked : state == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
    return state;
}

TUsedMaterialChooser::TUsedMaterialChooser(QWidget *dialog, QTreeWidget *tree, QRadioButton *selectedButton,
                                           QAction *reverse)
    : QObject(dialog), m_tree(tree), m_selectedButton(selectedButton)
{
    QFont font = tree->font();
    ListFontAttributes(ListFontAttributes::ListFont, true).AssignToFont(font, false);
    tree->setFont(font);
    // Shift is sampled at the press because the double click and fold signals that depend on it do
    // not carry the modifier keys.
    connect(tree, &QTreeWidget::itemPressed, this,
            [this] { ShiftHeld = QApplication::keyboardModifiers().testFlag(Qt::ShiftModifier); });
    connect(tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *node) { ItemDblClick(node); });
    connect(tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *node) { CollapsAndExpandGroup(node, true); });
    connect(tree, &QTreeWidget::itemCollapsed, this,
            [this](QTreeWidgetItem *node) { CollapsAndExpandGroup(node, false); });
    connect(reverse, &QAction::triggered, this, [this] { ReverseSelectionItemClick(); });
    connect(tree, &QWidget::customContextMenuRequested, this, [this, tree, reverse](const QPoint &at) {
        QMenu menu(tree);
        menu.setObjectName(QStringLiteral("PopupMenu1"));
        menu.addAction(reverse);
        menu.exec(tree->viewport()->mapToGlobal(at));
    });
}

void TUsedMaterialChooser::ItemDblClick(QTreeWidgetItem *node)
{
    if (!node)
        return;
    const bool leaf = node->childCount() == 0;
    if (!leaf && !ShiftHeld) {
        node->setExpanded(!node->isExpanded());
        return;
    }
    // With the other choice on, OK would take every line and ignore the mark changed here.
    m_selectedButton->setChecked(true);
    // A partly chosen group (2) becomes fully chosen first; the next double click clears it.
    SetUsedMaterialNodeState(node, UsedMaterialNodeState(node) == 1 ? 3 : 1);
    // The change may affect the groups above the node, so all groups are recomputed from the top.
    for (int t = 0; t < m_tree->topLevelItemCount(); ++t)
        UpdateUsedMaterialGroupState(m_tree->topLevelItem(t));
}

void TUsedMaterialChooser::ReverseSelectionItemClick()
{
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        const int s = UsedMaterialNodeState(*it);
        // A mixed group stays mixed when its leaves swap: 1 and 3 become 3 and 1, still state 2.
        // Uniform groups flip with their leaves, so no recomputing is needed.
        if (s != 2)
            (*it)->setCheckState(0, s == 1 ? Qt::Unchecked : Qt::Checked);
    }
}

// Undoes a fold or unfold that came with Shift held, since Shift is meant for marking the group.
// The argument is the state the node has just taken.
void TUsedMaterialChooser::CollapsAndExpandGroup(QTreeWidgetItem *node, bool expanded)
{
    if (!ShiftHeld || m_restoring || !node)
        return;
    // Setting the node back raises the opposite signal, which enters this method again; the flag
    // stops it from reversing the fold forever.
    m_restoring = true;
    node->setExpanded(!expanded);
    m_restoring = false;
}
