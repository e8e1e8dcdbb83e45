#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "platform/treetext.h"

namespace tavolin {

// The topic tree of a sub-part ("./data/tree_" + s + ".sav"): one node a
// line, each leading tab or blank one level deeper. Nodes are numbered 0, 1,
// 2 ... in file order; a node without children is a topic and its number is
// the topic number used by the theory pages, the exercise store and the
// pupil's results.
class TopicTree {
  public:
    using Node = TreeText::Node;

    static TopicTree parse(const QString& text);
    // Reads a tree file (code page 1251); nullopt with `error` when it cannot
    // be read.
    static std::optional<TopicTree> load(const QString& coursePath, QString* error = nullptr);

    int size() const { return static_cast<int>(nodes_.size()); }
    bool isEmpty() const { return nodes_.isEmpty(); }
    const Node& node(int n) const { return nodes_.at(n); }
    bool contains(int n) const { return n >= 0 && n < size(); }
    bool isTopic(int n) const { return contains(n) && !nodes_.at(n).hasChildren; }
    int firstTopic() const;
    // The top-level node above `n` (`n` itself at the top level).
    int topLevelAncestor(int n) const;

    // Steps forward from `from` until a topic or the last node; `from` itself
    // when it is the last node.
    int next(int from) const;
    // Steps back from `from` until a topic, at most six steps and never before
    // node 0.
    int previous(int from) const;

    static constexpr int kPreviousSteps = 6;

  private:
    QList<Node> nodes_;
};

// A label's text: at most 37 characters, a longer text cut to 37 followed by "...".
QString shortLabel(const QString& text);

// Line `topic` (0-based) of a tables index ("./data/tree_t_" + s + ".sav"),
// at most its first 3 characters; nullopt when the file or the line is missing.
std::optional<QString> tablesIndexEntry(const QString& coursePath, int topic);

}  // namespace tavolin
