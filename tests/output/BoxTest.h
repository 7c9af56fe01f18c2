// What the tests of the output containers share (boxes, headers/footers, tables and their cells):
// an output document with a section, the content kinds as their own families make them, lookups
// of the objects behind identifiers, and short ways to walk the lists through the exports.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "OutTest.h"
#include "VantuObjects.h"
#include "VantuOutBox.h"
#include "VantuOutSection.h"
#include "VantuOutTable.h"
#include "blocks/ChildList.h"
#include "blocks/Fields.h"
#include "codec/LObjData.h"
#include "core/ObjectFactory.h"
#include "core/VantuObject.h"
#include "output/LOBox.h"
#include "output/LOCell.h"
#include "output/LOHdrFooter.h"
#include "output/LOPara.h"
#include "output/LOPicture.h"
#include "output/LORuleLine.h"
#include "output/LOSection.h"
#include "output/LOTable.h"
#include "support/Failures.h"

namespace otest {

using Para = CLOPara;
using Picture = CLOPicture;
using Pic = CLOPicture;
using RuleLine = CLORuleLine;
using Table = CLOTable;
using Box = CLOBox;

using Ids = std::vector<_LS_OBJID>;
using Types = std::vector<uint32_t>;
using Cols = std::vector<std::pair<int32_t, int32_t>>;

class BoxTest : public OutTest {
protected:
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

    _LS_OBJID Hdr(_LS_OBJID s, uint32_t which) {
        _LS_OBJID h = 7;
        EXPECT_EQ(L_OSGetHdr(s, which, &h), L_OK);
        return h;
    }
    _LS_OBJID Footer(_LS_OBJID s, uint32_t which) {
        _LS_OBJID h = 7;
        EXPECT_EQ(L_OSGetFooter(s, which, &h), L_OK);
        return h;
    }
    // The text columns of a section or a box as (width, space after) pairs, through its getter.
    using GetColumns = RECERR (*)(_LS_OBJID, int32_t*, const _LS_COLUMNSIZE**);
    static Cols ColumnsOf(GetColumns get, _LS_OBJID holder) {
        int32_t n = -1;
        const _LS_COLUMNSIZE* c = nullptr;
        EXPECT_EQ(get(holder, &n, &c), L_OK) << LastMessage();
        Cols cols;
        for (int32_t i = 0; c && i < n; ++i) cols.emplace_back(c[i].width, c[i].spaceAfter);
        return cols;
    }

    template <class T = CVantuObject> T& Object(_LS_OBJID id) {
        T* object = dynamic_cast<T*>(OutTable()->Resident(VantuIdLocal(id)));
        EXPECT_NE(object, nullptr) << "object " << VantuIdLocal(id) << " is of another class";
        return *object;
    }
    CLOContainer& Container(_LS_OBJID id) { return Object<CLOContainer>(id); }
    // Content made directly on the container, as its own family's add does.
    template <class T> _LS_OBJID Add(_LS_OBJID container) { return Container(container).AddContent<T>(); }
    _LS_OBJID AddRuleLine(_LS_OBJID container, _LS_OBJID par) {
        return Container(container).AddToBoxList<RuleLine>(par);
    }
    // Cuts any object as its family's save does.
    void Cut(_LS_OBJID id) { vantu::SaveObject(Object(id)); }

    bool Exists(_LS_OBJID id) { return OutTable()->Exists(VantuIdLocal(id)); }
    int32_t Locks(_LS_OBJID id) { return OutTable()->GetLockCount(VantuIdLocal(id)); }
    uint32_t MaxId() { return OutTable()->GetMaxId(); }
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
    // The content walks of the three kinds of container through their exports.
    Ids BoxContent(_LS_OBJID box, bool fromEnd = false, Types* types = nullptr) {
        return Walk([&](L_ITERATOR it, int32_t end) { return L_OBInitParPicTableIterator(box, it, end); },
                    [&](_LS_OBJID* id, L_OBJTYPE* type, L_ITERATOR it) {
                        return fromEnd ? L_OBPrevParPicTableId(box, id, type, it)
                                       : L_OBNextParPicTableId(box, id, type, it);
                    },
                    fromEnd, types);
    }
    Ids HdrFooterContent(_LS_OBJID hf, bool fromEnd = false, Types* types = nullptr) {
        return Walk([&](L_ITERATOR it, int32_t end) { return L_OHFInitParPicIterator(hf, it, end); },
                    [&](_LS_OBJID* id, L_OBJTYPE* type, L_ITERATOR it) {
                        return fromEnd ? L_OHFPrevParPicId(hf, id, type, it)
                                       : L_OHFNextParPicId(hf, id, type, it);
                    },
                    fromEnd, types);
    }
    Ids CellContent(_LS_OBJID cell, bool fromEnd = false, Types* types = nullptr) {
        return Walk([&](L_ITERATOR it, int32_t end) { return L_OCInitParPicIterator(cell, it, end); },
                    [&](_LS_OBJID* id, L_OBJTYPE* type, L_ITERATOR it) {
                        return fromEnd ? L_OCPrevParPicId(cell, id, type, it)
                                       : L_OCNextParPicId(cell, id, type, it);
                    },
                    fromEnd, types);
    }
    // The box-list walk of a header/footer relative to `par` (null: every entry) with both kinds.
    Ids HdrFooterEntries(_LS_OBJID hf, _LS_OBJID par, Types* types = nullptr) {
        Ids ids;
        EXPECT_EQ(L_OHFInitBoxRuleLineIterator(hf, par, nullptr, 0), L_OK);
        for (int guard = 0; guard < 50; ++guard) {
            _LS_OBJID id = 7;
            L_OBJTYPE type{};
            EXPECT_EQ(L_OHFNextBoxRuleLineId(hf, &id, &type, nullptr), L_OK) << LastMessage();
            if (id == 0) break;
            ids.push_back(id);
            if (types) types->push_back(uint32_t(type));
        }
        return ids;
    }

    _LS_OBJID section = 0;
};

} // namespace otest
