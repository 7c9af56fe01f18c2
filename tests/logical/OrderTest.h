// What the reading-order tests share: a page file with its logical page, articles, groups and
// collections made through the exported functions, and bare paragraphs, tables and pictures (their
// families live elsewhere; a group only names them).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LogPageTest.h"
#include "VantuLogOrder.h"
#include "core/ObjectFactory.h"
#include "support/Failures.h"
#include "support/StandIns.h"

namespace ordertest {

using lptest::LastCode;
using lptest::LastMessage;

// One step of a walk: the identifier and the object type it came with.
struct Step {
    _LS_OBJID id;
    L_OBJTYPE type;
    bool operator==(const Step&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Step& s) {
    return os << "{" << std::hex << s.id << std::dec << ", " << s.type << "}";
}

// A paragraph, table or picture stand-in that counts the link resets it is given.
template <uint32_t Type> class Counting : public vtest::BareObject<Type> {
public:
    using vtest::BareObject<Type>::BareObject;
    void ResetLinks() override { ++resets; }
    int resets = 0;
};

class OrderTest : public lptest::LogPageTest {
protected:
    void SetUp() override {
        // The bare stand-ins are read back as themselves, whatever class their kinds have.
        stood = {Stand<OBJTYP_LPARA>(), Stand<OBJTYP_LTABLE>(), Stand<OBJTYP_LPICTURE>(),
                 Stand<OBJTYP_LAREA>()};
        LogPageTest::SetUp();
        NewPage(u"abc");
    }
    void TearDown() override {
        LogPageTest::TearDown();
        const uint32_t types[] = {OBJTYP_LPARA, OBJTYP_LTABLE, OBJTYP_LPICTURE, OBJTYP_LAREA};
        for (size_t n = 0; n < stood.size(); ++n) vantu::ObjectFactory::Get().Register(types[n], stood[n]);
    }
    template <uint32_t Type> static vantu::ObjectClass Stand() {
        return vantu::ObjectFactory::Get().Register(Type,
                                                    {vantu::LoadObject<vtest::BareObject<Type>>, nullptr});
    }

    // Gives back the lock an add left on a new object, so that only the caller's opens count.
    _LS_OBJID Loose(_LS_OBJID id) {
        if (id) Table()->Unlock(VantuIdLocal(id));
        return id;
    }
    _LS_OBJID NewArticle() { return Loose(L_LPGAddLArticle(lpg)); }
    _LS_OBJID NewCollection() { return Loose(L_LPGAddLCollection(lpg)); }

    // A bare object of `Type` on the page (a paragraph, table, picture or area stand-in) whose parent
    // is the logical page.
    template <uint32_t Type> _LS_OBJID Bare() {
        auto* object = new vtest::BareObject<Type>(Table(), VantuIdLocal(lpg));
        return Table()->MakeObjId(Table()->NewId(object));
    }
    // A counting stand-in; it stays in memory (and counted) while the file is open.
    template <uint32_t Type> Counting<Type>& NewCounting(_LS_OBJID* id) {
        auto* object = new Counting<Type>(Table(), VantuIdLocal(lpg));
        *id = Table()->MakeObjId(Table()->NewId(object));
        return *object;
    }
    _LS_OBJID Para() { return Bare<OBJTYP_LPARA>(); }
    _LS_OBJID Tab() { return Bare<OBJTYP_LTABLE>(); }
    _LS_OBJID Pic() { return Bare<OBJTYP_LPICTURE>(); }

    bool Exists(_LS_OBJID id) { return Table()->Exists(VantuIdLocal(id)); }
    uint32_t ParentOf(_LS_OBJID id) {
        CVantuObject* o = Table()->GetObject(VantuIdLocal(id));
        if (!o) return 0;
        const uint32_t parent = o->GetParentId();
        Table()->Unlock(VantuIdLocal(id));
        return parent;
    }
    int32_t Locks(_LS_OBJID id) { return Table()->GetLockCount(VantuIdLocal(id)); }
    _LS_OBJID Parked() {
        _LS_OBJID parked = 0;
        EXPECT_EQ(L_GetFromScratch(hdr, &parked), L_OK);
        return parked;
    }
    // The object of an identifier as its class (it must be in memory).
    template <class T> T& Obj(_LS_OBJID id) { return *dynamic_cast<T*>(Object(VantuIdLocal(id))); }

