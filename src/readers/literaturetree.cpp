/*
 * Finds and reads the title tree of a literature section and builds the addresses of its pages.
 * load reads the file and hands the text to parse; a failure in either is kept in problem_ and
 * error_ of the returned tree, so the caller gets a usable object every time.
 */
#include "readers/literaturetree.h"

namespace tavolin {

QString LiteratureTree::filePath(int section) {
    return QStringLiteral("./data/uran/%1.sav").arg(section);
}

QString LiteratureTree::pageAddress(const QString& programFolder, int section, int node) {
    return QStringLiteral("file://%1/data/uran/%2/%3.htm")
        .arg(programFolder)
        .arg(section)
        .arg(node);
}

LiteratureTree LiteratureTree::parse(const QString& text) {
    LiteratureTree tree;
    tree.tree_ = TreeText::parse(text, TreeText::DeepJumps::EndTree);
    // badLine is 0 when the whole text was read.
    if (tree.tree_.badLine != 0) {
        tree.problem_ = Problem::BadIndentation;
        tree.error_ = QStringLiteral(
                          "line %1 is indented more than one level deeper than the "
                          "line before it")
                          .arg(tree.tree_.badLine);
    }
    return tree;
}

LiteratureTree LiteratureTree::load(int section) {
    QString error;
    const auto text = readCourseText(filePath(section), &error);
    if (!text) {
        LiteratureTree tree;
        tree.problem_ = Problem::Unreadable;
        tree.error_ = error;
        return tree;
    }
    return parse(*text);
}

}  // namespace tavolin
