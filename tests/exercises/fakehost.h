#pragma once

#include <QList>
#include <QStringList>
#include <QTest>
#include <QTextEdit>
#include <QWidget>
#include <memory>

#include "exercises/basetask.h"
#include "exercises/exerciserecord.h"
#include "exercises/resultpanes.h"

namespace tavolin::testutil {

// A course window as far as the exercises see it: an 800 x 600 canvas with
// the instruction panel on it, and a result dialog and message box that
// only record what they were given.
class FakeHost : public TaskHost {
  public:
    struct Result {
        PaneText pupil;
        PaneText key;
        int grade = 0;
    };

    FakeHost() : canvas_(std::make_unique<QWidget>()), panel_(new QTextEdit(canvas_.get())) {
        canvas_->resize(800, 600);
        panel_->setObjectName(QStringLiteral("RichEdit1"));
        panel_->hide();
        canvas_->show();
    }

    QWidget* canvas() const override { return canvas_.get(); }
    QTextEdit* instructionPanel() const override { return panel_; }
    void showResult(const PaneText& pupil, const PaneText& key, int grade) override {
        results.append({pupil, key, grade});
    }
    void showMessage(const QString& text) override { messages.append(text); }

    QList<QWidget*> canvasWidgets() const {
        return canvas_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    }

    QList<Result> results;
    QStringList messages;

  private:
    std::unique_ptr<QWidget> canvas_;
    QTextEdit* panel_;
};

// Types `text` character by character as key presses that carry it (any
// script, unlike QTest::keyClicks).
inline void typeKeys(QWidget* widget, const QString& text) {
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

inline ExerciseRecord exerciseRecord(int exType, const QString& task, const QString& vars,
                                     const QString& answear, int score) {
    ExerciseRecord record;
    record.Num = 1;
    record.theme = QStringLiteral("3");
    record.exType = exType;
    record.Task = task;
    record.Vars = vars;
    record.Answear = answear;
    record.Score = score;
    return record;
}

}  // namespace tavolin::testutil
