// libFuzzer target of the picture quiz's files in a course folder: the same
// bytes are read as the name list "id.txt", the entries "id2.txt" and the
// result table "res.sav". A quiz that could start plays its draws of all
// three stages; a result table takes a visit's scores and is written back
// without losing a line. Built with -DTAVOLIN_FUZZ=ON.

#include <cstddef>
#include <cstdint>

#include "greetings/courselines.h"
#include "greetings/quiz/quizdraws.h"
#include "greetings/quiz/quizentries.h"
#include "greetings/quiz/resulttable.h"
#include "platform/sharedfileupdate.h"
#include "support/fuzzfiles.h"

using namespace tavolin;
using namespace tavolin::greetings;

namespace {

void expectPicture(const QuizDraws& draws, int entry, int picture) {
    if (entry < 0 || entry >= draws.size() || !draws.entries()[entry].pictures.contains(picture))
        __builtin_trap();
    quizPictureFile(picture);
}

void play(const QStringList& titles, const QList<QuizEntry>& entries, quint32 seed) {
    for (qsizetype row = 0; row < titles.size() && row < 50; ++row)
        quizPictureFile(static_cast<int>(row));
    QuizDraws draws(entries, seededQuizRandom(seed));
    for (const QuizDraws::NamedPicture& named : draws.fiveNames())
        quizPictureFile(named.picture);
    draws.startStage2();
    for (int i = 0; i <= draws.size() && i < 30; ++i) {
        const QuizDraws::Stage2Question q = draws.stage2Question();
        expectPicture(draws, q.entry, q.picture);
        if (q.options[static_cast<std::size_t>(q.answerSlot)] != q.entry) __builtin_trap();
    }
    for (int i = 0; i < 5; ++i) {
        const QuizDraws::Stage3Question q = draws.stage3Question();
        for (std::size_t k = 0; k < 4; ++k)
            expectPicture(draws, q.entries[k], q.pictures[k]);
    }
}

void results(const QString& file, const QStringList& lines) {
    QString error;
    auto table = readResultFile(file, &error);
    if (!table) __builtin_trap();  // the file was just written: it reads
    int nonBlank = 0;
    for (const QString& line : lines)
        nonBlank += line.trimmed().isEmpty() ? 0 : 1;
    if (table->rows().size() + table->unreadableLines().size() != nonBlank) __builtin_trap();
    const QStringList unreadable = table->unreadableLines();
    const int marked = table->enter({QStringLiteral("dorzho"), 30, 150});
    if (marked >= ResultTable::kMaxRows) __builtin_trap();
    const auto write = [&](const std::optional<QByteArray>&) {
        return std::optional(resultFileBytes(*table));
    };
    if (SharedFileUpdate(file).apply(write) != SharedFileUpdate::Result::Stored) __builtin_trap();
    auto copy = readResultFile(file, &error);
    if (!copy || copy->unreadableLines().size() < unreadable.size()) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = fuzz::bytesOf(data, size);
    const QString file = fuzz::scratchFile(QStringLiteral("id2.txt"), bytes);
    const auto lines = readCourseLinesFrom(file);
    if (!lines) __builtin_trap();
    QList<int> skipped;
    const QList<QuizEntry> entries = parseQuizEntries(*lines, &skipped);
    for (const QuizEntry& entry : entries) {
        if (entry.name.trimmed().isEmpty() || entry.pictures.isEmpty()) __builtin_trap();
    }
    if (!entries.isEmpty()) play(*lines, entries, size > 0 ? data[0] : 0);
    results(file, *lines);
    return 0;
}
