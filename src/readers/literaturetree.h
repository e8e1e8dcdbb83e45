#pragma once

#include <QString>

#include "platform/treetext.h"

namespace tavolin {

// The tree of titles of a literature section ("./data/uran/" + n + ".sav").
// Nodes are numbered in display order; a node without children opens the
// page of its number, a node with children only groups the ones below it.
class LiteratureTree {
  public:
    enum class Problem {
        None,
        Unreadable,      // missing or unreadable file: the tree is empty
        BadIndentation,  // a line jumps more than one level deeper: the tree ends before it
    };

    static QString filePath(int section);
    // "file://" + program folder + "/data/uran/" + section + "/" + node + ".htm"
    static QString pageAddress(const QString& programFolder, int section, int node);

    static LiteratureTree parse(const QString& text);
    static LiteratureTree load(int section);

    Problem problem() const { return problem_; }
    // The file line that ended the tree (BadIndentation) or why the file
    // could not be read (Unreadable).
    int badLine() const { return tree_.badLine; }
    QString error() const { return error_; }

    int size() const { return static_cast<int>(tree_.nodes.size()); }
    const TreeText::Node& node(int n) const { return tree_.nodes.at(n); }
    bool contains(int n) const { return n >= 0 && n < size(); }
    bool opensPage(int n) const { return contains(n) && !node(n).hasChildren; }

  private:
    TreeText tree_;
    Problem problem_ = Problem::None;
    QString error_;
};

}  // namespace tavolin
