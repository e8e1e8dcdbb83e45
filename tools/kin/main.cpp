// tavolin-kin: the kinship terms of a family tree on the command line, named
// by the same code as the tree screen.
//
//   tavolin-kin terms FILE1.chr   the terms of a saved tree pair
//   tavolin-kin build OPS.tsv     the terms of a tree built person by person
//   tavolin-kin save OPS.tsv BASE [FAMILYFOLDER]
//                                 that tree written as BASE1.chr and BASE2.chp
//   tavolin-kin builtin           the terms of the built-in family of the stories

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

#include "family/builtin/builtinfamily.h"
#include "family/kincommand.h"
#include "family/treefiles.h"
#include "platform/datafolder.h"

namespace {

constexpr const char* kUsage =
    "usage: tavolin-kin terms FILE1.chr\n"
    "       tavolin-kin build OPS.tsv\n"
    "       tavolin-kin save OPS.tsv BASE [FAMILYFOLDER]\n"
    "       tavolin-kin builtin\n"
    "Prints one line per kinship term: a<TAB>b<TAB>term (what person b is to person a).\n";

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 1 && args[0] == "builtin") {
        using namespace tavolin::family;
        std::fputs(formatTerms(builtinTerms(), kBuiltinPersons).toUtf8().constData(), stdout);
        return 0;
    }
    const bool termsOrBuild = args.size() == 2 && (args[0] == "terms" || args[0] == "build");
    const bool save = (args.size() == 3 || args.size() == 4) && args[0] == "save";
    if (!termsOrBuild && !save) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    using namespace tavolin::family;
    const QString programs = QCoreApplication::applicationDirPath();
    const QString course = tavolin::courseFolderBeside(programs);
    const QString familyFolder =
        args.size() == 4 ? args[3] : familyFolderOf(course.isEmpty() ? programs : course);
    const KinOutcome outcome = save                 ? kinSave(args[1], args[2], familyFolder)
                               : args[0] == "terms" ? kinTerms(args[1])
                                                    : kinBuild(args[1], familyFolder);
    if (outcome.status != 0) {
        std::fprintf(stderr, "tavolin-kin: %s\n", outcome.error.toUtf8().constData());
        return outcome.status;
    }
    std::fputs(outcome.output.toUtf8().constData(), stdout);
    return 0;
}
