/*
 * Numbers tree nodes in pre-order through the virtual child accessors, and builds a tree in
 * memory. Both searches walk with the same explicit stack, so NodeAt undoes AbsoluteIndex.
 */
#include "TreeView.h"

#include <vector>

int TreeView::AbsoluteIndex(TreeNodeHandle node) const
{
    int index = 0;
    std::vector<TreeNodeHandle> stack;
    // Pushed last to first, so that the first node is popped first.
    for (int i = TopLevelCount() - 1; i >= 0; --i)
        stack.push_back(TopLevel(i));
    while (!stack.empty()) {
        TreeNodeHandle n = stack.back();
        stack.pop_back();
        if (n == node)
            return index;
        ++index;
        for (int i = ChildCount(n) - 1; i >= 0; --i)
            stack.push_back(Child(n, i));
    }
    return -1;
}

TreeNodeHandle TreeView::NodeAt(int absoluteIndex) const
{
    if (absoluteIndex < 0)
        return nullptr;
    int index = 0;
    std::vector<TreeNodeHandle> stack;
    for (int i = TopLevelCount() - 1; i >= 0; --i)
        stack.push_back(TopLevel(i));
    while (!stack.empty()) {
        TreeNodeHandle n = stack.back();
        stack.pop_back();
        if (index == absoluteIndex)
            return n;
        ++index;
        for (int i = ChildCount(n) - 1; i >= 0; --i)
            stack.push_back(Child(n, i));
    }
    return nullptr;
}

void MemoryTreeView::Clear()
{
    m_nodes.clear();
    m_topLevel.clear();
    m_selected = nullptr;
}

TreeNodeHandle MemoryTreeView::AddNode(TreeNodeHandle parent, const QString &text, qint32 data)
{
    // A deque's push_back moves no existing element, so handles and child pointers given out
    // earlier stay valid until Clear.
    m_nodes.push_back(Node{text, data, N(parent), {}, false});
    Node *node = &m_nodes.back();
    if (parent)
        N(parent)->Children.push_back(node);
    else
        m_topLevel.push_back(node);
    return node;
}
