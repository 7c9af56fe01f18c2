// The start-up list: every family registers its classes here, one line per family.
//
// This is the top of the library. It is the only place that knows every family, and nothing below
// names it: it installs itself in the object factory while the library is loaded, and the factory
// runs it once, the first time it is asked. A family's function registers the load form (and, for
// the header types, the new form) of every class it owns, e.g.
//     factory.Register(OBJTYP_PZONE, {LoadObject<CLPZone>, nullptr});
// and installs what the core declares for it to fill (the headers' parts, the page-state routing).
#define VANTU_UNIT "ClassRegistry"

#include "blocks/LLetterArray.h"
#include "core/LPageHdr.h"
#include "core/LStorageHdr.h"
#include "core/LUserDefined.h"
#include "core/ObjectFactory.h"
#include "document/LDChildParts.h"
#include "document/LDLogicalDocument.h"
#include "logical/LLArticle.h"
#include "logical/LLCell.h"
#include "logical/LLCharStyle.h"
#include "logical/LLFormField.h"
#include "logical/LLFormGroup.h"
#include "logical/LLLogicalPage.h"
#include "logical/LLPara.h"
#include "logical/LLPicture.h"
#include "logical/LLShapedBox.h"
#include "output/LOBox.h"
#include "output/LOHdrFooter.h"
#include "output/LOOutputDocument.h"
#include "output/LOPara.h"
#include "output/LOPicture.h"
#include "output/LORuleLine.h"
#include "output/LOSection.h"
#include "output/LOTable.h"
#include "physical/LPFrame.h"
#include "physical/LPPhysicalPage.h"
#include "physical/LPZone.h"

// A plain name the linker can be asked for: a program linked with the static archive names it
// (CMakeLists.txt), since an archive leaves out what nothing names.
extern "C" void VantuRegisterObjectClasses(vantu::ObjectFactory& factory) {
    using namespace vantu;
    RegisterUserDefinedClasses(factory);
    RegisterStoredListClasses(factory);
    RegisterPageClasses(factory);
    RegisterPhysicalPageClasses(factory);
    RegisterLogicalPageClasses(factory);
    RegisterStorageHeaderClasses(factory);
    RegisterDocumentClasses(factory);
    RegisterOutputClasses(factory);
    RegisterPhysicalZoneClasses(factory);
    RegisterPhysicalChildClasses(factory);
    RegisterLogicalStyleClasses(factory);
    RegisterLogicalOrderClasses(factory);
    RegisterLogicalContainerClasses(factory);
    RegisterLogicalPictureClasses(factory);
    RegisterDocumentChildClasses(factory);
    RegisterLayoutClasses(factory);
    RegisterLogicalTableClasses(factory);
    RegisterLogicalTextClasses(factory);
    RegisterSectionClasses(factory);
    RegisterLogicalFormClasses(factory);
    RegisterLogicalFormGroupClasses(factory);
    RegisterOutputPictureClasses(factory);
    RegisterOutputRuleLineClasses(factory);
    RegisterOutputTableClasses(factory);
    RegisterBoxClasses(factory);
    RegisterHdrFooterClasses(factory);
    RegisterOutputParaClasses(factory);
}

namespace {

// Installed before the ordinary static objects of the program are made, so that one of them that
// asks for the object factory (a test or benchmark program linked with the static archive) finds
// every family registered, whatever order the linker put the objects in.
struct InstallStartUpList {
    InstallStartUpList() { vantu::InstallClassRegistration(VantuRegisterObjectClasses); }
} g_installStartUpList __attribute__((init_priority(101)));

} // namespace
