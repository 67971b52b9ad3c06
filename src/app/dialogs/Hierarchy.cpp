#include "Hierarchy.h"

#include "core/DBItem.h"
#include "storage/DataModuleForm.h"

#include <QStringList>

#include <functional>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <QEvent>
#include <QMouseEvent>

THierarchy::THierarchy(QTreeWidget *view, TDataModuleForm *container, qint16 groupTypeCode, qint16 itemTypeCode)
    : View(view), Container(container), GroupTypeCode(groupTypeCode), ItemTypeCode(itemTypeCode)
{
}

qint32 THierarchy::NodeData(const QTreeWidgetItem *node)
{
    return node ? node->data(0, Qt::UserRole).toInt() : 0;
}

void THierarchy::SetNodeData(QTreeWidgetItem *node, qint32 data)
{
    node->setData(0, Qt::UserRole, data);
}

int THierarchy::NodeState(const QTreeWidgetItem *node)
{
    const QVariant v = node->data(0, Qt::CheckStateRole);
    if (!v.isValid())
        return 0;
    switch (Qt::CheckState(v.toInt())) {
    case Qt::Checked: return Checked;
    case Qt::PartiallyChecked: return PartlyChecked;
    case Qt::Unchecked: return Unchecked;
    }
    return 0;
}

void THierarchy::SetNodeState(QTreeWidgetItem *node, int state)
{
    switch (state) {
    case Checked: node->setCheckState(0, Qt::Checked); break;
    case PartlyChecked: node->setCheckState(0, Qt::PartiallyChecked); break;
    case Unchecked: node->setCheckState(0, Qt::Unchecked); break;
    default: node->setData(0, Qt::CheckStateRole, QVariant()); break;
    }
}

void THierarchy::SetAllStates(QTreeWidget *view, int state)
{
    std::function<void(QTreeWidgetItem *)> walk = [&](QTreeWidgetItem *node) {
        // The states change only through this class: a click on the box
        // itself would bypass the groups above.
        node->setFlags(node->flags() & ~(Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate));
        SetNodeState(node, state);
        for (int i = 0; i < node->childCount(); ++i)
            walk(node->child(i));
    };
    for (int i = 0; i < view->topLevelItemCount(); ++i)
        walk(view->topLevelItem(i));
}

bool THierarchy::IsGroupNode(const QTreeWidgetItem *node)
{
    return node && NodeData(node) >= 0;
}

QString THierarchy::GroupPath(const QTreeWidgetItem *node, QChar separator)
{
    QString path;
    for (const QTreeWidgetItem *a = node ? node->parent() : nullptr; a && a->parent(); a = a->parent()) {
        if (!path.isEmpty())
            path.prepend(separator);
        path.prepend(a->text(0));
    }
    return path;
}

bool THierarchy::ItemExists(const QTreeWidgetItem *item) const
{
    if (!Container)
        return false;
    QStringList groups;
    for (const QTreeWidgetItem *a = item->parent(); a && a->parent(); a = a->parent())
        groups.prepend(a->text(0));
    qint32 group = NoID;
    for (const QString &name : groups) {
        if (!Container->FindItem(GroupTypeCode, group, name))
            return false;
        group = Container->CurrentItemID();
    }
    return Container->FindItem(ItemTypeCode, group, DBItem::DisplayText(ItemTypeCode, item->text(0)));
}

int THierarchy::StateFromChildren(QTreeWidgetItem *group)
{
    int checked = 0;
    int unchecked = 0;
    const int n = group->childCount();
    for (int i = 0; i < n; ++i) {
        QTreeWidgetItem *child = group->child(i);
        if (IsGroupNode(child))
            SetNodeState(child, StateFromChildren(child));
        const int s = NodeState(child);
        if (s == Checked)
            ++checked;
        else if (s == Unchecked)
            ++unchecked;
    }
    // Checked first: a group without children counts as checked.
    if (checked == n)
        return Checked;
    if (unchecked == n)
        return Unchecked;
    return PartlyChecked;
}

void THierarchy::UpdateAncestors(QTreeWidgetItem *node)
{
    for (; node; node = node->parent()) {
        int checked = 0;
        int unchecked = 0;
        const int n = node->childCount();
        for (int i = 0; i < n; ++i) {
            const int s = NodeState(node->child(i));
            if (s == Checked)
                ++checked;
            else if (s == Unchecked)
                ++unchecked;
        }
        SetNodeState(node, checked == n ? Checked : unchecked == n ? Unchecked : PartlyChecked);
    }
}

void THierarchy::SetSubtreeState(QTreeWidgetItem *node, int state)
{
    for (int i = 0; i < node->childCount(); ++i) {
        QTreeWidgetItem *child = node->child(i);
        SetNodeState(child, state);
        if (!IsGroupNode(child) && state == Checked && Container && ItemExists(child)) {
            SetNodeState(child, Unchecked);
            ExistingItemFound = true;
        }
        if (child->childCount() > 0)
            SetSubtreeState(child, state);
    }
}

void THierarchy::UncheckExistingItems(QTreeWidgetItem *node)
{
    for (int i = 0; i < node->childCount(); ++i) {
        QTreeWidgetItem *child = node->child(i);
        if (!IsGroupNode(child) && NodeState(child) == Checked && Container && ItemExists(child)) {
            SetNodeState(child, Unchecked);
            ExistingItemFound = true;
        }
        if (child->childCount() > 0)
            UncheckExistingItems(child);
    }
}

