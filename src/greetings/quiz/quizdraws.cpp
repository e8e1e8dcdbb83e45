/*
 * Turns the quiz entries into random questions, taking each number from the one generator handed
 * to the constructor. With no entries the question methods return an empty or default result
 * before drawing anything. The order of draws matters: adding or moving one changes the later
 * questions of a run with a fixed seed.
 */
#include "greetings/quiz/quizdraws.h"

#include <QRandomGenerator>
#include <algorithm>
#include <memory>

namespace tavolin::greetings {

QuizRandom seededQuizRandom(quint32 seed) {
    auto generator = std::make_shared<QRandomGenerator>(seed);
    // bounded() excludes its upper limit, hence hi + 1; the shared pointer lets copies of the
    // function continue one sequence.
    return [generator](int lo, int hi) { return generator->bounded(lo, hi + 1); };
}

QuizRandom quizRandom() {
    bool ok = false;
    const quint32 seed = qEnvironmentVariable("TAVOLIN_QUIZ_SEED").toUInt(&ok);
    if (ok) return seededQuizRandom(seed);
    return seededQuizRandom(QRandomGenerator::securelySeeded().generate());
}

QuizDraws::QuizDraws(QList<QuizEntry> entries, QuizRandom random)
    : entries_(std::move(entries)), random_(std::move(random)) {}

int QuizDraws::pictureOf(int entry) {
    const QList<int>& pictures = entries_[entry].pictures;
    return pictures[random_(0, static_cast<int>(pictures.size()) - 1)];
}

QList<QuizDraws::NamedPicture> QuizDraws::fiveNames() {
    QList<NamedPicture> names;
    if (entries_.isEmpty()) return names;
    int p = randomEntry();
    for (int i = 0; i < 5; ++i) {
        // The offsets from the start add up to 0, 2, 6, 12, 20: with 30 entries and start 25 the
        // names are entries 25, 27, 1, 7, 15.
        p = (p + 2 * i) % size();
        names.append({entries_[p].name, pictureOf(p)});
    }
    return names;
}

QuizDraws::Stage2Question QuizDraws::stage2Question() {
    Stage2Question question;
    if (entries_.isEmpty()) return question;
    // Must precede the redraw loop, which could not end once all entries are used.
    if (used_.size() >= size()) used_.clear();
    int q = randomEntry();
    while (used_.contains(q))
        q = randomEntry();
    used_.append(q);
    question.entry = q;
    question.picture = pictureOf(q);
    question.answerSlot = random_(0, 3);
    question.options[question.answerSlot] = q;
    int placed = 0;
    // With three entries two wrong names are placed, then the loop stops and the last option stays
    // -1.
    for (int i = 0; i < 4; ++i) {
        if (i == question.answerSlot) continue;
        // Entries still free for this option: all but q and those placed.
        if (size() - 1 - placed <= 0) break;
        int d = randomEntry();
        while (d == q || std::find(question.options.begin(), question.options.end(), d) !=
                             question.options.end())
            d = randomEntry();
        question.options[i] = d;
        ++placed;
    }
    return question;
}

QuizDraws::Stage3Question QuizDraws::stage3Question() {
    Stage3Question question;
    if (entries_.isEmpty()) return question;
    int p = randomEntry();
    for (int i = 1; i <= 4; ++i) {
        p = (p + 2 * i) % size();
        question.entries[i - 1] = p;
        question.pictures[i - 1] = pictureOf(p);
    }
    question.answerSlot = random_(0, 3);
    return question;
}

}  // namespace tavolin::greetings
