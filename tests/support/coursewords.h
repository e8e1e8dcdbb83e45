#pragma once

#include <gtest/gtest.h>
#include <QString>

namespace tavolin::testutil {

// A message for the pupil: names `file` exactly once and, apart from the file
// name, holds no Latin letter (no English details).
inline ::testing::AssertionResult inCourseWords(const QString& message, const QString& file) {
    const qsizetype times = message.count(file);
    if (times != 1)
        return ::testing::AssertionFailure() << "names " << file.toStdString() << " " << times
                                             << " times: " << message.toStdString();
    QString rest = message;
    rest.remove(file);
    for (QChar c : rest) {
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))
            return ::testing::AssertionFailure() << "Latin letters: " << message.toStdString();
    }
    return ::testing::AssertionSuccess();
}

}  // namespace tavolin::testutil
