// What the tests of the layout containers share: a page file with its logical page, the exported
// functions of each container's child list side by side, walks, records at a file version, loads of
// damaged records and dumps.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "LogPageTest.h"
#include "VantuDump.h"
#include "VantuLogLayout.h"
#include "VantuNames.h"
#include "codec/LObjData.h"
#include "core/VantuPtr.h"
#include "logical/LLLogicalPage.h"
#include "support/Failures.h"


namespace laytest {

using Bytes = std::vector<uint8_t>;

inline void Le32(Bytes& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
inline void Le32s(Bytes& out, std::initializer_list<uint32_t> words) {
    for (uint32_t w : words) Le32(out, w);
}

// Every object of a new file starts its record with two empty lists: 32 bytes.
constexpr size_t kBase = 32;

struct Failure {
    RECERR code = 0;
    std::string message;
    bool operator==(const Failure&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Failure& f) {
    return os << std::hex << "0x" << static_cast<uint32_t>(f.code) << std::dec << " \"" << f.message << "\"";
}
inline Failure LastError() { return {lptest::LastCode(), lptest::LastMessage()}; }

// One child, as a walk gives it.
struct Child {
    _LS_OBJID id;
    L_OBJTYPE type;
    bool operator==(const Child&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Child& c) {
    return os << "{" << std::hex << c.id << std::dec << ", " << c.type << "}";
}

// The exported functions of one container's child list, whatever the family calls them.
struct ListApi {
    const char* name;
    L_OBJTYPE type;
    RECERR (*create)(_LS_OBJID, L_ITERATOR*);
    RECERR (*remove)(_LS_OBJID, L_ITERATOR);
    RECERR (*init)(_LS_OBJID, L_ITERATOR, int32_t);
    RECERR (*next)(_LS_OBJID, _LS_OBJID*, L_OBJTYPE*, L_ITERATOR);
    RECERR (*prev)(_LS_OBJID, _LS_OBJID*, L_OBJTYPE*, L_ITERATOR);
    RECERR (*order)(_LS_OBJID, _LS_OBJID, _LS_OBJID);
    RECERR (*count)(_LS_OBJID, uint32_t*);
    RECERR (*open)(_LS_OBJID);
    RECERR (*close)(_LS_OBJID);
    RECERR (*deleteIt)(_LS_OBJID);
    RECERR (*save)(_LS_OBJID);
};

inline const ListApi kFramed{"framed box",
                             OBJTYP_LFRAMED,
                             L_LFRCreateLArealikeIterator,
                             L_LFRDeleteLArealikeIterator,
                             L_LFRInitLArealikeIterator,
                             L_LFRNextLArealikeId,
                             L_LFRPrevLArealikeId,
                             L_LFRChangeLArealikeOrder,
                             L_LFRGetNumberOfLArealike,
                             L_LFROpenLFramed,
                             L_LFRCloseLFramed,
                             L_LFRDeleteLFramed,
                             L_LFRSave};
inline const ListApi kColumn{"column",
                             OBJTYP_LCOLUMN,
                             L_LCOLCreateLAreaIterator,
                             L_LCOLDeleteLAreaIterator,
                             L_LCOLInitLAreaIterator,
                             L_LCOLNextLAreaId,
                             L_LCOLPrevLAreaId,
                             L_LCOLChangeLAreaOrder,
                             L_LCOLGetNumberOfLArea,
                             L_LCOLOpenLColumn,
                             L_LCOLCloseLColumn,
                             L_LCOLDeleteLColumn,
                             L_LCOLSave};
inline const ListApi kMultiColumn{"multi-column",
                                  OBJTYP_LMULTICOLUMN,
                                  L_LMCOLCreateLArealikeIterator,
                                  L_LMCOLDeleteLArealikeIterator,
                                  L_LMCOLInitLArealikeIterator,
                                  L_LMCOLNextLArealikeId,
                                  L_LMCOLPrevLArealikeId,
                                  L_LMCOLChangeLArealikeOrder,
                                  L_LMCOLGetNumberOfLArealike,
                                  L_LMCOLOpenLMultiColumn,
                                  L_LMCOLCloseLMultiColumn,
                                  L_LMCOLDeleteLMultiColumn,
                                  L_LMCOLSave};

class LayoutTest : public lptest::LogPageTest {
protected:
    // Gives back the lock an add leaves on its child, so that only the caller's opens count.
    _LS_OBJID Loose(_LS_OBJID id) {
        if (id) Table()->Unlock(VantuIdLocal(id));
        return id;
    }
    bool Exists(_LS_OBJID id) const { return Table()->Exists(VantuIdLocal(id)); }
    int32_t Locks(_LS_OBJID id) const { return Table()->GetLockCount(VantuIdLocal(id)); }
    uint32_t ParentOf(_LS_OBJID id) const {
        const CVantuObject* object = Table()->Resident(VantuIdLocal(id));
        return object ? object->GetParentId() : 0;
    }
    // The parked identifier, left parked.
    _LS_OBJID Parked() const {
        const _LS_OBJID parked = Table()->GetFromScratch();
        if (parked) Table()->PutToScratch(VantuIdLocal(parked));
        return parked;
    }

    // The children of a list in the order a walk with the list's own iterator gives them.
    std::vector<Child> Walk(const ListApi& api, _LS_OBJID holder, bool fromEnd = false) {
        std::vector<Child> out;
        EXPECT_EQ(api.init(holder, nullptr, fromEnd ? 1 : 0), L_OK);
        for (int guard = 0; guard < 10000; ++guard) {
            Child c{1, static_cast<L_OBJTYPE>(99)};
            EXPECT_EQ((fromEnd ? api.prev : api.next)(holder, &c.id, &c.type, nullptr), L_OK);
            if (c.id == 0) {
                EXPECT_EQ(c.type, 0);
                break;
            }
            out.push_back(c);
        }
        return out;
    }
    uint32_t Count(const ListApi& api, _LS_OBJID holder) {
        uint32_t n = 12345;
        EXPECT_EQ(api.count(holder, &n), L_OK);
        return n;
    }

    template <class T> T& Obj(_LS_OBJID id) { return *dynamic_cast<T*>(Object(VantuIdLocal(id))); }
    bool Modified(_LS_OBJID id) {
        return (Table()->GetStatus(VantuIdLocal(id)) & CVantuObjList::kModified) != 0;
    }
    // The object's record at `version`, after the base part / whole.
    Bytes Stored(CVantuObject& object, uint32_t version) {
        const Bytes whole = Whole(object, version);
        EXPECT_GE(whole.size(), kBase);
        return Bytes(whole.begin() + static_cast<long>(kBase), whole.end());
    }
    Bytes Whole(CVantuObject& object, uint32_t version) {
        CLObjData buf;
        buf.SetVersion(version);
        object.Write(buf);
        EXPECT_EQ(buf.GetType(), object.GetType());
        return Bytes(buf.GetData(), buf.GetData() + buf.GetLength());
    }
    // Builds a T from `bytes` as its record at `version`; the failure, or {0, ""}.
    template <class T> Failure Load(uint32_t type, const Bytes& bytes, uint32_t version) {
        CLObjData record;
        record.SetVersion(version);
        record.SetType(type);
        record.SetLocalId(77);
        record.SetData(bytes.data(), static_cast<uint32_t>(bytes.size()));
        try {
            T loaded(Table(), record);
        } catch (CLError* e) {
            Failure r{e->GetErrorId(), e->GetErrorString()};
            e->Erase();
            return r;
        }
        return {};
    }
    // Every cut of a good record fails cleanly, and the whole record loads.
    template <class T> void EveryCutFails(uint32_t type, const Bytes& whole, uint32_t version) {
        EXPECT_EQ(Load<T>(type, whole, version).code, 0);
        for (size_t n = 0; n < whole.size(); ++n) {
            SCOPED_TRACE(n);
            EXPECT_NE(Load<T>(type, Bytes(whole.begin(), whole.begin() + static_cast<long>(n)), version).code,
                      0);
        }
    }
    // Every count word at the given offsets, made too big for the record, is refused (a shape count
    // below 1 is no rectangles, not too big, so -1 is not among the counts tried).
    template <class T>
    void BigCountsFail(uint32_t type, const Bytes& whole, std::initializer_list<size_t> at) {
        for (size_t offset : at) {
            for (uint32_t count : {0x7FFFFFFFu, 0x10000000u}) {
                SCOPED_TRACE(offset);
                Bytes bad = whole;
                for (int i = 0; i < 4; ++i) bad[offset + i] = static_cast<uint8_t>(count >> (8 * i));
                EXPECT_NE(Load<T>(type, bad, L_VANTU_VERSION).code, 0);
            }
        }
    }
    std::string DumpOf(CVantuObject& object) {
        std::vector<char> text(8192, 0);
        object.Dump(text.data(), text.size());
        return text.data();
    }

    // The page file made anew (version as given) with an open logical page.
    void Fresh(const std::string& name, uint32_t version = L_VANTU_VERSION) {
        NewPage(u"abc", name, version);
    }
};

// Builders of the texts the dump functions give, so that a dump can be compared whole.
class Text {
public:
    Text& operator<<(const char* s) {
        m_text += s;
        return *this;
    }
    template <class F> Text& With(F&& f) {
        std::vector<char> buf(4096, 0);
        size_t remaining = buf.size();
        f(buf.data(), &remaining);
        m_text += buf.data();
        return *this;
    }
    const std::string& str() const { return m_text; }

private:
    std::string m_text;
};

inline bool Same(const _LS_LINEATTR& a, const _LS_LINEATTR& b) {
    return a.style == b.style && a.width == b.width && a.color == b.color;
}
inline bool Same(const _LS_BORDER& a, const _LS_BORDER& b) {
    return Same(a.top, b.top) && Same(a.bottom, b.bottom) && Same(a.left, b.left) && Same(a.right, b.right);
}

} // namespace laytest
