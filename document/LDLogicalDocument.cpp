#define VANTU_UNIT "LDLogicalDocument"

#include "document/DocFormatLinks.h"

#include <cxxabi.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "VantuDump.h"
#include "blocks/Fields.h"
#include "codec/ErrorUtil.h"
#include "codec/LObjData.h"
#include "core/HeaderParts.h"
#include "core/HeldLock.h"
#include "core/LPageHdr.h"
#include "core/LPageTable.h"
#include "core/ObjectFactory.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList.h"
#include "document/LDCharStyle.h"
#include "document/LDChildParts.h"
#include "document/LDCollection.h"
#include "document/LDFont.h"
#include "document/LDGroupAttr.h"
#include "document/LDHdrFooter.h"
#include "document/LDLogicalDocument.h"
#include "document/LDParaAttr.h"
#include "document/LDParaStyle.h"
#include "document/LDocument.h"

namespace {

bool HasDocumentInfo(uint32_t version) {
    return VersionAtLeast(version, CLDLogicalDocument::kDocumentInfoVersion);
}

} // namespace

CLDLogicalDocument::CLDLogicalDocument(CVantuObjList* table, uint32_t parentLocalId)
    : CVantuObject(table, OBJTYP_DLOGICALDOCUMENT, parentLocalId), m_pages(table), m_articles(table),
      m_paraStyles(table), m_charStyles(table), m_hdrFooters(table), m_groupAttrs(table), m_paraAttrs(table),
      m_fonts(table), m_collections(table) {
    V_GUARD(0, {
        if (table && HasDocumentInfo(table->GetVersion())) m_info = std::make_unique<CLDocument>(this);
    });
}

CLDLogicalDocument::CLDLogicalDocument(CVantuObjList* table, CLObjData& record)
    : CVantuObject(table, OBJTYP_DLOGICALDOCUMENT, record), m_pages(table), m_articles(table),
      m_paraStyles(table), m_charStyles(table), m_hdrFooters(table), m_groupAttrs(table), m_paraAttrs(table),
      m_fonts(table), m_collections(table) {
    V_GUARD(GetObjId(), {
        if (HasDocumentInfo(record.GetVersion())) m_info = std::make_unique<CLDocument>(this);
        // Written before the document's own fields existed: nothing after the base part.
        if (record.GetRemaining() == 0) return;
        ReadObjIdList(record, m_pages);
        ReadObjIdList(record, m_articles);
        ForEachChildList([&](CLLocalIdList& list) { ReadLocalIdList(record, list); });
        if (m_info) m_info->Load(record);
    });
}

CLDLogicalDocument::~CLDLogicalDocument() = default;

template <class F> void CLDLogicalDocument::ForEachChildList(F&& f) {
    f(m_paraStyles);
    f(m_charStyles);
    f(m_hdrFooters);
    f(m_groupAttrs);
    f(m_paraAttrs);
    f(m_fonts);
    f(m_collections);
}

CLLocalIdList* CLDLogicalDocument::ListOfType(uint32_t childType) {
    switch (childType) {
    case OBJTYP_DCHARSTYLE:
        return &m_charStyles;
    case OBJTYP_DCOLLECTION:
        return &m_collections;
    case OBJTYP_DFONT:
        return &m_fonts;
    case OBJTYP_DGROUPATTR:
        return &m_groupAttrs;
    case OBJTYP_DHDRFOOTER:
        return &m_hdrFooters;
    case OBJTYP_DPARAATTR:
        return &m_paraAttrs;
    case OBJTYP_DPARASTYLE:
        return &m_paraStyles;
    default:
        return nullptr;
    }
}

void CLDLogicalDocument::RemoveChild(uint32_t childType, uint32_t childLocalId) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        // A child that its list no longer holds (cut before) is refused with "Id not Search" before
        // anything is marked, so a second delete or cut of it leaves it as it is.
        if (CLLocalIdList* list = ListOfType(childType)) list->Remove(childLocalId);
        if (childType == OBJTYP_DCHARSTYLE) vantu::BumpCharStyleEpoch();
        MarkModified();
    });
}

void CLDLogicalDocument::DeleteChildren() {
    V_GUARD(GetObjId(), {
        CheckWritable();
        ForEachChildList([&](CLLocalIdList& list) { m_owner->DeleteAll(list, m_localId); });
        vantu::BumpCharStyleEpoch();
        MarkModified();
    });
}

