// Gives the paragraph its child lists, links and small stored values. Each list call builds a
// short-lived view over one of three id lists that live in the paragraph, so iterators outlast the
// view; the shared list code adds, walks and counts, and the code here supplies the class to make
// and turns page letters into paragraph positions. Children keep their ranges in page letters, so
// the start of the text region is added on the way in and subtracted on the way out. Form classes
// and the callbacks for ranges and runs are process-wide and must be installed before they are
// used.
#define VANTU_UNIT "LLPara"

// The paragraph's children and links: its text elements (text lines and form objects), field
// codes and cross references, the word infos over its letters, its document and flow links, the
// drop cap of its current format, its counter, flag, shapes and pixel range, and the object slots
// that act on its children.

#include <utility>

#include "VantuDump.h"
#include "blocks/ChildList.h"
#include "blocks/Fields.h"
#include "blocks/LTextlikeList.h"
#include "codec/ErrorUtil.h"
#include "core/HeldLock.h"
#include "core/LogOnly.h"
#include "core/ObjectFactory.h"
#include "core/VantuObjList.h"
#include "logical/LLCrossRef.h"
#include "logical/LLFieldCode.h"
#include "logical/LLLogicalPage.h"
#include "logical/LLPara.h"
#include "logical/LLParaStyle.h"
#include "logical/LLTextLine.h"
#include "physical/LPPhysicalPage.h"

namespace {

constexpr const char kUnit[] = "LLPara";

// The classes of the form objects, installed by their family (56 to 60).
vantu::ChildList::Make g_formMakers[OBJTYP_LFILLGRAPHICS - OBJTYP_LFORMGROUP + 1] = {};

// Both ends belong to the family, so types 56 to 60 pass and give table indices 0 to 4.
// g_formMakers is indexed only after this test, which keeps the subtraction from running out of
// the table.
bool IsForm(uint32_t type) { return type >= OBJTYP_LFORMGROUP && type <= OBJTYP_LFILLGRAPHICS; }

bool Holds(const CLLocalIdList& list, uint32_t localId) {
    // The visitor returns nothing, so a match cannot end the walk; the flag is or-ed with its old
    // value so that later entries do not clear it again.
    bool found = false;
    list.ForEach([&](uint32_t id) { found = found || id == localId; });
    return found;
}

_LS_COUNTRANGE ParaRangeOf(CVantuObject& para) {
    _LS_COUNTRANGE region{0, 0};
    // The cast is unchecked. The function is installed for OBJTYP_LPARA only, and it must not be
    // handed an object of another class.
    static_cast<CLLPara&>(para).GetTextRegion(&region);
    return region;
}

_LS_COUNTRANGE LineRangeOf(CVantuObject& line) {
    // Starts from (-1, -1), the same pair the ranged walks below use for no range, whereas a
    // paragraph starts from the empty range (0, 0).
    _LS_COUNTRANGE range{-1, -1};
    static_cast<CLLTextLine&>(line).GetRange(&range);
    return range;
}

CLLLogicalPage& PageOf(CVantuObject& logicalPage) { return static_cast<CLLLogicalPage&>(logicalPage); }

// The logical page's text-run iterators, as the text walk of output paragraphs uses them.
vantu::TextRunServices LogicalPageRuns() {
    // The callbacks capture nothing and get the page as an argument, so one set serves every
    // logical page. A walk needs create first, because its handle goes into initInRange and next,
    // and it ends with release. The two end-of-run settings take no handle: they are made on the
    // page and not on one iterator.
    vantu::TextRunServices runs;
    runs.create = [](CVantuObject& page) {
        // A negative number stands for no iterator, as it does for the paragraph's own slot.
        int32_t handle = -1;
        PageOf(page).CreateTextRunIterator(&handle);
        return handle;
    };
    runs.initInRange = [](CVantuObject& page, int32_t iterator, _LS_COUNTRANGE range) {
        PageOf(page).InitTextRunIteratorInRange(range, iterator);
    };
    runs.setEndOfTextRun = [](CVantuObject& page, uint32_t bits, uint32_t atTab) {
        PageOf(page).SetEndOfTextRun(bits, atTab);
    };
    runs.setEndOfTextRunBeforeMakeUp = [](CVantuObject& page, uint32_t bits) {
        PageOf(page).SetEndOfTextRunBeforeMakeUp(bits);
    };
    runs.next = [](CVantuObject& page, int32_t iterator, _LS_COUNTRANGE& piece) {
        uint32_t found = 0;
        PageOf(page).NextTextRun(&piece, &found, iterator);
        return found != 0;
    };
    runs.release = [](CVantuObject& page, int32_t iterator) { PageOf(page).DeleteTextRunIterator(iterator); };
    return runs;
}

} // namespace

