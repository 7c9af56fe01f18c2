#define VANTU_UNIT "ObjectFactory"

#include "core/ObjectFactory.h"

#include <utility>

#include "core/HeaderParts.h"

namespace vantu {

namespace {

ClassRegistration g_registration = nullptr;

} // namespace

void InstallClassRegistration(ClassRegistration registration) { g_registration = registration; }

ObjectFactory& ObjectFactory::Get() {
    // Built and filled on first use; the families' registration runs exactly once.
    static ObjectFactory* const factory = [] {
        static ObjectFactory instance;
        if (g_registration) g_registration(instance);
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

namespace {

HeaderParts g_headerParts;

} // namespace

HeaderParts SetHeaderParts(const HeaderParts& parts) { return std::exchange(g_headerParts, parts); }

const HeaderParts& GetHeaderParts() { return g_headerParts; }

const HeaderParts& RegisteredHeaderParts() {
    ObjectFactory::Get();
    return g_headerParts;
}

} // namespace vantu