bool THierarchy::ToggleNode(QTreeWidgetItem *node)
{
    ExistingItemFound = false;
    if (!node)
        return false;
    if (IsGroupNode(node)) {
        const int v = NodeState(node) == Checked ? Unchecked : Checked;
        SetNodeState(node, v);
        SetSubtreeState(node, v);
        if (ExistingItemFound)
            SetNodeState(node, StateFromChildren(node));
    } else {
        SetNodeState(node, NodeState(node) == Checked ? Unchecked : Checked);
        if (NodeState(node) == Checked && Container && ItemExists(node)) {
            SetNodeState(node, Unchecked);
            ExistingItemFound = true;
        }
    }
    UpdateAncestors(node->parent());
    return ExistingItemFound;
}

bool THierarchy::RecheckNode(QTreeWidgetItem *node)
{
    ExistingItemFound = false;
    if (!node)
        return false;
    if (IsGroupNode(node)) {
        UncheckExistingItems(node);
        if (ExistingItemFound)
            SetNodeState(node, StateFromChildren(node));
    } else if (NodeState(node) == Checked && Container && ItemExists(node)) {
        SetNodeState(node, Unchecked);
        ExistingItemFound = true;
    }
    UpdateAncestors(node->parent());
    return ExistingItemFound;
}

int THierarchy::ComputeState(QTreeWidgetItem *node)
{
    if (!IsGroupNode(node))
        return NodeState(node);
    int checked = 0;
    int partly = 0;
    int other = 0;
    for (int i = 0; i < node->childCount(); ++i) {
        const int s = ComputeState(node->child(i));
        if (s == Checked)
            ++checked;
        else if (s == PartlyChecked)
            ++partly;
        else
            ++other;
    }
    int state;
    if (checked > 0)
        state = (partly > 0 || other > 0) ? PartlyChecked : Checked;
    else
        state = partly > 0 ? PartlyChecked : Unchecked;
    SetNodeState(node, state);
    return state;
}

QTreeWidgetItem *THierarchy::FindNodeByData(qint32 data, QTreeWidgetItem *start) const
{
    if (!start) {
        if (!View || View->topLevelItemCount() == 0)
            return nullptr;
        // Every top-level node, in order, when no start is given.
        for (int i = 0; i < View->topLevelItemCount(); ++i)
            if (QTreeWidgetItem *hit = FindNodeByData(data, View->topLevelItem(i)))
                return hit;
        return nullptr;
    }
    if (NodeData(start) == data)
        return start;
    for (int i = 0; i < start->childCount(); ++i)
        if (QTreeWidgetItem *hit = FindNodeByData(data, start->child(i)))
            return hit;
    return nullptr;
}

void THierarchy::MoveInto(QTreeWidgetItem *newParent, QTreeWidgetItem *node, QTreeWidgetItem *&replacement)
{
    auto *copy = new QTreeWidgetItem;
    copy->setText(0, node->text(0));
    copy->setFlags(node->flags());
    SetNodeData(copy, NodeData(node));
    SetNodeState(copy, NodeState(node));
    newParent->addChild(copy);
    for (int i = node->childCount() - 1; i >= 0; --i) {
        QTreeWidgetItem *ignored = nullptr;
        MoveInto(copy, node->child(i), ignored);
    }
    copy->setExpanded(node->isExpanded());
    delete node;
    replacement = copy;
}

QTreeWidgetItem *THierarchy::MoveNode(QTreeWidgetItem *newParent, QTreeWidgetItem *node)
{
    if (!newParent || !node)
        return nullptr;
    // A node cannot go into its own subtree: the move would delete its target.
    for (const QTreeWidgetItem *a = newParent; a; a = a->parent())
        if (a == node)
            return nullptr;
    QTreeWidgetItem *replacement = nullptr;
    MoveInto(newParent, node, replacement);
    return replacement;
}

bool THierarchy::MoveNodeAndRecheck(QTreeWidgetItem *newParent, QTreeWidgetItem *node)
{
    QTreeWidgetItem *oldParent = node ? node->parent() : nullptr;
    QTreeWidgetItem *moved = MoveNode(newParent, node);
    if (!moved) {
        ExistingItemFound = false;
        return false;
    }
    RecheckNode(moved);
    if (oldParent)
        UpdateAncestors(oldParent);
    return ExistingItemFound;
}

namespace {

class ShiftTickFilter : public QObject {
public:
    ShiftTickFilter(QTreeWidget *view, bool &shiftDown) : QObject(view), m_shiftDown(shiftDown)
    {
        QObject::connect(view, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *node) { Undo(node, true); });
        QObject::connect(view, &QTreeWidget::itemCollapsed, this,
                         [this](QTreeWidgetItem *node) { Undo(node, false); });
        view->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A double click arrives as its own press event.
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
            m_shiftDown = static_cast<QMouseEvent *>(event)->modifiers().testFlag(Qt::ShiftModifier);
        return QObject::eventFilter(watched, event);
    }

private:
    // Qt reports the change after it happened: undo it while Shift is held.
    void Undo(QTreeWidgetItem *node, bool expanded)
    {
        if (!m_shiftDown || m_undoing || !node)
            return;
        m_undoing = true;
        node->setExpanded(!expanded);
        m_undoing = false;
    }

    bool &m_shiftDown;
    bool m_undoing = false;
};

} // namespace

void FollowShiftTicks(QTreeWidget *view, bool &shiftDown)
{
    new ShiftTickFilter(view, shiftDown);
}
