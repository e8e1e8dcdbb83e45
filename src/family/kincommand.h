#pragma once

#include "family/familytree.h"
#include "family/kinshipnaming.h"

#include <QString>

namespace tavolin::family {

// The header line of a build file for `tavolin-kin build`.
inline constexpr const char* kBuildHeader =
    "n\tselected\trelation\tname\tbirth_typed\tdeath\tpicture";

// What a run of tavolin-kin prints and returns.
struct KinOutcome {
    int status = 0;  // 0, or 2 on an unreadable file or a refused step
    QString output;  // one "a<TAB>b<TAB>term" line per non-empty term
    QString error;
};

// Every non-empty term, ordered by a then b, persons numbered from 1.
QString formatTerms(const TermTable& terms, int personCount);

// The words of a refusal for the command line.
QString describeRefusal(AddRefusal refusal);

// `tavolin-kin terms FILE1.chr`: the pair is opened as a fresh tree screen
// opens it, then named.
KinOutcome kinTerms(const QString& treeFile);

// `tavolin-kin build OPS.tsv`: each line adds one person through the screen's
// checks and AddPerson, then the tree is named. Stock pictures are named
// under `familyFolder`. A picture must exist and be a picture: one written
// "\design\..." in the family folder of `programFolder` (default: the
// program's own folder), any other beside the build file.
KinOutcome kinBuild(const QString& opsFile, const QString& familyFolder,
                    const QString& programFolder = {});

// `tavolin-kin save OPS.tsv BASE`: builds the tree as `build` does and writes
// it as the pair BASE1.chr / BASE2.chp, the persons in rows by generation.
// Pictures are named as the file gives them, under `familyFolder` for a
// picture written "\design\...".
KinOutcome kinSave(const QString& opsFile, const QString& base, const QString& familyFolder,
                   const QString& programFolder = {});

}  // namespace tavolin::family
