// Keeps the header of one page: the local ids of its physical and logical page, its counters,
// state bits, languages, GUID, colour and text direction. The page objects themselves live in the
// owner table; they are made through the functions in RegisteredHeaderParts, and the header turns
// its stored local ids into full identifiers on request. Statistics and page state pass through
// RouteState, which picks either the header's own fields or the page's entry in the logical
// document of the enclosing storage. The methods written out here that alter stored fields mark
// the header modified once the change is made.
#define VANTU_UNIT "LPageHdr"

#include "core/LPageHdr.h"

#include <cstring>
#include <utility>

#include "VantuDump.h"
#include "VantuNames.h"
#include "codec/ErrorUtil.h"
#include "codec/LObjData.h"
#include "core/HeaderParts.h"
#include "core/HeldLock.h"
#include "core/LogOnly.h"
#include "core/ObjectFactory.h"
#include "core/PlainField.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList.h"

namespace {

constexpr const char kNullArgument[] = "Null pointer argument";
// The text direction is stored from this version on.
constexpr uint32_t kVersionTextDirection = 0x1010;
// The languages are stored as an i32 count and 4 bytes each: the most a record holds beside the
// object's part.
constexpr uint64_t kMaxLanguages = vantu::RecordEntriesMax(vantu::kRecordBaseBytes + 4, sizeof(LANGUAGES));

using vantu::HeldLock;
using vantu::UnlockQuietly;

// A log entry that records nothing: the call that makes it goes on.
void LogSkipped(int line, _LS_OBJID id) noexcept {
    vantu::LogOnly(VANTU_UNIT, line, "", L_FERROR_INTERNAL, id);
}

// A page with L_PS_PAGE_PROCESSED alone is blank. Adding L_PS_HAS_ZONE makes it not blank, and a
// page that is not processed yet is never blank, whatever its other bits say.
bool IsBlank(uint32_t state) { return (state & L_PS_PAGE_PROCESSED) && !(state & L_PS_HAS_ZONE); }
bool IsCompleted(uint32_t state) { return (state & L_PS_PAGE_PROCESSED) != 0; }

// Shared by all page headers and empty until SetPageStateRouting fills it. RouteState tests each
// function before calling it; without logicalDocumentOf a page inside a storage fails with
// "Logical Doc not exist".
vantu::PageStateRouting g_routing;

} // namespace

namespace vantu {

// Hands back the routing that was in force, so a caller can install its own for a while and then
// restore the former one.
PageStateRouting SetPageStateRouting(const PageStateRouting& routing) {
    return std::exchange(g_routing, routing);
}

const PageStateRouting& GetPageStateRouting() { return g_routing; }

} // namespace vantu

// ---- construction ---------------------------------------------------------------------------------

CLPageHeader::CLPageHeader(CVantuObjList* table) : CVantuObject(table, OBJTYP_PAGEHDR, 0) {}

// Reads the fields in exactly the order Write puts them out, after the base class has taken its
// own part. A language count of 3 needs 12 bytes left in the record; the product is formed in 64
// bits, so a huge count cannot wrap round and pass the test.
CLPageHeader::CLPageHeader(CVantuObjList* table, CLObjData& record)
    : CVantuObject(table, OBJTYP_PAGEHDR, record) {
    V_GUARD(GetObjId(), {
        record.ReadLocalId(m_physicalPageId);
        record.ReadLocalId(m_logicalPageId);
        for (int32_t& counter : m_statistics) record.ReadI32(counter);
        record.ReadU32(m_pageState);
        int32_t n = 0;
        record.ReadI32(n);
        // The count comes from the file: it must fit in what is left before anything is allocated.
        if (n < 0 || uint64_t{static_cast<uint32_t>(n)} * 4 > record.GetRemaining())
            V_RAISE(L_FERROR_FILEFORMAT, "Data Length", GetObjId());
        if (n > 0) {
            // The array stays local until every language is read. A read that throws frees it, and
            // pointer and count are set together.
            std::unique_ptr<LANGUAGES[]> ids(new LANGUAGES[static_cast<size_t>(n)]);
            for (int32_t i = 0; i < n; ++i) record.ReadLanguage(ids[i]);
            m_languages = std::move(ids);
            m_languageCount = n;
        }
        record.Read(m_plenkGuid, sizeof m_plenkGuid);
        record.ReadColor(m_backgroundColor);
        if (record.AtLeast(kVersionTextDirection)) record.ReadTextDirection(m_textDirection);
    });
}

