/*
 * Shuffles 1..count in place: each step swaps position i with one from 0..i, so i may keep its
 * number.
 */
#include "greetings/games/questionorder.h"

#include <utility>

namespace tavolin {

QVector<int> questionOrder(int count, const RandomSource& random) {
    QVector<int> order;
    order.reserve(count);
    for (int word = 1; word <= count; ++word)
        order.append(word);
    for (int i = count - 1; i > 0; --i)
        std::swap(order[i], order[random(0, i)]);
    return order;
}

}  // namespace tavolin
