#define VANTU_UNIT "LOPara"

// The walks of an output paragraph over what belongs to it: the boxes and rule lines placed
// relative to it, and the field codes, cross references and word infos of its elements, whose
// ranges come in the paragraph's own running text.

#include <unordered_set>

#include "blocks/Fields.h"
#include "core/HeldLock.h"
#include "codec/ErrorUtil.h"
#include "core/VantuObjList.h"
#include "logical/LLFormField.h"
#include "logical/LLPara.h"
#include "logical/LLTextLine.h"
#include "output/LOContainer.h"
#include "output/LOPara.h"

namespace {

// Letter positions come from the objects and are not checked: moving one wraps instead of
// overflowing.
int32_t Moved(int64_t value, int64_t by) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value + by)));
}

constexpr uint32_t kBox = 40;
constexpr uint32_t kHdrFooter = 42;
constexpr uint32_t kSection = 47;
constexpr const char kNoSection[] = "Section not exist";
constexpr const char kBadType[] = "Bad Textlike Type";

// Whether an element of `type` takes part in the walk (true), is passed over (false), or is of no
// kind a paragraph lists (raises).
bool Asks(uint32_t type, CLOPara::Walk walk, _LS_OBJID para) {
    switch (type) {
    case OBJTYP_LPARA:
    case OBJTYP_LTEXTLINE:
    case OBJTYP_LFORMGROUP:
        return true;
    case OBJTYP_LCHECKBOX:
    case OBJTYP_LCIRCLETEXT:
    case OBJTYP_LINPUTLINE:
        return walk == CLOPara::Walk::kWordInfo;
    case OBJTYP_CONST_TAB:
    case OBJTYP_CONST_NEWLINE:
    case OBJTYP_LFILLGRAPHICS:
        return false;
    default:
        V_RAISE(L_FERROR_INTERNAL, kBadType, para);
    }
}

uint32_t Switch(const CLOPara::Walk walk, uint32_t fieldCode, uint32_t crossRef, uint32_t wordInfo) {
    switch (walk) {
    case CLOPara::Walk::kFieldCode:
        return fieldCode;
    case CLOPara::Walk::kCrossRef:
        return crossRef;
    default:
        return wordInfo;
    }
}

} // namespace

// ---- the relative walk -----------------------------------------------------------------------------------

template <class Use> void CLOPara::WithRelativeContainer(Use&& use) {
    CVantuObjList& table = *GetOwner();
    uint32_t current = GetParentId();
    uint32_t type = table.GetObjType(current);
    // Climb the boxes; a damaged file may chain them in a circle, so none is passed twice.
    std::unordered_set<uint32_t> passed;
    while (type == kBox) {
        if (!passed.insert(current).second) V_RAISE(L_ERROR_OBJID, kNoSection, table.MakeObjId(current));
        CVantuObject* box = table.GetObject(current);
        if (!box) V_RAISE(L_ERROR_OBJID, kNoSection, table.MakeObjId(current));
        const uint32_t parent = box->GetParentId();
        table.Unlock(current);
        current = parent;
        type = table.GetObjType(current);
    }
    uint32_t container = 0;
    if (type == kSection)
        container = current;
    else if (static_cast<uint32_t>(table.GetObjType(GetParentId())) == kHdrFooter)
        container = GetParentId();
    // A paragraph of a cell, or of a box inside a header or footer, has nothing placed relative to it.
    if (container == 0) return;
    CVantuObject* object = table.GetObject(container);
    if (!object) V_RAISE(L_ERROR_OBJID, kNoSection, table.MakeObjId(container));
    vantu::HeldLock<uint32_t> hold(table, container);
    if (auto* c = dynamic_cast<CLOContainer*>(object)) use(*c);
}

void CLOPara::InitRelativeIterator() {
    V_GUARD(GetObjId(), {
        WarnIfNotOpened();
        WithRelativeContainer(
            [&](CLOContainer& c) { c.InitRelativeIterator(GetLocalId(), &m_relativeCursor, nullptr); });
    });
}

void CLOPara::NextRelativeId(_LS_OBJID* id) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(id, GetObjId());
        WarnIfNotOpened();
        *id = 0;
        WithRelativeContainer([&](CLOContainer& c) {
            if (m_relativeCursor == 0) return;
            *id = GetOwner()->MakeObjId(m_relativeCursor);
            uint32_t next = 0;
            uint32_t type = 0;
            c.NextRelativeId(m_relativeCursor, &next, &type, nullptr);
            m_relativeCursor = next;
        });
    });
}

void CLOPara::GetNumberOfRelative(uint32_t* count) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(count, GetObjId());
        *count = 0;
        WithRelativeContainer([&](CLOContainer& c) { c.GetNumberOfRelative(GetLocalId(), count); });
    });
}

// ---- field codes, cross references, word infos -----------------------------------------------------------