namespace vantu {

// Returns the maker that was installed before, so a caller can put it back later. A type outside
// the form family changes nothing and returns null, which looks the same as the first installation
// for a valid type.
ChildList::Make SetTextElementMaker(uint32_t type, ChildList::Make make) {
    if (!IsForm(type)) return nullptr;
    return std::exchange(g_formMakers[type - OBJTYP_LFORMGROUP], make);
}

// Besides the three load functions this installs the range and run callbacks, which text-like
// lists and output paragraphs need from the logical side. The form types are not registered here;
// their makers come in through SetTextElementMaker.
void RegisterLogicalTextClasses(ObjectFactory& factory) {
    factory.Register(OBJTYP_LTEXTLINE, {LoadObject<CLLTextLine>, nullptr});
    factory.Register(OBJTYP_LCROSSREF, {LoadObject<CLLCrossRef>, nullptr});
    factory.Register(OBJTYP_LFIELDCODE, {LoadObject<CLLFieldCode>, nullptr});
    SetTextlikeRange(OBJTYP_LPARA, ParaRangeOf);
    SetTextlikeRange(OBJTYP_LTEXTLINE, LineRangeOf);
    SetTextRunServices(LogicalPageRuns());
}

} // namespace vantu

// ---- text elements ------------------------------------------------------------------------------------

vantu::ChildList CLLPara::TextElements() {
    // The view is made anew for each call and refers to m_textElements, where the ids and the
    // iterators stay. That is why a handle created through one view can be used through the next.
    return vantu::ChildList(*this, m_textElements, kUnit, vantu::kLogical);
}
vantu::ChildList CLLPara::FieldCodes() {
    return vantu::ChildList(*this, m_fieldCodes, kUnit, vantu::kLogical);
}
vantu::ChildList CLLPara::CrossRefs() { return vantu::ChildList(*this, m_crossRefs, kUnit, vantu::kLogical); }

_LS_OBJID CLLPara::AddLTextLine() { return TextElements().Add<CLLTextLine>(); }
_LS_OBJID CLLPara::InsertLTextLine(_LS_OBJID after) { return TextElements().Insert<CLLTextLine>(after); }
// Only the place is passed. The object to insert is the one whose identifier was parked before, so
// that step has to come first.
void CLLPara::InsertThisLTextLine(_LS_OBJID after) { TextElements().InsertParked(after); }

namespace {

// The class a form type is made as; L_FERROR_INTERNAL while its family has installed none.
vantu::ChildList::Make FormMaker(const CLLPara& para, uint32_t type) {
    // The maker is looked up first but judged last: on a read-only file the caller gets the
    // read-only refusal even when the type has no maker. The table is not touched for a type
    // outside the family, which ends in the same error as an empty slot.
    vantu::ChildList::Make make = IsForm(type) ? g_formMakers[type - OBJTYP_LFORMGROUP] : nullptr;
    para.CheckWritable();
    if (!make) V_RAISE(L_FERROR_INTERNAL, "Form objects not available", para.GetObjId());
    return make;
}

} // namespace

