#include "course/topictree.h"

#include <QFile>
#include <QStringList>

#include "platform/contentpaths.h"
#include "platform/textcodec.h"

namespace tavolin {
namespace {

std::optional<QByteArray> readCourseFile(const QString& coursePath, QString* error) {
    const auto file = ContentPaths::current().resolve(coursePath, error);
    if (!file) return std::nullopt;
    QFile in(*file);
    if (!in.open(QIODevice::ReadOnly)) {
        if (error) *error = in.errorString();
        return std::nullopt;
    }
    return in.readAll();
}

QStringList linesOf(const QString& text) {
    QString unified = text;
    unified.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    unified.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return unified.split(QLatin1Char('\n'));
}

}  // namespace

TopicTree TopicTree::parse(const QString& text) {
    TopicTree tree;
    QList<int> open;  // the last node seen at each depth, for finding parents
    for (const QString& line : linesOf(text)) {
        int depth = 0;
        while (depth < line.size() &&
               (line[depth] == QLatin1Char('\t') || line[depth] == QLatin1Char(' ')))
            ++depth;
        const QString name = line.mid(depth).trimmed();
        if (name.isEmpty()) continue;
        Node node{name, depth, -1, false};
        while (!open.isEmpty() && tree.nodes_.at(open.last()).depth >= depth)
            open.removeLast();
        if (!open.isEmpty()) {
            node.parent = open.last();
            tree.nodes_[node.parent].hasChildren = true;
        }
        open.append(static_cast<int>(tree.nodes_.size()));
        tree.nodes_.append(node);
    }
    return tree;
}

std::optional<TopicTree> TopicTree::load(const QString& coursePath, QString* error) {
    const auto bytes = readCourseFile(coursePath, error);
    if (!bytes) return std::nullopt;
    return parse(text::decode(*bytes));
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
    for (int steps = 0; steps < kPreviousSteps && n > 0; ++steps) {
        --n;
        if (isTopic(n)) break;
    }
    return n;
}

QString shortLabel(const QString& text) {
    constexpr int kShown = 37;
    return text.size() > kShown ? text.left(kShown) + QStringLiteral("...") : text;
}

std::optional<QString> tablesIndexEntry(const QString& coursePath, int topic) {
    const auto bytes = readCourseFile(coursePath, nullptr);
    if (!bytes || topic < 0) return std::nullopt;
    QStringList lines = linesOf(text::decode(*bytes));
    // A final line break ends the last line; it does not start another.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    if (topic >= lines.size()) return std::nullopt;
    return lines.at(topic).left(3);
}

}  // namespace tavolin
