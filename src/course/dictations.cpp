/*
 * Runs the dictations of one sub-part inside the course window. Lines of the list file become
 * captions, and a caption with its list index gives the recording's path. Play has refusal load
 * the record at that index into record_, then shows the editor and the player; Check scores the
 * editor against the same record_, so it needs a successful Play before it. Check then shows the
 * result, closes the player and enters the dictation in the user register. ADOTable1 and RichEdit1
 * belong to the main window: the constructor takes them over and the destructor hands them back.
 */
#include "course/dictations.h"

#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

#include "course/coursetaskhost.h"
#include "course/dictationinput.h"
#include "course/resultdialog.h"
#include "platform/contentpaths.h"
#include "platform/coursefile.h"
#include "platform/fonts.h"
#include "platform/tabledataset.h"
#include "platform/textcodec.h"
#include "shell/globals.h"
#include "shell/mainwindow.h"
#include "shell/messagewindow.h"
#include "shell/pendingwrites.h"
#include "shell/soundplayerwindow.h"

namespace tavolin {
namespace {

const QString kAttention = QStringLiteral("Анхаралтай!");
const QString kDictation = QStringLiteral("Диктант");
constexpr int kHeaderLineHeight = 20;

QString twoDigits(int number) {
    return number < 10 ? QStringLiteral("0%1").arg(number) : QString::number(number);
}

// The platform's plain message box.
void simpleMessage(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Tavolin"), text, QMessageBox::Ok,
                    parent ? parent->window() : nullptr);
    box.exec();
}

// The items listed in answer2, each ended by "," or ".".
int listedItems(const QString& answer2) {
    // Both marks end an item, so "2, 5." splits into "2", " 5" and an empty last piece, which the
    // trim test drops: the count is 2.
    static const QRegularExpression ends(QStringLiteral("[,.]"));
    int count = 0;
    for (const QString& item : answer2.split(ends))
        if (!item.trimmed().isEmpty()) ++count;
    return count;
}

int lineCount(QTextEdit* edit) {
    QTextDocument* document = edit->document();
    // The wrap width has to be set before the lines are counted, because a long paragraph is a
    // single block and only its layout knows how many lines it takes at this width.
    document->setTextWidth(edit->width());
    document->size();  // lays the text out
    int lines = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        lines += block.layout() ? qMax(1, block.layout()->lineCount()) : 1;
    return qMax(1, lines);
}

}  // namespace

// ---- The dictation list and the sound files -----------------------------------

QString dictationListFile(int subPart) {
    return QStringLiteral(".\\sound\\dict\\%1.txt").arg(subPart);
}

QString dictationListCaption(const QString& rawLine) {
    QString line = rawLine;
    // The carriage return has to go before the length test below: "12_05" has 5 characters and is
    // a short line, but with "\r" it would have 6 and be taken for a titled one.
    line.remove(QLatin1Char('\r'));
    if (line.trimmed().isEmpty()) return {};
    // Takes all that follows the first "_", so a title may itself contain underscores.
    const QString afterSeparator = line.section(QLatin1Char('_'), 1);
    if (line.size() < 6) {
        bool ok = false;
        // Reading the number drops its leading zero: "1_05" gives "05", then 5, then "Диктант 5".
        // A piece that is not a number is kept as text.
        const int number = afterSeparator.trimmed().toInt(&ok);
        return kDictation + QLatin1Char(' ') +
               (ok ? QString::number(number) : afterSeparator.trimmed());
    }
    return afterSeparator.startsWith(QLatin1Char('0')) ? afterSeparator.mid(1) : afterSeparator;
}

std::optional<QStringList> readDictationList(int subPart) {
    const QString file = contentFile(dictationListFile(subPart));
    const auto bytes =
        file.isEmpty() ? std::nullopt : coursefile::read(file, coursefile::kTextLimit);
    if (!bytes) return std::nullopt;
    QStringList items;
    for (const QString& line : text::decodeEditable(*bytes).split(QLatin1Char('\n'))) {
        const QString caption = dictationListCaption(line);
        // Blank lines take no place in the list, so an index counts captions and not lines of the
        // file. An empty list means the file was read but held no captions, which differs from
        // nullopt.
        if (!caption.isEmpty()) items << caption;
    }
    return items;
}

