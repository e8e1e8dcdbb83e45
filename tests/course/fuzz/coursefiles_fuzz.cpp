// libFuzzer target of the course files the grammar course reads: topic trees,
// statistics topic lists, dictation lists, and dictation records checked
// against whatever the pupil wrote. Nothing in them may crash the program,
// and a tree's navigation must stay on its nodes. Built with -DTAVOLIN_FUZZ=ON
// (clang).

#include <QGuiApplication>
#include <QTextDocument>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "course/dictationcheck.h"
#include "course/dictations.h"
#include "course/statisticsmodel.h"
#include "course/topictree.h"
#include "support/fuzzinput.h"

using namespace tavolin;

namespace {

enum Field { kText, kStar, kAnswer, kAnswer2, kPupil, kFieldCount };

void topicTree(const QString& text) {
    const TopicTree tree = TopicTree::parse(text);
    for (int n = 0; n < tree.size() && n < 200; ++n) {
        for (int reached : {tree.next(n), tree.previous(n), tree.topLevelAncestor(n)})
            if (!tree.contains(reached)) __builtin_trap();
    }
    if (!tree.isEmpty() && !tree.contains(tree.firstTopic()) && tree.firstTopic() != -1)
        __builtin_trap();
}

void dictation(const fuzz::Input& in) {
    DictationRecord record;
    record.type = in.selector % 14;
    record.theme = 1;
    record.task = in.field(kText);
    record.star = in.field(kStar);
    record.answer = in.field(kAnswer);
    record.answer2 = in.field(kAnswer2);
    record.length = in.number(kText, 50);
    QTextDocument document;
    document.setPlainText(in.field(kPupil));
    QList<int> marked;
    for (QChar c : in.field(kAnswer2).left(20))
        marked << c.unicode() % 12;
    const DictationOutcome outcome = checkDictation(document, record, marked);
    dictationResultMessage(record, outcome);
    dictationVerdictText(outcome);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::Input in = fuzz::split(data, size, kFieldCount);
    switch (in.selector % 4) {
        case 0:
            topicTree(in.field(kText));
            break;
        case 1:
            StatisticsTopics::parse(in.field(kText));
            break;
        case 2:
            for (const QString& line : in.field(kText).split(QLatin1Char('\n'))) {
                const QString caption = dictationListCaption(line);
                dictationSoundFile(1, caption, 0);
            }
            break;
        default:
            dictation(in);
            break;
    }
    return 0;
}
