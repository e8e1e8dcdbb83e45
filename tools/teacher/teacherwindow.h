#pragma once

#include <QHash>
#include <QHostAddress>
#include <QMainWindow>
#include <QSet>
#include <functional>

#include "classgrid.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tavolin::teacher {

class ClassModel;
class TeacherLink;
struct GradeEntry;

// The teacher console: a row per pupil (login, whether the pupil's program
// is still linked, the screen it shows), the session's grades as a grid of
// pupils by exercise with the marks coloured and an average per pupil, the
// detailed list of grades beside it, a message to one pupil or to all, the
// announcement, the end of the link (asked first) and the saving of the
// session's results. The status line is always there, so nothing moves
// under the pointer when a message appears; its right end tells how many
// pupils are on the link. Every record changes only the cells it concerns,
// and nothing the window sends makes it wait.
class TeacherWindow : public QMainWindow {
    Q_OBJECT

  public:
    TeacherWindow(ClassModel* model, TeacherLink* link, QWidget* parent = nullptr);

    QTableWidget* pupilTable() const { return pupils_; }
    QTableWidget* gradeGrid() const { return grid_; }
    QTableWidget* gradeTable() const { return grades_; }
    QLineEdit* messageEdit() const { return message_; }
    QLabel* summary() const { return summary_; }

    // Asks a yes/no question before the link is ended; a dialog by default.
    void setConfirmation(std::function<bool(const QString&)> confirm);

    // The actions of the buttons, also for tests.
    void sendToSelected();
    void sendToAll();
    void announce();
    void endLink();
    bool saveCsv(const QString& path);

  private:
    // A message on its way to one pupil (`login`) or to all.
    struct MessageRound {
        QString text;
        QString login;
        QSet<quint64> waiting;
        int delivered = 0;
        int total = 0;
    };

    void buildLayout();
    void showSummary();
    void showPupil(int row);
    void removePupil(int row);
    void showNewGrade(int row);
    void showGrade(int row, const GradeEntry& entry);
    void startMessage(const QList<QHostAddress>& pupils, const QString& login);
    void messageSent(quint64 id, const QHostAddress& pupil, bool delivered);
    void finishMessage();
    void countRefused(const QHostAddress& pupil);
    void sayRefused();
    void askAndSaveCsv();
    void say(const QString& text);
    bool askEndLink(const QString& question);

    ClassModel* model_;
    TeacherLink* link_;
    QTableWidget* pupils_;
    QTableWidget* grid_;
    QTableWidget* grades_;
    QLineEdit* message_;
    QLabel* summary_;
    ClassGrid gridModel_;
    MessageRound round_;
    bool scrollPending_ = false;
    // Records refused since the status line last told of them, by computer.
    QHash<QString, int> refused_;
    std::function<bool(const QString&)> confirm_;
};

}  // namespace tavolin::teacher
