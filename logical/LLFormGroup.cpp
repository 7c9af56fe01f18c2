// Implements a form object that lists other text elements, nested groups among them, and has no
// letters of its own. Its range, text and length are computed at each request by opening the
// listed elements one after another. The three walks go through the same list: InitWalk starts the
// walk of the first element, and NextWalk takes items from the current element until it has none
// left, then starts the next. Nested groups are entered by recursion, which a per-thread list of
// running groups keeps from going round in a loop.
#define VANTU_UNIT "LLFormGroup"

#include "logical/LLFormGroup.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "VantuDump.h"
#include "VantuNames.h"
#include "blocks/Fields.h"
#include "core/HeldLock.h"
#include "codec/LObjData.h"
#include "blocks/LTextlikeList.h"
#include "codec/ErrorUtil.h"
#include "core/ObjectFactory.h"
#include "core/VantuObjList.h"
#include "logical/LLFillGraphics.h"
#include "logical/LLPara.h"
#include "logical/LLRuleLine.h"
#include "logical/LLTextLine.h"

namespace {

constexpr const char kUnit[] = "LLFormGroup";
constexpr const char kBadType[] = "Bad Textlike Type";

// Nested groups are followed as deep as their elements can be opened (at most 64 groups between an
// element and its paragraph). A chain of lists deeper than twice that only comes from a damaged file.
constexpr size_t kMaxNesting = 128;

// The groups whose computation or walk is running on this thread. A damaged file can list a group
// again below itself; the second visit is refused instead of recursing without end.
thread_local std::vector<const CLLFormGroup*> t_nesting;

// Marks a group as running until the end of the scope. If group A lists B and B lists A, the
// second visit to A finds it in t_nesting and throws. The same happens when code run for an
// element calls back into its group's walks or computed values on this thread.
class Nesting {
public:
    explicit Nesting(const CLLFormGroup& group) {
        if (t_nesting.size() >= kMaxNesting ||
            std::find(t_nesting.begin(), t_nesting.end(), &group) != t_nesting.end())
            throw std::runtime_error("form groups nested in a loop");
        // The entry is added last: when the check above throws, the destructor does not run, so
        // there must be nothing to take off.
        t_nesting.push_back(&group);
    }
    ~Nesting() { t_nesting.pop_back(); }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;
};

// The element classes a group makes, by object type; null for a type it does not hold.
vantu::ChildList::Make ElementMaker(uint32_t type) {
    using vantu::ChildList;
    switch (type) {
    case OBJTYP_LTEXTLINE:
        return ChildList::MakeChild<CLLTextLine>;
    case OBJTYP_LFORMGROUP:
        return ChildList::MakeChild<CLLFormGroup>;
    case OBJTYP_LCHECKBOX:
        return ChildList::MakeChild<CLLCheckBox>;
    case OBJTYP_LCIRCLETEXT:
        return ChildList::MakeChild<CLLCircleText>;
    case OBJTYP_LINPUTLINE:
        return ChildList::MakeChild<CLLInputLine>;
    case OBJTYP_LFILLGRAPHICS:
        return ChildList::MakeChild<CLLFillGraphics>;
    case OBJTYP_LRULELINE:
        return ChildList::MakeChild<CLLRuleLine>;
    default:
        return nullptr;
    }
}

bool IsLetteredField(uint32_t type) {
    return type == OBJTYP_LCHECKBOX || type == OBJTYP_LCIRCLETEXT || type == OBJTYP_LINPUTLINE;
}

// Gives a registered cursor of the list back on every way out.
class Cursor {
public:
    // A handle of its own keeps this pass apart from the list's default cursor, which the three
    // walks move through a null handle. Computing the text in the middle of a walk therefore does
    // not disturb the walk.
    explicit Cursor(CLLocalIdList& list) : m_list(list) {
        m_list.CreateIterator(&m_handle);
        m_list.InitIterator(m_handle, false);
    }
    // A destructor may run while another error is on its way, and an exception leaving it would
    // end the program, so errors from giving the cursor back are dropped.
    ~Cursor() {
        try {
            m_list.DeleteIterator(m_handle);
        } catch (CLError* e) {
            e->Erase();
        } catch (...) {
        }
    }
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;
    bool Next(uint32_t& id) { return m_list.NextId(id, m_handle); }

private:
    CLLocalIdList& m_list;
    L_ITERATOR m_handle = nullptr;
};

} // namespace