QString dictationSoundFile(int subPart, const QString& caption, int index) {
    // The place in the list is the default, and only a number written after "Диктант" replaces it.
    // In sub-part 1, "Диктант 5" at index 0 gives 1_05.mp3, while "7. Title" at index 6 gives
    // 1_07.mp3.
    int number = index + 1;
    const int at = static_cast<int>(caption.indexOf(kDictation));
    if (at >= 0) {
        bool ok = false;
        const int written = caption.mid(at + kDictation.size()).trimmed().toInt(&ok);
        if (ok) number = written;
    }
    return QStringLiteral("./sound/dict/%1_%2.mp3").arg(subPart).arg(twoDigits(number));
}

// ---- The register ---------------------------------------------------------------

QString writtenDictationsField(int subPart) {
    return QStringLiteral("d%1").arg(subPart);
}

// Compares whole entries, so 1 is not mistaken for a part of 12. With "3;5;" in the field, 5
// leaves it unchanged and 7 makes it "3;5;7;".
QString addWrittenDictation(const QString& field, int sound) {
    const QString number = QString::number(sound);
    const QStringList listed = field.split(QLatin1Char(';'));
    // The last piece follows the last ";" and is not a finished entry.
    for (int i = 0; i + 1 < listed.size(); ++i)
        if (listed.at(i).trimmed() == number) return field;
    return field + number + QLatin1Char(';');
}

StoreOutcome storeWrittenDictation(TableDataset& usr, bool signedIn, int subPart, int sound) {
    RegisterChange change;
    change.field = writtenDictationsField(subPart);
    // The change is a function of the field's earlier text and not a finished value, so entries
    // already there are kept. The number is captured by value and does not depend on this call's
    // variables.
    change.apply = [sound](const QString& before) { return addWrittenDictation(before, sound); };
    return storeChange(usr, signedIn, change);
}

// ---- The tab -------------------------------------------------------------------------

Dictations::Dictations(MainWindow* form, int subPart) : form_(form), subPart_(subPart) {
    TableDataset& table = *form_->ADOTable1;
    table.close();
    // Both steps must succeed before opened_ is set. The filter leaves only this sub-part's
    // records, which is what lets readRecord use a list index as a position.
    opened_ = table.open(QStringLiteral("./data/dict"), QStringLiteral("dict")) &&
              table.setFilter(QStringLiteral("theme"), subPart);
    // Kept for refusal, which shows this text in place of its own message about a missing record.
    if (table.lastFailure() == TableDataset::Failure::OldFormat) oldStore_ = table.lastError();

    Header = new QTextEdit(form_->canvas());
    Header->setObjectName(QStringLiteral("Header"));
    Header->setGeometry(50, 95, 700, kHeaderLineHeight);
    Header->setFont(courseFont(16));
    Header->setFrameStyle(QFrame::NoFrame);
    Header->setStyleSheet(QStringLiteral("QTextEdit{background:rgb(226,226,226);}"));
    Header->setReadOnly(true);
    Header->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Header->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The margin is kept small because placeHeader gives the header exactly 20 pixels for each
    // line and the scroll bars are off.
    Header->document()->setDocumentMargin(1);
    Header->hide();

    QTextEdit* edit = form_->RichEdit1;
    // The editor's state is saved before the input rules are attached and before Play restyles it;
    // saved any later, the destructor would give back the dictation's look.
    editGeometry_ = edit->geometry();
    editReadOnly_ = edit->isReadOnly();
    editAcceptsRichText_ = edit->acceptRichText();
    editStyle_ = edit->styleSheet();
    QFont plain = edit->font();
    plain.setBold(false);
    plain.setItalic(false);
    plain.setUnderline(false);
    plain.setStrikeOut(false);
    edit->setFont(plain);
    // Tab types into the dictation instead of moving the focus to another control.
    edit->setTabChangesFocus(false);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    input_ = new DictationInput(edit, this);
    connect(input_, &DictationInput::sentenceRefused, this, [] {
        ShowMsgWnd(QStringLiteral("Можно отметить не больше %1 предложений.").arg(kMaxSentences),
                   kAttention, 1);
    });
}

Dictations::~Dictations() {
    // The input rules let go of the editor before it is cleared and restored below, so that these
    // changes are not treated as the pupil's input.
    input_->unbind();
    // The header is a child of the canvas and not of this object, so it must be deleted here. If
    // the canvas has already deleted it, the QPointer is null and the delete does nothing.
    delete Header.data();
    if (SoundPlayerWindow* player = builtSoundPlayerWindow(); player && player->isVisible())
        closePlayer();
    if (QTextEdit* edit = form_->RichEdit1) {
        edit->clear();
        edit->setReadOnly(editReadOnly_);
        edit->setAcceptRichText(editAcceptsRichText_);
        edit->setStyleSheet(editStyle_);
        edit->setGeometry(editGeometry_);
    }
    reopenExerciseStore();
}

