/*
 * Turns the import's step callbacks into text for the injected write function, with finished()
 * calling progress() to fill the bar before it ends the line.
 */
#include "consoleprogress.h"

#include <algorithm>

namespace tavolin::import {

ConsoleProgress::ConsoleProgress(bool terminal, std::function<void(const QString&)> write)
    : terminal_(terminal), write_(std::move(write)) {}

void ConsoleProgress::progress(const QString& step, qint64 done, qint64 total) {
    if (!terminal_ || total <= 0) return;
    constexpr qint64 kWidth = 30;
    // The clamp keeps both fill counts from going negative: 15 of 20 gives 30 * 15 / 20 = 22 marks
    // and 8 blanks.
    const auto filled = static_cast<int>(kWidth * std::clamp<qint64>(done, 0, total) / total);
    write_(QStringLiteral("\r%1 [%2%3] %4 из %5 ")
               .arg(step, QString(filled, QLatin1Char('#')),
                    QString(static_cast<int>(kWidth) - filled, QLatin1Char(' ')))
               .arg(done)
               .arg(total));
}

void ConsoleProgress::finished(const QString& step, qint64 total) {
    if (!terminal_) {
        write_(QStringLiteral("%1: готово (%2)\n").arg(step).arg(total));
        return;
    }
    // progress() ignores a total of 0, so an empty step is drawn as 0 of 1.
    progress(step, total, std::max<qint64>(total, 1));
    write_(QStringLiteral("\n"));
}

}  // namespace tavolin::import
