/*
 * Checks the exact text ConsoleProgress hands to its output function, with and without a terminal.
 * The function given to it collects the writes, so no real console is needed.
 */
#include "consoleprogress.h"

#include <gtest/gtest.h>

namespace tavolin::import {
namespace {

TEST(ConsoleProgress, OffATerminalEachStepIsOneLineWhenDone) {
    QString out;
    ConsoleProgress progress(false, [&](const QString& text) { out += text; });
    // Leaves no trace in the expected text: off a terminal only finished writes.
    progress.progress(QStringLiteral("Копирование файлов"), 3, 10);
    progress.finished(QStringLiteral("Копирование файлов"), 10);
    progress.finished(QStringLiteral("Пароли учеников"), 600);
    EXPECT_EQ(out.toStdString(),
              "Копирование файлов: готово (10)\nПароли учеников: готово (600)\n");
}

TEST(ConsoleProgress, OnATerminalTheBarIsRedrawnInPlace) {
    QStringList writes;
    ConsoleProgress progress(true, [&](const QString& text) { writes << text; });
    progress.progress(QStringLiteral("Пароли учеников"), 300, 600);
    progress.finished(QStringLiteral("Пароли учеников"), 600);
    // One write from progress and two from finished: the full bar, then the line end.
    ASSERT_EQ(writes.size(), 3);
    // 300 of 600 is half, so 15 of the 30 cells are filled.
    EXPECT_EQ(writes[0].toStdString(),
              "\rПароли учеников [###############               ] 300 из 600 ");
    EXPECT_EQ(writes[1].toStdString(),
              "\rПароли учеников [##############################] 600 из 600 ");
    EXPECT_EQ(writes[2], QStringLiteral("\n"));
}

}  // namespace
}  // namespace tavolin::import
