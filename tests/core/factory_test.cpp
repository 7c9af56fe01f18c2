// The object factory: one record becomes one object of the class registered for its type, and
// every record it cannot build is refused without leaving anything behind.
#include <gtest/gtest.h>

#include <new>
#include <string>

#include "VantuStorage.h"
#include "codec/LObjData.h"
#include "core/ObjectFactory.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList.h"
#include "core/VantuObject.h"

namespace {

class Rule : public CVantuObject {
public:
    Rule(CVantuObjList* table, CLObjData& record) : CVantuObject(table, L_OBJTYPE_ORULELINE, record) {
        record.ReadU32(width);
    }
    void Write(CLObjData& buffer) override {
        WriteBase(buffer);
        buffer.WriteU32(width);
    }
    uint32_t width = 0;
};

// A load form that fails the way an allocation does.
CVantuObject* NoMemory(CVantuObjList&, CLObjData&) { throw std::bad_alloc(); }
// A class registered under the wrong type: the base part's type check refuses the record.
CVantuObject* AsRule(CVantuObjList& table, CLObjData& record) { return new Rule(&table, record); }

class Factory : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(L_InitVantu(nullptr), L_OK);
        saved = vantu::ObjectFactory::Get().Register(L_OBJTYPE_ORULELINE, {vantu::LoadObject<Rule>, nullptr});
        table.SetSlot(7);
    }
    void TearDown() override {
        vantu::ObjectFactory::Get().Register(L_OBJTYPE_ORULELINE, saved);
        while (g_pVantuManager) L_QuitVantu();
    }
    vantu::ObjectClass saved;
    CVantuObjList table;
    CLObjData buffer;
};

// Asked for while the program's static objects are made, before any test runs: this file's
// objects come before the library's archive in the link, so the start-up list must have installed
// itself first for the families to be there.
const bool g_storageHeaderKnownAtStart = vantu::ObjectFactory::Get().Loader(OBJTYP_STORAGEHDR) != nullptr;

TEST(FactoryAtStart, AStaticObjectThatAsksForTheFactoryFindsEveryFamily) {
    EXPECT_TRUE(g_storageHeaderKnownAtStart);
    EXPECT_NE(vantu::ObjectFactory::Get().Loader(OBJTYP_STORAGEHDR), nullptr);
}

TEST_F(Factory, ARecordBecomesAnObjectOfItsClass) {
    static const uint8_t bytes[] = {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0,
                                    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9, 0, 0, 0};
    buffer.SetType(L_OBJTYPE_ORULELINE);
    buffer.SetLocalId(12);
    buffer.SetParentId(4);
    buffer.SetData(bytes, sizeof bytes);
    std::unique_ptr<CVantuObject> object(table.CreateObject(buffer));
    auto* rule = dynamic_cast<Rule*>(object.get());
    ASSERT_NE(rule, nullptr) << "type 46 has a class although it has no name";
    EXPECT_EQ(rule->GetLocalId(), 12u);
    EXPECT_EQ(rule->GetParentId(), 4u);
    EXPECT_EQ(rule->width, 9u);
    EXPECT_EQ(table.GetEntryCount(), 0u) << "the factory only builds";
}

TEST_F(Factory, RecordsItCannotBuildAreRefused) {
    // Both base lists, empty; nothing of a class's own fields.
    static const uint8_t bytes[] = {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0,
                                    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    struct Case {
        uint32_t type;
        vantu::ObjectLoader load; // registered for the type during the case, when set
        RECERR code;
        const char* message;
        _LS_OBJID id;
        bool noClass = false; // the type's class is taken away during the case
    } cases[] = {
        {OBJTYP_NOOBJ, nullptr, L_ERROR_OBJTYPE, "OBJTYP_NOOBJ", 12ull << 32},
        {OBJTYP_CONST_TAB, nullptr, L_ERROR_OBJTYPE, "Impossible!!", 0},
        {OBJTYP_CONST_NEWLINE, nullptr, L_ERROR_OBJTYPE, "Impossible!!", 0},
        {61, nullptr, L_ERROR_OBJTYPE, "", 12ull << 32},
        {0xFFFFFFFF, nullptr, L_ERROR_OBJTYPE, "", 12ull << 32},
        {OBJTYP_LAREA, nullptr, L_ERROR_OBJTYPE, "", 12ull << 32, true},            // no class registered
        {OBJTYP_LPARA, NoMemory, L_FERROR_MEMORY, "", 12ull << 32},                 // not a CLError
        {OBJTYP_LTABLE, AsRule, L_ERROR_OBJTYPE, "Bad object Type", 0},             // the base's type check
        {L_OBJTYPE_ORULELINE, nullptr, L_FERROR_INTERNAL, "Object Data Length", 0}, // short record
    };
    for (const Case& c : cases) {
        vantu::ObjectClass previous;
        if (c.load || c.noClass) previous = vantu::ObjectFactory::Get().Register(c.type, {c.load, nullptr});
        buffer.Reset();
        buffer.SetType(c.type);
        buffer.SetLocalId(12);
        buffer.SetData(bytes, sizeof bytes);
        try {
            delete table.CreateObject(buffer);
            ADD_FAILURE() << "type " << c.type << " was built";
        } catch (CLError* e) {
            EXPECT_EQ(e->GetErrorId(), c.code) << c.type;
            EXPECT_STREQ(e->GetErrorString(), c.message) << c.type;
            if (c.id) {
                EXPECT_EQ(e->GetObjId(), c.id) << c.type;
            }
            e->Erase();
        }
        if (c.load || c.noClass) vantu::ObjectFactory::Get().Register(c.type, previous);
    }
}

TEST_F(Factory, OnlyStoredTypesCanHaveAClass) {
    auto& f = vantu::ObjectFactory::Get();
    for (uint32_t type : {0u, 54u, 55u, 61u, 1000u}) {
        EXPECT_FALSE(vantu::ObjectFactory::CanHaveClass(type));
        f.Register(type, {vantu::LoadObject<Rule>, nullptr});
        EXPECT_EQ(f.Loader(type), nullptr) << type;
    }
    for (uint32_t type : {1u, 46u, 53u, 56u, 60u}) EXPECT_TRUE(vantu::ObjectFactory::CanHaveClass(type));
    vantu::ObjectClass previous = f.Register(L_OBJTYPE_ORULELINE, {nullptr, nullptr});
    EXPECT_EQ(previous.load, &vantu::LoadObject<Rule>);
    EXPECT_EQ(f.Loader(L_OBJTYPE_ORULELINE), nullptr);
    f.Register(L_OBJTYPE_ORULELINE, previous);
}

} // namespace