void CLDLogicalDocument::Write(CLObjData& buffer) {
    V_GUARD(GetObjId(), {
        WriteBase(buffer);
        WriteObjIdList(buffer, m_pages);
        WriteObjIdList(buffer, m_articles);
        ForEachChildList([&](CLLocalIdList& list) { WriteLocalIdList(buffer, list); });
        // The version decides, not whether the document was made with document info: a document
        // info never reaches a file whose layout has none.
        if (m_info && HasDocumentInfo(buffer.GetVersion())) m_info->Save(buffer);
    });
}

void CLDLogicalDocument::Dump(char* buffer, size_t size) {
    vantu::DumpOut d(buffer, size);
    d.Banner("CLDLogicalDocument");
    d.UInt("LocalId: ", m_localId);
    vantu::DumpLine(d, "Page List: ", [&](char* b, size_t* r) { L_AddObjIdListStr(b, m_pages, r); });
    vantu::DumpLine(d, "LArticle List: ", [&](char* b, size_t* r) { L_AddObjIdListStr(b, m_articles, r); });
    d.IdList("DParaStyle List: ", m_paraStyles);
    d.IdList("DCharStyle List: ", m_charStyles);
    d.IdList("DHdrFooter List: ", m_hdrFooters);
    d.IdList("DGroupLike List: ", m_groupAttrs);
    d.IdList("DParaAttr List: ", m_paraAttrs);
    d.IdList("DFont List: ", m_fonts);
    d.IdList("DCollection List: ", m_collections);
}

int32_t CLDLogicalDocument::OpenDLogicalDocument() {
    return V_GUARD(GetObjId(), { return vantu::OpenObject(*this); });
}

int32_t CLDLogicalDocument::CloseDLogicalDocument() {
    return V_GUARD(GetObjId(), { return vantu::CloseObject(*this); });
}

void CLDLogicalDocument::DeleteDLogicalDocument() {
    // The object is destroyed by its Delete: nothing of it is touched afterwards.
    V_GUARD(GetObjId(), { Delete(); });
}

void CLDLogicalDocument::Save() {
    V_GUARD(GetObjId(), { vantu::SaveObject(*this); });
}

// ---- articles -----------------------------------------------------------------------------------------

vantu::ObjRefList CLDLogicalDocument::Articles() { return vantu::ObjRefList(*this, m_articles); }

void CLDLogicalDocument::AddLArticle(_LS_OBJID article) {
    V_GUARD(GetObjId(), { Articles().Add(article); });
}

void CLDLogicalDocument::InsertLArticle(_LS_OBJID after, _LS_OBJID article) {
    V_GUARD(GetObjId(), { Articles().Insert(after, article); });
}

void CLDLogicalDocument::DeleteLArticleId(_LS_OBJID article) {
    V_GUARD(GetObjId(), { Articles().Remove(article); });
}

void CLDLogicalDocument::ClearLArticleList() {
    V_GUARD(GetObjId(), {
        CheckWritable();
        m_articles.Clear();
        MarkModified();
    });
}

void CLDLogicalDocument::ChangeLArticleOrder(_LS_OBJID first, _LS_OBJID second) {
    V_GUARD(GetObjId(), { Articles().ChangeOrder(first, second); });
}

void CLDLogicalDocument::MoveLArticleAfter(_LS_OBJID article, _LS_OBJID after) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        m_articles.MoveAfter(article, after);
        MarkModified();
    });
}

uint32_t CLDLogicalDocument::GetNumberOfLArticle(uint32_t* count) {
    return V_GUARD(GetObjId(), { return Articles().Count(count); });
}

void CLDLogicalDocument::CreateLArticleIterator(L_ITERATOR* handle) {
    V_GUARD(GetObjId(), { Articles().CreateIterator(handle); });
}

void CLDLogicalDocument::DeleteLArticleIterator(L_ITERATOR handle) {
    V_GUARD(GetObjId(), { Articles().DeleteIterator(handle); });
}

void CLDLogicalDocument::InitLArticleIterator(L_ITERATOR handle, int32_t fromEnd) {
    V_GUARD(GetObjId(), { Articles().InitIterator(handle, fromEnd); });
}

