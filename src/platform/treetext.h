#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace tavolin {

// The indented text of the course's tree files (topic trees, reader trees):
// one node a line, each leading tab or blank one level deeper, blank lines
// ignored. Nodes are numbered 0, 1, 2 ... in file order, which is also the
// order the tree shows them (parents before their children); that number
// names a topic or a page everywhere.
struct TreeText {
    struct Node {
        QString text;
        int depth = 0;
        int parent = -1;
        bool hasChildren = false;
    };

    // What to do with a line more than one level deeper than the line before
    // it (or a first line that is not at the top).
    enum class DeepJumps {
        Allowed,  // the node is kept under the nearest shallower node
        EndTree,  // the tree ends before that line, as the tree control reads it
    };

    QList<Node> nodes;
    // 1-based file line of the first line that jumps too deep; 0 when none.
    int badLine = 0;

    static TreeText parse(const QString& text, DeepJumps jumps);
};

// The text of a list or tree file of the program folder (code page 1251 with
// the Buryat letters); nullopt with `error` when it cannot be found or read.
std::optional<QString> readCourseText(const QString& coursePath, QString* error = nullptr);

// The lines of a text file with any of "\r\n", "\r", "\n" as the line end.
QStringList textLines(const QString& text);

}  // namespace tavolin
