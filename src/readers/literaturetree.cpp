/*
 * Turns the indented title file of a literature section into a numbered tree and builds the
 * addresses of the pages its titles open. load() reads the file and hands the text to parse(),
 * which stops at a line that jumps too deep. Failures are not thrown: the caller gets a tree with
 * its problem and message set.
 */
#include "readers/literaturetree.h"

#include "platform/contentpaths.h"
#include "platform/coursefile.h"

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
    if (tree.tree_.badLine != 0) {
        tree.problem_ = Problem::BadIndentation;
        tree.error_ = QStringLiteral(
                          "Строка %1 сдвинута вправо больше чем на одну ступень "
                          "от строки перед ней.")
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
    LiteratureTree tree = parse(*text);
    // parse() knows only the line number, so its message is replaced by one that names the file
    // too. mid(1) drops the leading dot, so that "/data/uran/2.sav" can follow the folder.
    if (tree.problem_ == Problem::BadIndentation)
        tree.error_ = QStringLiteral(
                          "В файле %1 строка %2 сдвинута вправо больше чем на одну "
                          "ступень от строки перед ней; дальше дерево не прочитано.")
                          .arg(coursefile::shownName(ContentPaths::current().folder() +
                                                     filePath(section).mid(1)))
                          .arg(tree.tree_.badLine);
    return tree;
}

}  // namespace tavolin