CLLFormGroup::CLLFormGroup(CVantuObjList* table, uint32_t parentLocalId)
    : CLLFormObject(table, OBJTYP_LFORMGROUP, parentLocalId, "CLLFormGroup", false) {}

CLLFormGroup::CLLFormGroup(CVantuObjList* table, CLObjData& record)
    : CLLFormObject(table, OBJTYP_LFORMGROUP, record, "CLLFormGroup", false) {
    V_GUARD(GetObjId(), {
        record.ReadFormType(m_formType);
        ReadLocalIdList(record, m_elements);
    });
}

CLLFormGroup::~CLLFormGroup() = default;

void CLLFormGroup::Write(CLObjData& buffer) {
    V_GUARD_SELF({
        // The form object's record without letters is the group's up to its round corner.
        CLLFormObject::Write(buffer);
        buffer.WriteFormType(m_formType);
        WriteLocalIdList(buffer, m_elements);
    });
}

void CLLFormGroup::Dump(char* buffer, size_t size) {
    CLLFormObject::Dump(buffer, size);
    vantu::DumpOut out(buffer, size);
    if (!out.Ok()) return;
    out.Name("FormType: ", L_GetFormTypeName(m_formType)).IdList("Text Line List: ", m_elements);
}

vantu::ChildList CLLFormGroup::Elements() {
    return vantu::ChildList(*this, m_elements, kUnit, vantu::kLogical);
}

// Both parts must match: with the file in slot 3, an identifier of slot 4 is refused even if its
// local id is in the list. Null passes, since it names no element to compare.
void CLLFormGroup::CheckOwnFile(_LS_OBJID id) const {
    // Elements are matched by local id: an identifier of another file or page could name another
    // element that happens to share it.
    if (id == 0 || !m_owner) return;
    if (VantuIdSlot(id) != m_owner->GetSlot() || VantuIdPage(id) != m_owner->GetPage())
        V_RAISE(L_ERROR_OBJID, "Id not Search", id);
}

// ---- object life --------------------------------------------------------------------------------------

void CLLFormGroup::DeleteLFormGroup() {
    V_GUARD(GetObjId(), {
        CheckWritable();
        DeleteForm();
    });
}

void CLLFormGroup::RemoveChild(uint32_t, uint32_t childLocalId) {
    V_GUARD(GetObjId(), { Elements().RemoveChild(childLocalId); });
}

void CLLFormGroup::DeleteChildren() {
    V_GUARD(GetObjId(), { Elements().DeleteOwned(); });
}

// ---- elements -----------------------------------------------------------------------------------------

_LS_OBJID CLLFormGroup::AddElement(uint32_t type) {
    return V_GUARD(GetObjId(), {
        const vantu::ChildList::Make make = ElementMaker(type);
        if (!make) V_RAISE(L_FERROR_INTERNAL, kBadType, GetObjId());
        return Elements().AddNew(make);
    });
}

// The checks come before the new object is made, and their order decides the error: an unsupported
// type is reported even when the file is read-only, and a read-only file is reported before a
// foreign `after`.
_LS_OBJID CLLFormGroup::InsertElement(uint32_t type, _LS_OBJID after) {
    return V_GUARD(GetObjId(), {
        const vantu::ChildList::Make make = ElementMaker(type);
        if (!make) V_RAISE(L_FERROR_INTERNAL, kBadType, GetObjId());
        CheckWritable();
        CheckOwnFile(after);
        return Elements().InsertNew(make, after);
    });
}

void CLLFormGroup::InsertThisElement(_LS_OBJID after) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        CheckOwnFile(after);
        Elements().InsertParked(after);
    });
}

