#include "readers/readerparts.h"

#include "readers/literaturereader.h"
#include "readers/teachermaterials.h"
#include "shell/startpage2.h"

namespace tavolin {

void registerReaderParts() {
    registerPart(2, [](TForm1* form, int subPart) { return new LiteratureReader(form, subPart); });
    registerPart(3, [](TForm1* form, int subPart) {
        auto* materials = new TeacherMaterials(form);
        materials->setSection(subPart);
        materials->ShowSection();
        return materials;
    });
}

}  // namespace tavolin
