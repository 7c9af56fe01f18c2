// Implements what output containers share: the guarded operations on a content list and a box
// list, and the text column arithmetic for sections and boxes. Content operations go through a
// temporary ChildList over m_content, while box list operations work on m_boxes directly, mostly
// inside BOX_OP. InitBoxRuleLineIterator sets the walk state that StepBoxList reads and advances,
// so it has to run before a walk. Children leave through RemoveChild, also while DeleteChildren is
// deleting them. The column functions hold no state of their own: they check the caller's vector
// and replace it, or copy it out.
#define VANTU_UNIT "LOContainer"

#include "output/LOContainer.h"

#include <limits>
#include <vector>

#include "blocks/Fields.h"
#include "codec/ErrorUtil.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList.h"

// Every operation runs under the family's unit: the last-error record names the container's file.
#define BOX_OP(...) ::vantu::Guard(m_unit, __LINE__, GetObjId(), "", [&]() { __VA_ARGS__ })

// Both lists start empty on the same object table. The unit pointer is kept, not copied, so the
// string passed in has to outlive the container; a literal does.
CLOContainer::CLOContainer(CVantuObjList* table, uint32_t type, uint32_t parentLocalId, const char* unit,
                           uint64_t contentTypes)
    : CVantuObject(table, type, parentLocalId), m_content(table), m_boxes(table), m_unit(unit),
      m_contentTypes(contentTypes) {}

// The record goes to the base constructor only. Neither list is read from it here, so the derived
// class has to load them.
CLOContainer::CLOContainer(CVantuObjList* table, uint32_t type, CLObjData& record, const char* unit,
                           uint64_t contentTypes)
    : CVantuObject(table, type, record), m_content(table), m_boxes(table), m_unit(unit),
      m_contentTypes(contentTypes) {}

// The accepted kinds come from the mask given at construction, which is how one container can take
// flow boxes and another refuse them.
void CLOContainer::InsertThisContent(_LS_OBJID after) { Content().InsertParkedOf(after, m_contentTypes); }

_LS_OBJID CLOContainer::NewInBoxList(vantu::ChildList::Make make, bool ruleLine, _LS_OBJID relativeToPar) {
    return BOX_OP({
        CheckWritable();
        const uint32_t local = vantu::EnterNewChild(*this, make, [&](uint32_t id) {
            if (ruleLine)
                m_boxes.AddRuleLine(id);
            else
                m_boxes.AddBox(id);
            // The paragraph is set on an entry that already exists, so this has to follow the add
            // above.
            m_boxes.SetRelativeToParId(id, VantuIdLocal(relativeToPar));
        });
        MarkModified();
        return GetOwner()->MakeObjId(local);
    });
}

void CLOContainer::InsertThisBoxEntry(_LS_OBJID after, _LS_OBJID relativeToPar, bool ruleLine) {
    using vantu::ListCore;
    Content().PasteParked(ListCore::TypeBit(kBoxType) | ListCore::TypeBit(kRuleLineType),
                          [&](uint32_t local) {
                              if (ruleLine)
                                  m_boxes.InsertRuleLine(VantuIdLocal(after), local);
                              else
                                  m_boxes.InsertBox(VantuIdLocal(after), local);
                              // Same order as for a new child: the entry first, then its
                              // paragraph.
                              m_boxes.SetRelativeToParId(local, VantuIdLocal(relativeToPar));
                          });
}

void CLOContainer::CreateBoxRuleLineIterator(L_ITERATOR* handle) {
    // A `return` inside BOX_OP leaves only the lambda. Here a null handle ends the operation
    // quietly, before the warning about an unopened container.
    BOX_OP({
        if (!handle) return;
        WarnIfNotOpened();
        m_boxes.CreateIterator(handle);
    });
}

void CLOContainer::DeleteBoxRuleLineIterator(L_ITERATOR handle) {
    BOX_OP({
        WarnIfNotOpened();
        m_boxes.DeleteIterator(handle);
    });
}

