/*
 * Supplies two small rules for the galleries that need no widgets: which credit text belongs to a
 * gallery number, and how an index wraps round.
 */
#include "greetings/gallery/gallerycredits.h"

namespace tavolin::greetings {

QString galleryCredit(int gallery) {
    // Kept without its full stop so that gallery 13 can continue the sentence.
    const QString collection =
        QStringLiteral("Зурагууд «Тавалин» курсын уран зурагай суглуулбариһаа абтаа");
    if (gallery == 14 || gallery == 16) return {};
    if (gallery == 13)
        return collection + QStringLiteral(", бурханай зурагууд музейн суглуулбариин һэдэлээр.");
    return collection + QLatin1Char('.');
}

int wrappedIndex(int index, int step, int count) {
    if (count <= 0) return 0;
    // The remainder of a negative number is negative in C++, hence the added count: from 0 by -1
    // of 5, -1 becomes 4. From 4 by +1 the result is 0.
    return ((index + step) % count + count) % count;
}

}  // namespace tavolin::greetings
