#define VANTU_UNIT "ObjectFactory"

#include "core/ObjectFactory.h"

#include "blocks/LLetterArray.h"
#include "blocks/LUserDefined.h"
#include "core/LPageHdr.h"
#include "core/LStorageHdr.h"
#include "document/LDChildParts.h"
#include "document/LDLogicalDocument.h"
#include "logical/LLCharStyle.h"
#include "logical/LLArticle.h"
#include "logical/LLPara.h"
#include "logical/LLPicture.h"
#include "logical/LLShapedBox.h"
#include "logical/LLCell.h"
#include "logical/LLFormField.h"
#include "output/LOOutputDocument.h"
#include "output/LOPara.h"
#include "output/LOSection.h"
#include "physical/LPFrame.h"
#include "physical/LPZone.h"

namespace vantu {

ObjectFactory& ObjectFactory::Get() {
    // Built and filled on first use; the families' registration runs exactly once.
    static ObjectFactory* const factory = [] {
        static ObjectFactory instance;
        RegisterObjectClasses(instance);
        return &instance;
    }();
    return *factory;
}

ObjectClass ObjectFactory::Register(uint32_t type, ObjectClass cls) {
    if (!CanHaveClass(type)) return ObjectClass{};
    ObjectClass previous = m_classes[type];
    m_classes[type] = cls;
    return previous;
}

ObjectLoader ObjectFactory::Loader(uint32_t type) const {
    return CanHaveClass(type) ? m_classes[type].load : nullptr;
}

ObjectMaker ObjectFactory::Maker(uint32_t type) const {
    return CanHaveClass(type) ? m_classes[type].makeNew : nullptr;
}

// Each family adds the call of its own registration function here, one line per family, e.g.
//     RegisterPhysicalClasses(factory);
// A family's function registers the load form (and, for the header types, the new form) of every
// class it owns: factory.Register(OBJTYP_PZONE, {LoadObject<CLPZone>, nullptr}).
void RegisterObjectClasses(ObjectFactory& factory) {
    RegisterUserDefinedClasses(factory);
    RegisterStoredListClasses(factory);
    RegisterPageClasses(factory);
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
    RegisterOutputParaClasses(factory);
}

} // namespace vantu
