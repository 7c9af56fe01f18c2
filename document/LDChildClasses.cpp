#define VANTU_UNIT "LDChildClasses"

#include "core/ObjectFactory.h"
#include "document/LDCharStyle.h"
#include "document/LDChildParts.h"
#include "document/LDCollection.h"
#include "document/LDFont.h"
#include "document/LDGroupAttr.h"
#include "document/LDHdrFooter.h"
#include "document/LDParaAttr.h"
#include "document/LDParaStyle.h"

void RegisterDocumentChildClasses(vantu::ObjectFactory& factory) {
    using vantu::LoadObject;
    factory.Register(OBJTYP_DCHARSTYLE, {LoadObject<CLDCharStyle>, nullptr});
    factory.Register(OBJTYP_DCOLLECTION, {LoadObject<CLDCollection>, nullptr});
    factory.Register(OBJTYP_DFONT, {LoadObject<CLDFont>, nullptr});
    factory.Register(OBJTYP_DGROUPATTR, {LoadObject<CLDGroupAttr>, nullptr});
    factory.Register(OBJTYP_DHDRFOOTER, {LoadObject<CLDHdrFooter>, nullptr});
    factory.Register(OBJTYP_DPARAATTR, {LoadObject<CLDParaAttr>, nullptr});
    factory.Register(OBJTYP_DPARASTYLE, {LoadObject<CLDParaStyle>, nullptr});
}
