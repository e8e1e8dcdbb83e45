/*
 * Picks the text, sound and layout of the result dialog for a grade. ChooseVerdict sends
 * control-test items to a fixed right-or-wrong text with a random sound, and exercises to a random
 * phrase whose position also selects the sound file. Nothing is kept between calls; all chance
 * comes from the random source passed in.
 */
#include "exercises/verdict.h"

#include <QStringList>

namespace tavolin {

namespace {

// The order counts, because the position is the sound's number: the same phrase is number 3 for
// grade 2 but number 1 for grade 3.
QStringList phrases(int grade) {
    switch (grade) {
        case 2:
            return {QStringLiteral("Бодожо һураха шухала!"),
                    QStringLiteral("Абьяас байбал, арга олдохо."),
                    QStringLiteral("Түргэн түүхэй, удаан даамай."),
                    QStringLiteral("Бодолоо хурсадха!"),
                    QStringLiteral("Анхаралтайгаар хэжэ үзэ!")};
        case 3:
            return {QStringLiteral("Түргэн түүхэй, удаан даамай."),
                    QStringLiteral("Бодолоо хурсадха!"),
                    QStringLiteral("Анхаралтайгаар хэжэ үзэ!")};
        case 4:
            // The two long phrases break their line with LF then CR.
            return {QStringLiteral("Бэрхэш!"),
                    QStringLiteral("Эрмэлзэлбэл, эсэстэнь\n\rхүрэхые оролдо!"),
                    QStringLiteral("Ажалай ашаар\n\rалдар соло олдодог.")};
        case 5:
            return {QStringLiteral("Тон һайн!"), QStringLiteral("Онсо һайн!"),
                    QStringLiteral("Эрхим!"), QStringLiteral("Бэрхэш!")};
        default:
            return {};
    }
}

Verdict controlVerdict(int grade, const RandomSource& random) {
    Verdict verdict;
    verdict.left = 150;
    verdict.fontSize = 16;
    if (grade >= 4) {
        verdict.text = QStringLiteral("Зүб");
        verdict.sound = QStringLiteral("./sound/ex/5/%1.mp3").arg(random(1, 5));
    } else {
        verdict.text = QStringLiteral("Буруу");
        verdict.sound = QStringLiteral("./sound/ex/2/%1.mp3").arg(random(1, 6));
    }
    return verdict;
}

Verdict exerciseVerdict(int grade, const RandomSource& random) {
    Verdict verdict;
    verdict.left = 75;
    verdict.fontSize = 10;
    const QStringList list = phrases(grade);
    // A grade without phrases makes no draw; position and font size stay set.
    if (list.isEmpty()) return verdict;
    // The draw must lie between 1 and the list's size, since n - 1 indexes the list; grade 4 with
    // n = 2 plays ./sound/sample_ex/4/2.wav.
    const int n = random(1, static_cast<int>(list.size()));
    verdict.text = list[n - 1];
    verdict.sound = QStringLiteral("./sound/sample_ex/%1/%2.wav").arg(grade).arg(n);
    return verdict;
}

}  // namespace

Verdict ChooseVerdict(int grade, bool control, const RandomSource& random) {
    return control ? controlVerdict(grade, random) : exerciseVerdict(grade, random);
}

}  // namespace tavolin