_LS_OBJID CLLPara::AddForm(uint32_t type) {
    // FormMaker runs as an argument of AddNew, so both of its refusals come before a form is made
    // or the list changes.
    return V_GUARD(GetObjId(), { return TextElements().AddNew(FormMaker(*this, type)); });
}

_LS_OBJID CLLPara::InsertForm(uint32_t type, _LS_OBJID after) {
    return V_GUARD(GetObjId(), { return TextElements().InsertNew(FormMaker(*this, type), after); });
}

void CLLPara::CreateTextElementIterator(L_ITERATOR* handle) { TextElements().CreateIterator(handle); }
void CLLPara::DeleteTextElementIterator(L_ITERATOR handle) { TextElements().DeleteIterator(handle); }
void CLLPara::InitTextElementIterator(L_ITERATOR handle, int32_t fromEnd) {
    TextElements().InitIterator(handle, fromEnd);
}
void CLLPara::NextTextElement(_LS_OBJID* id, L_OBJTYPE* type, L_ITERATOR handle) {
    TextElements().Next(id, type, handle);
}
void CLLPara::PrevTextElement(_LS_OBJID* id, L_OBJTYPE* type, L_ITERATOR handle) {
    TextElements().Prev(id, type, handle);
}
void CLLPara::ChangeTextElementOrder(_LS_OBJID first, _LS_OBJID second) {
    TextElements().ChangeOrder(first, second);
}
void CLLPara::GetNumberOfTextElement(uint32_t* count) { TextElements().Count(count); }

void CLLPara::IsFormInPara(uint32_t* result) {
    // The walk uses the list's cursor for the null handle and rewinds it first. A caller in the
    // middle of a null-handle walk over the text elements therefore loses its place and has to
    // start again, while walks with handles of their own are not moved here.
    V_GUARD(GetObjId(), {
        vantu::RequireArg(result, GetObjId());
        *result = 0;
        m_textElements.InitIterator(nullptr, false);
        uint32_t id = 0;
        while (m_textElements.NextId(id, nullptr)) {
            if (IsForm(static_cast<uint32_t>(m_owner->GetObjType(id)))) {
                *result = 1;
                // Leaves the guarded block at the first form; the result is already written and no
                // lock is held at this point.
                return;
            }
        }
    });
}

// ---- field codes and cross references -------------------------------------------------------------------

namespace {

// One step of a field-code or cross-reference walk: the child and its range relative to the
// paragraph, or the null id and (-1, -1) at the end. An entry that is not an object of the list's
// class cannot be read and fails with `missing`.
template <class Child>
void StepRanged(CLLPara& para, vantu::ChildList list, bool forward, const char* missing,
                _LS_COUNTRANGE* range, _LS_OBJID* id, L_ITERATOR handle) {
    // Both pointers are checked before the list is asked, so a refused call does not move the
    // cursor.
    vantu::RequireArg(range, para.GetObjId());
    vantu::RequireArg(id, para.GetObjId());
    const _LS_OBJID child = forward ? list.Next(id, handle) : list.Prev(id, handle);
    if (child == 0) {
        *range = _LS_COUNTRANGE{-1, -1};
        return;
    }
    // Example: with the paragraph at 100 to 150, a child stored as 110 to 115 is handed out as 10
    // to 15. The result is not clipped, so a child that starts before the paragraph gives a
    // negative first position.
    _LS_COUNTRANGE region{0, 0};
    para.GetTextRegion(&region);
    CVantuObjList& table = *para.GetOwner();
    const uint32_t local = VantuIdLocal(child);
    CVantuObject* object = vantu::OpenTyped(table, local, Child::kObjType);
    // The cursor has already moved when this is raised, so a caller that goes on calling gets the
    // entry after the unreadable one. The range is not written in that case.
    if (!object) V_RAISE(L_ERROR_OBJID, missing, child);
    // Gives the child back when the function ends, also when GetRange fails.
    vantu::HeldLock<uint32_t> unlock(table, local);
    static_cast<Child*>(object)->GetRange(range);
    range->first -= region.first;
    range->last -= region.first;
}

// Puts a cursor of the list on its first entry; a handle the list did not hand out is refused.
void InitFirst(CLLocalIdList& list, const CVantuObject& holder, L_ITERATOR handle) {
    // A null handle means the list's own cursor and needs no check. The test has to come before
    // InitIterator, so that a foreign handle is reported with the paragraph's identifier.
    if (handle && list.FindIterator(handle) < 0)
        V_RAISE(L_ERROR_PARAMETER, "Unknown iterator", holder.GetObjId());
    list.InitIterator(handle, false);
}

} // namespace