uint32_t CLDLogicalDocument::StepArticle(_LS_OBJID* article, L_ITERATOR handle, bool forward, bool check) {
    if (check) return forward ? Articles().Next(article, handle) : Articles().Prev(article, handle);
    vantu::RequireArg(article, GetObjId());
    WarnIfNotOpened();
    _LS_OBJID id = 0;
    const bool more = forward ? m_articles.NextIdNoCheck(id, handle) : m_articles.PrevIdNoCheck(id, handle);
    *article = more ? id : 0;
    return more ? 1u : 0u;
}

uint32_t CLDLogicalDocument::NextLArticleId(_LS_OBJID* article, L_ITERATOR handle) {
    return V_GUARD(GetObjId(), { return StepArticle(article, handle, true, true); });
}

uint32_t CLDLogicalDocument::PrevLArticleId(_LS_OBJID* article, L_ITERATOR handle) {
    return V_GUARD(GetObjId(), { return StepArticle(article, handle, false, true); });
}

uint32_t CLDLogicalDocument::NextNoCheckLArticleId(_LS_OBJID* article, L_ITERATOR handle) {
    return V_GUARD(GetObjId(), { return StepArticle(article, handle, true, false); });
}

uint32_t CLDLogicalDocument::PrevNoCheckLArticleId(_LS_OBJID* article, L_ITERATOR handle) {
    return V_GUARD(GetObjId(), { return StepArticle(article, handle, false, false); });
}

// ---- children -----------------------------------------------------------------------------------------

namespace {

CVantuObject* MakeHeader(CVantuObjList* table, uint32_t parent) { return new CLDHdrFooter(table, parent, 0); }
CVantuObject* MakeFooter(CVantuObjList* table, uint32_t parent) { return new CLDHdrFooter(table, parent, 1); }

} // namespace

_LS_OBJID CLDLogicalDocument::AddDCharStyle() {
    return V_GUARD(GetObjId(), {
        const _LS_OBJID id = CharStyleList().Add<CLDCharStyle>();
        vantu::BumpCharStyleEpoch();
        return id;
    });
}

_LS_OBJID CLDLogicalDocument::AddHdr() {
    return V_GUARD(GetObjId(), { return HdrFooterList().AddNew(MakeHeader); });
}

_LS_OBJID CLDLogicalDocument::AddFooter() {
    return V_GUARD(GetObjId(), { return HdrFooterList().AddNew(MakeFooter); });
}

void CLDLogicalDocument::InsertThisDCollection(_LS_OBJID after) {
    V_GUARD(GetObjId(), { CollectionList().InsertParked(after); });
}

// ---- searches -----------------------------------------------------------------------------------------

void CLDLogicalDocument::SearchDCharStyle(_LS_OBJID key, _LS_OBJID* out) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(out, GetObjId());
        if (!m_owner) V_RAISE(L_FERROR_INTERNAL, "", GetObjId());
        CVantuObjList& table = *m_owner;
        // The kept answer holds while the mapping is unchanged and, for a found style, while the
        // style and the key still exist.
        if (m_searchValid && m_searchKey == key && m_searchEpoch == vantu::CharStyleEpoch() &&
            (m_searchResult == 0 || (table.Exists(m_searchResult) && table.Exists(key)))) {
            *out = m_searchResult != 0 ? table.MakeObjId(m_searchResult) : 0;
            return;
        }
        m_searchValid = false;
        _LS_OBJID found = 0;
        uint32_t foundLocal = 0;
        try {
            L_ITERATOR walk = nullptr;
            m_charStyles.CreateIterator(&walk);
            struct Free {
                CLLocalIdList& list;
                L_ITERATOR handle;
                ~Free() { list.DeleteIterator(handle); }
            } free{m_charStyles, walk};
            m_charStyles.InitIterator(walk, false);
            uint32_t local = 0;
            while (m_charStyles.NextId(local, walk)) {
                CVantuObject* object = table.GetObject(local);
                if (!object) V_RAISE(L_ERROR_OBJID, "Page Character Style not exist", table.MakeObjId(local));
                vantu::HeldLock<uint32_t> hold(table, local);
                auto* style = dynamic_cast<CLDCharStyle*>(object);
                if (!style) V_RAISE(L_ERROR_OBJID, "Page Character Style not exist", table.MakeObjId(local));
                uint32_t holds = 0;
                style->IsLCharStyle(key, &holds);
                if (holds) {
                    foundLocal = local;
                    found = table.MakeObjId(local);
                    break;
                }
            }
        } catch (...) {
            // A failed search keeps no answer.
            m_searchKey = 0;
            m_searchResult = 0;
            throw;
        }
        m_searchKey = key;
        m_searchResult = foundLocal;
        m_searchEpoch = vantu::CharStyleEpoch();
        m_searchValid = true;
        *out = found;
    });
}