QTimer* Dictations::gapTimer() const {
    return input_->gapTimer();
}

int Dictations::gapCount() const {
    return input_->gapCount();
}

QList<int> Dictations::markedSentences() const {
    return input_->markedSentences();
}

void Dictations::reopenExerciseStore() {
    TableDataset& table = *form_->ADOTable1;
    // The same table object still holds the dictation store, so that is closed before the exercise
    // store, such as "ex3" for sub-part 3, is opened in its place.
    table.close();
    table.open(QStringLiteral("./data/ex"), QStringLiteral("ex%1").arg(subPart_));
}

bool Dictations::readRecord(int index) {
    TableDataset& table = *form_->ADOTable1;
    // The list index is the position in order of "sound", counted from the first record. Any
    // result of moveBy other than index is taken to mean that there is no such record.
    if (!opened_ || index < 0 || !table.setSort(QStringLiteral("sound")) || !table.first() ||
        table.moveBy(index) != index)
        return false;
    DictationRecord r;
    r.theme = table.asInt(QStringLiteral("theme"));
    r.sound = table.asInt(QStringLiteral("sound"));
    r.type = table.asInt(QStringLiteral("type"));
    r.task = table.asString(QStringLiteral("task"));
    r.star = table.asString(QStringLiteral("star"));
    r.answer = table.asString(QStringLiteral("answer"));
    r.answer2 = table.asString(QStringLiteral("answer2"));
    r.length = table.asInt(QStringLiteral("length"));
    // Assigned only once the whole record has been read, so a failed call leaves the previous
    // record_ as it was.
    record_ = r;
    return true;
}

// More than a query: it moves ADOTable1 and replaces record_, even when it then refuses the
// dictation. Calling it for another index while a dictation is being written would make Check
// compare the text with the wrong record.
QString Dictations::refusal(int index) {
    // Tested first, so that the store's own message wins over the general one about a missing
    // record.
    if (!oldStore_.isEmpty()) return oldStore_;
    if (!readRecord(index)) return QStringLiteral("Этого диктанта нет в базе диктантов.");
    if (record_.type < 1 || record_.type > 12)
        return QStringLiteral("Неизвестный тип диктанта: %1").arg(record_.type);
    // The gaps are counted only for the kinds that have them. The limit itself is allowed: 50 gaps
    // open, 51 are refused.
    if (DictationInput::hasGaps(record_.type) &&
        DictationInput::gapCountOf(record_.star) > kMaxGaps)
        return QStringLiteral("В диктанте больше %1 пропусков, его нельзя открыть.").arg(kMaxGaps);
    if (DictationInput::marksSentences(record_.type) &&
        listedItems(record_.answer2) > kMaxSentences)
        return QStringLiteral("В диктанте больше %1 предложений для отметки, его нельзя открыть.")
            .arg(kMaxSentences);
    return {};
}

bool Dictations::Play(int index, const QString& caption) {
    // Everything that can refuse comes before the first change to the screen, so a refusal leaves
    // the list as the pupil saw it.
    const QString refused = refusal(index);
    if (!refused.isEmpty()) {
        ShowMsgWnd(refused, kAttention, 1);
        return false;
    }
    QTextEdit* edit = form_->RichEdit1;
    edit->setStyleSheet(QStringLiteral("QTextEdit{background:white;border:none;}"));
    edit->setReadOnly(false);
    edit->show();
    edit->raise();
    SoundPlayerWindow* player = soundPlayerWindow();
    if (player) player->show();
    startDictation();
    // Sound is optional: without a player the dictation still opens and can be written.
    if (player && player->SoundPlayer) {
        player->SoundPlayer->PlayFile(dictationSoundFile(subPart_, caption, index));
        player->SoundPlayer->TitleLabel->setText(caption);
    }
    // Showing the player window can take the activation away, so the course window and then the
    // editor get it back last and the pupil can type at once.
    form_->activateWindow();
    edit->setFocus();
    return true;
}

