// The object factory's registry: which class each object type is built as.
//
// It is the only place that maps an object type number to a class. Each family registers its
// classes in a registration function of its own; the start-up list at the top of the library
// (startup/ClassRegistry.cpp) calls every one of them and installs itself here when the library
// is loaded. The factory runs what is installed once, the first time it is asked. The core names
// no family and not the start-up list either: it knows a class only by its type number here. A
// type without a registered class is refused by the table's CreateObject like a type the library
// does not know.
//
// A class gives up to two ways of building an object:
//   - `load`: the class's load form, from the table and one record (every stored type has one);
//   - `makeNew`: a new, empty object of the class for the table of a new file (the header types:
//     storage header, page header, output document).
// A class may add `check`: its record reader run over a record with sinks that keep nothing, so
// that opening a file can refuse a damaged record of a class with many objects without building
// them (the opening builds an object of any other class to check it).
// LoadObject<T> and MakeNewObject<T> are the usual forms: `new T(&table, record)` and
// `new T(&table)`.
//
// The registry is filled once and then only read; tests may replace an entry (Register returns
// the one replaced) and put it back afterwards.
#pragma once

#include <array>
#include <cstdint>

class CVantuObject;
class CVantuObjList;
class CLObjData;

namespace vantu {

using ObjectLoader = CVantuObject* (*)(CVantuObjList& table, CLObjData& record);
using ObjectMaker = CVantuObject* (*)(CVantuObjList& table);
// Fails exactly as the class's load form would fail on `record`; builds nothing.
using ObjectChecker = void (*)(CVantuObjList& table, CLObjData& record);

struct ObjectClass {
    ObjectLoader load = nullptr;
    ObjectMaker makeNew = nullptr;
    ObjectChecker check = nullptr;
};

template <class T> CVantuObject* LoadObject(CVantuObjList& table, CLObjData& record) {
    return new T(&table, record);
}

template <class T> CVantuObject* MakeNewObject(CVantuObjList& table) { return new T(&table); }

class ObjectFactory {
public:
    // Types 0 to 60; 0, 54 and 55 never have a class.
    static constexpr uint32_t kTypeCount = 61;

    // The factory, with every family's classes registered.
    static ObjectFactory& Get();

    // Sets the class of `type` and returns the class it replaces. Types that can have no class
    // (0, 54, 55, 61 and above) are left alone and give an empty class.
    ObjectClass Register(uint32_t type, ObjectClass cls);
    // The loader / maker of `type`; null when the type has none.
    ObjectLoader Loader(uint32_t type) const;
    ObjectMaker Maker(uint32_t type) const;
    // The class of `type` (empty when it has none).
    // Inline: the opening asks it for every record of a page.
    const ObjectClass& Class(uint32_t type) const { return CanHaveClass(type) ? m_classes[type] : kNone; }
    static bool CanHaveClass(uint32_t type) {
        return type >= 1 && type < kTypeCount && type != 54 && type != 55;
    }

private:
    ObjectFactory() = default;
    static constexpr ObjectClass kNone{};
    std::array<ObjectClass, kTypeCount> m_classes{};
};

// Registers every family's classes with the factory.
using ClassRegistration = void (*)(ObjectFactory& factory);

// Installs the registration ObjectFactory::Get runs the first time it is asked. The start-up
// list installs it while the library is loaded, before anything can ask the factory.
void InstallClassRegistration(ClassRegistration registration);

} // namespace vantu