CLPageHeader::~CLPageHeader() = default;

// ---- stored form and dump -------------------------------------------------------------------------

void CLPageHeader::Write(CLObjData& buffer) {
    // Any change of order or width here needs the same change in the record constructor. Both
    // sides test the same version for the text direction: a record of version 0x100F ends after
    // the background colour, and the reader then leaves m_textDirection at its initial value.
    V_GUARD(GetObjId(), {
        WriteBase(buffer);
        buffer.WriteLocalId(m_physicalPageId);
        buffer.WriteLocalId(m_logicalPageId);
        for (int32_t counter : m_statistics) buffer.WriteI32(counter);
        buffer.WriteU32(m_pageState);
        buffer.WriteI32(m_languageCount);
        for (int32_t i = 0; i < m_languageCount; ++i) buffer.WriteLanguage(m_languages[i]);
        buffer.Append(m_plenkGuid, sizeof m_plenkGuid);
        buffer.WriteColor(m_backgroundColor);
        if (buffer.AtLeast(kVersionTextDirection)) buffer.WriteTextDirection(m_textDirection);
    });
}

void CLPageHeader::Dump(char* buffer, size_t size) {
    if (!buffer || size == 0) return;
    static const char* const kCounterLabels[kStatisticsCount] = {
        "L_ST_REJECTED_CHAR: ", "L_ST_SUSPECT_WORD: ", "L_ST_CHAR: ",  "L_ST_WORD: ",
        "L_ST_REC_TIME: ",      "L_ST_ZONE: ",         "L_ST_TABLE: ", "L_ST_GRAPHICS: ",
    };
    // The dump is appended to whatever text the buffer already holds: 100 bytes with 30 characters
    // in them leave 70. A buffer without a terminator within size gives 0.
    size_t remaining = size - strnlen(buffer, size);
    L_AddStr(buffer, "********** CLPageHeader **********\n", &remaining);
    L_AddStr(buffer, "LocalId: ", &remaining);
    L_AddUIntStr(buffer, m_localId, &remaining);
    L_AddStr(buffer, "\n", &remaining);
    L_AddStr(buffer, "Physical Page Id: ", &remaining);
    L_AddUIntStr(buffer, m_physicalPageId, &remaining);
    L_AddStr(buffer, "\n", &remaining);
    L_AddStr(buffer, "Logical Page Id: ", &remaining);
    L_AddUIntStr(buffer, m_logicalPageId, &remaining);
    L_AddStr(buffer, "\n", &remaining);
    // Labels and counters are paired by index alone, so the label table must follow the order of
    // m_statistics.
    for (int32_t i = 0; i < kStatisticsCount; ++i) {
        L_AddStr(buffer, kCounterLabels[i], &remaining);
        L_AddIntStr(buffer, m_statistics[i], &remaining);
        L_AddStr(buffer, "\n", &remaining);
    }
    L_AddStr(buffer, "Background Color: ", &remaining);
    L_AddColorStr(buffer, m_backgroundColor, &remaining);
    L_AddStr(buffer, "\n", &remaining);
    L_AddStr(buffer, "Languages' Group: ", &remaining);
    L_AddStr(buffer, L_GetLangGroupName(m_langGroup), &remaining);
    L_AddStr(buffer, "\n", &remaining);
    L_AddStr(buffer, "Text Direction: ", &remaining);
    L_AddStr(buffer, L_GetTextDirectionName(m_textDirection), &remaining);
    L_AddStr(buffer, "\n", &remaining);
}