_LS_OBJID CLLPara::AddLFieldCode(_LS_COUNTRANGE range) {
    // The range is relative to the paragraph: with the text region at 100 to 150, 5 to 9 is stored
    // as 105 to 109. The sums are made in 64 bits so that a huge offset cannot wrap past the
    // check. The upper limit is the page's letter count and not the paragraph's end; an empty
    // range and one that ends exactly at the count are accepted.
    return V_GUARD(GetObjId(), {
        CheckWritable();
        _LS_COUNTRANGE region{0, 0};
        GetTextRegion(&region);
        const int64_t first = int64_t{region.first} + range.first;
        const int64_t last = int64_t{region.first} + range.last;
        // Checked before the field code is made: a refused range leaves nothing behind.
        const int64_t count = PhysicalPage().GetNumberOfLetters(nullptr);
        if (first < 0 || first > last || last > count)
            V_RAISE(L_ERROR_RANGE, "Too small or big value", PhysicalPage().GetObjId());
        const _LS_OBJID made = FieldCodes().Add<CLLFieldCode>();
        CLLFieldCode* code = static_cast<CLLFieldCode*>(m_owner->FindEntry(VantuIdLocal(made))->object);
        try {
            code->SetRange(_LS_COUNTRANGE{static_cast<int32_t>(first), static_cast<int32_t>(last)});
        } catch (...) {
            // The field code without its range goes again.
            try {
                // At this point the new code is already in the list, so it has to be deleted as an
                // object and not just dropped.
                code->Delete();
            } catch (CLError* e) {
                // A failure of the clean-up is discarded so that the caller learns why the range
                // was refused. The inner handler is finished by then, and the rethrow below passes
                // on the first error.
                e->Erase();
            }
            throw;
        }
        MarkModified();
        return made;
    });
}

void CLLPara::CreateLFieldCodeIterator(L_ITERATOR* handle) { FieldCodes().CreateIterator(handle); }
void CLLPara::DeleteLFieldCodeIterator(L_ITERATOR handle) { FieldCodes().DeleteIterator(handle); }
void CLLPara::InitLFieldCodeIterator(L_ITERATOR handle, int32_t fromEnd) {
    FieldCodes().InitIterator(handle, fromEnd);
}
void CLLPara::NextLFieldCode(_LS_COUNTRANGE* range, _LS_OBJID* id, L_ITERATOR handle) {
    V_GUARD(GetObjId(), {
        StepRanged<CLLFieldCode>(*this, FieldCodes(), true, "Parent FieldCode not exist", range, id, handle);
    });
}
void CLLPara::PrevLFieldCode(_LS_COUNTRANGE* range, _LS_OBJID* id, L_ITERATOR handle) {
    V_GUARD(GetObjId(), {
        StepRanged<CLLFieldCode>(*this, FieldCodes(), false, "Parent FieldCode not exist", range, id, handle);
    });
}
void CLLPara::GetNumberOfLFieldCode(uint32_t* count) { FieldCodes().Count(count); }
// The walks of text lines and form objects start here: no warning, and they filter themselves.
void CLLPara::InitLFieldCodeIteratorInRange(_LS_COUNTRANGE, L_ITERATOR handle) {
    V_GUARD(GetObjId(), { InitFirst(m_fieldCodes, *this, handle); });
}

