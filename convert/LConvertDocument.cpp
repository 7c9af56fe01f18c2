// The whole-storage walk: the storage header, its virtual page, its logical document and, through
// the document, every page.
#define VANTU_UNIT "LConverter"

#include "VantuDocParts.h"
#include "VantuDocStyles.h"
#include "VantuDocument.h"
#include "VantuIDocument.h"
#include "VantuPage.h"
#include "VantuStorage.h"
#include "convert/ConvertCalls.h"
#include "convert/LConverter.h"
#include "codec/ErrorUtil.h"

namespace vantu::convert {

namespace {

// The document interfaces are handed out locked; each holder gives its lock back.
template <class I> struct Handed {
    // Null is a valid state here: the destructor then skips the unlock and the bool conversion
    // reports it. The arrow makes no check, so a holder has to be tested before it is used.
    I* p = nullptr;
    Handed() = default;
    explicit Handed(I* i) : p(i) {}
    // A copy would hold the same pointer and unlock it a second time for the one lock that was
    // handed out.
    Handed(const Handed&) = delete;
    Handed& operator=(const Handed&) = delete;
    ~Handed() {
        if (p) p->Unlock();
    }
    I* operator->() const { return p; }
    explicit operator bool() const { return p != nullptr; }
};

// Document information (names, languages, page entries) exists from this version on.
constexpr uint32_t kDocumentInfoVersion = 0x1003;

} // namespace

// The order matters: the new document exists before the virtual page is copied, and the document's
// contents follow the page. A refused call throws out of the walk through Ck or Made, so no later
// step runs on a half-read object.
void CLOldFormatConverter::CopyStorage() {
    MapId(m_oldStorageId, m_newStorageId);

    _LS_OBJID oldDoc = 0;
    Ck(L_SGetLogicalDocument(m_oldStorageId, &oldDoc));
    // The page state and counters of a storage's page live in its document: it comes first.
    const _LS_OBJID newDoc = Made(L_SAddNewLogicalDocument(m_newStorageId));

    _LS_OBJID oldVirtual = 0;
    const VWCHAR* virtualPath = nullptr;
    Ck(L_SGetVirtualPage(m_oldStorageId, &oldVirtual, &virtualPath));
    const std::u16string oldVirtualPath = Text(virtualPath);
    if (!oldVirtual) Refuse(L_ERROR_OBJID, "L_NULL_ID");
    // The new path is derived from the old one in canonical form, and its folder has to exist
    // before the page is created there.
    const std::u16string newVirtualPath = NewPathFor(CanonicalPath(oldVirtualPath));
    CreateFolderFor(newVirtualPath);
    const _LS_OBJID newVirtual = Made(L_SAddNewVirtualPage(m_newStorageId, newVirtualPath.c_str()));
    // Recorded only once the create has succeeded, so a path whose create was refused does not
    // enter the list.
    m_created.push_back(CanonicalPath(newVirtualPath));
    uint32_t state = 0;
    CopyPage(oldVirtual, newVirtual, &state);

    if (!oldDoc) Refuse(L_ERROR_OBJID, "L_NULL_ID");
    CopyLogicalDocument(oldDoc, newDoc);
    // The create's lock on the document is held until everything below it has been filled in.
    Release(newDoc);
}

// Each stage relies on identifiers mapped by the stages before it: character styles look up fonts,
// paragraph styles look up character styles, paragraph attributes look up paragraph styles, and
// the lists, headers and footers look up objects of the pages. Moving a stage forward would make
// GetNewId search for copies that are not there yet.
void CLOldFormatConverter::CopyLogicalDocument(_LS_OBJID oldDoc, _LS_OBJID newDoc) {
    MapId(oldDoc, newDoc);
    // Pairs whose lists of page objects are filled after the pages: those lists name fonts,
    // styles and articles of every page, which only have copies once the pages are copied.
    std::vector<std::pair<_LS_OBJID, _LS_OBJID>> fonts, charStyles, paraStyles;

    for (_LS_OBJID old : IdList(L_DDInitDFontIterator, L_DDNextDFontId, oldDoc)) {
        const _LS_OBJID made = Made(L_DDAddDFont(newDoc));
        CopyDFont(old, made);
        Release(made);
        // Giving back the lock does not end the use of the identifier: the pair is needed again
        // when the font's list is filled after the pages.
        fonts.emplace_back(old, made);
    }
    for (_LS_OBJID old : IdList(L_DDInitDCharStyleIterator, L_DDNextDCharStyleId, oldDoc)) {
        const _LS_OBJID made = Made(L_DDAddDCharStyle(newDoc));
        CopyDCharStyle(old, made);
        Release(made);
        charStyles.emplace_back(old, made);
    }
    for (_LS_OBJID old : IdList(L_DDInitDParaStyleIterator, L_DDNextDParaStyleId, oldDoc)) {
        const _LS_OBJID made = Made(L_DDAddDParaStyle(newDoc));
        CopyDParaStyle(old, made);
        Release(made);
        paraStyles.emplace_back(old, made);
    }
    // Only the old identifiers are gathered here. The articles are created and mapped by
    // CopyLogicalPage, so the document's own list of them has to wait for the pages.
    const std::vector<_LS_OBJID> articles = IdList(L_DDInitLArticleIterator, L_DDNextLArticleId, oldDoc);
    for (_LS_OBJID old : IdList(L_DDInitDParaAttrIterator, L_DDNextDParaAttrId, oldDoc))
        CopyChild(newDoc, L_DDAddDParaAttr, [&](_LS_OBJID made) { CopyDParaAttr(old, made); });

    // Pages, each where it lay relative to the old storage.
    std::vector<std::pair<_LS_OBJID, std::u16string>> pages;
    // This iterator yields a path beside the identifier, so IdList does not fit. The loop keeps
    // the same two ends, a null identifier or kMaxEntries, and copies each path before the next
    // call can reuse the buffer.
    Ck(L_DDInitPageIterator(oldDoc));
    for (size_t n = 0; n < kMaxEntries; ++n) {
        _LS_OBJID page = 0;
        const VWCHAR* path = nullptr;
        Ck(L_DDNextPage(oldDoc, &page, &path));
        if (!page) break;
        pages.emplace_back(page, Text(path));
    }
    // Pages are added in the order they were read. CopyDocumentInfo depends on this, because it
    // pairs old and new page entries by position.
    for (const auto& [oldPage, oldPath] : pages) {
        const std::u16string newPath = NewPathFor(CanonicalPath(oldPath));
        CreateFolderFor(newPath);
        const _LS_OBJID newPage = Made(L_DDAddNewPage(newDoc, newPath.c_str()));
        m_created.push_back(CanonicalPath(newPath));
        uint32_t state = 0;
        CopyPage(oldPage, newPage, &state);
    }

    // The lists of page objects, in their old order, now that every page has its copy.
    for (const auto& [old, made] : fonts)
        for (_LS_OBJID entry : IdList(L_DFInitLFontIterator, L_DFNextLFontId, old))
            Ck(L_DFAddLFont(made, GetNewId(entry)));
    // The entries are added one by one in the order IdList read them, each translated to the
    // style's copy on its new page.
    for (const auto& [old, made] : charStyles)
        for (_LS_OBJID entry : IdList(L_DCSInitLCharStyleIterator, L_DCSNextLCharStyleId, old))
            Ck(L_DCSAddLCharStyle(made, GetNewId(entry)));
    for (const auto& [old, made] : paraStyles)
        for (_LS_OBJID entry : IdList(L_DPSInitLParaStyleIterator, L_DPSNextLParaStyleId, old))
            Ck(L_DPSAddLParaStyle(made, GetNewId(entry)));
    for (_LS_OBJID old : articles) Ck(L_DDAddLArticle(newDoc, GetNewId(old)));

    // These follow the pages because CopyDHdrFooter looks up logical pages and an article, which
    // get their copies during the page walk.
    for (_LS_OBJID old : IdList(L_DDInitDHdrFooterIterator, L_DDNextDHdrFooterId, oldDoc)) {
        uint32_t type = 0;
        Ck(L_DHFGetType(old, &type));
        // Type 0 makes a header and every other value a footer, so a stored 1 goes to
        // L_DDAddFooter.
        CopyChild(newDoc, type == 0 ? L_DDAddHdr : L_DDAddFooter,
                  [&](_LS_OBJID made) { CopyDHdrFooter(old, made); });
    }

    // Comes last because the page entries of the new document must already match the old ones in
    // number.
    if (!IsOlder(m_oldVersion, kDocumentInfoVersion)) CopyDocumentInfo(oldDoc, newDoc);
}

// Carries over what is reached through the document interfaces instead of the identifier calls.
// Old and new entries are matched by index, not through the identifier map.
void CLOldFormatConverter::CopyDocumentInfo(_LS_OBJID oldDoc, _LS_OBJID newDoc) {
    Vantu::IVantuDocument* newRaw = nullptr;
    Vantu::IVantuDocument* oldRaw = nullptr;
    Ck(L_DDGetIDoc(newDoc, &newRaw));
    // Wrapped before the next checked call: if fetching the old interface throws, this holder
    // still gives its lock back.
    Handed<Vantu::IVantuDocument> newIdoc(newRaw);
    Ck(L_DDGetIDoc(oldDoc, &oldRaw));
    Handed<Vantu::IVantuDocument> oldIdoc(oldRaw);
    // A missing interface on either side ends the step quietly, leaving the rest of the conversion
    // intact.
    if (!newIdoc || !oldIdoc) return;

    const LANGUAGES* languages = nullptr;
    int count = 0;
    oldIdoc->GetLanguages(&languages, &count);
    // A null pointer or a count of zero or less gives an empty range: a count of -1 adds 0 to the
    // pointer, a count of 3 copies three entries. The copy is taken before the next call on the
    // interfaces.
    const std::vector<LANGUAGES> heldLanguages(languages, languages + (languages && count > 0 ? count : 0));
    newIdoc->SetLanguages(heldLanguages.empty() ? nullptr : heldLanguages.data(),
                          static_cast<int>(heldLanguages.size()));
    const VWCHAR* name = nullptr;
    oldIdoc->GetName(&name);
    // The temporary string lives until the end of the statement, so its pointer is valid
    // throughout the call. A null name arrives as an empty string.
    newIdoc->SetName(Text(name).c_str());

    Handed<Vantu::IPages> oldPages(oldIdoc->GetPages());
    Handed<Vantu::IPages> newPages(newIdoc->GetPages());
    if (!oldPages || !newPages) return;
    const uint32_t pageCount = oldPages->GetCount();
    // Unequal counts would pair entries of different pages or run past the shorter list, so the
    // conversion is refused before any page entry is written.
    if (newPages->GetCount() != pageCount) Refuse(L_FERROR_INTERNAL, "Page count differs");
    for (uint32_t i = 0; i < pageCount; ++i) {
        Handed<Vantu::IPage> from(oldPages->GetPage(static_cast<int>(i)));
        Handed<Vantu::IPage> to(newPages->GetPage(static_cast<int>(i)));
        // A single absent entry is passed over and the remaining pages are still handled, unlike a
        // difference in the counts.
        if (!from || !to) continue;
        to->SetNumber(from->GetNumber());
        const VWCHAR* pageName = nullptr;
        from->GetName(&pageName);
        to->SetName(Text(pageName).c_str());
        const VWCHAR* indexName = nullptr;
        uint32_t index = 0;
        from->GetNameAndIndex(&indexName, &index);
        to->SetNameAndIndex(Text(indexName).c_str(), index);
        // Slots 0 to 11 are carried over one at a time, each under its own index.
        for (int k = 0; k < 12; ++k) to->SetStatistics(k, from->GetStatistics(k));
        for (int j = 0; j < 3; ++j) {
            Handed<Vantu::IImageInfo> fromImage(from->GetImageInfo(j));
            Handed<Vantu::IImageInfo> toImage(to->GetImageInfo(j));
            // An image entry missing on either side is skipped; the other indexes from 0 to 2 are
            // still tried.
            if (!fromImage || !toImage) continue;
            const VWCHAR* imageName = nullptr;
            fromImage->GetName(&imageName);
            toImage->SetName(Text(imageName).c_str());
            IMG_INFO info{};
            fromImage->GetInfo(&info);
            toImage->SetInfo(info);
        }
    }
}

// Copies the font's own values only. Its list of page fonts is filled by CopyLogicalDocument after
// the pages.
void CLOldFormatConverter::CopyDFont(_LS_OBJID oldId, _LS_OBJID newId) {
    MapId(oldId, newId);
    CopyText(L_DFGetFontName, L_DFSetFontName, oldId, newId);
    CopyValue(L_DFGetFamily, L_DFSetFamily, oldId, newId);
    CopyValue(L_DFGetPitch, L_DFSetPitch, oldId, newId);
    CopyValue(L_DFGetAttr, L_DFSetAttr, oldId, newId);
}

void CLOldFormatConverter::CopyDCharStyle(_LS_OBJID oldId, _LS_OBJID newId) {
    MapId(oldId, newId);
    CopyValue(L_DCSGetCharFormat, L_DCSSetCharFormat, oldId, newId);
    _LS_OBJID font = 0;
    // This getter takes a third argument, so CopyLink cannot be used. The lookup counts on the
    // document fonts having been mapped before any character style.
    Ck(L_DCSGetFontId(oldId, &font, nullptr));
    Ck(L_DCSSetFontId(newId, GetNewId(font)));
    CopyText(L_DCSGetStyleName, L_DCSSetStyleName, oldId, newId);
}

void CLOldFormatConverter::CopyDParaStyle(_LS_OBJID oldId, _LS_OBJID newId) {
    MapId(oldId, newId);
    // Resolves because the document character styles were all copied before the first paragraph
    // style.
    CopyLink(*this, L_DPSGetDCharStyle, L_DPSSetDCharStyle, oldId, newId);
    CopyValue(L_DPSGetParFormat, L_DPSSetParFormat, oldId, newId);
    CopyText(L_DPSGetStyleName, L_DPSSetStyleName, oldId, newId);
}

void CLOldFormatConverter::CopyDParaAttr(_LS_OBJID oldId, _LS_OBJID newId) {
    MapId(oldId, newId);
    CopyLink(*this, L_DPGetDParaStyleId, L_DPSetDParaStyleId, oldId, newId);
    // The getter's extra argument rules out CopyValue, so the value is read into a zeroed record
    // and handed on by hand.
    _LS_PARATTR format{};
    Ck(L_DPGetParFormat(oldId, &format, 0));
    Ck(L_DPSetParFormat(newId, format));
}

void CLOldFormatConverter::CopyDHdrFooter(_LS_OBJID oldId, _LS_OBJID newId) {
    MapId(oldId, newId);
    // Each logical page is translated to its copy, which is why the caller runs this after the
    // page loop.
    for (_LS_OBJID page : IdList(L_DHFInitLLogicalPageIterator, L_DHFNextLLogicalPageId, oldId))
        Ck(L_DHFAddLLogicalPage(newId, GetNewId(page)));
    CopyLink(*this, L_DHFGetLArticleId, L_DHFSetLArticleId, oldId, newId);
    CopyValue(L_DHFGetWhereVisible, L_DHFSetWhereVisible, oldId, newId);
    CopyShape(L_DHFGetShape, L_DHFSetShape, oldId, newId);
}

} // namespace vantu::convert