// Clears the field by type only; childLocalId is not compared. Deleting an old physical page
// therefore zeroes the field even if it names another page by then, which is why AddPhysicalPage
// writes the new id after the deletion. A child of any other type changes neither id but still
// marks the header modified.
void CLPageHeader::RemoveChild(uint32_t childType, uint32_t childLocalId) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        if (childType == OBJTYP_PPHYSICALPAGE)
            m_physicalPageId = 0;
        else if (childType == OBJTYP_LLOGICALPAGE)
            m_logicalPageId = 0;
        MarkModified();
    });
}

// ---- opening --------------------------------------------------------------------------------------

int32_t CLPageHeader::OpenPage() {
    // The counter rises only after Lock has succeeded, so a failed opening leaves nothing for
    // ClosePage to give back.
    return V_GUARD(GetObjId(), {
        if (!m_owner) V_RAISE(L_FERROR_INTERNAL, "", GetObjId());
        int32_t locks = m_owner->Lock(m_localId);
        ++m_pageOpens;
        return locks;
    });
}

void CLPageHeader::ClosePage() {
    // After two calls of OpenPage, a third ClosePage returns without unlocking. The counter falls
    // only once Unlock has succeeded.
    V_GUARD(GetObjId(), {
        if (!m_owner) V_RAISE(L_FERROR_INTERNAL, "", GetObjId());
        // Only locks taken by OpenPage go back: the lock of whoever opened the page's file stays.
        if (m_pageOpens <= 0) return;
        m_owner->Unlock(m_localId);
        --m_pageOpens;
    });
}

// ---- the page's objects -----------------------------------------------------------------------------

void CLPageHeader::DeleteAllExternalObjId() {
    V_GUARD(GetObjId(), {
        if (m_logicalPageId == 0 || !m_owner) return;
        CVantuObject* page = m_owner->GetObject(m_logicalPageId);
        if (!page) {
            // An id that leads to no object is logged and passed over, so the caller sees a normal
            // return.
            LogSkipped(__LINE__, m_owner->MakeObjId(m_logicalPageId));
            return;
        }
        HeldLock hold(*m_owner, m_owner->MakeObjId(m_logicalPageId));
        page->ResetLinks();
    });
}

RECERR CLPageHeader::CopyStream(const VWCHAR* path) {
    return V_GUARD(GetObjId(), {
        if (!m_owner) V_RAISE(L_FERROR_INTERNAL, "", GetObjId());
        return m_owner->SaveAndCopy(path);
    });
}

