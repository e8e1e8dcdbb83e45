#pragma once

#include <QString>

namespace tavolin::classroom {

class ClassroomLink;

// The link of the run, set by the main window once it has started it (null:
// no link, every report below does nothing).
void setClassroomLink(ClassroomLink* link);
ClassroomLink* classroomLink();

// ---- Names of the screens, as the teacher sees them (code 5) -------------

// The pages of a grammar sub-part that are reported.
enum class SubPartPage { Topics, Dictations, Control, Statistics };

// "фонетикэ", "лексикэ", "морфологи", "синтаксис" for sub-parts 1 to 4.
QString subPartReportName(int subPart);
// "Һалбаринууд::" + sub-part name, with "::Диктантнууд", "::Шалгалта" or
// "::хусэнэгтэ" for the other pages.
QString subPartScreen(int subPart, SubPartPage page = SubPartPage::Topics);
QString greetingsScreen();         // the greetings section menu
QString readerScreen();            // the literature reader
QString teacherMaterialsScreen();  // the teacher materials

// ---- One-line reports; each is sent only while a teacher is connected -----
// and returns whether it went out (callers go on either way).

// Code 5: the pupil entered a screen (one of the names above).
bool reportScreen(const QString& screenName);

// Code 6 at sign-in: remembers the login, marks the pupil signed in and
// announces the login.
bool reportLogin(const QString& login);

// Code 3: an exercise or a control item was checked.
struct GradeReport {
    int number = 1;  // the item's place in the run, from 1
    bool control = false;
    int subPart = 1;
    int topic = 0;
    int grade = 2;
    qint64 elapsedMs = 0;  // from the start of the item to its check
};
// n "/" control "/" sub-part "/" topic "/" grade "/" elapsed "/".
QString gradeReportText(const GradeReport& report);
bool reportGrade(const GradeReport& report);

// Elapsed time as hours:minutes:seconds, as in "0:03:07".
QString elapsedText(qint64 elapsedMs);

// Code 7: the rounded average of a control test.
bool reportControlAverage(int average);

// Code 2 when the program ends.
bool reportBye();

}  // namespace tavolin::classroom
