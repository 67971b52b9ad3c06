#pragma once

// Small hand-made network graphs for the graph layout, window and report
// tests: path trees given by the parent of each entry, and consumers hung
// between them.

#include "hydraulics/network/Network.h"

#include <initializer_list>

namespace graphtest {

// Appends entries to a tree, each with its parent (-1 for the root), named
// prefix + index, in the order the path-tree builder produces.
inline void AddNodes(TNetwork &n, int tree, std::initializer_list<int> parents, const QString &prefix)
{
    LargePageVector<TGrafNode> &nodes = n.Graf.Trees[size_t(tree)].Nodes;
    for (int parent : parents) {
        TGrafNode node;
        node.Name = node.IDText = prefix + QString::number(nodes.size());
        node.Parent = parent;
        node.Depth = parent < 0 ? 0 : nodes[size_t(parent)].Depth + 1;
        nodes.push_back(node);
    }
}

// A chain of length entries from a root.
inline void AddChain(TNetwork &n, int tree, int length, const QString &prefix)
{
    LargePageVector<TGrafNode> &nodes = n.Graf.Trees[size_t(tree)].Nodes;
    for (int i = 0; i < length; ++i) {
        TGrafNode node;
        node.Name = node.IDText = prefix + QString::number(i);
        node.Parent = i - 1;
        node.Depth = i;
        nodes.push_back(node);
    }
}

// A consumer on node a of the flow side and node b of the return side,
// named "C" and its index unless a name is given.
inline void AddConsumer(TNetwork &n, int a, int b, const QString &name = QString())
{
    TGrafConsumer c;
    c.Ref.Name = name.isEmpty() ? QStringLiteral("C%1").arg(n.Graf.ConsumerRecords.size()) : name;
    c.Ends[0] = {0, a, -1};
    c.Ends[1] = {1, b, -1};
    n.Graf.ConsumerRecords.push_back(c);
}

} // namespace graphtest
