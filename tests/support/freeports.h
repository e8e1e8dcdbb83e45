#pragma once

#include <QList>

namespace tavolin::testutil {

// `count` consecutive ports that no TCP or UDP socket of this machine holds
// now, taken below the kernel's range of ephemeral ports: the ports other
// programs' connections take for themselves (thousands of them, on a machine
// that runs load tests) can never land on them between the pick and the use.
// Blocks are drawn at random, so that test programs side by side differ.
QList<quint16> freePortBlock(int count);

}  // namespace tavolin::testutil
