/*
 * Writes sample page and storage files through the exported functions, checking each step so that
 * a failure surfaces where it happens. A file is created first and given its version, then filled,
 * then closed by the function that created or opened it. The filling functions work on an
 * identifier they are handed and leave that object open for their caller. Failures travel as
 * exceptions, and the writers catch them just long enough to close the file.
 */
#include "support/SeedFiles.h"

#include <cstring>
#include <stdexcept>

#include "VantuLogPage.h"
#include "VantuObjects.h"
#include "VantuOutBox.h"
#include "VantuOutPicture.h"
#include "VantuOutSection.h"
#include "VantuOutTable.h"
#include "VantuOutput.h"
#include "VantuPage.h"
#include "VantuPhysLists.h"
#include "VantuPhysPage.h"
#include "VantuPhysZones.h"
#include "VantuStorage.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList.h"

namespace vtest {
namespace {

// Turns the thread's last error into an exception. It has to run straight after the failing call,
// since another exported call could replace that error. The fixed part of the text takes 22
// characters, well within the 48-byte buffer.
[[noreturn]] void Fail(const char* what) {
    const char* message = nullptr;
    const RECERR code = L_GetLastError(&message, nullptr, nullptr, nullptr, nullptr);
    char text[48];
    std::snprintf(text, sizeof text, " failed (0x%08X): ", static_cast<uint32_t>(code));
    throw std::runtime_error(std::string(what) + text + (message ? message : ""));
}

void Check(RECERR rc, const char* what) {
    if (rc != L_OK) Fail(what);
}

// For calls that return an identifier, where 0 means failure. The result is never 0, so it can
// wrap a call directly in an initialiser.
_LS_OBJID CheckId(_LS_OBJID id, const char* what) {
    if (!id) Fail(what);
    return id;
}

// The table's version seam: the records of a fresh file are written at `version` from then on.
_LS_OBJID AtVersion(_LS_OBJID header, uint32_t version, const char* what) {
    // The identifier must be checked first, because the slot used to find the table is taken from
    // it.
    CheckId(header, what);
    if (version != L_VANTU_VERSION)
        g_pVantuManager->GetSlotTable(VantuIdSlot(header))->GetFile().SetVersion(version);
    return header;
}

// Lays the text out on one line, one letter per 16-bit unit. Empty text gives an empty vector.
std::vector<_LS_LETTER> Letters(const std::u16string& text) {
    std::vector<_LS_LETTER> letters(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        _LS_LETTER& l = letters[i];
        // Clears the fields that are not set below, so the same text gives the same letters each
        // time.
        std::memset(&l, 0, sizeof l);
        // Letters are 100 wide with a gap of 20: letter 0 spans x 100 to 200, and letter 2 spans
        // 340 to 440.
        const int32_t x = 100 + 120 * static_cast<int32_t>(i);
        l.code = text[i];
        l.rect = tagRECT{x, 200, x + 100, 380};
        l.baseline = 360;
        // Only the last letter of the text gets the make-up bits; for a one-letter text that is
        // the first one too.
        l.makeUp = i + 1 == text.size() ? 0x3 : 0;
    }
    return letters;
}

// A section of the output document with a picture, a rule line, a table whose cells are partly
// merged, a positioned box, a flow box, and a header and footer holding a box of their own.
void FillSection(_LS_OBJID section) {
    // Each object is created, filled and closed before the next kind begins, except the two boxes,
    // which are open together so that they can be linked. The section itself stays open; the
    // caller closes it.
    const _LS_OBJID picture = CheckId(L_OSAddPicture(section), "picture");
    if (picture) {
        // The two rectangles, 50 by 40 and 40 by 60, stand side by side and together span the 90
        // by 60 bounding box given with them.
        tagRECT rects[2] = {{0, 0, 50, 40}, {50, 0, 90, 60}};
        Check(L_OPISetImage(picture, 0, _LS_SHAPE{{0, 0, 90, 60}, 2, rects}), "picture image");
        Check(L_OPISetDpi(picture, 300), "picture dpi");
        Check(L_OPISetPixelDepth(picture, 8, 1), "picture depth");
        Check(L_OPISetSpaceBefore(picture, 120), "picture space");
        Check(L_OPIClosePicture(picture), "picture close");
    }
    const _LS_OBJID line = CheckId(L_OSAddRuleLine(section, 0), "rule line");
    if (line) {
        Check(L_ORLSetLength(line, 5000), "rule line length");
        Check(L_ORLSetAbsPosition(line, _LS_POSITION{100, 200}), "rule line position");
        Check(L_ORLCloseRuleLine(line), "rule line close");
    }
    const _LS_OBJID table = CheckId(L_OSAddTable(section), "table");
    if (table) {
        const int32_t rows[3] = {300, 400, 500}, cols[2] = {2000, 3000};
        Check(L_OTSetRows(table, 3, rows), "table rows");
        Check(L_OTSetCols(table, 2, cols), "table cols");
        // Merging returns an open cell with an identifier of its own, which is closed before its
        // table.
        const _LS_OBJID merged =
            CheckId(L_OTMergeCells(table, _LS_COUNTRANGE{0, 1}, _LS_COUNTRANGE{0, 1}), "merge");
        Check(L_OCCloseCell(merged), "cell close");
        Check(L_OTSetLeftIndent(table, 40), "table indent");
        Check(L_OTCloseTable(table), "table close");
    }
    const _LS_OBJID box = CheckId(L_OSAddBox(section, 0), "box");
    if (box) {
        const _LS_COLUMNSIZE cols[2] = {{1000, 200}, {1200, 0}};
        Check(L_OBSetSize(box, tagSIZE{4000, 2000}), "box size");
        Check(L_OBSetColumns(box, 2, cols), "box columns");
        Check(L_OBSetBackgroundColor(box, 0xABCDEF), "box colour");
        // The flow box is created while the first box is still open, because the chain is set on
        // the first box and needs the flow box's identifier.
        const _LS_OBJID flow = CheckId(L_OSAddFlowBox(section), "flow box");
        if (flow) {
            Check(L_OBSetNextBoxId(box, flow), "box chain");
            Check(L_OBCloseBox(flow), "flow box close");
        }
        Check(L_OBCloseBox(box), "box close");
    }
    const _LS_OBJID header = CheckId(L_OSCreateHdr(section, 2), "header");
    if (header) {
        const _LS_OBJID inner = CheckId(L_OHFAddBox(header, 0), "header box");
        Check(L_OBCloseBox(inner), "header box close");
        Check(L_OHFCloseHdrFooter(header), "header close");
    }
    const _LS_OBJID footer = CheckId(L_OSCreateFooter(section, 6), "footer");
    Check(L_OHFCloseHdrFooter(footer), "footer close");
}

} // namespace

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference. The last entry is the current version, for which AtVersion leaves the new file's
// setting alone.
const std::vector<uint32_t>& SeedVersions() {
    static const std::vector<uint32_t> versions = {
        0xFFFFFFFFu, 0x1000, 0x1001, 0x1002, 0x1003, 0x100F, 0x1010, 0x1011,         0x1020,
        0x102F,      0x1030, 0x2000, 0x2001, 0x2002, 0x2003, 0x2004, L_VANTU_VERSION};
    return versions;
}

// Children are closed before their parents, and the physical page before the logical page is
// added. The text zone is the exception to closing early: it stays open almost to the end because
// the image, the user data and the font reference are attached to it later. The header is left
// open for the caller.
void FillRichPage(_LS_OBJID header, const std::u16string& text) {
    const std::vector<_LS_LETTER> letters = Letters(text);
    const int32_t n = static_cast<int32_t>(letters.size());
    // All letters go in with the page, so the ranges set further down are positions in `text`.
    const _LS_OBJID page = CheckId(L_PGAddPhysicalPage(header, n, letters.data()), "physical page");
    Check(L_PPGSetPageSize(page, _LS_PAGESIZE{12240, 15840}), "page size");
    Check(L_PPGSetMargin(page, _LS_MARGIN{100, 200, 300, 400}), "margin");
    const uint16_t alternatives[3] = {7, 8, 9};
    Check(L_PPGSetAlternatives(page, alternatives, 3), "alternatives");

    // A text zone over the letters and a table zone with a 2 x 3 grid, two of its cells merged.
    tagRECT rects[2] = {{100, 200, 700, 380}, {700, 200, 1300, 380}};
    // The zone's rectangles meet at x = 700 and cover 100 to 1300 whatever the length of the text.
    // That is room for ten letters of the layout above, the tenth spanning 1180 to 1280.
    const _LS_OBJID zone = CheckId(L_PPGAddPZone(page), "zone");
    Check(L_PZSetType(zone, L_ZONE_TEXT), "zone type");
    Check(L_PZSetShape(zone, _LS_SHAPE{{100, 200, 1300, 380}, 2, rects}), "zone shape");
    Check(L_PZSetRange(zone, _LS_COUNTRANGE{0, n}), "zone range");
    Check(L_PZSetZoneName(zone, u"line 1"), "zone name");
    Check(L_PZSetUserDictionarySectionName(zone, u"names"), "zone section");
    const _LS_OBJID tableZone = CheckId(L_PPGAddPZone(page), "table zone");
    const _LS_OBJID table = CheckId(L_PZAddPTable(tableZone), "table");
    const uint32_t rows[2] = {300, 400}, cols[3] = {500, 600, 700};
    Check(L_PTSetRows(table, 2, rows), "rows");
    Check(L_PTSetCols(table, 3, cols), "cols");
    const _LS_OBJID merged =
        CheckId(L_PTMergeCells(table, _LS_COUNTRANGE{0, 1}, _LS_COUNTRANGE{1, 2}), "merge");
    // The end of the range is capped at the text's length: a one-letter text gives {0, 1}, a
    // longer one {0, 2}.
    Check(L_PCSetRange(merged, _LS_COUNTRANGE{0, n < 2 ? n : 2}), "cell range");
    Check(L_PCSetBackgroundColor(merged, 0x00FF00), "cell colour");
    Check(L_PCClosePCell(merged), "cell close");
    Check(L_PTClosePTable(table), "table close");
    Check(L_PZClosePZone(tableZone), "table zone close");

    const _LS_OBJID image = CheckId(L_PPGAddPImage(page), "image");
    Check(L_PISetFileImage(image, u"scan.bmp", 0), "image file");
    Check(L_PISetAppPageId(image, 12), "image page");
    Check(L_PICloseImage(image), "image close");
    // The image is already closed here; its identifier is still good for naming it from the zone.
    Check(L_PZSetPImageId(zone, image), "zone image");

    const _LS_OBJID line = CheckId(L_PPGAddPRuleLine(page), "rule line");
    Check(L_PRLSetPosition(line, _LS_POSITION{10, 20}, _LS_POSITION{300, 20}), "rule line position");
    Check(L_PRLClosePRuleLine(line), "rule line close");
    const _LS_OBJID font = CheckId(L_PPGAddPFont(page), "font");
    Check(L_PFSetFontName(font, u"Serif"), "font name");
    Check(L_PFSetScale(font, 900), "font scale");
    Check(L_PFClosePFont(font), "font close");
    const _LS_OBJID frame = CheckId(L_PPGAddPFrame(page), "frame");
    const _LS_OBJID inner = CheckId(L_PFRAddPFrame(frame), "nested frame");
    // With a count of 1, just the first of the zone's two rectangles belongs to this shape.
    Check(L_PFRSetShape(inner, _LS_SHAPE{{1, 2, 3, 4}, 1, rects}), "frame shape");
    Check(L_PFRClosePFrame(inner), "nested frame close");
    Check(L_PFRClosePFrame(frame), "frame close");

    // A word info per word, each with its reading and one other.
    for (int32_t first = 0; first < n;) {
        // Words are split at single spaces, and `last` is the position just after the word.
        // "virtual page" gives {0, 7} and {8, 12}. A leading or doubled space yields an empty
        // word, while a trailing one ends the loop without adding any.
        int32_t last = first;
        while (last < n && text[last] != u' ') ++last;
        const _LS_OBJID word = CheckId(L_PPGAddPWordInfo(page), "word info");
        const std::u16string reading = text.substr(first, last - first);
        Check(L_PWISetRange(word, _LS_COUNTRANGE{first, last}), "word range");
        Check(L_PWIAddAlternativeWord(word, reading.c_str()), "word");
        // The second reading differs from the first by an added letter, such as "virtuale" for
        // "virtual", so the word holds two distinct alternatives.
        Check(L_PWIAddAlternativeWord(word, (reading + u"e").c_str()), "word");
        Check(L_PWISetFlags(word, 90), "word flags");
        Check(L_PWIClosePWordInfo(word), "word close");
        first = last + 1;
    }

    // Data of the caller's own on the zone, and a reference from the zone to the font.
    const _LS_OBJID data = CheckId(L_LOAddUserDefined(zone), "user-defined data");
    // The 14 bytes are the text without its terminating null.
    Check(L_LUDSetBinData(data, "caller's bytes", 14), "user-defined bytes");
    Check(L_LUDCloseUserDefined(data), "user-defined close");
    // The font was closed earlier and is referred to by identifier, but the zone has to be still
    // open to take the reference.
    Check(L_LOAddObjRef(zone, font), "object reference");
    Check(L_PZClosePZone(zone), "zone close");
    Check(L_PPGCloseLPhysicalPage(page), "physical page close");

    const LANGUAGES languages[2] = {0, 1};
    Check(L_PGSetLanguages(header, languages, 2), "languages");
    const _LS_OBJID logical = CheckId(L_PGAddLogicalPage(header), "logical page");
    // For "virtual page" this stops at 7, so style and size get {0, 7} and the underline {7, 12},
    // starting at the space. Without a space it reaches n and the underline range is {n, n}.
    int32_t firstWord = 0;
    while (firstWord < n && text[firstWord] != u' ') ++firstWord;
    Check(L_LPGSetFontStyle(logical, _LS_COUNTRANGE{0, firstWord}, L_FS_BOLD, 1), "font style");
    Check(L_LPGSetFontSize(logical, _LS_COUNTRANGE{0, firstWord}, 1400), "font size");
    Check(L_LPGSetUnderline(logical, _LS_COUNTRANGE{firstWord, n}, 1), "underline");
    Check(L_LPGCloseLLogicalPage(logical), "logical page close");
}

_LS_OBJID NewPageAt(const std::u16string& path, uint32_t version) {
    return AtVersion(L_NewVantuPage(path.c_str(), 0), version, "new page file");
}

_LS_OBJID NewStorageAt(const std::u16string& path, uint32_t version) {
    return AtVersion(L_NewVantuStorage(path.c_str(), 0), version, "new storage file");
}

void WriteRichPage(const std::u16string& path, uint32_t version, const std::u16string& text) {
    // Created outside the try block: if this throws, there is no header identifier here to close.
    const _LS_OBJID header = NewPageAt(path, version);
    try {
        FillRichPage(header, text);
    } catch (...) {
        // The result of this close is ignored so that the caller sees the first failure. Its
        // message was already copied into the exception, so this call cannot change it. On the
        // normal path the close is checked.
        L_CloseVantuPage(header);
        throw;
    }
    Check(L_CloseVantuPage(header), "page close");
}

void WriteStorage(const std::u16string& path, uint32_t version) {
    // Cuts at the last dot anywhere in the path: "a/b.qzt" gives "a/b" and the companion
    // "a/b-out.qzt". A path without a dot is kept whole.
    const std::u16string stem = path.substr(0, path.rfind(u'.'));
    const _LS_OBJID storage = NewStorageAt(path, version);
    try {
        const _LS_OBJID document = CheckId(L_SAddNewLogicalDocument(storage), "logical document");
        // It comes back open; no exported call of the document's family closes it yet.
        g_pVantuManager->GetSlotTable(VantuIdSlot(storage))->Unlock(VantuIdLocal(document));
        // The identifier is checked but not kept; WriteOutputStorage asks the reopened storage for
        // this document.
        CheckId(L_SAddNewOutputDocument(storage, (stem + u"-out.qzt").c_str()), "output document");
        const _LS_OBJID page =
            CheckId(L_SAddNewVirtualPage(storage, (stem + u"-vp.qzt").c_str()), "virtual page");
        // A virtual page's identifier serves as a page header here, so the same filling code works
        // for it.
        FillRichPage(page, u"virtual page");
    } catch (...) {
        L_CloseVantuStorage(storage);
        throw;
    }
    Check(L_CloseVantuStorage(storage), "storage close");
}

// A storage (as WriteStorage makes it) whose output document holds `sections` such sections.
void WriteOutputStorage(const std::u16string& path, uint32_t version, int sections) {
    WriteStorage(path, version);
    // WriteStorage has closed the file, so it is opened again here; `version` matters only for
    // that first writing.
    const _LS_OBJID storage = CheckId(L_OpenVantuStorage(path.c_str(), 0), "storage open");
    try {
        _LS_OBJID out = 0;
        const VWCHAR* name = nullptr;
        Check(L_SGetOutputDocument(storage, &out, &name), "output document");
        Check(L_ODOpenOutputDoc(out), "output document open");
        // Each section is closed before the next is added. A count of 0 still opens and closes the
        // output document but adds nothing.
        for (int i = 0; i < sections; ++i) {
            const _LS_OBJID section = CheckId(L_ODAddSection(out), "section");
            FillSection(section);
            Check(L_OSCloseSection(section), "section close");
        }
        Check(L_ODCloseOutputDoc(out), "output document close");
    } catch (...) {
        L_CloseVantuStorage(storage);
        throw;
    }
    Check(L_CloseVantuStorage(storage), "storage close");
}

} // namespace vtest
