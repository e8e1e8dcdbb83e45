// libFuzzer target of the build files of tavolin-kin ("build" and "save"):
// whatever the file holds, it is replayed line by line or refused with a
// message naming the line, and a tree that is saved opens again. Built with
// -DTAVOLIN_FUZZ=ON.

#include <cstddef>
#include <cstdint>

#include "family/kincommand.h"
#include "family/treefiles.h"
#include "support/fuzzfiles.h"

using namespace tavolin;
using namespace tavolin::family;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString ops = fuzz::scratchFile(QStringLiteral("ops.tsv"), fuzz::bytesOf(data, size));
    const QString familyFolder = QStringLiteral("C:\\Tavolin\\Data");
    const KinOutcome built = kinBuild(ops, familyFolder);
    if (built.status != 0 && built.error.isEmpty()) __builtin_trap();

    const QString base = fuzz::scratchFolder() + QStringLiteral("/saved");
    const KinOutcome saved = kinSave(ops, base, familyFolder);
    if ((saved.status == 0) != (built.status == 0)) __builtin_trap();
    if (saved.status == 0 && kinTerms(treeFileName(base)).status != 0) __builtin_trap();
    return 0;
}
