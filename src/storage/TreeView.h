#pragma once

#include <QString>

#include <deque>
#include <vector>

// The tree control that group trees are filled into: nodes with a text and
// one integer, children in order, an absolute (pre-order) index, expanding one
// level and a selected node. The windows layer maps it onto its tree widget;
// MemoryTreeView keeps the same in memory for the model and its tests.
using TreeNodeHandle = void *;

class TreeView {
public:
    virtual ~TreeView() = default;

    virtual void Clear() = 0;
    // Adds a node as the last child of the parent, or as the last top-level
    // node when the parent is null.
    virtual TreeNodeHandle AddNode(TreeNodeHandle parent, const QString &text, qint32 data) = 0;
    virtual int TopLevelCount() const = 0;
    virtual TreeNodeHandle TopLevel(int index) const = 0;
    virtual int ChildCount(TreeNodeHandle node) const = 0;
    virtual TreeNodeHandle Child(TreeNodeHandle node, int index) const = 0;
    virtual TreeNodeHandle Parent(TreeNodeHandle node) const = 0;
    virtual QString Text(TreeNodeHandle node) const = 0;
    virtual qint32 Data(TreeNodeHandle node) const = 0;
    virtual void Expand(TreeNodeHandle node) = 0;
    virtual void Select(TreeNodeHandle node) = 0;
    // The node's state picture (a check mark and its variants); -1 for none.
    virtual void SetStateIndex(TreeNodeHandle node, int state)
    {
        (void)node;
        (void)state;
    }
    virtual int StateIndex(TreeNodeHandle node) const
    {
        (void)node;
        return -1;
    }

    // Pre-order position over all nodes of the tree, top-level nodes in order.
    int AbsoluteIndex(TreeNodeHandle node) const;
    TreeNodeHandle NodeAt(int absoluteIndex) const;
};

class MemoryTreeView : public TreeView {
public:
    struct Node {
        QString Text;
        qint32 Data = 0;
        Node *Parent = nullptr;
        std::vector<Node *> Children;
        bool Expanded = false;
        int StateIndex = -1;
    };

    void Clear() override;
    TreeNodeHandle AddNode(TreeNodeHandle parent, const QString &text, qint32 data) override;
    int TopLevelCount() const override { return int(m_topLevel.size()); }
    TreeNodeHandle TopLevel(int index) const override { return m_topLevel.at(size_t(index)); }
    int ChildCount(TreeNodeHandle node) const override { return int(N(node)->Children.size()); }
    TreeNodeHandle Child(TreeNodeHandle node, int index) const override { return N(node)->Children.at(size_t(index)); }
    TreeNodeHandle Parent(TreeNodeHandle node) const override { return N(node)->Parent; }
    QString Text(TreeNodeHandle node) const override { return N(node)->Text; }
    qint32 Data(TreeNodeHandle node) const override { return N(node)->Data; }
    void Expand(TreeNodeHandle node) override { N(node)->Expanded = true; }
    void Select(TreeNodeHandle node) override { m_selected = N(node); }
    void SetStateIndex(TreeNodeHandle node, int state) override { N(node)->StateIndex = state; }
    int StateIndex(TreeNodeHandle node) const override { return N(node)->StateIndex; }

    bool IsExpanded(TreeNodeHandle node) const { return N(node)->Expanded; }
    TreeNodeHandle Selected() const { return m_selected; }
    int NodeCount() const { return int(m_nodes.size()); }

private:
    static Node *N(TreeNodeHandle h) { return static_cast<Node *>(h); }

    std::deque<Node> m_nodes;
    std::vector<Node *> m_topLevel;
    Node *m_selected = nullptr;
};
