/*
 * Registers a factory for each reader screen, which takes the sub-part as the section to show
 * first.
 */
#include "readers/readerparts.h"

#include "readers/literaturereader.h"
#include "readers/teachermaterials.h"
#include "shell/sectionchooser.h"

namespace tavolin {

void registerReaderParts() {
    registerPart(2,
                 [](MainWindow* form, int subPart) { return new LiteratureReader(form, subPart); });
    registerPart(3, [](MainWindow* form, int subPart) {
        auto* materials = new TeacherMaterials(form);
        // Must come before ShowSection, which loads the list of the section set here.
        materials->setSection(subPart);
        materials->ShowSection();
        return materials;
    });
}

}  // namespace tavolin