// Replaces the physical page and returns the new one with a lock on it. Traced with ids: the field
// holds 7 and the new page gets 12; deleting page 7 sets the field to 0 through RemoveChild, and
// only then is 12 stored. Until that deletion starts, any failure leaves the field at 7.
_LS_OBJID CLPageHeader::AddPhysicalPage(int32_t count, const _LS_LETTER* letters) {
    return V_GUARD(GetObjId(), {
        CheckWritable();
        if (!m_owner) V_RAISE(L_FERROR_INTERNAL, "", GetObjId());
        // Bad arguments are refused before anything changes: the old page must survive them.
        if (count < 0) V_RAISE(L_FERROR_INTERNAL, "", GetObjId());
        if (count > 0 && !letters) V_RAISE(L_ERROR_PARAMETER, kNullArgument, GetObjId());
        CVantuObjList& table = *m_owner;
        const uint32_t oldId = m_physicalPageId;
        CVantuObject* old = nullptr;
        if (oldId != 0) {
            old = table.GetObject(oldId);
            if (!old) V_RAISE(L_ERROR_OBJID, "PhysicalPage not exist", table.MakeObjId(oldId));
        }
        // Gives the old page's lock back when it is kept after all.
        auto releaseOld = [&]() noexcept {
            // Runs in catch blocks just before a rethrow, so it must not throw itself. The count
            // is asked first because a page with no lock has none to give back.
            if (old && table.GetLockCount(oldId) > 0) UnlockQuietly(table, table.MakeObjId(oldId));
        };

        // The new page first, complete and registered; only then does the old one go.
        uint32_t newId = 0;
        try {
            // Both functions must be present before a page is made: the discard function is needed
            // as soon as NewId fails.
            const vantu::HeaderParts& parts = vantu::RegisteredHeaderParts();
            if (!parts.newPhysicalPage || !parts.physicalPageDiscard)
                V_RAISE(L_FERROR_INTERNAL, "", GetObjId());
            std::unique_ptr<CVantuObject> page(parts.newPhysicalPage(table, m_localId, count, letters));
            try {
                newId = table.NewId(page.get());
            } catch (...) {
                // Without an id the page still belongs to the unique_ptr. The discard function
                // gets it while it is whole, and the unique_ptr frees it as the exception leaves
                // the block.
                parts.physicalPageDiscard(*page);
                throw;
            }
            // Once registered, the page is removed through the table by its id, so the unique_ptr
            // must let go or it would be freed twice.
            CVantuObject* made = page.release();
            try {
                table.Lock(newId);
            } catch (...) {
                // Taken out again without touching this header's field.
                try {
                    // The children go first, then the table entry. Calling made->Delete() instead
                    // would reach RemoveChild and zero the field, which still names the old page
                    // here.
                    made->DeleteChildren();
                    table.DeleteObject(newId);
                } catch (CLError* e) {
                    // A CLError is thrown as a pointer and has to be erased by whoever swallows
                    // it. Errors of this clean-up are dropped so that the rethrow below passes on
                    // the failure of Lock.
                    e->Erase();
                } catch (...) {
                }
                throw;
            }
        } catch (...) {
            // The field has not been touched yet, so the header goes on naming the old page.
            releaseOld();
            throw;
        }

        if (old) {
            // When this fails the caller gets the error instead of an id, although the replacement
            // has taken place: GetPhysicalPage then returns the new page.
            try {
                // Deleting the old page clears the field through RemoveChild.
                old->Delete();
            } catch (...) {
                // The new page is whole: the page keeps it whatever is left of the old one.
                m_physicalPageId = newId;
                releaseOld();
                MarkModified();
                throw;
            }
        }
        m_physicalPageId = newId;
        MarkModified();
        return table.MakeObjId(newId);
    });
}

// An id of 0 means there is no page. Without a table only the local id can be filled in, and the
// other parts stay 0.
_LS_OBJID CLPageHeader::GetPhysicalPage() const {
    if (m_physicalPageId == 0) return 0;
    return m_owner ? m_owner->MakeObjId(m_physicalPageId) : VantuMakeId(0, 0, m_physicalPageId);
}

_LS_OBJID CLPageHeader::GetPhysicalPage(_LS_OBJID* id) const {
    return V_GUARD(GetObjId(), {
        if (!id) V_RAISE(L_ERROR_PARAMETER, kNullArgument, GetObjId());
        *id = GetPhysicalPage();
        return *id;
    });
}

