// Stores recognised pages and reads them back through the exported interface.
//
//   vantu_example [folder]
//
// Makes a storage "book.qzt" with a virtual page and a page "page1.qzp" that its logical document
// adds, and a page file "page2.qzp" of its own, in the folder (default: ./example-out), each with
// recognised letters and header fields, saves and closes them, then reopens them read-only and
// prints what it reads back (the storage's pages walked through its document). The logical page of each
// page gets an area over the line of text, holding one paragraph whose text is that line (the page
// file's paragraph also gets a word added through it).
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>

#include "VantuDocument.h"
#include "VantuLogArea.h"
#include "VantuLogPage.h"
#include "VantuLogPara.h"
#include "VantuPage.h"
#include "VantuPhysLists.h"
#include "VantuPhysPage.h"
#include "VantuPhysZones.h"
#include "VantuStorage.h"

namespace {

std::u16string Wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

bool Check(RECERR rc, const char* what) {
    if (rc == L_OK) return true;
    const char* message = nullptr;
    L_GetLastError(&message, nullptr, nullptr, nullptr, nullptr);
    std::printf("%s failed: 0x%08x \"%s\"\n", what, static_cast<unsigned>(rc), message ? message : "");
    return false;
}

bool CheckId(_LS_OBJID id, const char* what) { return id != 0 || Check(L_GetLastError(nullptr, nullptr, nullptr, nullptr, nullptr), what); }

// One recognised line of text: letters side by side on a baseline.
int MakeLetters(const char* text, _LS_LETTER* letters, int max) {
    int n = 0;
    for (; text[n] && n < max; ++n) {
        _LS_LETTER& l = letters[n];
        std::memset(&l, 0, sizeof l);
        l.code = static_cast<uint16_t>(static_cast<unsigned char>(text[n]));
        l.rect = tagRECT{100 + 120 * n, 200, 200 + 120 * n, 380};
        l.baseline = 360;
    }
    return n;
}

// The logical page's layout: one text area over the line, holding one paragraph over its letters;
// `more` is added to the paragraph's end when given.
bool AddArea(_LS_OBJID logical, int letters, const char16_t* more = nullptr) {
    _LS_OBJID area = L_LPGAddLArea(logical);
    if (!CheckId(area, "L_LPGAddLArea")) return false;
    const tagRECT bound{100, 200, 200 + 120 * (letters - 1), 380};
    if (!Check(L_LASetType(area, L_AREA_TEXT), "L_LASetType") ||
        !Check(L_LASetShape(area, _LS_SHAPE{bound, 1, const_cast<tagRECT*>(&bound)}), "L_LASetShape"))
        return false;
    _LS_OBJID para = L_LAAddLPara(area);
    if (!CheckId(para, "L_LAAddLPara")) return false;
    if (!Check(L_LPSetTextRegion(para, _LS_COUNTRANGE{0, letters}), "L_LPSetTextRegion")) return false;
    // Any position at or past the paragraph's length adds to its end.
    if (more && !Check(L_LPInsertText(para, more, letters), "L_LPInsertText")) return false;
    return Check(L_LPCloseLPara(para), "L_LPCloseLPara") && Check(L_LACloseLArea(area), "L_LACloseLArea");
}

// Gives a page header a recognised physical page and a few header fields. Page state and
// statistics of a storage's page belong to the storage's logical document, so only a page file
// of its own keeps them in its header.
bool FillPage(_LS_OBJID header, const char* text, bool ownState) {
    _LS_LETTER letters[64];
    int n = MakeLetters(text, letters, 64);
    _LS_OBJID physical = L_PGAddPhysicalPage(header, n, letters);
    if (!CheckId(physical, "L_PGAddPhysicalPage")) return false;
    if (!Check(L_PPGSetPageSize(physical, _LS_PAGESIZE{12240, 15840}), "L_PPGSetPageSize")) return false;
    // One text zone holds the whole line.
    _LS_OBJID zone = L_PPGAddPZone(physical);
    if (!CheckId(zone, "L_PPGAddPZone")) return false;
    const std::u16string zoneName = u"line 1";
    if (!Check(L_PZSetType(zone, L_ZONE_TEXT), "L_PZSetType") ||
        !Check(L_PZSetRange(zone, _LS_COUNTRANGE{0, n}), "L_PZSetRange") ||
        !Check(L_PZSetZoneName(zone, zoneName.c_str()), "L_PZSetZoneName") ||
        !Check(L_PZClosePZone(zone), "L_PZClosePZone"))
        return false;
    // Each word of the text gets its letters and two alternatives: as read, and with its last
    // letter doubled (what a recogniser unsure of that letter might offer).
    for (int first = 0; first < n;) {
        int last = first;
        while (last < n && text[last] != ' ') ++last;
        _LS_OBJID word = L_PPGAddPWordInfo(physical);
        if (!CheckId(word, "L_PPGAddPWordInfo")) return false;
        std::u16string reading = Wide(std::string(text + first, text + last));
        std::u16string other = reading + reading.back();
        if (!Check(L_PWISetRange(word, _LS_COUNTRANGE{first, last}), "L_PWISetRange") ||
            !Check(L_PWIAddAlternativeWord(word, reading.c_str()), "L_PWIAddAlternativeWord") ||
            !Check(L_PWIAddAlternativeWord(word, other.c_str()), "L_PWIAddAlternativeWord") ||
            !Check(L_PWIClosePWordInfo(word), "L_PWIClosePWordInfo"))
            return false;
        first = last + 1;
    }
    if (!Check(L_PPGCloseLPhysicalPage(physical), "L_PPGCloseLPhysicalPage")) return false;
    const LANGUAGES languages[2] = {0, 1};
    if (!Check(L_PGSetLanguages(header, languages, 2), "L_PGSetLanguages")) return false;
    if (!ownState) {
        _LS_OBJID logical = L_PGAddLogicalPage(header);
        return CheckId(logical, "L_PGAddLogicalPage") && AddArea(logical, n) &&
               Check(L_LPGCloseLLogicalPage(logical), "L_LPGCloseLLogicalPage");
    }
    if (!Check(L_PGSetPageState(header, 0x20), "L_PGSetPageState") ||
        !Check(L_PGSetStatistics(header, 0, n), "L_PGSetStatistics"))
        return false;
    // The logical page formats the first word bold and larger.
    _LS_OBJID logical = L_PGAddLogicalPage(header);
    if (!CheckId(logical, "L_PGAddLogicalPage")) return false;
    int firstWord = 0;
    while (firstWord < n && text[firstWord] != ' ') ++firstWord;
    return AddArea(logical, n, u" again") &&
           Check(L_LPGSetFontStyle(logical, _LS_COUNTRANGE{0, firstWord}, L_FS_BOLD, 1), "L_LPGSetFontStyle") &&
           Check(L_LPGSetFontSize(logical, _LS_COUNTRANGE{0, firstWord}, 1400), "L_LPGSetFontSize") &&
           Check(L_LPGCloseLLogicalPage(logical), "L_LPGCloseLLogicalPage");
}

// The areas of the logical page in reading order, each with its shape and its paragraphs.
void PrintLayout(_LS_OBJID header) {
    _LS_OBJID logical = 0;
    if (L_PGGetLogicalPage(header, &logical) != L_OK || logical == 0) return;
    L_LPGOpenLLogicalPage(logical);
    L_LPGInitArealikeIterator(logical, nullptr, 0);
    _LS_OBJID area = 0;
    L_OBJTYPE type{};
    while (L_LPGNextArealikeId(logical, &area, &type, nullptr) == L_OK && area != 0) {
        if (type != OBJTYP_LAREA) continue;
        L_LAOpenLArea(area);
        _LS_SHAPE shape{};
        uint32_t areaType = 0, count = 0;
        L_LAGetShape(area, &shape);
        L_LAGetType(area, &areaType);
        L_LAGetNumberOfLParlike(area, &count);
        std::printf("  area of type %u over (%d, %d; %d, %d) holds %u child(ren)\n", areaType,
                    shape.bound.left, shape.bound.top, shape.bound.right, shape.bound.bottom, count);
        L_LAInitLParlikeIterator(area, nullptr, 0);
        _LS_OBJID child = 0;
        L_OBJTYPE childType{};
        while (L_LANextLParlikeId(area, &child, &childType, nullptr) == L_OK && child != 0) {
            if (childType != OBJTYP_LPARA) {
                std::printf("    object %u\n", static_cast<unsigned>(child >> 32));
                continue;
            }
            _LS_COUNTRANGE region{};
            const VWCHAR* text = nullptr;
            L_LPGetTextRegion(child, &region);
            L_LPGetText(child, &text);
            std::string line;
            for (const VWCHAR* c = text; c && *c; ++c) line += static_cast<char>(*c < 0x80 ? *c : '?');
            std::printf("    paragraph %u over letters %d-%d: \"%s\"\n", static_cast<unsigned>(child >> 32),
                        region.first, region.last, line.c_str());
        }
        L_LACloseLArea(area);
    }
    L_LPGCloseLLogicalPage(logical);
}

void PrintPage(const char* name, _LS_OBJID header, bool ownState) {
    uint32_t state = 0;
    const LANGUAGES* languages = nullptr;
    int32_t languageCount = 0;
    int32_t letterStat = 0;
    _LS_OBJID physical = 0;
    L_PGGetLanguages(header, &languages, &languageCount);
    if (ownState) {
        L_PGGetPageState(header, &state);
        L_PGGetStatistics(header, 0, &letterStat);
    }
    L_PGGetPhysicalPage(header, &physical);
    L_PPGOpenLPhysicalPage(physical); // held open while its words are walked
    const _LS_LETTER* letters = nullptr;
    uint32_t count = 0;
    L_PPGGetLetters(physical, &letters, &count);
    std::string text;
    for (uint32_t i = 0; i < count; ++i) text += static_cast<char>(letters[i].code < 0x80 ? letters[i].code : '?');
    std::printf("%s: %u letters, %d languages, text \"%s\"\n", name, count, languageCount, text.c_str());
    if (ownState) std::printf("  page state 0x%x, %d letters counted in the statistics\n", state, letterStat);
    if (count) {
        const tagRECT& r = letters[0].rect;
        std::printf("  first letter '%c' at (%d, %d; %d, %d)\n", letters[0].code, r.left, r.top, r.right, r.bottom);
    }
    // The zones with their letters.
    L_ITERATOR zones = nullptr;
    L_PPGCreatePZoneIterator(physical, &zones);
    L_PPGInitPZoneIterator(physical, zones, 0);
    _LS_OBJID zone = 0;
    while (L_PPGNextPZoneId(physical, &zone, zones) == L_OK && zone != 0) {
        _LE_ZONETYPE type{};
        _LS_COUNTRANGE letterRange{};
        const VWCHAR* zoneName = nullptr;
        L_PZGetType(zone, &type);
        L_PZGetRange(zone, &letterRange);
        L_PZGetZoneName(zone, &zoneName);
        std::string nameText;
        for (const VWCHAR* c = zoneName; c && *c; ++c) nameText += static_cast<char>(*c < 0x80 ? *c : '?');
        std::printf("  zone \"%s\" of type %u over letters %d-%d\n", nameText.c_str(), static_cast<unsigned>(type),
                    letterRange.first, letterRange.last);
    }
    L_PPGDeletePZoneIterator(physical, zones);
    // The words with their alternatives, in the order they were added.
    L_PPGInitPWordInfoIterator(physical, nullptr);
    _LS_OBJID word = 0;
    _LS_COUNTRANGE range{};
    while (L_PPGNextPWordInfoId(physical, &word, &range) == L_OK && word != 0) {
        std::string line;
        L_PWIOpenPWordInfo(word);
        L_PWIInitAlternativeWordIterator(word);
        const VWCHAR* alternative = nullptr;
        while (L_PWINextAlternativeWord(word, &alternative) == L_OK && alternative) {
            if (!line.empty()) line += " | ";
            for (const VWCHAR* c = alternative; *c; ++c) line += static_cast<char>(*c < 0x80 ? *c : '?');
        }
        L_PWIClosePWordInfo(word);
        std::printf("  word at letters %d-%d: %s\n", range.first, range.last, line.c_str());
    }
    L_PPGCloseLPhysicalPage(physical);
    PrintLayout(header);
    if (!ownState) return;

    // The runs of the logical page: stretches of letters that share one format.
    _LS_OBJID logical = 0;
    L_PGGetLogicalPage(header, &logical);
    L_LPGOpenLLogicalPage(logical);
    L_LPGInitTextRunIterator(logical);
    uint32_t found = 0;
    while (L_LPGNextTextRun(logical, &range, &found) == L_OK && found) {
        const VWCHAR* runText = nullptr;
        int32_t size = 0;
        uint32_t style = 0, sizeSet = 0, styleSet = 0;
        L_LPGGetTextRunText(logical, &runText);
        L_LPGGetTextRunFontSize(logical, &size, &sizeSet);
        L_LPGGetTextRunFontStyle(logical, &style, &styleSet);
        std::string piece;
        for (const VWCHAR* c = runText; c && *c; ++c) piece += static_cast<char>(*c < 0x80 ? *c : '?');
        std::printf("  run %d-%d \"%s\": size %s, style %s\n", range.first, range.last, piece.c_str(),
                    sizeSet ? std::to_string(size).c_str() : "not set", styleSet ? (style == L_FS_BOLD ? "bold" : "other") : "not set");
    }
    L_LPGCloseLLogicalPage(logical);
}

} // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : "example-out";
    mkdir(folder.c_str(), 0755);
    const std::u16string storagePath = Wide(folder + "/book.qzt");
    const std::u16string pagePath = Wide(folder + "/page2.qzp");
    const std::u16string bookPagePath = Wide(folder + "/page1.qzp");
    const std::u16string virtualName = Wide(folder + "/virtual.qzp");

    uint32_t version = 0;
    L_GetVantuVersion(&version);
    std::printf("libvantumgr, files written as version 0x%x\n", version);
    if (!Check(L_InitVantu(nullptr), "L_InitVantu")) return 1;

    // A storage with its virtual page, and a page file of its own.
    _LS_OBJID storage = L_NewVantuStorage(storagePath.c_str(), 0);
    if (!CheckId(storage, "L_NewVantuStorage")) return 1;
    _LS_OBJID virtualPage = L_SAddNewVirtualPage(storage, virtualName.c_str());
    if (!CheckId(virtualPage, "L_SAddNewVirtualPage")) return 1;
    if (!FillPage(virtualPage, "Hello, recognised world", false)) return 1;
    // The storage's logical document adds a page file to it; its state lives in the document.
    _LS_OBJID document = L_SAddNewLogicalDocument(storage);
    if (!CheckId(document, "L_SAddNewLogicalDocument")) return 1;
    _LS_OBJID bookPage = L_DDAddNewPage(document, bookPagePath.c_str());
    if (!CheckId(bookPage, "L_DDAddNewPage")) return 1;
    if (!FillPage(bookPage, "First page of the book", true)) return 1;
    if (!Check(L_PGClosePage(bookPage), "L_PGClosePage")) return 1;
    if (!Check(L_DDCloseDLogicalDocument(document), "L_DDCloseDLogicalDocument")) return 1;
    if (!Check(L_SaveVantuSession(storage), "L_SaveVantuSession")) return 1;
    if (!Check(L_CloseVantuStorage(storage), "L_CloseVantuStorage")) return 1;

    _LS_OBJID page = L_NewVantuPage(pagePath.c_str(), 0);
    if (!CheckId(page, "L_NewVantuPage")) return 1;
    if (!FillPage(page, "Second page", true)) return 1;
    if (!Check(L_CloseVantuPage(page), "L_CloseVantuPage")) return 1;

    // Read both back, read-only.
    storage = L_OpenVantuStorage(storagePath.c_str(), 1);
    if (!CheckId(storage, "L_OpenVantuStorage")) return 1;
    const VWCHAR* path = nullptr;
    _LS_OBJID reopenedVirtual = 0;
    if (!Check(L_SGetVirtualPage(storage, &reopenedVirtual, &path), "L_SGetVirtualPage")) return 1;
    PrintPage("virtual page of book.qzt", reopenedVirtual, false);
    document = 0;
    if (!Check(L_SGetLogicalDocument(storage, &document), "L_SGetLogicalDocument")) return 1;
    if (!Check(L_DDOpenDLogicalDocument(document), "L_DDOpenDLogicalDocument")) return 1;
    if (!Check(L_DDInitPageIterator(document), "L_DDInitPageIterator")) return 1;
    for (;;) {
        _LS_OBJID header = 0;
        if (!Check(L_DDNextPage(document, &header, &path), "L_DDNextPage")) return 1;
        if (header == 0) break;
        PrintPage("page of book.qzt's document", header, true);
    }
    Check(L_DDCloseDLogicalDocument(document), "L_DDCloseDLogicalDocument");
    Check(L_CloseVantuStorage(storage), "L_CloseVantuStorage");

    page = L_OpenVantuPage(pagePath.c_str(), 1);
    if (!CheckId(page, "L_OpenVantuPage")) return 1;
    PrintPage("page2.qzp", page, true);
    Check(L_CloseVantuPage(page), "L_CloseVantuPage");

    const char* message = nullptr;
    RECERR last = L_GetLastError(&message, nullptr, nullptr, nullptr, nullptr);
    std::printf("last error: 0x%x \"%s\"\n", static_cast<unsigned>(last), message ? message : "");
    return Check(L_QuitVantu(), "L_QuitVantu") ? 0 : 1;
}
