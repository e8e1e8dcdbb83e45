// libFuzzer target of a word game's table of best results "res.txt": the
// game's stage count is taken from the first line's fields, as a table of
// that game would hold them. Whatever the file holds, the table is read as
// far as it goes; a table the game completes and writes back reads whole,
// and so does one with a new result entered. Built with -DTAVOLIN_FUZZ=ON.

#include <QVector>
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "greetings/games/resulttable.h"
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
        if (x.empty != y.empty || x.total != y.total || x.stages != y.stages) __builtin_trap();
    }
}

// Writes the table, reads it back: the copy must be whole and the same.
void roundTrip(const ResultTable& table, const QString& file) {
    QString error;
    if (!table.save(file, &error)) __builtin_trap();
    ResultTable copy(table.stageCount());
    if (!copy.load(file, &error)) __builtin_trap();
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
        if (!row.empty && row.total < 0) __builtin_trap();
    }
    roundTrip(table, file);

    QVector<int> results;
    for (int stage = 0; stage < table.stageCount(); ++stage)
        results << (size > 0 ? data[stage % size] % 5 : stage);
    const int at = table.insert(QStringLiteral("дорж#о\r\n"), results);
    if (at >= ResultTable::kRows) __builtin_trap();
    roundTrip(table, file);
    return 0;
}