// Unlike AddPhysicalPage this never replaces: if a logical page exists already, it returns 0 and
// changes nothing.
_LS_OBJID CLPageHeader::AddLogicalPage() {
    // Failures of the new page pass on as they are; only this header's own refusals are raised here.
    try {
        // Tested before the existing page, so a read-only table gives L_ERROR_READONLY even where
        // the answer would otherwise be 0.
        if (m_owner && m_owner->IsReadOnly())
            V_RAISE(L_ERROR_READONLY, "Can't Modify object", VantuMakeId(0, 0, m_localId));
        if (m_logicalPageId != 0) return _LS_OBJID{0};
        if (!m_owner) V_RAISE(L_FERROR_INTERNAL, "", GetObjId());
        CVantuObjList& table = *m_owner;
        const vantu::HeaderParts& parts = vantu::RegisteredHeaderParts();
        // All three are required up front: one finds the ranges if registration fails, another
        // starts the page once it is registered and locked.
        if (!parts.newLogicalPage || !parts.logicalPageRanges || !parts.logicalPageStart)
            V_RAISE(L_FERROR_INTERNAL, "", GetObjId());
        std::unique_ptr<CVantuObject> page(parts.newLogicalPage(table, m_localId));
        uint32_t id = 0;
        try {
            id = table.NewId(page.get());
        } catch (...) {
            // The runs the page made for itself go with it.
            try {
                // The ranges are an object in the table under their own id, so freeing the page
                // alone would leave them behind. An id of 0 means there are none to delete.
                const uint32_t ranges = parts.logicalPageRanges(*page);
                if (ranges != 0) table.DeleteObject(ranges);
            } catch (CLError* e) {
                e->Erase();
            } catch (...) {
            }
            throw;
        }
        CVantuObject* made = page.release();
        m_logicalPageId = id;
        // Two locks count as opened, so starting the page's own iterator records no warning; the page
        // then keeps one lock, as a new physical page does.
        table.Lock(id);
        table.Lock(id);
        parts.logicalPageStart(*made);
        table.Unlock(id);
        MarkModified();
        return table.MakeObjId(id);
    } catch (CLError*) {
        throw;
    } catch (abi::__forced_unwind&) {
        // The GNU C++ runtime unwinds a cancelled or exiting thread with this exception. It must
        // be rethrown, since a handler that swallows it ends the whole process.
        throw;
    } catch (...) {
        // Reached by whatever is not a CLError, std::bad_alloc for instance, so that callers have
        // a single error type to handle.
        V_RAISE(L_FERROR_INTERNAL, "", GetObjId());
    }
}

_LS_OBJID CLPageHeader::GetLogicalPage() const {
    if (m_logicalPageId == 0) return 0;
    return m_owner ? m_owner->MakeObjId(m_logicalPageId) : VantuMakeId(0, 0, m_logicalPageId);
}

_LS_OBJID CLPageHeader::GetLogicalPage(_LS_OBJID* id) const {
    return V_GUARD(GetObjId(), {
        if (!id) V_RAISE(L_ERROR_PARAMETER, kNullArgument, GetObjId());
        *id = GetLogicalPage();
        return *id;
    });
}

// The version belongs to the owner table; the header holds none of its own, so a header without a
// table fails here.
uint32_t CLPageHeader::GetVersion(uint32_t* version) const {
    return V_GUARD(GetObjId(), {
        if (!version) V_RAISE(L_ERROR_PARAMETER, kNullArgument, GetObjId());
        if (!m_owner) V_RAISE(L_FERROR_INTERNAL, "", GetObjId());
        *version = m_owner->GetVersion();
        return *version;
    });
}

// ---- state and statistics -----------------------------------------------------------------------------

template <class Own, class Doc> auto CLPageHeader::RouteState(Own&& own, Doc&& doc) {
    // A page opened by itself keeps its state in its header.
    if (!m_owner || !m_owner->HasParent()) return own();
    // From here on the page lies in a storage, and the way leads from the table's parent header to
    // the logical document and on to this page's entry.
    CVantuObjList& table = *m_owner;
    const vantu::PageStateRouting& routing = vantu::GetPageStateRouting();

    // The storage's logical document, named by the storage header.
    const _LS_OBJID storageId = table.GetParentHeaderObjId();
    // The type is tested before the object is fetched, because the id may name a parent header of
    // another kind. That case ends in the same error as a missing storage.
    CVantuObject* storage =
        table.GetObjType(storageId) == OBJTYP_STORAGEHDR ? table.GetObject(storageId) : nullptr;
    if (!storage) V_RAISE(L_ERROR_OBJID, "Storage not exist", storageId);
    _LS_OBJID documentId = 0;
    {
        // The storage is held only while its document id is read; the block ends that hold before
        // the document is fetched.
        HeldLock hold(table, storageId);
        if (routing.logicalDocumentOf) documentId = routing.logicalDocumentOf(*storage);
    }
    CVantuObject* document = documentId != 0 ? table.GetObject(documentId) : nullptr;
    if (!document) V_RAISE(L_ERROR_OBJID, "Logical Doc not exist", documentId);
    // Must outlive the call of doc below, which works on an entry that the document supplied.
    HeldLock hold(table, documentId);

    // A document without document info leaves the page's state to the header.
    vantu::IDocumentPageEntry* entry = nullptr;
    // Two outcomes differ here. False from findPageEntry falls back to the header's own fields;
    // true with a null entry still goes to doc, so each doc function has to test its pointer.
    if (!routing.findPageEntry || !routing.findPageEntry(*document, GetObjId(), &entry)) return own();
    return doc(entry);
}