// The walk state belongs to the container, not to the iterator, so a second call redirects a walk
// still under way on another handle. A null paragraph switches back to the walk over all entries;
// m_walkCurrentId may then keep an old id, which StepBoxList does not read in that mode.
void CLOContainer::InitBoxRuleLineIterator(_LS_OBJID relativeToPar, L_ITERATOR handle, int32_t fromEnd) {
    BOX_OP({
        WarnIfNotOpened();
        m_walkParaId = VantuIdLocal(relativeToPar);
        if (m_walkParaId != 0) {
            // A restricted walk always starts at its first entry, whatever fromEnd says.
            InitRelativeIterator(m_walkParaId, &m_walkCurrentId, handle);
        } else {
            m_boxes.InitIterator(handle, fromEnd != 0);
        }
    });
}

namespace {

// An entry counts as a rule line when its box id is 0, so only boxId needs testing.
bool IsKind(const CLBoxList::BoxEntry& entry, CLOContainer::Kind kind) {
    switch (kind) {
    case CLOContainer::Kind::kBox:
        return entry.boxId != 0;
    case CLOContainer::Kind::kRuleLine:
        return entry.boxId == 0;
    default:
        return true;
    }
}

L_OBJTYPE TypeOf(bool isBox) {
    return static_cast<L_OBJTYPE>(isBox ? CLOContainer::kBoxType : CLOContainer::kRuleLineType);
}

} // namespace

void CLOContainer::StepBoxList(Kind kind, bool forward, _LS_OBJID* id, L_OBJTYPE* type, L_ITERATOR handle) {
    BOX_OP({
        vantu::RequireArg(id, GetObjId());
        // The walk over both kinds tells the caller which one each entry is.
        if (kind == Kind::kEither) vantu::RequireArg(type, GetObjId());
        WarnIfNotOpened();
        // The relative step of the kind from `from`, with the cursor.
        auto relative = [&](Kind k, uint32_t from) {
            // Starts at 0, the value that ends the restricted walk.
            uint32_t next = 0, found = 0;
            if (k == Kind::kBox)
                forward ? m_boxes.NextBoxId(from, &next, handle) : m_boxes.PrevBoxId(from, &next, handle);
            else if (k == Kind::kRuleLine)
                forward ? m_boxes.NextRuleLineId(from, &next, handle)
                        : m_boxes.PrevRuleLineId(from, &next, handle);
            else
                forward ? m_boxes.NextBoxRuleLineId(from, &next, &found, handle)
                        : m_boxes.PrevBoxRuleLineId(from, &next, &found, handle);
            return next;
        };
        if (m_walkParaId == 0) {
            uint32_t key = 0;
            CLBoxList::BoxEntry entry;
            while (forward ? m_boxes.Next(key, entry, handle) : m_boxes.Prev(key, entry, handle)) {
                // The cursor has already passed a skipped entry, so a later call for the other
                // kind does not go back to it.
                if (!IsKind(entry, kind)) continue;
                *id = GetOwner()->MakeObjId(key);
                if (kind == Kind::kEither && type) *type = TypeOf(entry.boxId != 0);
                return;
            }
            *id = 0;
            return;
        }
        bool isBox = false;
        // An entry of the other kind first gives way to the next of the kind asked for.
        if (m_walkCurrentId != 0 && m_boxes.Find(m_walkCurrentId, &isBox) && kind != Kind::kEither &&
            isBox != (kind == Kind::kBox))
            m_walkCurrentId = relative(kind, m_walkCurrentId);
        // A prepared entry that has left the list since is not handed out.
        if (m_walkCurrentId != 0 && !m_boxes.Find(m_walkCurrentId, &isBox)) m_walkCurrentId = 0;
        if (m_walkCurrentId == 0) {
            *id = 0;
            return;
        }
        *id = GetOwner()->MakeObjId(m_walkCurrentId);
        if (kind == Kind::kEither && type) *type = TypeOf(isBox);
        m_walkCurrentId = relative(kind, m_walkCurrentId);
    });
}

void CLOContainer::NextHeadBoxId(_LS_OBJID* id, L_ITERATOR handle) {
    BOX_OP({
        vantu::RequireArg(id, GetObjId());
        WarnIfNotOpened();
        uint32_t key = 0;
        *id = m_boxes.NextHeadBoxId(&key, handle) ? GetOwner()->MakeObjId(key) : 0;
    });
}

void CLOContainer::ChangeBoxRuleLineOrder(_LS_OBJID first, _LS_OBJID second) {
    BOX_OP({
        CheckWritable();
        m_boxes.ChangeBoxRuleLineOrder(VantuIdLocal(first), VantuIdLocal(second));
        MarkModified();
    });
}