_LS_OBJID CLLPara::AddLCrossRef() { return CrossRefs().Add<CLLCrossRef>(); }
void CLLPara::CreateLCrossRefIterator(L_ITERATOR* handle) { CrossRefs().CreateIterator(handle); }
void CLLPara::DeleteLCrossRefIterator(L_ITERATOR handle) { CrossRefs().DeleteIterator(handle); }
void CLLPara::InitLCrossRefIterator(L_ITERATOR handle, int32_t fromEnd) {
    CrossRefs().InitIterator(handle, fromEnd);
}
void CLLPara::NextLCrossRefId(_LS_COUNTRANGE* range, _LS_OBJID* id, L_ITERATOR handle) {
    V_GUARD(GetObjId(), {
        StepRanged<CLLCrossRef>(*this, CrossRefs(), true, "Parent CrossRef not exist", range, id, handle);
    });
}
void CLLPara::PrevLCrossRefId(_LS_COUNTRANGE* range, _LS_OBJID* id, L_ITERATOR handle) {
    V_GUARD(GetObjId(), {
        StepRanged<CLLCrossRef>(*this, CrossRefs(), false, "Parent CrossRef not exist", range, id, handle);
    });
}
void CLLPara::GetNumberOfLCrossRef(uint32_t* count) { CrossRefs().Count(count); }
void CLLPara::InitLCrossRefIteratorInRange(_LS_COUNTRANGE, L_ITERATOR handle) {
    // As with the field codes, the range plays no part: the walk begins at the first entry, and
    // the caller compares the range each step returns.
    V_GUARD(GetObjId(), { InitFirst(m_crossRefs, *this, handle); });
}

// ---- word infos ---------------------------------------------------------------------------------------

void CLLPara::InitPWordInfoIterator() {
    V_GUARD(GetObjId(), {
        _LS_COUNTRANGE region{0, 0};
        GetTextRegion(&region);
        PhysicalPage().InitPWordInfoIterator(&region);
    });
}

void CLLPara::InitPWordInfoIteratorInRange(_LS_COUNTRANGE range) {
    V_GUARD(GetObjId(), { PhysicalPage().InitPWordInfoIterator(&range); });
}

void CLLPara::NextPWordInfoId(_LS_OBJID* id, _LS_COUNTRANGE* range) {
    // The range is read as well as written, because its value on entry is handed to the physical
    // page. At the end of the words the id is 0 and the range stays as the caller gave it. For a
    // word with an end in the paragraph, both borders included, the result is relative to the
    // paragraph's start.
    V_GUARD(GetObjId(), {
        vantu::RequireArg(id, GetObjId());
        vantu::RequireArg(range, GetObjId());
        _LS_COUNTRANGE region{0, 0};
        GetTextRegion(&region);
        _LS_COUNTRANGE found = *range;
        PhysicalPage().NextPWordInfoId(id, &found);
        if (*id == 0) return;
        auto inside = [&](int32_t p) { return p >= region.first && p <= region.last; };
        if (inside(found.first) || inside(found.last)) {
            const int32_t length = region.last - region.first;
            // Clips to the paragraph after shifting. With the region at 100 to 150, a word at 95
            // to 104 becomes 0 to 4 and one at 148 to 155 becomes 48 to 50. The difference is
            // taken in 64 bits so that it cannot overflow.
            auto relative = [&](int32_t p) {
                const int64_t r = int64_t{p} - region.first;
                return static_cast<int32_t>(r < 0 ? 0 : (r > length ? length : r));
            };
            found = _LS_COUNTRANGE{relative(found.first), relative(found.last)};
        }
        *range = found;
    });
}

// ---- links ----------------------------------------------------------------------------------------------

void CLLPara::SetDParaAttrId(_LS_OBJID attr) {
    V_GUARD(GetObjId(), { vantu::SetField(*this, m_docParaAttr, attr); });
}

