#include "support/ApiWalk.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "VantuDiagnostics.h"
#include "VantuDocParts.h"
#include "VantuDocStyles.h"
#include "VantuDocument.h"
#include "VantuLogArea.h"
#include "VantuLogForms.h"
#include "VantuLogLayout.h"
#include "VantuLogOrder.h"
#include "VantuLogPage.h"
#include "VantuLogPara.h"
#include "VantuLogParaContent.h"
#include "VantuLogPicture.h"
#include "VantuLogStyles.h"
#include "VantuLogTable.h"
#include "VantuObjects.h"
#include "VantuOutBox.h"
#include "VantuOutPara.h"
#include "VantuOutPicture.h"
#include "VantuOutSection.h"
#include "VantuOutTable.h"
#include "VantuOutput.h"
#include "VantuPage.h"
#include "VantuPhysLists.h"
#include "VantuPhysPage.h"
#include "VantuPhysZones.h"
#include "VantuStorage.h"
#include "VantuStream.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList.h"
#include "support/ApiWalk_Internal.h"

// The walk itself: the calls every object takes, the table of families, the raw stream and the
// rounds over untrusted bytes. The families' visitors are in ApiWalk_Pages.cpp and
// ApiWalk_Documents.cpp.
namespace vtest {

using namespace walk;

namespace {

// ---- the calls every object takes --------------------------------------------------------------

void VisitAnyObject(Walker& w, _LS_OBJID id) {
    w.Take(L_IsValidObj(id));
    _LS_OBJID parent = 0;
    if (w.Code(L_LOGetParentId(id, &parent)) == L_OK) w.Take(parent);
    uint32_t count = 0;
    w.Code(L_LOGetNumberOfObjRef(id, &count));
    w.Code(L_LOGetNumberOfUserDefined(id, &count));
    // The object references name objects of any page: their types are read, the objects not walked.
    L_ITERATOR handle = nullptr;
    if (w.Code(L_LOCreateObjRefIterator(id, &handle)) == L_OK) {
        if (w.Code(L_LOInitObjRefIterator(id, handle, 0)) == L_OK) {
            for (int i = 0; i < kMaxSteps; ++i) {
                _LS_OBJID ref = 0;
                L_OBJTYPE type{};
                if (w.Code(L_LONextObjRefId(id, &ref, &type, handle)) != L_OK || ref == 0) break;
                w.Take(type);
            }
        }
        w.Code(L_LODeleteObjRefIterator(id, handle));
    }
    if (w.Code(L_LOInitObjRefIterator(id, nullptr, 1)) == L_OK) {
        for (int i = 0; i < kMaxSteps; ++i) {
            _LS_OBJID ref = 0;
            L_OBJTYPE type{};
            if (w.Code(L_LOPrevObjRefId(id, &ref, &type, nullptr)) != L_OK || ref == 0) break;
        }
    }
    w.List([&](L_ITERATOR* h) { return L_LOCreateUserDefinedIterator(id, h); },
           [&](L_ITERATOR h) { return L_LODeleteUserDefinedIterator(id, h); },
           [&](L_ITERATOR h, int32_t end) { return L_LOInitUserDefinedIterator(id, h, end); },
           [&](_LS_OBJID* c, L_ITERATOR h) { return L_LONextUserDefinedId(id, c, h); },
           [&](_LS_OBJID* c, L_ITERATOR h) { return L_LOPrevUserDefinedId(id, c, h); });
    w.Code(L_Dump(id));
}

// Each family's visitor and the call that deletes one of its objects (null where the family has
// none), by object type. A family that lands later adds its line here.
struct Family {
    Visitor visit;
    RECERR (*erase)(_LS_OBJID);
};

const std::map<L_OBJTYPE, Family>& Families() {
    static const std::map<L_OBJTYPE, Family> families = {
        {OBJTYP_PAGEHDR, {VisitPageHeader, nullptr}},
        {OBJTYP_STORAGEHDR, {VisitStorageHeader, nullptr}},
        {OBJTYP_USERDEFINED, {VisitUserDefined, nullptr}},
        {OBJTYP_PPHYSICALPAGE, {VisitPhysicalPage, L_PPGDeleteLPhysicalPage}},
        {OBJTYP_PZONE, {VisitZone, L_PZDeletePZone}},
        {OBJTYP_PIMAGE, {VisitImage, L_PIDeleteImage}},
        {OBJTYP_PTABLE, {VisitTable, L_PTDeletePTable}},
        {OBJTYP_PCELL, {VisitCell, nullptr}},
        {OBJTYP_PRULELINE, {VisitRuleLine, L_PRLDeletePRuleLine}},
        {OBJTYP_PWORDINFO, {VisitWordInfo, L_PWIDeletePWordInfo}},
        {OBJTYP_PFONT, {VisitFont, L_PFDeletePFont}},
        {OBJTYP_PFRAME, {VisitFrame, L_PFRDeletePFrame}},
        {OBJTYP_LLOGICALPAGE, {VisitLogicalPage, L_LPGDeleteLLogicalPage}},
        {OBJTYP_LAREA, {VisitLArea, L_LADeleteLArea}},
        {OBJTYP_LARTICLE, {VisitLArticle, L_LARTDeleteLArticle}},
        {OBJTYP_LCELL, {VisitLCell, nullptr}},
        {OBJTYP_LCHARSTYLE, {VisitLCharStyle, L_LCSDeleteLCharStyle}},
        {OBJTYP_LCOLLECTION, {VisitLCollection, L_LCOLLDeleteLCollection}},
        {OBJTYP_LCOLUMN, {VisitLColumn, L_LCOLDeleteLColumn}},
        {OBJTYP_LCROSSREF, {VisitLCrossRef, L_LCRDeleteLCrossRef}},
        {OBJTYP_LFIELDCODE, {VisitLFieldCode, L_LFCDeleteLFieldCode}},
        {OBJTYP_LFONT, {VisitLFont, L_LFDeleteLFont}},
        {OBJTYP_LFRAMED, {VisitLFramed, L_LFRDeleteLFramed}},
        {OBJTYP_LGROUP, {VisitLGroup, L_LGDeleteLGroup}},
        {OBJTYP_LMULTICOLUMN, {VisitLMultiColumn, L_LMCOLDeleteLMultiColumn}},
        {OBJTYP_LPARA, {VisitLPara, L_LPDeleteLPara}},
        {OBJTYP_LPARASTYLE, {VisitLParaStyle, L_LPSDeleteLParaStyle}},
        {OBJTYP_LPICTURE, {VisitLPicture, L_LPIDeleteLPicture}},
        {OBJTYP_LRULELINE, {VisitLRuleLine, L_LRLDeleteLRuleLine}},
        {OBJTYP_LTABLE, {VisitLTable, L_LTDeleteLTable}},
        {OBJTYP_LTEXTLINE, {VisitLTextLine, L_LTLDeleteLTextLine}},
        {OBJTYP_DCHARSTYLE, {VisitDCharStyle, L_DCSDeleteDCharStyle}},
        {OBJTYP_DCOLLECTION, {VisitDCollection, L_DCOLLDeleteDCollection}},
        {OBJTYP_DFONT, {VisitDFont, L_DFDeleteDFont}},
        {OBJTYP_DGROUPATTR, {VisitDGroupAttr, L_DGDeleteDGroupAttr}},
        {OBJTYP_DHDRFOOTER, {VisitDHdrFooter, L_DHFDeleteHdrFooter}},
        {OBJTYP_DLOGICALDOCUMENT, {VisitDLogicalDocument, L_DDDeleteDLogicalDocument}},
        {OBJTYP_DPARAATTR, {VisitDParaAttr, L_DPDeleteDParaAttr}},
        {OBJTYP_DPARASTYLE, {VisitDParaStyle, L_DPSDeleteDParaStyle}},
        {OBJTYP_LCHECKBOX, {VisitLCheckBox, L_LCBDeleteLCheckBox}},
        {OBJTYP_LCIRCLETEXT, {VisitLCircleText, L_LCTDeleteLCircleText}},
        {OBJTYP_LINPUTLINE, {VisitLInputLine, L_LILDeleteLInputLine}},
        {OBJTYP_LFILLGRAPHICS, {VisitLFillGraphics, L_LFGRDeleteLFillGraphics}},
        {OBJTYP_OUTPUTDOCUMENT, {VisitOutputDoc, nullptr}},
        {OBJTYP_OPARA, {VisitOutputPara, L_OPDeletePar}},
        {OBJTYP_OSECTION, {VisitOutSection, L_OSDeleteSection}},
        {OBJTYP_LFORMGROUP, {VisitFormGroup, L_LFGDeleteLFormGroup}},
        {OBJTYP_OPIC, {VisitOutPicture, L_OPIDeletePicture}},
        {static_cast<L_OBJTYPE>(46), {VisitOutRuleLine, L_ORLDeleteRuleLine}},
        {OBJTYP_OTABLE, {VisitOutTable, L_OTDeleteTable}},
        {OBJTYP_OCELL, {VisitOutCell, nullptr}},
        {OBJTYP_OBOX, {VisitBox, L_OBDeleteBox}},
        {OBJTYP_OHDRFOOTER, {VisitHdrFooter, L_OHFDeleteHdrFooter}},
    };
    return families;
}

} // namespace

void Walker::Visit(_LS_OBJID id) {
    if (id == 0 || m_depth >= kMaxDepth || m_seen.size() >= static_cast<size_t>(kMaxObjects) ||
        !m_seen.insert(id).second)
        return;
    ++m_depth;
    const L_OBJTYPE type = L_GetObjType(id);
    Take(type);
    const auto& families = Families();
    if (auto f = families.find(type); f != families.end()) f->second.visit(*this, id);
    VisitAnyObject(*this, id);
    m_found.push_back(id);
    --m_depth;
}

void Walker::DeleteFound() {
    // The zones of each page at once first, as a caller empties a page of its zones. Then the
    // last found first: children go before their parents, so each delete also takes an entry
    // out of a parent's list that the file may have damaged; what a parent's delete took with it
    // answers "no object".
    const auto& families = Families();
    for (_LS_OBJID id : m_found)
        if (L_GetObjType(id) == OBJTYP_PPHYSICALPAGE) Code(L_PPGDeleteAllPZone(id));
    for (auto id = m_found.rbegin(); id != m_found.rend(); ++id) {
        const L_OBJTYPE type = L_GetObjType(*id);
        if (auto f = families.find(type); f != families.end() && f->second.erase) Code(f->second.erase(*id));
    }
}

namespace {

// ---- the raw stream --------------------------------------------------------------------------------

// The blocks in file order with their bodies (and dumps when `dumps`), then the index entries as
// far as the counts say; every object record found is also visited when `objects` is given (the
// stream is then the slot of an open file).
void WalkRaw(Walker& w, _LS_OBJID stream, bool dumps, Walker* objects) {
    uint32_t start = 0, indexOffset = 0, headerId = 0;
    w.Code(L_GetStreamHdr(stream, &start, &indexOffset, &headerId));
    if (w.Code(L_InitStreamIterator(stream)) != L_OK) return;
    std::vector<uint32_t> ids;
    std::vector<char> dump(kDumpSize);
    for (int i = 0; i < kMaxSteps; ++i) {
        uint32_t type = 0, localId = 0, parent = 0, found = 0;
        size_t length = 0;
        if (w.Code(L_NextObj(stream, &type, &length, &localId, &parent, &found)) != L_OK || !found) break;
        const void* body = nullptr;
        if (w.Code(L_ObjBinData(stream, &body)) == L_OK)
            w.Array(static_cast<const uint8_t*>(body), type == 0 ? length : (length >= 8 ? length - 8 : 0));
        if (dumps && w.Code(L_ObjStrData(stream, dump.data(), dump.size())) == L_OK) {
            w.Bytes(dump.data(), std::strlen(dump.data()));
            // A short buffer, as a caller with little room gives one.
            if (w.Code(L_ObjStrData(stream, dump.data(), 200)) == L_OK)
                w.Bytes(dump.data(), std::strlen(dump.data()));
        }
        if (type != 0) ids.push_back(localId);
    }
    uint32_t records = 0, frees = 0, maxId = 0;
    if (w.Code(L_GetIndexTableHdr(stream, &records, &frees, &maxId)) == L_OK) {
        for (uint64_t i = 0; i < uint64_t{records} + frees && i < kMaxSteps; ++i) {
            uint32_t localId = 0, type = 0, offset = 0;
            size_t size = 0;
            if (i < records) {
                if (w.Code(L_NextIndex(stream, &localId, &type, &offset, &size)) != L_OK) break;
                ids.push_back(localId);
            } else if (w.Code(L_NextDeletedObj(stream, &offset, &size)) != L_OK) {
                break;
            }
        }
    }
    if (!objects) return;
    for (uint32_t localId : ids)
        objects->Visit(VantuMakeId(VantuIdSlot(stream), VantuIdPage(stream), localId));
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

} // namespace

namespace {

// A sound storage in `folder` whose output document is `bytes`: the storage is made once per folder
// (its close writes a fresh output document) and its bytes are written anew for each walk, then
// the bytes given take the output document's place.
bool WalkAsOutputDocument(const std::string& bytes, const std::string& folder, const Rounds& rounds) {
    const std::string holder = folder + "/holder.qzt", document = folder + "/holder-out.qzt";
    const std::u16string holder16(holder.begin(), holder.end()), document16(document.begin(), document.end());
    static std::map<std::string, std::string> made;
    auto holderBytes = made.find(folder);
    if (holderBytes == made.end()) {
        const _LS_OBJID storage = L_NewVantuStorage(holder16.c_str(), 0);
        if (!storage) return true;
        if (const _LS_OBJID logical = L_SAddNewLogicalDocument(storage))
            g_pVantuManager->GetSlotTable(VantuIdSlot(storage))->Unlock(VantuIdLocal(logical));
        const bool named = L_SAddNewOutputDocument(storage, document16.c_str()) != 0;
        if (L_CloseVantuStorage(storage) != L_OK || !named) return true;
        std::string kept;
        if (FILE* f = std::fopen(holder.c_str(), "rb")) {
            char buffer[4096];
            for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) kept.append(buffer, n);
            std::fclose(f);
        }
        holderBytes = made.emplace(folder, kept).first;
    }
    bool kept = true;
    for (int round = 0; round < 2; ++round) {
        const bool writable = round > 0;
        if (!writable && !rounds.readOnly) continue;
        WriteBytes(holder, holderBytes->second);
        WriteBytes(document, bytes);
        const _LS_OBJID storage = L_OpenVantuStorage(holder16.c_str(), writable ? 0 : 1);
        if (!storage) continue;
        WalkOptions options;
        options.touch = writable;
        WalkOpenFile(storage, options);
        if (writable) L_SaveVantuSession(storage);
        const RECERR closed = L_CloseVantuStorage(storage);
        if (!writable) continue;
        const _LS_OBJID again = L_OpenVantuStorage(holder16.c_str(), 0);
        if (!again) {
            if (closed == L_OK) kept = false;
            continue;
        }
        if (rounds.walkReopened) WalkOpenFile(again, WalkOptions{});
        L_CloseVantuStorage(again);
    }
    return kept;
}

// The converters given the bytes at `path` as an old page and as an old storage; a new file they
// make is closed, walked first when `walkMade`.
void WalkConverted(const std::u16string& path, const std::string& folder, bool walkMade) {
    const std::string page = folder + "/converted-page.qzt", storage = folder + "/converted.qzt";
    const std::u16string page16(page.begin(), page.end()), storage16(storage.begin(), storage.end());
    uint32_t state = 0;
    if (const _LS_OBJID made = L_ConvertOldVantuPage(path.c_str(), page16.c_str(), &state)) {
        if (walkMade) WalkOpenFile(made, WalkOptions{});
        L_CloseVantuPage(made);
    }
    if (const _LS_OBJID made = L_ConvertOldVantu(path.c_str(), storage16.c_str())) {
        if (walkMade) WalkOpenFile(made, WalkOptions{});
        L_CloseVantuStorage(made);
    }
}

} // namespace

uint64_t WalkOpenFile(_LS_OBJID header, const WalkOptions& options) {
    Walker w(options);
    // From the header down, as a caller reaches the objects; then every object the file holds,
    // also those no list names. (The raw stream of the same bytes gave their dumps already.)
    w.Visit(header);
    WalkRaw(w, VantuMakeId(VantuIdSlot(header), 0, 0), false, &w);
    if (options.found) *options.found = w.Found();
    if (options.erase) w.DeleteFound();
    return w.Sum();
}

uint64_t WalkStream(const std::u16string& path) {
    WalkOptions options;
    Walker w(options);
    const _LS_OBJID stream = L_OpenVantuStream(path.c_str());
    if (!stream) return 0;
    WalkRaw(w, stream, true, nullptr);
    w.Code(L_CloseVantuStream(stream));
    return w.Sum();
}

bool WalkUntrustedBytes(const std::string& bytes, const std::string& folder, const Rounds& rounds) {
    const std::string path = folder + "/input.qzt";
    const std::u16string path16(path.begin(), path.end());
    WriteBytes(path, bytes);
    if (rounds.stream) WalkStream(path16);
    using Open = _LS_OBJID (*)(const VWCHAR*, uint32_t);
    using Close = RECERR (*)(_LS_OBJID);
    const struct {
        Open open;
        Close close;
        bool wanted;
    } kinds[] = {{L_OpenVantuPage, L_CloseVantuPage, rounds.asPage},
                 {L_OpenVantuStorage, L_CloseVantuStorage, rounds.asStorage}};
    bool sound = true;
    for (const auto& kind : kinds) {
        if (!kind.wanted) continue;
        // Read-only, writable, and writable with every object deleted that can be.
        for (int round = 0; round < 3; ++round) {
            const bool writable = round > 0;
            if ((round == 0 && !rounds.readOnly) || (round == 1 && !rounds.writable) || (round == 2 && !rounds.erase))
                continue;
            if (writable) WriteBytes(path, bytes); // each writable round starts from the bytes given
            const _LS_OBJID header = kind.open(path16.c_str(), writable ? 0 : 1);
            if (!header) continue;
            WalkOptions options;
            options.touch = writable;
            options.erase = round == 2;
            WalkOpenFile(header, options);
            if (writable) L_SaveVantuSession(header);
            const RECERR closed = kind.close(header);
            if (!writable) continue;
            // What was saved and closed without a failure opens again, and walks again.
            const _LS_OBJID again = kind.open(path16.c_str(), 0);
            if (!again) {
                if (closed == L_OK) sound = false;
                continue;
            }
            if (rounds.walkReopened) WalkOpenFile(again, WalkOptions{});
            kind.close(again);
        }
    }
    if (rounds.asOutputDocument && !WalkAsOutputDocument(bytes, folder, rounds)) sound = false;
    if (rounds.convert) WalkConverted(path16, folder, rounds.walkReopened);
    return sound;
}

int OpenFileCount() {
    int open = 0;
    if (g_pVantuManager)
        for (uint16_t slot = 1; slot < CVantuManager::kSlotCount; ++slot)
            open += g_pVantuManager->GetSlotTable(slot) != nullptr;
    return open;
}

} // namespace vtest