void CLLFormGroup::CreateTextElementIterator(L_ITERATOR* handle) { Elements().CreateIterator(handle); }
void CLLFormGroup::DeleteTextElementIterator(L_ITERATOR handle) { Elements().DeleteIterator(handle); }
void CLLFormGroup::InitTextElementIterator(L_ITERATOR handle, int32_t fromEnd) {
    Elements().InitIterator(handle, fromEnd);
}
void CLLFormGroup::NextTextElement(_LS_OBJID* id, L_OBJTYPE* type, L_ITERATOR handle) {
    Elements().Next(id, type, handle);
}
void CLLFormGroup::PrevTextElement(_LS_OBJID* id, L_OBJTYPE* type, L_ITERATOR handle) {
    Elements().Prev(id, type, handle);
}

void CLLFormGroup::ChangeTextElementOrder(_LS_OBJID first, _LS_OBJID second) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        CheckOwnFile(first);
        CheckOwnFile(second);
        Elements().ChangeOrder(first, second);
    });
}

void CLLFormGroup::GetNumberOfTextElement(uint32_t* count) { Elements().Count(count); }

// ---- the three walks ----------------------------------------------------------------------------------

uint32_t CLLFormGroup::ElementType(uint32_t localId) const {
    const uint32_t type = static_cast<uint32_t>(m_owner->GetObjType(localId));
    // An element whose object is gone (a walk may stand on one) cannot be opened.
    if (type == OBJTYP_NOOBJ) V_RAISE(L_ERROR_OBJID, "Bad localId", m_owner->MakeObjId(localId));
    return type;
}

void CLLFormGroup::StartOn(Walk walk, uint32_t localId) {
    const uint32_t type = ElementType(localId);
    if (type != OBJTYP_LTEXTLINE && type != OBJTYP_LFORMGROUP) {
        // Constants and form fields give nothing to a walk; anything else has no place in a group.
        if (type == OBJTYP_CONST_TAB || type == OBJTYP_CONST_NEWLINE || IsLetteredField(type) ||
            type == OBJTYP_LFILLGRAPHICS)
            return;
        V_RAISE(L_FERROR_INTERNAL, kBadType, GetObjId());
    }
    CVantuObject* element = vantu::OpenTyped(*m_owner, localId, type);
    if (!element) V_RAISE(L_ERROR_OBJID, "Bad localId", m_owner->MakeObjId(localId));
    // Declared right after the successful open, so the lock goes back on every way out, also when
    // starting the walk raises.
    vantu::HeldLock<uint32_t> release(*m_owner, localId);
    if (type == OBJTYP_LTEXTLINE) {
        auto& line = *static_cast<CLLTextLine*>(element);
        switch (walk) {
        case Walk::kFieldCode:
            line.InitLFieldCodeIterator();
            break;
        case Walk::kCrossRef:
            line.InitLCrossRefIterator();
            break;
        case Walk::kWordInfo:
            line.InitPWordInfoIterator();
            break;
        }
    } else {
        static_cast<CLLFormGroup*>(element)->InitWalk(walk);
    }
}

// True means that this element gave an item; false means that it has none left, and the caller's
// results are then untouched. `lineFirst`, when wanted, receives the first letter of the text line
// that holds the item: if a line starting at letter 40 sits two groups deep, both groups pass 40
// up unchanged.
bool CLLFormGroup::StepOn(Walk walk, uint32_t localId, _LS_COUNTRANGE* range, _LS_OBJID* id,
                          int32_t* lineFirst) {
    const uint32_t type = ElementType(localId);
    if (type != OBJTYP_LTEXTLINE && type != OBJTYP_LFORMGROUP) {
        if (type == OBJTYP_CONST_TAB || type == OBJTYP_CONST_NEWLINE || IsLetteredField(type) ||
            type == OBJTYP_LFILLGRAPHICS)
            return false;
        V_RAISE(L_FERROR_INTERNAL, kBadType, GetObjId());
    }
    CVantuObject* element = vantu::OpenTyped(*m_owner, localId, type);
    if (!element) V_RAISE(L_ERROR_OBJID, "Bad localId", m_owner->MakeObjId(localId));
    vantu::HeldLock<uint32_t> release(*m_owner, localId);
    // Only an element that gives an item writes the caller's range.
    _LS_COUNTRANGE got{-1, -1};
    _LS_OBJID item = 0;
    int32_t holder = -1;
    if (type == OBJTYP_LTEXTLINE) {
        auto& line = *static_cast<CLLTextLine*>(element);
        switch (walk) {
        case Walk::kFieldCode:
            line.NextLFieldCode(&got, &item);
            break;
        case Walk::kCrossRef:
            line.NextLCrossRefId(&got, &item);
            break;
        case Walk::kWordInfo:
            line.NextPWordInfoId(&item, &got);
            break;
        }
        if (item != 0 && lineFirst) {
            _LS_COUNTRANGE letters{-1, -1};
            line.GetRange(&letters);
            holder = letters.first;
        }
    } else {
        static_cast<CLLFormGroup*>(element)->NextWalk(walk, &got, &item, lineFirst ? &holder : nullptr);
    }
    if (item == 0) return false;
    *range = got;
    *id = item;
    if (lineFirst) *lineFirst = holder;
    return true;
}