void CLDLogicalDocument::SearchDFont(_LS_OBJID key, _LS_OBJID* out) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(out, GetObjId());
        if (!m_owner) V_RAISE(L_FERROR_INTERNAL, "", GetObjId());
        CVantuObjList& table = *m_owner;
        *out = 0;
        L_ITERATOR walk = nullptr;
        m_fonts.CreateIterator(&walk);
        struct Free {
            CLLocalIdList& list;
            L_ITERATOR handle;
            ~Free() { list.DeleteIterator(handle); }
        } free{m_fonts, walk};
        WarnIfNotOpened();
        m_fonts.InitIterator(walk, false);
        uint32_t local = 0;
        while (m_fonts.NextId(local, walk)) {
            CVantuObject* object = table.GetObject(local);
            if (!object) V_RAISE(L_ERROR_OBJID, "Logical Doc not exist", table.MakeObjId(local));
            vantu::HeldLock<uint32_t> hold(table, local);
            auto* font = dynamic_cast<CLDFont*>(object);
            if (!font) V_RAISE(L_ERROR_OBJID, "Logical Doc not exist", table.MakeObjId(local));
            if (font->IsLFont(key)) {
                *out = table.MakeObjId(local);
                return;
            }
        }
    });
}

// ---- languages -----------------------------------------------------------------------------------------

void CLDLogicalDocument::SetLanguages(const LANGUAGES* list, int32_t count) {
    V_GUARD(GetObjId(), {
        if (!m_info) V_RAISE(L_FERROR_NOSET, "No documentInfo", GetObjId());
        // The document-info interface reports every failure as an internal one: refuse here, a
        // read-only file first, as the interface would whatever the count.
        if (count > 0 && uint64_t(count) > CLDocument::kMaxLanguages) CheckWritable();
        if (count > 0)
            V_REQUIRE_RECORD_ROOM(uint64_t(count), CLDocument::kMaxLanguages, "languages", GetObjId());
        m_info->SetLanguages(list, count);
    });
}

void CLDLogicalDocument::GetLanguages(const LANGUAGES** list, int32_t* count) {
    V_GUARD(GetObjId(), {
        // The document-info interface reports every failure as an internal one: refuse here.
        vantu::RequireArg(list, GetObjId());
        vantu::RequireArg(count, GetObjId());
        if (!m_info) V_RAISE(L_FERROR_NOSET, "No documentInfo", GetObjId());
        m_info->GetLanguages(list, count);
    });
}

// ---- pages ------------------------------------------------------------------------------------------------

namespace {

// Runs a page operation of the page-info path: a failure is recorded (every CLError records
// itself) and swallowed.
template <class R, class F> R Recorded(R fallback, F&& f) {
    try {
        return f();
    } catch (CLError* e) {
        e->Erase();
    } catch (abi::__forced_unwind&) {
        throw;
    } catch (...) {
    }
    return fallback;
}

} // namespace

_LS_OBJID CLDLogicalDocument::NewPage(_LS_OBJID after, bool append, const VWCHAR* path, bool create) {
    CVantuObjList& storage = *m_owner;
    if (m_info) {
        CLPageInfoList& entries = m_info->Pages();
        return Recorded<_LS_OBJID>(0, [&]() -> _LS_OBJID {
            const CLPageInfoList::Position at = append ? entries.Size() : entries.FindPageInfo(after);
            _LS_OBJID page = 0;
            if (create)
                CreatePageStream(path, &page, false);
            else
                OpenPageStream(path, &page, false);
            CLPageInfo* entry =
                at < entries.Size() ? entries.InsertPageInfoAfter(at, page) : entries.AppendPageInfo(page);
            if (!entry) return 0;
            if (!create) {
                // The page file's own stored state and counters go into its new entry.
                CVantuObject* object = storage.GetObject(page);
                if (!object) V_RAISE(L_FERROR_INTERNAL, "", page);
                vantu::HeldLock<_LS_OBJID> hold(storage, page);
                auto* header = dynamic_cast<CLPageHeader*>(object);
                if (!header) V_RAISE(L_FERROR_INTERNAL, "", page);
                entry->SetPageState(header->GetOwnPageState());
                for (int32_t i = 0; i < CLPageHeader::kStatisticsCount; ++i)
                    entry->SetStatistics(
                        i, static_cast<uint32_t>(header->GetOwnStatistics(static_cast<uint32_t>(i))));
            }
            return entry->CurrentPageId();
        });
    }
    CheckWritable();
    // Where the page goes is tested before anything is made.
    if (!append) m_pages.CheckPlace(after);
    _LS_OBJID page = 0;
    if (create)
        CreatePageStream(path, &page, false);
    else
        OpenPageStream(path, &page, false);
    if (append)
        m_pages.Add(page);
    else
        m_pages.Insert(after, page);
    MarkModified();
    return page;
}