// Counts over the whole list, whatever paragraph a walk is restricted to, and moves no iterator.
void CLOContainer::GetNumberOfBoxEntries(Kind kind, uint32_t* count) {
    BOX_OP({
        vantu::RequireArg(count, GetObjId());
        uint32_t n = 0;
        m_boxes.ForEach([&](uint32_t, const CLBoxList::BoxEntry& entry) {
            if (kind == Kind::kEither || (kind == Kind::kBox ? entry.ruleLineId == 0 : entry.boxId == 0)) ++n;
        });
        *count = n;
    });
}

void CLOContainer::SetRelativeToParId(uint32_t id, uint32_t paragraph) {
    BOX_OP({
        WarnIfNotOpened();
        CheckWritable();
        m_boxes.SetRelativeToParId(id, paragraph);
        MarkModified();
    });
}

void CLOContainer::GetRelativeToParId(uint32_t id, uint32_t* paragraph) {
    BOX_OP({
        vantu::RequireArg(paragraph, GetObjId());
        WarnIfNotOpened();
        m_boxes.GetRelativeToParId(id, *paragraph);
    });
}

// Writes the first entry to the caller's variable and leaves the container's own walk state alone,
// unless the caller passes that field, as InitBoxRuleLineIterator does.
void CLOContainer::InitRelativeIterator(uint32_t paragraph, uint32_t* first, L_ITERATOR handle) {
    BOX_OP({
        WarnIfNotOpened();
        m_boxes.InitRelativeIterator(paragraph, first, handle);
    });
}

// Steps from the id given, so the caller keeps its own place and m_walkCurrentId plays no part.
void CLOContainer::NextRelativeId(uint32_t id, uint32_t* next, uint32_t* type, L_ITERATOR handle) {
    BOX_OP({
        WarnIfNotOpened();
        m_boxes.NextBoxRuleLineId(id, next, type, handle);
    });
}

void CLOContainer::GetNumberOfRelative(uint32_t paragraph, uint32_t* count) {
    BOX_OP({
        WarnIfNotOpened();
        m_boxes.GetNumberOfRelative(paragraph, count);
    });
}

void CLOContainer::RemoveChild(uint32_t childType, uint32_t childLocalId) {
    BOX_OP({
        CheckWritable();
        switch (childType) {
        case kBoxType:
            // A box may be a flow box in the content list or a positioned one in the box list, and
            // the type does not tell which, so the content list is asked first.
            if (m_content.Contains(childLocalId))
                m_content.Remove(childLocalId);
            else
                m_boxes.Remove(childLocalId);
            break;
        case kParaType:
        case kPictureType:
        case kTableType:
            Content().RemoveChild(childLocalId);
            break;
        case kRuleLineType:
            m_boxes.Remove(childLocalId);
            break;
        default:
            break;
        }
        MarkModified();
    });
}

// The keys are copied first because each Delete removes its entry from m_boxes, which must not
// change during ForEach.
void CLOContainer::DeleteChildren() {
    BOX_OP({
        CheckWritable();
        Content().DeleteOwned();
        // Boxes and rule lines alike: each one's Delete takes its entry out through RemoveChild.
        std::vector<uint32_t> keys;
        keys.reserve(m_boxes.GetCount());
        m_boxes.ForEach([&](uint32_t key, const CLBoxList::BoxEntry&) { keys.push_back(key); });
        CVantuObjList* table = GetOwner();
        for (uint32_t key : keys) {
            // Deleting one child can take others with it, so each key is looked up again before
            // use.
            if (!table || !table->Exists(key)) continue;
            if (CVantuObject* child = table->GetObject(key)) child->Delete();
        }
        MarkModified();
    });
}

// ---- text columns -------------------------------------------------------------------------------------

