/*
 * Loads course text and turns indented lines into a flat node list. readCourseText finds, reads
 * and decodes a file; TreeText::parse splits such text with textLines and links each node to its
 * parent by list index.
 */
#include "platform/treetext.h"

#include "platform/contentpaths.h"
#include "platform/coursefile.h"
#include "platform/textcodec.h"

namespace tavolin {

std::optional<QString> readCourseText(const QString& coursePath, QString* error) {
    const auto file = ContentPaths::current().resolve(coursePath, error);
    if (!file) return std::nullopt;
    const auto bytes = coursefile::read(*file, coursefile::kTextLimit, error);
    if (!bytes) return std::nullopt;
    return text::decodeEditable(*bytes);
}

QStringList textLines(const QString& text) {
    QString unified = text;
    // Pairs go first: replacing "\r" alone beforehand would turn each "\r\n" into two line ends
    // and shift the line numbers in badLine.
    unified.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    unified.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return unified.split(QLatin1Char('\n'));
}

TreeText TreeText::parse(const QString& text, DeepJumps jumps) {
    TreeText tree;
    QList<int> open;  // the last node seen at each depth, for finding parents
    int previousDepth = -1;
    const QStringList lines = textLines(text);
    for (int lineNo = 0; lineNo < lines.size(); ++lineNo) {
        const QString& line = lines.at(lineNo);
        int depth = 0;
        while (depth < line.size() &&
               (line[depth] == QLatin1Char('\t') || line[depth] == QLatin1Char(' ')))
            ++depth;
        const QString name = line.mid(depth).trimmed();
        if (name.isEmpty()) continue;
        // Since previousDepth starts at -1, a first line at depth 1 already counts as a jump.
        if (depth > previousDepth + 1 && tree.badLine == 0) {
            tree.badLine = lineNo + 1;
            if (jumps == DeepJumps::EndTree) break;
        }
        previousDepth = depth;
        Node node{name, depth, -1, false};
        // The open nodes' depths strictly increase, so dropping those not shallower leaves the
        // parent last. With depths 0, 1, 3, 1 the fourth line drops the 3 and the 1 and lands
        // under the 0.
        while (!open.isEmpty() && tree.nodes.at(open.last()).depth >= depth)
            open.removeLast();
        if (!open.isEmpty()) {
            node.parent = open.last();
            tree.nodes[node.parent].hasChildren = true;
        }
        open.append(static_cast<int>(tree.nodes.size()));
        tree.nodes.append(node);
    }
    return tree;
}

}  // namespace tavolin
