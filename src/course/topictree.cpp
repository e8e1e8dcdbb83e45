/*
 * Builds a sub-part's topic tree from its text and answers questions about it by node number,
 * which is the position in file order. Walking through the topics is therefore plain counting up
 * or down that skips nodes with children.
 */
#include "course/topictree.h"

#include <QStringList>

namespace tavolin {

TopicTree TopicTree::parse(const QString& text) {
    TopicTree tree;
    tree.nodes_ = TreeText::parse(text, TreeText::DeepJumps::Allowed).nodes;
    return tree;
}

std::optional<TopicTree> TopicTree::load(const QString& coursePath, QString* error) {
    const auto text = readCourseText(coursePath, error);
    if (!text) return std::nullopt;
    return parse(*text);
}

int TopicTree::firstTopic() const {
    for (int n = 0; n < size(); ++n)
        if (isTopic(n)) return n;
    return -1;
}

int TopicTree::topLevelAncestor(int n) const {
    if (!contains(n)) return -1;
    while (nodes_.at(n).parent >= 0)
        n = nodes_.at(n).parent;
    return n;
}

// If no topic follows, the walk ends on the last node even when that is not a topic. An unknown
// number comes back unchanged.
int TopicTree::next(int from) const {
    if (!contains(from)) return from;
    int n = from;
    while (n + 1 < size()) {
        ++n;
        if (isTopic(n)) break;
    }
    return n;
}

int TopicTree::previous(int from) const {
    if (!contains(from)) return from;
    int n = from;
    // After six steps without a topic the walk stops where it is, so the result can be a node with
    // children.
    for (int steps = 0; steps < kPreviousSteps && n > 0; ++steps) {
        --n;
        if (isTopic(n)) break;
    }
    return n;
}

QString shortLabel(const QString& text) {
    constexpr int kShown = 37;
    // A text of 38 characters becomes 37 plus the dots, 40 in all.
    return text.size() > kShown ? text.left(kShown) + QStringLiteral("...") : text;
}

std::optional<QString> tablesIndexEntry(const QString& coursePath, int topic) {
    const auto text = readCourseText(coursePath, nullptr);
    if (!text || topic < 0) return std::nullopt;
    QStringList lines = textLines(*text);
    // A final line break ends the last line; it does not start another.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    if (topic >= lines.size()) return std::nullopt;
    return lines.at(topic).left(3);
}

}  // namespace tavolin
