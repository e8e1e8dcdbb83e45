/*
 * Shows a word list as a filterable list beside the details of one entry. Typed text, a replaced
 * word list and looked-up words all go through applyFilter, which rebuilds the rows. Each row
 * stores its entry's index in words_, and selection leads from that index to showEntry. Requests
 * reach lookUp through handle, and a lookup ends in either showEntry or showMissing, each of which
 * emits its signal.
 */
#include "vocwindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace tavolin::voc {
namespace {

// The item data that holds an entry's index in words_. Row numbers cannot stand in for it: when
// the filter keeps entries 3 and 7, they sit in rows 0 and 1.
constexpr int kIndexRole = Qt::UserRole;

QLabel* makeLabel(const QString& objectName, int pointSizeDelta, bool bold, bool italic) {
    auto* label = new QLabel;
    label->setObjectName(objectName);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont font = label->font();
    font.setPointSize(font.pointSize() + pointSizeDelta);
    font.setBold(bold);
    font.setItalic(italic);
    label->setFont(font);
    return label;
}

}  // namespace

VocWindow::VocWindow(QWidget* parent)
    : QWidget(parent),
      search_(new QLineEdit),
      list_(new QListWidget),
      word_(makeLabel(QStringLiteral("word"), 6, true, false)),
      translation_(makeLabel(QStringLiteral("translation"), 2, false, false)),
      example_(makeLabel(QStringLiteral("example"), 0, false, true)),
      notice_(makeLabel(QStringLiteral("notice"), -1, false, false)) {
    // The name the course has always looked the window up by.
    setObjectName(QStringLiteral("TVocs"));
    setWindowTitle(QStringLiteral("Толи"));
    resize(600, 400);

    search_->setObjectName(QStringLiteral("search"));
    search_->setPlaceholderText(QStringLiteral("Үгэ хайха…"));
    search_->setClearButtonEnabled(true);
    list_->setObjectName(QStringLiteral("entries"));
    notice_->setStyleSheet(QStringLiteral("color: #a33;"));
    notice_->hide();

    // The widgets were made without a parent; they become children of the window, which then owns
    // them, once these columns join the layout set on it.
    auto* left = new QVBoxLayout;
    left->addWidget(search_);
    left->addWidget(list_);
    auto* right = new QVBoxLayout;
    right->addWidget(word_);
    right->addWidget(translation_);
    right->addWidget(example_);
    right->addStretch();
    right->addWidget(notice_);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(right, 1);

    // textEdited fires for typing but not for setText() or clear(), so lookUp and showMissing call
    // applyFilter themselves.
    connect(search_, &QLineEdit::textEdited, this, &VocWindow::applyFilter);
    connect(search_, &QLineEdit::returnPressed, this, [this] { lookUp(search_->text()); });
    connect(list_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (item) showEntry(item->data(kIndexRole).toInt());
    });
}

// Items hold indexes into words_, so the rows must be rebuilt whenever the list is replaced. The
// current search text stays in force.
void VocWindow::setWordList(WordList words) {
    words_ = std::move(words);
    applyFilter(search_->text());
}

void VocWindow::setNotice(const QString& text) {
    notice_->setText(text);
    notice_->setVisible(!text.isEmpty());
}

void VocWindow::handle(const VocabularyMessage& message) {
    switch (message.kind) {
        case VocabularyMessage::Kind::LookUp:
            // A blank word only raises the window; passed on to lookUp it would be shown as
            // missing.
            if (!message.word.trimmed().isEmpty()) lookUp(message.word);
            bringToFront();
            break;
        case VocabularyMessage::Kind::Show:
            bringToFront();
            break;
        case VocabularyMessage::Kind::Unknown:
            break;
    }
}

// Any kind of match counts as found, so an inflected form shows the entry of its stem.
void VocWindow::lookUp(const QString& word) {
    const VocMatch match = words_.find(word);
    if (match.kind == VocMatch::Kind::None) {
        showMissing(word.simplified());
        return;
    }
    // The filter is lifted first so that the matched entry is sure to have a row, even if the old
    // search text hid it.
    search_->clear();
    applyFilter(QString());
    // With the list's signals blocked, selecting the row does not call showEntry, so the direct
    // call below emits entryShown just once.
    const QSignalBlocker blocker(list_);
    list_->setCurrentRow(rowOf(match.index));
    list_->scrollToItem(list_->currentItem(), QAbstractItemView::PositionAtCenter);
    showEntry(match.index);
}

void VocWindow::bringToFront() {
    // Clears only the minimised flag, so a maximised window stays maximised.
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

void VocWindow::applyFilter(const QString& text) {
    // Keeps clearing and refilling from reporting a changed current item; the details beside the
    // list stay as they were.
    const QSignalBlocker blocker(list_);
    list_->clear();
    for (int index : words_.filter(text)) {
        const VocEntry& entry = words_.at(index);
        auto* item = new QListWidgetItem(entry.word + QStringLiteral(" — ") + entry.translation);
        item->setData(kIndexRole, index);
        list_->addItem(item);
    }
}

// The index must be valid for words_, since at() throws when it is out of range.
void VocWindow::showEntry(int index) {
    const VocEntry& entry = words_.at(index);
    word_->setText(entry.word);
    translation_->setText(entry.translation);
    example_->setText(entry.example);
    emit entryShown(entry.word, entry.translation);
}

void VocWindow::showMissing(const QString& word) {
    search_->setText(word);
    // Entries that contain the word elsewhere, or have it in their translation, may still be
    // listed, but none is selected.
    applyFilter(word);
    list_->setCurrentRow(-1);
    word_->setText(word);
    translation_->setText(QStringLiteral("Толидо олдоогүй (нет в словаре)"));
    example_->clear();
    emit entryMissing(word);
}

int VocWindow::rowOf(int index) const {
    for (int row = 0; row < list_->count(); ++row) {
        if (list_->item(row)->data(kIndexRole).toInt() == index) return row;
    }
    // The entry is filtered out; setCurrentRow() takes -1 as no selection.
    return -1;
}

}  // namespace tavolin::voc