// The position is cleared first, so an empty list leaves a walk that NextWalk reports as ended. It
// is set before StartOn runs, so a failed start leaves the walk on that element. The three kinds
// of walk share the list's default cursor: run one to its end before starting another kind on the
// same group.
void CLLFormGroup::InitWalk(Walk walk) {
    V_GUARD(GetObjId(), {
        Nesting nesting(*this);
        uint32_t& at = Position(walk);
        at = 0;
        m_elements.InitIterator(nullptr, false);
        uint32_t first = 0;
        if (!m_elements.NextId(first, nullptr)) return;
        at = first;
        StartOn(walk, first);
    });
}

void CLLFormGroup::NextWalk(Walk walk, _LS_COUNTRANGE* range, _LS_OBJID* id, int32_t* lineFirst) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(range, GetObjId());
        vantu::RequireArg(id, GetObjId());
        Nesting nesting(*this);
        *id = 0;
        uint32_t& at = Position(walk);
        // Every turn moves the list's cursor one element on, so the loop ends with the list.
        while (at != 0) {
            if (StepOn(walk, at, range, id, lineFirst)) return;
            uint32_t next = 0;
            if (!m_elements.NextId(next, nullptr)) {
                at = 0;
                return;
            }
            // A walk that fails to start here stays on this element until it is started again.
            at = next;
            StartOn(walk, next);
        }
    });
}

// These entry points hide the form object's methods of the same names, which are not virtual.
// Called through a CLLFormObject reference, the base versions would run and cut the walk to a
// range that a group does not have.
void CLLFormGroup::InitLFieldCodeIterator() { InitWalk(Walk::kFieldCode); }
void CLLFormGroup::InitLCrossRefIterator() { InitWalk(Walk::kCrossRef); }
void CLLFormGroup::InitPWordInfoIterator() { InitWalk(Walk::kWordInfo); }
void CLLFormGroup::NextLFieldCode(_LS_COUNTRANGE* range, _LS_OBJID* fieldCode) {
    NextWalk(Walk::kFieldCode, range, fieldCode);
}
void CLLFormGroup::NextLCrossRefId(_LS_COUNTRANGE* range, _LS_OBJID* crossRef) {
    NextWalk(Walk::kCrossRef, range, crossRef);
}
void CLLFormGroup::NextPWordInfoId(_LS_OBJID* wordInfo, _LS_COUNTRANGE* range) {
    NextWalk(Walk::kWordInfo, range, wordInfo);
}

// ---- computed from the elements -----------------------------------------------------------------------

template <class Each> void CLLFormGroup::ForEachElement(Each&& each) {
    // Visits the elements in list order, one open at a time at this level. An element whose object
    // is gone ends the whole pass with an error, so the callers gather into a local value and
    // write the result only after the pass.
    Nesting nesting(*this);
    Cursor cursor(m_elements);
    uint32_t localId = 0;
    while (cursor.Next(localId)) {
        const uint32_t type = ElementType(localId);
        // Fill graphics have no letters: passed over without being opened.
        if (type == OBJTYP_LFILLGRAPHICS) continue;
        if (type != OBJTYP_LTEXTLINE && type != OBJTYP_LFORMGROUP && !IsLetteredField(type))
            V_RAISE(L_FERROR_INTERNAL, kBadType, GetObjId());
        CVantuObject* element = vantu::OpenTyped(*m_owner, localId, type);
        if (!element) V_RAISE(L_ERROR_OBJID, "Bad localId", m_owner->MakeObjId(localId));
        vantu::HeldLock<uint32_t> release(*m_owner, localId);
        each(type, *element);
    }
}