_LS_OBJID CLDLogicalDocument::AddNewPage(const VWCHAR* path) {
    return V_GUARD(GetObjId(), { return NewPage(0, true, path, true); });
}

_LS_OBJID CLDLogicalDocument::InsertNewPage(_LS_OBJID after, const VWCHAR* path) {
    return V_GUARD(GetObjId(), { return NewPage(after, false, path, true); });
}

_LS_OBJID CLDLogicalDocument::AddPage(const VWCHAR* path) {
    return V_GUARD(GetObjId(), { return NewPage(0, true, path, false); });
}

_LS_OBJID CLDLogicalDocument::InsertPage(_LS_OBJID after, const VWCHAR* path) {
    return V_GUARD(GetObjId(), { return NewPage(after, false, path, false); });
}

void CLDLogicalDocument::AddPageId(_LS_OBJID page) {
    V_GUARD(GetObjId(), {
        if (m_info) {
            m_info->Pages().AppendPageInfo(page);
            return;
        }
        CheckWritable();
        m_pages.Add(page);
        MarkModified();
    });
}

void CLDLogicalDocument::InsertPageId(_LS_OBJID after, _LS_OBJID page) {
    V_GUARD(GetObjId(), {
        if (m_info) {
            CLPageInfoList& entries = m_info->Pages();
            const CLPageInfoList::Position at = entries.FindPageInfo(after);
            if (at < entries.Size())
                entries.InsertPageInfoAfter(at, page);
            else
                entries.AppendPageInfo(page);
            return;
        }
        CheckWritable();
        m_pages.Insert(after, page);
        MarkModified();
    });
}

void CLDLogicalDocument::DeletePage(_LS_OBJID page) {
    V_GUARD(GetObjId(), {
        if (m_info) {
            CLPageInfoList& entries = m_info->Pages();
            entries.RemovePageInfo(entries.FindPageInfo(page));
            return;
        }
        CheckWritable();
        m_pages.Remove(page);
        MarkModified();
        if (m_owner->EnsurePageTable().FindEntry(VantuIdPage(page))) m_owner->RemovePage(VantuIdPage(page));
    });
}

void CLDLogicalDocument::InitPageIterator() {
    V_GUARD(GetObjId(), {
        WarnIfNotOpened();
        if (m_info)
            m_info->Pages().ResetCursor();
        else
            m_pages.InitIterator(nullptr, false);
    });
}

void CLDLogicalDocument::InitPageIteratorAt(_LS_OBJID page) {
    V_GUARD(GetObjId(), {
        WarnIfNotOpened();
        if (m_info) {
            CLPageInfoList& entries = m_info->Pages();
            const CLPageInfoList::Position at = entries.FindPageInfo(page);
            entries.SetCursor(at < entries.Size() ? at : 0);
            return;
        }
        // The list's cursor goes onto the first entry of the page (page and local id compared),
        // else to the end.
        m_pages.InitIterator(nullptr, false);
        if (page == 0) return;
        uint32_t steps = 0;
        bool found = false;
        m_pages.ForEach([&](_LS_OBJID id) {
            if (found) return;
            if ((id >> 16) == (page >> 16))
                found = true;
            else
                ++steps;
        });
        if (!found) {
            m_pages.InitIterator(nullptr, true);
            steps = m_pages.IsEmpty() ? 0 : 1;
        }
        _LS_OBJID skipped = 0;
        for (uint32_t i = 0; i < steps; ++i) m_pages.NextIdNoCheck(skipped, nullptr);
    });
}