void CLOPara::StartElementWalk(Walk walk) {
    const int32_t e = m_walkIterators[static_cast<int>(walk)];
    const uint32_t type = m_textlike.GetObjType(e);
    if (!Asks(type, walk, GetObjId())) return;
    CVantuObject* element = m_textlike.GetTextlike(e);
    if (!element) return;
    switch (type) {
    case OBJTYP_LPARA: {
        auto& para = static_cast<CLLPara&>(*element);
        if (walk == Walk::kFieldCode)
            para.InitLFieldCodeIterator(nullptr, 0);
        else if (walk == Walk::kCrossRef)
            para.InitLCrossRefIterator(nullptr, 0);
        else
            para.InitPWordInfoIterator();
        break;
    }
    case OBJTYP_LTEXTLINE: {
        auto& line = static_cast<CLLTextLine&>(*element);
        if (walk == Walk::kFieldCode)
            line.InitLFieldCodeIterator();
        else if (walk == Walk::kCrossRef)
            line.InitLCrossRefIterator();
        else
            line.InitPWordInfoIterator();
        break;
    }
    case OBJTYP_LFORMGROUP:
        if (auto init = vantu::GetOutFormGroupServices().initWalk) init(*element, static_cast<int>(walk));
        break;
    default:
        static_cast<CLLFormObject&>(*element).InitPWordInfoIterator();
        break;
    }
}

void CLOPara::InitTextlikeWalk(Walk walk) {
    V_GUARD(GetObjId(), {
        const Settings s = ReadSettings();
        if (!Switch(walk, s.isFieldCode, s.isCrossRef, s.isWordInfo)) return;
        int32_t& entry = m_walkIterators[static_cast<int>(walk)];
        RenewEntry(entry);
        m_textlike.ResetTextIterator(entry);
        if (m_textlike.OpenNextTextlike(entry)) StartElementWalk(walk);
    });
}

void CLOPara::NextTextlikeWalk(Walk walk, _LS_COUNTRANGE* range, _LS_OBJID* id) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(range, GetObjId());
        vantu::RequireArg(id, GetObjId());
        *id = 0;
        const Settings s = ReadSettings();
        if (!Switch(walk, s.isFieldCode, s.isCrossRef, s.isWordInfo)) return;
        const int32_t e = m_walkIterators[static_cast<int>(walk)];
        // Before any Init there is no walk: it reports the end.
        if (e < 0) return;
        for (;;) {
            const uint32_t type = m_textlike.GetObjType(e);
            if (type == 0) return;
            CVantuObject* element = m_textlike.GetTextlike(e);
            if (Asks(type, walk, GetObjId()) && element) {
                switch (type) {
                case OBJTYP_LPARA: {
                    auto& para = static_cast<CLLPara&>(*element);
                    if (walk == Walk::kFieldCode)
                        para.NextLFieldCode(range, id, nullptr);
                    else if (walk == Walk::kCrossRef)
                        para.NextLCrossRefId(range, id, nullptr);
                    else
                        para.NextPWordInfoId(id, range);
                    break;
                }
                case OBJTYP_LTEXTLINE: {
                    auto& line = static_cast<CLLTextLine&>(*element);
                    if (walk == Walk::kFieldCode)
                        line.NextLFieldCode(range, id);
                    else if (walk == Walk::kCrossRef)
                        line.NextLCrossRefId(range, id);
                    else
                        line.NextPWordInfoId(id, range);
                    break;
                }
                case OBJTYP_LFORMGROUP: {
                    auto next = vantu::GetOutFormGroupServices().nextWalk;
                    if (!next) break;
                    int32_t lineFirst = -1;
                    next(*element, static_cast<int>(walk), range, id, &lineFirst);
                    // The group's items count from the text line that holds them; the group's
                    // stretch of the text starts at its own first letter. Without the move, an item
                    // of any line but the first would point at the letters of another one.
                    _LS_COUNTRANGE group{-1, -1};
                    if (*id != 0 && lineFirst >= 0) m_textlike.GetRange(group, e);
                    if (group.first >= 0 && group.last >= 0) {
                        const int32_t shift = Moved(lineFirst, -static_cast<int64_t>(group.first));
                        range->first = Moved(range->first, shift);
                        range->last = Moved(range->last, shift);
                    }
                    break;
                }
                default:
                    static_cast<CLLFormObject&>(*element).NextPWordInfoId(id, range);
                    break;
                }
                if (*id != 0) {
                    const int32_t start = m_textlike.GetTextStart(e);
                    range->first = Moved(range->first, start);
                    range->last = Moved(range->last, start);
                    return;
                }
            }
            if (!m_textlike.OpenNextTextlike(e)) {
                *id = 0;
                return;
            }
            StartElementWalk(walk);
        }
    });
}

void CLOPara::IsFormInPara(uint32_t* isForm) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(isForm, GetObjId());
        *isForm = 0;
        vantu::TextlikeEntry entry(m_textlike);
        while (m_textlike.OpenNextTextlike(entry.Index())) {
            const uint32_t type = m_textlike.GetObjType(entry.Index());
            if (type >= OBJTYP_LFORMGROUP && type <= OBJTYP_LFILLGRAPHICS) {
                *isForm = 1;
                return;
            }
        }
    });
}
