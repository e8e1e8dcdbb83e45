// libFuzzer target of a word game's table of best results "res.txt": the
// game's stage count is taken from the first line's fields, as a table of
// that game would hold them. Whatever the file holds, every row is kept as
// it reads; the table written back reads the same, and so does one with a
// new result entered, which never stands below a row without a result.
// Built with -DTAVOLIN_FUZZ=ON.

#include <QVector>
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "greetings/games/resulttable.h"
#include "platform/sharedfileupdate.h"
#include "support/fuzzfiles.h"

using namespace tavolin;

namespace {

int stageCountOf(const QByteArray& bytes) {
    const QByteArray first = bytes.left(bytes.indexOf('\n'));
    return std::clamp(static_cast<int>(first.count('#')) - 2, 1, 8);
}

void expectSame(const ResultTable& a, const ResultTable& b) {
    for (int i = 0; i < ResultTable::kRows; ++i) {
        const ResultRow& x = a.row(i);
        const ResultRow& y = b.row(i);
        if (x.empty != y.empty || x.total != y.total || x.stages != y.stages ||
            x.totalText != y.totalText || x.login != y.login || x.stageTexts != y.stageTexts)
            __builtin_trap();
    }
}

// Writes the table, reads it back: the copy must be whole and the same.
void roundTrip(const ResultTable& table, const QString& file) {
    const auto write = [&](const std::optional<QByteArray>&) {
        return std::optional(table.bytes());
    };
    if (SharedFileUpdate(file).apply(write) != SharedFileUpdate::Result::Stored) __builtin_trap();
    ResultTable copy(table.stageCount());
    if (!copy.load(file)) __builtin_trap();
    expectSame(table, copy);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = fuzz::bytesOf(data, size);
    const QString file = fuzz::scratchFile(QStringLiteral("res.txt"), bytes);
    ResultTable table(stageCountOf(bytes));
    table.load(file);
    for (int i = 0; i < ResultTable::kRows; ++i) {
        const ResultRow& row = table.row(i);
        if (row.stages.size() != table.stageCount()) __builtin_trap();
        if (row.stageTexts.size() != table.stageCount()) __builtin_trap();
    }
    roundTrip(table, file);

    QVector<int> results;
    for (int stage = 0; stage < table.stageCount(); ++stage)
        results << (size > 0 ? data[stage % size] % 5 : stage);
    const int at = table.insert(QStringLiteral("дорж#о\r\n"), results);
    if (at >= ResultTable::kRows) __builtin_trap();
    for (int i = 0; at >= 0 && i < at; ++i) {
        if (table.row(i).empty) __builtin_trap();  // a blank row above the new result
    }
    roundTrip(table, file);
    return 0;
}