namespace vantu {
namespace {

// Tested before a 64-bit result is narrowed to a stored 32-bit size.
bool FitsI32(int64_t x) {
    return x >= std::numeric_limits<int32_t>::min() && x <= std::numeric_limits<int32_t>::max();
}

} // namespace

// All checks come before the swap, so a refused call leaves the old columns in place.
void SetColumnSizes(CVantuObject& holder, std::vector<_LS_COLUMNSIZE>& columns, int32_t count,
                    const _LS_COLUMNSIZE* given) {
    holder.CheckWritable();
    if (count < 0) V_RAISE(L_ERROR_PARAMETER, "negative number of column", holder.GetObjId());
    if (count > 0 && !given) V_RAISE(L_ERROR_PARAMETER, "", holder.GetObjId());
    // Bounds the count before the copy below allocates for it.
    V_REQUIRE_RECORD_ROOM(uint64_t(count), kMaxColumns, "columns", holder.GetObjId());
    std::vector<_LS_COLUMNSIZE> copy(given, given + count);
    // No column follows the last one: {100, 10}, {80, 10} is stored as {100, 10}, {80, 0}.
    if (!copy.empty()) copy.back().spaceAfter = 0;
    columns.swap(copy);
    holder.MarkModified();
}

// Example: 3 columns of 30 over 101 leave a rest of 11, so the space is 11 / 2 = 5 and the last
// column is 101 - 60 - 10 = 31. The sizes stored are {30, 5}, {30, 5}, {31, 0}, which add up to
// 101 again.
void SetEqualColumns(CVantuObject& holder, std::vector<_LS_COLUMNSIZE>& columns, int64_t available,
                     int32_t count, int32_t width) {
    holder.CheckWritable();
    if (count < 1) V_RAISE(L_ERROR_PARAMETER, "negative column number", holder.GetObjId());
    const int64_t rest = available - int64_t(width) * count;
    if (rest < 0) V_RAISE(L_ERROR_PARAMETER, "too big column size", holder.GetObjId());
    // Each column takes one unit of the width at least: more columns cannot be laid out, whatever
    // the width given (a width of 0 or below passes the test above for any count). The count alone
    // sizes what is built, so it is bounded before anything is.
    if (count > 1 && count > available) V_RAISE(L_ERROR_PARAMETER, "too big column size", holder.GetObjId());
    // Stays empty for a count of 1, so the swap drops any earlier sizes and the implicit single
    // column applies.
    std::vector<_LS_COLUMNSIZE> made;
    if (count > 1) {
        // The count is at least 2 here, so the divisor is never 0.
        const int64_t space = rest / (count - 1);
        const int64_t last = available - int64_t(count - 1) * width - int64_t(count - 1) * space;
        if (!FitsI32(space) || !FitsI32(last))
            V_RAISE(L_ERROR_PARAMETER, "too big column size", holder.GetObjId());
        // The available width is the caller's to set, so it bounds nothing on its own.
        V_REQUIRE_RECORD_ROOM(uint64_t(count), kMaxColumns, "columns", holder.GetObjId());
        made.assign(size_t(count - 1), _LS_COLUMNSIZE{width, static_cast<int32_t>(space)});
        made.push_back(_LS_COLUMNSIZE{static_cast<int32_t>(last), 0});
    }
    columns.swap(made);
    holder.MarkModified();
}

// The array handed out lies in the manager's result buffer, not in the holder. The next call
// resets that buffer, so a caller who needs the sizes longer has to copy them.
void GetColumnSizes(const CVantuObject& holder, const std::vector<_LS_COLUMNSIZE>& columns, int64_t available,
                    int32_t* count, const _LS_COLUMNSIZE** out) {
    RequireArg(count, holder.GetObjId());
    RequireArg(out, holder.GetObjId());
    CVantuManager& manager = *g_pVantuManager;
    if (columns.empty()) {
        // Checked before the reset, so a refusal leaves the buffer's earlier content as it was.
        if (!FitsI32(available)) V_RAISE(L_ERROR_PARAMETER, "too big column size", holder.GetObjId());
        const _LS_COLUMNSIZE one{static_cast<int32_t>(available), 0};
        manager.ResetResultBuffer();
        *out = static_cast<const _LS_COLUMNSIZE*>(manager.AppendToResultBuffer(&one, sizeof one));
        *count = 1;
        return;
    }
    manager.ResetResultBuffer();
    *out = static_cast<const _LS_COLUMNSIZE*>(
        manager.AppendToResultBuffer(columns.data(), columns.size() * sizeof(_LS_COLUMNSIZE)));
    *count = static_cast<int32_t>(columns.size());
}

} // namespace vantu