void Dictations::startDictation() {
    // Clears what the previous Check left, so the accessors report nothing for a dictation that
    // has not been checked yet.
    WordCount = Errors = Missed = FalseMarks = 0;
    Detailed = false;
    placeHeader();
    if (ResultDialog* dialog = resultDialog()) {
        dialog->TntRichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        dialog->TntRichEdit2->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
    input_->start(record_.type, record_.star);
}

void Dictations::placeHeader() {
    Header->setPlainText(QStringLiteral("Диктант %1.  %2").arg(record_.sound).arg(record_.task));
    // The count relies on the header's width, already 700 from the constructor. A task that wraps
    // to two lines gives a height of 40.
    const int height = kHeaderLineHeight * lineCount(Header);
    Header->setGeometry(50, 95, 700, height);
    Header->show();
    Header->raise();
    // The header starts at 95, so this leaves 5 pixels below it. The editor's bottom stays at 500:
    // a header of 20 puts the editor at 120 with height 380, one of 40 at 140 with height 360.
    const int top = height + 100;
    form_->RichEdit1->setGeometry(50, top, 700, 500 - top);
}

// The outcome is copied into the counters before anything is shown. The dictation is registered
// whatever the number of errors, since storeDictation does not look at the outcome.
DictationOutcome Dictations::Check() {
    QTextEdit* edit = form_->RichEdit1;
    const DictationOutcome outcome =
        checkDictation(*edit->document(), record_, input_->markedSentences());
    Errors = outcome.errors;
    Missed = outcome.missed;
    FalseMarks = outcome.falseMarks;
    WordCount = outcome.wordCount;
    Detailed = outcome.detailed;
    // For these kinds the gap timer and the mouse marking end before the result is shown, so
    // neither goes on working on text that has already been checked.
    if (record_.type >= 3 && record_.type <= 6) {
        input_->stopGapTimer();
        input_->unbindMouseMarking();
    }
    showResult(outcome);
    closePlayer();
    storeDictation();
    return outcome;
}

void Dictations::showResult(const DictationOutcome& outcome) {
    if (outcome.detailed) {
        QTextCursor all(form_->RichEdit1->document());
        all.select(QTextCursor::Document);
        QTextCharFormat font;
        font.setFontFamilies(courseFont(16).families());
        // Merging changes only the font family and keeps the other formatting of the text, such as
        // colours.
        all.mergeCharFormat(font);
        if (ResultDialog* dialog = resultDialog()) {
            dialog->Clear();
            dialog->setPanesEnabled(true);
            fillResultPane(dialog->TntRichEdit1, outcome.pupilItems);
            fillResultPane(dialog->TntRichEdit2, outcome.expectedItems);
            dialog->setVerdictText(dictationVerdictText(outcome));
            dialog->showModal();
        }
    } else if (outcome.showsMessage) {
        ShowMsgWnd(dictationResultMessage(record_, outcome), QString(), 1);
    }
}

void Dictations::closePlayer() {
    SoundPlayerWindow* player = soundPlayerWindow();
    if (!player) return;
    // Playback is stopped before the window is closed, as closing a window does not by itself end
    // the sound.
    if (player->SoundPlayer) player->SoundPlayer->StopButtonClick();
    player->close();
}

void Dictations::storeDictation() {
    // The outcome is kept for lastStore(). A pupil who is not signed in and a waiting entry both
    // get the text of notStoredMessage, while a failed store has its own message.
    lastStore_ =
        storeWrittenDictation(*form_->usrtable, globals().signedIn, subPart_, record_.sound);
    switch (lastStore_.kind) {
        case StoreOutcome::Kind::Stored:
            break;
        case StoreOutcome::Kind::NoPupil:
        case StoreOutcome::Kind::Waiting:
            ShowMsgWnd(notStoredMessage(lastStore_), kAttention, 1);
            break;
        case StoreOutcome::Kind::Failed:
            // The register could not take the record: say so in the course's words.
            simpleMessage(form_->canvas(), QStringLiteral("Диктантын дүн хадагалагдаагүй."));
            break;
    }
}

// Hides the editor and the header instead of destroying them, so the next Play can use them again;
// only the destructor ends the tab.
void Dictations::BackToList() {
    closePlayer();
    input_->unbind();
    QTextEdit* edit = form_->RichEdit1;
    edit->clear();
    edit->hide();
    Header->hide();
    Errors = Missed = 0;
    input_->clearMarkedSentences();
}

}  // namespace tavolin
