#pragma once

// The exercise store of the sample course the build writes, for the tests
// that solve every record of a type.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QList>
#include <QString>

#include "exercises/exerciserecord.h"
#include "exercises/fakehost.h"
#include "exercises/selection/selectiontext.h"
#include "platform/tabledataset.h"

namespace tavolin::testutil {

inline QString sampleStore() {
    return QFileInfo(QCoreApplication::applicationDirPath() + "/../tavolin/data/ex")
        .absoluteFilePath();
}

inline QList<ExerciseRecord> recordsOfType(int exType) {
    QList<ExerciseRecord> records;
    for (int part = 1; part <= 4; ++part) {
        TableDataset table;
        if (!table.open(sampleStore(), QStringLiteral("ex%1").arg(part))) continue;
        for (bool more = table.first(); more && !table.eof(); more = table.next()) {
            const ExerciseRecord record = ExerciseRecord::read(table);
            if (record.exType == exType) records.append(record);
        }
    }
    return records;
}

// The tests of the sample course's records: skipped when the course is not
// built, each with a host for the exercise under test.
class SampleCourseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!QFileInfo::exists(sampleStore()))
            GTEST_SKIP() << "the sample course is not built: " << sampleStore().toStdString();
    }
    FakeHost host_;
};

inline QString describe(const ExerciseRecord& record) {
    return QStringLiteral("theme %1, Num %2: %3")
        .arg(record.theme)
        .arg(record.Num)
        .arg(record.Task);
}

// The panel position of the `n`th free-standing occurrence of `fragment`.
inline int occurrenceStart(const QString& text, const QString& fragment, int n) {
    for (qsizetype at = text.indexOf(fragment); at >= 0; at = text.indexOf(fragment, at + 1))
        if (SelectionText::occurrence(text, fragment, int(at)) == n) return int(at);
    return -1;
}

}  // namespace tavolin::testutil