void CLDLogicalDocument::NextPage(_LS_OBJID* page, const VWCHAR** path) {
    // Asked once: a walk comes here for every page.
    const _LS_OBJID self = GetObjId();
    V_GUARD(self, {
        vantu::RequireArg(page, self);
        vantu::RequireArg(path, self);
        WarnIfNotOpened();
        _LS_OBJID id = 0;
        if (m_info) {
            CLPageInfoList& entries = m_info->Pages();
            // The walk reads the identifiers without making the entries.
            if (const CLPageInfoList::Position at = entries.GetCursor(); at < entries.Size()) {
                id = entries.PageIdAt(at);
                entries.AdvanceCursor();
            }
        } else if (!m_pages.NextId(id, nullptr)) {
            id = 0;
        }
        // The page's path is written straight into the result buffer; the end of the walk hands
        // out an empty one.
        if (id != 0)
            *path = m_owner->PagePathToResultBuffer(VantuIdPage(id));
        else
            vantu::PlainTextToResultBuffer(std::u16string(), path, self);
        *page = id;
    });
}

void CLDLogicalDocument::ChangePageOrder(_LS_OBJID first, _LS_OBJID second) {
    V_GUARD(GetObjId(), {
        if (m_info) {
            CLPageInfoList& entries = m_info->Pages();
            Recorded<int>(0, [&] {
                const CLPageInfoList::Position a = entries.FindPageInfo(first),
                                               b = entries.FindPageInfo(second);
                if (a >= entries.Size() || b >= entries.Size())
                    V_RAISE(L_ERROR_OBJID, "Id not Search", GetObjId());
                entries.SwapPageInfos(a, b);
                return 0;
            });
            return;
        }
        CheckWritable();
        m_pages.ChangeOrder(first, second);
        MarkModified();
    });
}

void CLDLogicalDocument::MovePageAfter(_LS_OBJID page, _LS_OBJID after) {
    V_GUARD(GetObjId(), {
        if (m_info) {
            CLPageInfoList& entries = m_info->Pages();
            Recorded<int>(0, [&] {
                const CLPageInfoList::Position from = entries.FindPageInfo(page);
                const CLPageInfoList::Position to = after != 0 ? entries.FindPageInfo(after) : 0;
                if (from >= entries.Size() || to >= entries.Size())
                    V_RAISE(L_ERROR_OBJID, "Id not Search", GetObjId());
                if (after != 0)
                    entries.MovePageInfoAfter(from, to);
                else
                    entries.MovePageInfoTo(from, 0);
                return 0;
            });
            return;
        }
        CheckWritable();
        m_pages.MoveAfter(page, after);
        MarkModified();
    });
}

uint32_t CLDLogicalDocument::GetNumberOfPage(uint32_t* count) {
    return V_GUARD(GetObjId(), {
        vantu::RequireArg(count, GetObjId());
        *count = m_info ? static_cast<uint32_t>(m_info->Pages().Size()) : m_pages.GetNumberOfIds();
        return *count;
    });
}

// ---- document info ------------------------------------------------------------------------------------

int32_t CLDLogicalDocument::GetIDoc(Vantu::IVantuDocument** document) {
    return V_GUARD(GetObjId(), {
        vantu::RequireArg(document, GetObjId());
        if (!m_info) {
            *document = nullptr;
            V_RAISE(L_FERROR_NOSET, "No documentInfo", GetObjId());
        }
        const int32_t count = static_cast<int32_t>(m_info->Lock());
        *document = m_info.get();
        return count;
    });
}

// ---- page files ---------------------------------------------------------------------------------------

void CLDLogicalDocument::CreatePageStream(const VWCHAR* path, _LS_OBJID* page, bool unlock) {
    V_GUARD(GetObjId(), { MakePageStream(path, page, unlock, true); });
}

void CLDLogicalDocument::OpenPageStream(const VWCHAR* path, _LS_OBJID* page, bool unlock) {
    V_GUARD(GetObjId(), { MakePageStream(path, page, unlock, false); });
}