    // A whole walk with a fresh iterator of the article's / group's list, forward or from the end.
    template <class Init, class Next, class Create, class Delete>
    std::vector<Step> WalkWith(_LS_OBJID holder, bool back, Create create, Delete del, Init init, Next next) {
        std::vector<Step> steps;
        L_ITERATOR it = nullptr;
        EXPECT_EQ(create(holder, &it), L_OK);
        EXPECT_NE(it, nullptr);
        EXPECT_EQ(init(holder, it, back ? 1 : 0), L_OK);
        for (int guard = 0; guard < 1000; ++guard) {
            Step s{7, static_cast<L_OBJTYPE>(7)};
            EXPECT_EQ(next(holder, &s.id, &s.type, it), L_OK);
            if (s.id == 0) {
                EXPECT_EQ(s.type, 0u);
                break;
            }
            steps.push_back(s);
        }
        EXPECT_EQ(del(holder, it), L_OK);
        return steps;
    }
    std::vector<Step> ArticleWalk(_LS_OBJID a, bool back = false) {
        return WalkWith(a, back, L_LARTCreateLGrouplikeIterator, L_LARTDeleteLGrouplikeIterator,
                        L_LARTInitLGrouplikeIterator, back ? L_LARTPrevLGrouplikeId : L_LARTNextLGrouplikeId);
    }
    std::vector<Step> GroupWalk(_LS_OBJID g, bool back = false) {
        return WalkWith(g, back, L_LGCreateLGrouplikeIterator, L_LGDeleteLGrouplikeIterator,
                        L_LGInitLGrouplikeIterator, back ? L_LGPrevLGrouplikeId : L_LGNextLGrouplikeId);
    }
    // The collection's walk gives identifiers only.
    std::vector<_LS_OBJID> CollectionWalk(_LS_OBJID c, bool back = false) {
        std::vector<_LS_OBJID> ids;
        L_ITERATOR it = nullptr;
        EXPECT_EQ(L_LCOLLCreateLGroupIterator(c, &it), L_OK);
        EXPECT_EQ(L_LCOLLInitLGroupIterator(c, it, back ? 1 : 0), L_OK);
        for (int guard = 0; guard < 1000; ++guard) {
            _LS_OBJID id = 7;
            EXPECT_EQ((back ? L_LCOLLPrevLGroupId : L_LCOLLNextLGroupId)(c, &id, it), L_OK);
            if (id == 0) break;
            ids.push_back(id);
        }
        EXPECT_EQ(L_LCOLLDeleteLGroupIterator(c, it), L_OK);
        return ids;
    }
    uint32_t ArticleCount(_LS_OBJID a) {
        uint32_t n = 99;
        EXPECT_EQ(L_LARTGetNumberOfLGrouplike(a, &n), L_OK);
        return n;
    }
    uint32_t GroupCount(_LS_OBJID g) {
        uint32_t n = 99;
        EXPECT_EQ(L_LGGetNumberOfLGrouplike(g, &n), L_OK);
        return n;
    }
    uint32_t CollectionCount(_LS_OBJID c) {
        uint32_t n = 99;
        EXPECT_EQ(L_LCOLLGetNumberOfLGroup(c, &n), L_OK);
        return n;
    }

    // Closes the page file and opens it again in another session slot (a second file holds the old
    // one meanwhile), so that identifiers read back must carry the new slot.
    void ReopenElsewhere() {
        const uint16_t before = VantuIdSlot(hdr);
        L_CloseVantuPage(hdr);
        holder = L_NewVantuPage(dir.wfile("holder.qzt").c_str(), 0);
        ASSERT_NE(holder, 0u);
        hdr = L_OpenVantuPage(dir.wfile(path).c_str(), 0);
        ASSERT_NE(hdr, 0u) << LastMessage();
        ASSERT_NE(VantuIdSlot(hdr), before);
        ASSERT_EQ(L_PGGetLogicalPage(hdr, &lpg), L_OK);
    }
    // An identifier of this file's objects after the file moved to another slot.
    _LS_OBJID Here(_LS_OBJID id) const { return Table()->MakeObjId(VantuIdLocal(id)); }

    _LS_OBJID holder = 0;
    std::vector<vantu::ObjectClass> stood;
};

} // namespace ordertest