void CLPageHeader::SetStatistics(uint32_t index, int32_t value) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        RouteState(
            [&] {
                // An index out of range is ignored without an error. As the index is unsigned, a
                // caller's -1 arrives as 0xFFFFFFFF and fails this one test too.
                if (index < kStatisticsCount) m_statistics[index] = value;
            },
            [&](vantu::IDocumentPageEntry* entry) {
                // The entry takes the value unsigned: -1 goes in as 0xFFFFFFFF, and the cast in
                // GetStatistics turns that pattern back into -1.
                if (entry) entry->SetStatistics(static_cast<int32_t>(index), static_cast<uint32_t>(value));
            });
        // Whichever store took the value (also none).
        MarkModified();
    });
}

void CLPageHeader::GetStatistics(uint32_t index, int32_t* value) {
    V_GUARD(GetObjId(), {
        if (!value) V_RAISE(L_ERROR_PARAMETER, kNullArgument, GetObjId());
        *value = RouteState([&] { return GetOwnStatistics(index); },
                            [&](vantu::IDocumentPageEntry* entry) {
                                // RouteState deduces its return type from all its returns, so both
                                // functions must yield the same type; hence the cast and the typed
                                // zero.
                                return entry ? static_cast<int32_t>(
                                                   entry->GetStatistics(static_cast<int32_t>(index)))
                                             : int32_t{0};
                            });
    });
}

// The header's own word is replaced, not merged: 0x6 followed by a call with 0x1 leaves 0x1. To
// add a flag, read the state first and pass the combined bits.
void CLPageHeader::SetPageState(uint32_t bits) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        RouteState([&] { m_pageState = bits; },
                   [&](vantu::IDocumentPageEntry* entry) {
                       if (entry) entry->SetPageState(bits);
                   });
        MarkModified();
    });
}

void CLPageHeader::GetPageState(uint32_t* bits) {
    V_GUARD(GetObjId(), {
        if (!bits) V_RAISE(L_ERROR_PARAMETER, kNullArgument, GetObjId());
        *bits = RouteState([&] { return m_pageState; },
                           [&](vantu::IDocumentPageEntry* entry) {
                               // Starts at 0, so a page without an entry reads as having no bits
                               // set. IsBlankPage and IsCompletedPage answer false in that case,
                               // which agrees with it.
                               uint32_t state = 0;
                               if (entry) entry->GetPageState(&state);
                               return state;
                           });
    });
}

void CLPageHeader::IsBlankPage(bool* blank) {
    V_GUARD(GetObjId(), {
        if (!blank) V_RAISE(L_ERROR_PARAMETER, kNullArgument, GetObjId());
        *blank = RouteState(
            [&] { return IsBlank(m_pageState); },
            [&](vantu::IDocumentPageEntry* entry) { return entry ? entry->IsBlankPage() : false; });
    });
}

void CLPageHeader::IsCompletedPage(bool* completed) {
    V_GUARD(GetObjId(), {
        if (!completed) V_RAISE(L_ERROR_PARAMETER, kNullArgument, GetObjId());
        *completed = RouteState(
            [&] { return IsCompleted(m_pageState); },
            [&](vantu::IDocumentPageEntry* entry) { return entry ? entry->IsCompletedPage() : false; });
    });
}