void CLDLogicalDocument::MakePageStream(const VWCHAR* path, _LS_OBJID* page, bool unlock, bool create) {
    vantu::RequireArg(path, GetObjId());
    vantu::RequireArg(page, GetObjId());
    if (!m_owner) V_RAISE(L_FERROR_INTERNAL, "", GetObjId());
    CheckWritable();
    CVantuObjList& storage = *m_owner;
    const std::u16string name(path);
    if (storage.PageNameExists(name)) V_RAISE(L_ERROR_CALL, "The stream name is already exist.", GetObjId());
    // Nor is a file that another storage open for writing keeps.
    g_pVantuManager->RefuseFileOfWritingStorage(path, &storage);

    // A file this call makes is removed again when a later step fails; one that was there stays.
    std::error_code failed;
    const bool existed = !create || std::filesystem::exists(std::filesystem::path(name), failed);
    auto table = std::make_unique<CVantuObjList>(name, &storage, 1);
    table->SetSlot(storage.GetSlot());
    const uint16_t number = storage.AddPage(name, 0);
    CVantuObjList* attached = nullptr;
    try {
        table->SetPage(number);
        uint32_t header = 0;
        if (create) {
            header = table->CreatePageFile(storage.GetFlags());
        } else {
            header = table->OpenPageFile(storage.GetFlags());
            if (header == 0) V_RAISE(L_ERROR_OBJTYPE, "Not a page file", GetObjId());
        }
        storage.SetPageHeaderId(number, header);
        storage.AttachPageList(number, table.get());
        attached = table.release();
        if (!create && !attached->GetObject(header))
            V_RAISE(L_ERROR_OBJID, "Page header not exist", GetObjId());
        *page = attached->MakeObjId(header);
        if (unlock) {
            attached->Unlock(header);
        } else if (auto* made = dynamic_cast<CLPageHeader*>(attached->FindEntry(header)->object)) {
            // The caller's lock becomes an open of the page, which L_PGClosePage gives back: the
            // storage holds no lock of its own on its pages, so a page nothing uses any more can be
            // let go like every page its page table opened.
            made->OpenPage();
            attached->Unlock(header);
        }
    } catch (...) {
        // Nothing of the attempt stays: the page table's entry goes (closing an attached table
        // without saving), and a file made here is removed.
        CVantuObjList* closing = attached ? attached : table.get();
        if (closing) closing->SetNoSave(true);
        table.reset();
        try {
            storage.EnsurePageTable().RemovePage(number);
        } catch (CLError* e) {
            e->Erase();
        } catch (...) {
        }
        if (!existed) {
            std::error_code ignored;
            std::filesystem::remove(std::filesystem::path(name), ignored);
        }
        throw;
    }
}

// ---- registration -------------------------------------------------------------------------------------

namespace {

// A page of the storage keeps its state in the document's entry for it, when the document has
// document info.
bool FindPageEntry(CVantuObject& object, _LS_OBJID pageHeaderId, vantu::IDocumentPageEntry** entry) {
    auto* document = dynamic_cast<CLDLogicalDocument*>(&object);
    if (!document || !document->Info()) return false;
    CLPageInfoList& pages = document->Info()->Pages();
    *entry = pages.At(pages.FindPageInfo(pageHeaderId));
    return true;
}

// What the text of a page opened through the storage asks of its logical document: which document
// character style and which document font stand for a page character style and a page font.
class DocumentFormatLinks final : public vantu::DocFormatLinks {
public:
    _LS_OBJID SearchDCharStyle(CVantuObject& document, _LS_OBJID pageStyle) override {
        _LS_OBJID found = 0;
        if (auto* logical = dynamic_cast<CLDLogicalDocument*>(&document))
            logical->SearchDCharStyle(pageStyle, &found);
        return found;
    }
    _LS_OBJID SearchDFont(CVantuObject& document, _LS_OBJID pageFont) override {
        _LS_OBJID found = 0;
        if (auto* logical = dynamic_cast<CLDLogicalDocument*>(&document))
            logical->SearchDFont(pageFont, &found);
        return found;
    }
};

} // namespace

void RegisterDocumentClasses(vantu::ObjectFactory& factory) {
    static DocumentFormatLinks links;
    vantu::SetDocFormatLinks(&links);
    factory.Register(OBJTYP_DLOGICALDOCUMENT, {vantu::LoadObject<CLDLogicalDocument>, nullptr});
    vantu::PageStateRouting routing = vantu::GetPageStateRouting();
    routing.findPageEntry = FindPageEntry;
    vantu::SetPageStateRouting(routing);
    // The storage header makes its logical document through this.
    vantu::HeaderParts parts = vantu::GetHeaderParts();
    parts.newLogicalDocument = [](CVantuObjList& table, uint32_t parent) -> CVantuObject* {
        return new CLDLogicalDocument(&table, parent);
    };
    vantu::SetHeaderParts(parts);
}