// No minimum or maximum is taken: the first element with letters gives the start and the last one
// the end, so the list must follow the order of the text. Elements (10, 14), an empty nested group
// and (15, 20) give (10, 20); a group with no elements gives (-1, -1).
void CLLFormGroup::GetRange(_LS_COUNTRANGE* range) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(range, GetObjId());
        _LS_COUNTRANGE result{-1, -1};
        ForEachElement([&](uint32_t type, CVantuObject& element) {
            _LS_COUNTRANGE r{-1, -1};
            // The split by class is needed because GetRange is not virtual. Through CLLFormObject
            // a nested group would answer (-1, -1), as an object without letters, and its elements
            // would be missed. GetText and GetTextLength split for the same reason.
            if (type == OBJTYP_LTEXTLINE)
                static_cast<CLLTextLine&>(element).GetRange(&r);
            else if (type == OBJTYP_LFORMGROUP)
                static_cast<CLLFormGroup&>(element).GetRange(&r);
            else
                static_cast<CLLFormObject&>(element).GetRange(&r);
            // An element without letters has nothing to add: taking its (-1, -1) would end the
            // group's range before it begins.
            if (r.last < 0) return;
            if (result.first == -1) result.first = r.first;
            result.last = r.last;
        });
        *range = result;
    });
}

void CLLFormGroup::GetText(std::u16string& text) {
    V_GUARD(GetObjId(), {
        std::u16string result;
        ForEachElement([&](uint32_t type, CVantuObject& element) {
            std::u16string part;
            if (type == OBJTYP_LTEXTLINE)
                static_cast<CLLTextLine&>(element).GetText(part);
            else if (type == OBJTYP_LFORMGROUP)
                static_cast<CLLFormGroup&>(element).GetText(part);
            else
                static_cast<CLLFormObject&>(element).GetText(part);
            // Appending through c_str() ends a part at its first zero unit, so the parts join into
            // one text without terminators in between.
            result.append(part.c_str());
        });
        text = std::move(result);
    });
}

// Adds up the lengths the elements report, without building the text: 5, 0 and 6 give 11.
void CLLFormGroup::GetTextLength(uint32_t* length) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(length, GetObjId());
        uint32_t total = 0;
        ForEachElement([&](uint32_t type, CVantuObject& element) {
            uint32_t n = 0;
            if (type == OBJTYP_LTEXTLINE)
                static_cast<CLLTextLine&>(element).GetTextLength(&n);
            else if (type == OBJTYP_LFORMGROUP)
                static_cast<CLLFormGroup&>(element).GetTextLength(&n);
            else
                static_cast<CLLFormObject&>(element).GetTextLength(&n);
            total += n;
        });
        *length = total;
    });
}

// ---- plain fields -------------------------------------------------------------------------------------

V_FIELD(CLLFormGroup, FormType, _LE_FORMTYPE, m_formType)

// ---- registration -------------------------------------------------------------------------------------

namespace vantu {

namespace {

_LS_COUNTRANGE GroupRangeOf(CVantuObject& group) {
    _LS_COUNTRANGE range{-1, -1};
    static_cast<CLLFormGroup&>(group).GetRange(&range);
    return range;
}

} // namespace

// The first entry serves loading from a record, the second making a new group as a text element,
// and the third reading the letters of a listed group through the GetRange that computes them from
// its elements.
void RegisterLogicalFormGroupClasses(ObjectFactory& factory) {
    factory.Register(OBJTYP_LFORMGROUP, {LoadObject<CLLFormGroup>, nullptr});
    SetTextElementMaker(OBJTYP_LFORMGROUP, ChildList::MakeChild<CLLFormGroup>);
    SetTextlikeRange(OBJTYP_LFORMGROUP, GroupRangeOf);
}

} // namespace vantu