// Bypasses RouteState: for a page inside a storage this gives the header's own counter, which may
// differ from what GetStatistics returns.
int32_t CLPageHeader::GetOwnStatistics(uint32_t index) const {
    return index < kStatisticsCount ? m_statistics[index] : 0;
}

// ---- attributes -------------------------------------------------------------------------------------

void CLPageHeader::SetLanguages(const LANGUAGES* ids, int32_t n) {
    // Zero languages is a valid call that empties the list, and ids may then be null. The upper
    // limit keeps the header small enough to be stored as one record.
    V_GUARD(GetObjId(), {
        CheckWritable();
        // Refused before the old languages go.
        if (n < 0) V_RAISE(L_FERROR_INTERNAL, "", GetObjId());
        if (n > 0 && !ids) V_RAISE(L_ERROR_PARAMETER, kNullArgument, GetObjId());
        V_REQUIRE_RECORD_ROOM(uint64_t(n), kMaxLanguages, "languages", GetObjId());
        std::unique_ptr<LANGUAGES[]> copy;
        if (n > 0) {
            // The copy is complete before the members change, so a failed allocation leaves the
            // old languages in place.
            copy.reset(new LANGUAGES[static_cast<size_t>(n)]);
            std::memcpy(copy.get(), ids, sizeof(LANGUAGES) * static_cast<size_t>(n));
        }
        m_languages = std::move(copy);
        m_languageCount = n;
        MarkModified();
    });
}

// The result points into the manager's shared result buffer, not into the header. It holds only
// until that buffer is reset again, so a caller that needs the languages longer must copy them.
// With no languages it returns null and 0 and leaves the buffer alone.
void CLPageHeader::GetLanguages(const LANGUAGES** ids, int32_t* n) {
    V_GUARD(GetObjId(), {
        if (!ids || !n) V_RAISE(L_ERROR_PARAMETER, kNullArgument, GetObjId());
        if (m_languageCount <= 0 || !m_languages) {
            *ids = nullptr;
            *n = 0;
            return;
        }
        CVantuManager* manager = g_pVantuManager;
        if (!manager) V_RAISE(L_FERROR_INTERNAL, "", GetObjId());
        manager->ResetResultBuffer();
        manager->AppendToResultBuffer(m_languages.get(),
                                      sizeof(LANGUAGES) * static_cast<uint64_t>(m_languageCount));
        *ids = static_cast<const LANGUAGES*>(manager->ResultData());
        *n = m_languageCount;
    });
}

// Copies sizeof m_plenkGuid raw bytes, so the argument must point to at least that many; no byte
// order is changed.
void CLPageHeader::SetPlenkGuid(const void* guid16) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        if (!guid16) V_RAISE(L_ERROR_PARAMETER, kNullArgument, GetObjId());
        std::memcpy(m_plenkGuid, guid16, sizeof m_plenkGuid);
        MarkModified();
    });
}

void CLPageHeader::GetPlenkGuid(void* guid16) const {
    V_GUARD(GetObjId(), {
        if (!guid16) V_RAISE(L_ERROR_PARAMETER, kNullArgument, GetObjId());
        std::memcpy(guid16, m_plenkGuid, sizeof m_plenkGuid);
    });
}

// Of these three, the colour goes into every record and the text direction only into records from
// version 0x1010 on. The language group is not among the fields Write puts out here.
V_FIELD(CLPageHeader, BackgroundColor, uint32_t, m_backgroundColor)

V_FIELD(CLPageHeader, LangGroup, _LE_LANGGROUP, m_langGroup)

V_FIELD(CLPageHeader, TextDirection, _LE_TEXTDIRECTION, m_textDirection)

// ---- registration ------------------------------------------------------------------------------------

void RegisterPageClasses(vantu::ObjectFactory& factory) {
    // Covers both ways a header comes into being: loaded from a stored record, or made new.
    factory.Register(OBJTYP_PAGEHDR, {vantu::LoadObject<CLPageHeader>, vantu::MakeNewObject<CLPageHeader>});
}
