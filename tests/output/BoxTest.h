// What the box and header/footer tests share: an output document with a section, the content
// and rule-line kinds stood in for by objects of their types with nothing but their base part,
// and short ways to walk the lists through the exports.
#pragma once

#include <string>
#include <vector>

#include "OutTest.h"
#include "VantuOutBox.h"
#include "VantuObjects.h"
#include "VantuOutSection.h"
#include "blocks/ChildList.h"
#include "blocks/Fields.h"
#include "codec/LObjData.h"
#include "core/ObjectFactory.h"
#include "core/VantuObject.h"
#include "output/LOBox.h"
#include "output/LOHdrFooter.h"
#include "output/LOSection.h"
#include "support/Failures.h"

namespace otest {

template <uint32_t Type> class StandIn : public CVantuObject {
public:
    static constexpr uint32_t kObjType = Type;
    StandIn(CVantuObjList* table, uint32_t parent) : CVantuObject(table, Type, parent) {}
    StandIn(CVantuObjList* table, CLObjData& record) : CVantuObject(table, Type, record) {}
    void Write(CLObjData& buffer) override { WriteBase(buffer); }
};
using Para = StandIn<44>;
using Picture = StandIn<45>;
using RuleLine = StandIn<46>;
using Table = StandIn<48>;

using Ids = std::vector<_LS_OBJID>;
using Types = std::vector<uint32_t>;

class BoxTest : public OutTest {
protected:
    void SetUp() override {
        OutTest::SetUp();
        auto& f = vantu::ObjectFactory::Get();
        saved[0] = f.Register(44, {vantu::LoadObject<Para>, nullptr});
        saved[1] = f.Register(45, {vantu::LoadObject<Picture>, nullptr});
        saved[2] = f.Register(46, {vantu::LoadObject<RuleLine>, nullptr});
        saved[3] = f.Register(48, {vantu::LoadObject<Table>, nullptr});
    }
    void TearDown() override {
        auto& f = vantu::ObjectFactory::Get();
        const uint32_t types[] = {44, 45, 46, 48};
        for (int i = 0; i < 4; ++i) f.Register(types[i], saved[i]);
        OutTest::TearDown();
    }

    // A storage with an output document and one section in it (left opened once, as made).
    void NewSection(uint32_t version = L_VANTU_VERSION) {
        NewStorage(version);
        section = L_ODAddSection(out);
        ASSERT_NE(section, 0u) << LastMessage();
    }
    _LS_OBJID FirstSection() {
        _LS_OBJID s = 0;
        EXPECT_EQ(L_ODInitSectionIterator(out, nullptr, 0), L_OK);
        EXPECT_EQ(L_ODNextSectionId(out, &s, nullptr), L_OK);
        return s;
    }

    template <class T = CVantuObject> T& Object(_LS_OBJID id) {
        return *static_cast<T*>(OutTable()->FindEntry(VantuIdLocal(id))->object);
    }
    CLOContainer& Container(_LS_OBJID id) { return Object<CLOContainer>(id); }
    // Content of the kinds the other families make, as they will make it.
    template <class T> _LS_OBJID Add(_LS_OBJID container) { return Container(container).AddContent<T>(); }
    _LS_OBJID AddRuleLine(_LS_OBJID container, _LS_OBJID par) {
        return Container(container).AddToBoxList<RuleLine>(par);
    }
    // Cuts any object as its family's save does.
    void Cut(_LS_OBJID id) { vantu::SaveObject(Object(id)); }

    bool Exists(_LS_OBJID id) { return OutTable()->Exists(VantuIdLocal(id)); }
    int32_t Locks(_LS_OBJID id) { return OutTable()->GetLockCount(VantuIdLocal(id)); }
    _LS_OBJID Parent(_LS_OBJID id) {
        _LS_OBJID parent = 0;
        EXPECT_EQ(L_LOGetParentId(id, &parent), L_OK);
        return parent;
    }
    std::string Dump(_LS_OBJID id) {
        std::string text(8192, '\0');
        Object(id).Dump(text.data(), text.size());
        return std::string(text.c_str());
    }

    // A whole walk of a content list through Next (forward) or Prev (from the end).
    template <class Init, class Step> Ids Walk(Init init, Step step, bool fromEnd, Types* types = nullptr) {
        Ids ids;
        EXPECT_EQ(init(nullptr, fromEnd ? 1 : 0), L_OK);
        for (int guard = 0; guard < 50; ++guard) {
            _LS_OBJID id = 7;
            L_OBJTYPE type = static_cast<L_OBJTYPE>(7);
            EXPECT_EQ(step(&id, &type, nullptr), L_OK) << LastMessage();
            if (id == 0) {
                EXPECT_EQ(uint32_t(type), 0u) << "the end has no type";
                break;
            }
            ids.push_back(id);
            if (types) types->push_back(uint32_t(type));
        }
        return ids;
    }

    _LS_OBJID section = 0;
    vantu::ObjectClass saved[4]{};
};

} // namespace otest