void CLLPara::GetDParaAttrId(_LS_OBJID* attr) {
    // The pointer is checked before the link is read. A link whose object is missing is answered
    // with 0 and not with an error, so callers need not test for existence themselves.
    V_GUARD(GetObjId(), {
        vantu::RequireArg(attr, GetObjId());
        const _LS_OBJID id = vantu::ReadWhole(*this, m_docParaAttr);
        if (id != 0 && !m_owner->Exists(id)) {
            // Gone: forgotten in memory; the record changes only when the paragraph is written anyway.
            m_docParaAttr = 0;
            *attr = 0;
            return;
        }
        *attr = id;
    });
}

void CLLPara::SetNextLPara(_LS_OBJID para) {
    // The identifier is converted on the way in and converted back by ReadPageRelative on the way
    // out. The field therefore holds the stored form, and code that needs the neighbour has to go
    // through GetNextLPara and not read m_next.
    V_GUARD(GetObjId(), { vantu::SetField(*this, m_next, vantu::StorePageRelative(*this, para)); });
}

void CLLPara::GetNextLPara(_LS_OBJID* para) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(para, GetObjId());
        *para = vantu::ReadPageRelative(*this, m_next);
    });
}

void CLLPara::SetPrevLPara(_LS_OBJID para) {
    V_GUARD(GetObjId(), { vantu::SetField(*this, m_prev, vantu::StorePageRelative(*this, para)); });
}

void CLLPara::GetPrevLPara(_LS_OBJID* para) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(para, GetObjId());
        *para = vantu::ReadPageRelative(*this, m_prev);
    });
}

// ---- counter, flag, shapes, pixel range -------------------------------------------------------------------

void CLLPara::GetCrossRefCounter(uint32_t* count) {
    // The counter is signed and a negative value is reported as 0. Dump prints the same field by a
    // plain cast, so there -1 shows up as 4294967295.
    V_GUARD(GetObjId(), {
        vantu::RequireArg(count, GetObjId());
        *count = m_crossRefCounter > 0 ? static_cast<uint32_t>(m_crossRefCounter) : 0u;
    });
}

void CLLPara::AddCrossRef() {
    // Counting up and down share one helper; the flag gives the direction, true here and false in
    // ReleaseCrossRef.
    V_GUARD(GetObjId(), { vantu::CountCrossRef(*this, m_crossRefCounter, true, VANTU_UNIT); });
}

void CLLPara::ReleaseCrossRef() {
    V_GUARD(GetObjId(), { vantu::CountCrossRef(*this, m_crossRefCounter, false, VANTU_UNIT); });
}

void CLLPara::SetSparse(uint32_t sparse) {
    V_GUARD(GetObjId(), { vantu::SetField(*this, m_sparse, sparse); });
}

void CLLPara::GetSparse(uint32_t* sparse) {
    V_GUARD(GetObjId(), { vantu::GetField(*this, m_sparse, sparse); });
}

void CLLPara::SetShape(_LS_SHAPE shape) {
    // The read-only test comes before the shape is touched, and the paragraph is marked modified
    // only after Set has accepted the shape, so a refused one leaves no mark.
    V_GUARD(GetObjId(), {
        CheckWritable();
        m_shape.Set(shape, GetObjId());
        MarkModified();
    });
}

void CLLPara::GetShape(_LS_SHAPE* shape) {
    V_GUARD(GetObjId(), { m_shape.Get(shape, GetObjId()); });
}

void CLLPara::SetTextShape(_LS_SHAPE shape) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        m_textShape.Set(shape, GetObjId());
        MarkModified();
    });
}

void CLLPara::GetTextShape(_LS_SHAPE* shape) {
    V_GUARD(GetObjId(), { m_textShape.Get(shape, GetObjId()); });
}

void CLLPara::SetPixelRange(int32_t top, int32_t bottom) {
    // The two values are stored as given; no order between top and bottom is enforced.
    V_GUARD(GetObjId(), {
        CheckWritable();
        m_pixTop = top;
        m_pixBottom = bottom;
        MarkModified();
    });
}

