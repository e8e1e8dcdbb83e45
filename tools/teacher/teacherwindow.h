#pragma once

#include <QMainWindow>

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tavolin::teacher {

class ClassModel;
class TeacherLink;

// The teacher console: the pupils with their login and current screen, the
// grades as they arrive, a message to one pupil or to all, the announcement,
// the end of the link and the saving of the session's results.
class TeacherWindow : public QMainWindow {
    Q_OBJECT

  public:
    TeacherWindow(ClassModel* model, TeacherLink* link, QWidget* parent = nullptr);

    QTableWidget* pupilTable() const { return pupils_; }
    QTableWidget* gradeTable() const { return grades_; }
    QLineEdit* messageEdit() const { return message_; }

    // The actions of the buttons, also for tests.
    void sendToSelected();
    void sendToAll();
    void announce();
    void endLink();
    bool saveCsv(const QString& path);

  private:
    void buildLayout();
    void showPupil(int row);
    void showNewGrade(int row);
    void askAndSaveCsv();

    ClassModel* model_;
    TeacherLink* link_;
    QTableWidget* pupils_;
    QTableWidget* grades_;
    QLineEdit* message_;
};

}  // namespace tavolin::teacher
