#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTextEdit>
#include <optional>

#include "course/courseruns.h"
#include "course/dictationcheck.h"
#include "course/dictationrecord.h"

class QTimer;

namespace tavolin {

class DictationInput;
class MainWindow;
class TableDataset;

// ---- The dictation list and the sound files ---------------------------------

// The list file of a sub-part: ".\sound\dict\" + s + ".txt".
QString dictationListFile(int subPart);
// The list item of a line of the list file: "1_05" is "Диктант 5", a longer
// line "1_07. Title" is "7. Title". Empty for an empty line.
QString dictationListCaption(const QString& line);
// The list items of the list file; nullopt when it cannot be read.
std::optional<QStringList> readDictationList(int subPart);
// The recording of the list item `caption` at `index` (from 0):
// "./sound/dict/" + s + "_" + two-digit number + ".mp3". "Диктант N" plays
// number N; a titled item plays its place in the list.
QString dictationSoundFile(int subPart, const QString& caption, int index);

// ---- The register -------------------------------------------------------------

// Field of the user register listing a sub-part's written dictations.
QString writtenDictationsField(int subPart);
// The field with `sound` + ";" appended, unless the number is listed already.
QString addWrittenDictation(const QString& field, int sound);
// Marks dictation `sound` of `subPart` written in the register's current
// record (the signed-in pupil) and posts it; Stored only once committed.
StoreOutcome storeWrittenDictation(TableDataset& usr, bool signedIn, int subPart, int sound);

// ---- The tab ---------------------------------------------------------------------

// The dictations tab of the course window while it is open: the header
// line, the dictation store in ADOTable1, writing a chosen dictation in
// RichEdit1 with the input rules of its kind, the check, its result and
// the register entry. The course window owns the list and the buttons; this
// object owns the header and the input rules, and puts the exercise store
// back into ADOTable1 when it is destroyed (the end of the tab).
class Dictations : public QObject {
    Q_OBJECT

  public:
    static constexpr int kMaxGaps = 50;
    static constexpr int kMaxSentences = 20;

    // Opens the dictation store of `subPart` in ADOTable1 and prepares the
    // header (hidden) and RichEdit1.
    Dictations(MainWindow* form, int subPart);
    ~Dictations() override;

    // Why the list item at `index` cannot be written (a missing record, an
    // unknown kind, more gaps or sentences to mark than the writing area
    // holds); empty when it can.
    QString refusal(int index);
    // Writes the list item at `index`: RichEdit1 and the header shown, the
    // record's starting text in, the recording played in the player window
    // titled `caption`. Refuses (false, the pupil told, nothing shown) what
    // refusal() names.
    bool Play(int index, const QString& caption);
    // Checks the written text, shows the result, closes the player window
    // and stores the dictation as written.
    DictationOutcome Check();
    // The list again: the player closed, RichEdit1 and the header hidden.
    void BackToList();

    bool opened() const { return opened_; }
    int subPart() const { return subPart_; }
    const DictationRecord& record() const { return record_; }
    QTextEdit* header() const { return Header.data(); }
    DictationInput& input() { return *input_; }
    QTimer* gapTimer() const;

    // The counters of the dictation being written.
    int errors() const { return Errors; }
    int missed() const { return Missed; }
    int falseMarks() const { return FalseMarks; }
    int wordCount() const { return WordCount; }
    bool detailed() const { return Detailed; }
    int gapCount() const;
    QList<int> markedSentences() const;
    // What the last store into the register did.
    StoreOutcome lastStore() const { return lastStore_; }

  private:
    bool readRecord(int index);
    void startDictation();
    void placeHeader();
    void showResult(const DictationOutcome& outcome);
    void closePlayer();
    void storeDictation();
    void reopenExerciseStore();

    MainWindow* form_;
    int subPart_;
    bool opened_ = false;
    QString oldStore_;  // the store is the old course's: what the pupil is told instead
    DictationRecord record_;
    QPointer<QTextEdit> Header;
    DictationInput* input_ = nullptr;
    int WordCount = 0;
    int Errors = 0;
    int Missed = 0;
    int FalseMarks = 0;
    bool Detailed = false;
    StoreOutcome lastStore_;
    // RichEdit1 as the course window had it, given back at the end.
    QRect editGeometry_;
    bool editReadOnly_ = false;
    bool editAcceptsRichText_ = true;
    QString editStyle_;
};

}  // namespace tavolin