void CLLPara::GetPixelRange(int32_t* top, int32_t* bottom) {
    // Either pointer may be null, and then that value is simply not handed out. The other getters
    // here insist on their pointers.
    V_GUARD(GetObjId(), {
        if (top) *top = m_pixTop;
        if (bottom) *bottom = m_pixBottom;
    });
}

// ---- the object slots on the children -------------------------------------------------------------------

void CLLPara::RemoveChild(uint32_t childType, uint32_t childLocalId) {
    // A type that belongs to none of the three lists leaves own at -1. Such a child is still
    // removed if some list holds it, and if none does the call succeeds quietly; a child of a
    // known type that is found nowhere is an error.
    V_GUARD(GetObjId(), {
        CheckWritable();
        CLLocalIdList* lists[] = {&m_textElements, &m_fieldCodes, &m_crossRefs};
        // The list of the child's type comes first; insert-this may have put any object anywhere
        // in the text elements, so the others are asked too before the child counts as missing.
        int own = -1;
        if (childType == OBJTYP_LTEXTLINE || IsForm(childType)) own = 0;
        if (childType == OBJTYP_LFIELDCODE) own = 1;
        if (childType == OBJTYP_LCROSSREF) own = 2;
        if (own >= 0 && Holds(*lists[own], childLocalId)) {
            lists[own]->Remove(childLocalId);
        } else {
            // Searches in the order text elements, field codes, cross references and takes the
            // first list that holds the id, so one call removes it from one list only.
            CLLocalIdList* holder = nullptr;
            for (CLLocalIdList* list : lists)
                if (!holder && Holds(*list, childLocalId)) holder = list;
            if (holder)
                holder->Remove(childLocalId);
            else if (own >= 0)
                V_RAISE(L_ERROR_OBJID, "Id not Search", m_owner->MakeObjId(childLocalId));
        }
        MarkModified();
    });
}

void CLLPara::ResetLinks() {
    // Clears the links that point out of the paragraph and passes the request on to the cross
    // references. The child lists and the link to the paragraph style are left alone.
    V_GUARD(GetObjId(), {
        CheckWritable();
        m_docParaAttr = 0;
        m_prev = 0;
        m_next = 0;
        CrossRefs().ResetLinks();
    });
}

void CLLPara::DeleteChildren() {
    // The read-only test stands before the first deletion, so a refused call loses no child.
    V_GUARD(GetObjId(), {
        CheckWritable();
        TextElements().DeleteOwned();
        FieldCodes().DeleteOwned();
        CrossRefs().DeleteOwned();
        MarkModified();
    });
}

void CLLPara::Dump(char* buffer, size_t size) {
    vantu::DumpOut out(buffer, size);
    if (!out.Ok()) return;
    out.Banner("CLLPara").UInt("LocalId: ", m_localId).UInt("Text Range Id: ", m_textRangeId);
    out.Text("Original Paragraph Attribute: ");
    // The attribute printer writes straight into the rest of the buffer, so the position and the
    // space left are asked for immediately before each of its two calls and never kept across
    // other output.
    L_AddParAttrStr(out.Buffer(), out.Remaining(), m_original.Get());
    out.Text("\n").Text("Paragraph Attribute: ");
    L_AddParAttrStr(out.Buffer(), out.Remaining(), m_current.Get());
    out.Text("\n")
        .UInt("Paragraph Style Id: ", m_paraStyle)
        .IdList("Text Line List: ", m_textElements)
        .IdList("Field Code List: ", m_fieldCodes)
        .IdList("Cross Reference List: ", m_crossRefs)
        .ObjId("Document Paragraph Attribute Id: ", m_docParaAttr)
        .ObjId("Prev LPara Id: ", m_prev)
        .ObjId("Next LPara Id: ", m_next)
        .UInt("Cross Reference Counter: ", static_cast<uint32_t>(m_crossRefCounter))
        .Bool("Sparse: ", m_sparse)
        .Shape("Shape: ", m_shape.View())
        .Shape("textShape: ", m_textShape.View())
        .Int("pixTop: ", m_pixTop)
        .Int("pixBottom: ", m_pixBottom);
}
