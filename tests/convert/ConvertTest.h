// Shared fixture of the converter tests: a library session, a temporary folder, and readers that
// summarise a page through the exported getters, so that an old page and its conversion can be
// compared value by value.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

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
#include "VantuPage.h"
#include "VantuPhysImages.h"
#include "VantuPhysLists.h"
#include "VantuPhysPage.h"
#include "VantuPhysZones.h"
#include "VantuStorage.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList.h"
#include "support/ApiWalk.h"
#include "support/SeedFiles.h"
#include "support/Failures.h"
#include "support/TestSupport.h"

namespace cvtest {

using vtest::LastCode;
using vtest::LastMessage;

inline std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool Exists(const std::string& path) { return std::ifstream(path).good(); }

#define CK(call) ASSERT_EQ((call), L_OK) << #call << ": " << cvtest::LastMessage()

inline std::vector<_LS_OBJID> Ids(RECERR (*init)(_LS_OBJID, L_ITERATOR, int32_t),
                                  RECERR (*next)(_LS_OBJID, _LS_OBJID*, L_ITERATOR), _LS_OBJID of) {
    std::vector<_LS_OBJID> out;
    init(of, nullptr, 0);
    for (int i = 0; i < 100000; ++i) {
        _LS_OBJID id = 0;
        if (next(of, &id, nullptr) < 0 || !id) break;
        out.push_back(id);
    }
    return out;
}

struct Typed {
    _LS_OBJID id;
    L_OBJTYPE type;
};
template <class FromEnd>
std::vector<Typed> Children(RECERR (*init)(_LS_OBJID, L_ITERATOR, FromEnd),
                            RECERR (*next)(_LS_OBJID, _LS_OBJID*, L_OBJTYPE*, L_ITERATOR), _LS_OBJID of) {
    std::vector<Typed> out;
    init(of, nullptr, 0);
    for (int i = 0; i < 100000; ++i) {
        Typed t{0, OBJTYP_NOOBJ};
        if (next(of, &t.id, &t.type, nullptr) < 0 || !t.id) break;
        out.push_back(t);
    }
    return out;
}

inline std::string Str(const VWCHAR* text) { return text ? vtest::U8(text) : std::string(); }

template <class T> std::string Raw(const T& value) {
    std::ostringstream out;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(&value);
    for (size_t i = 0; i < sizeof value; ++i) out << std::hex << int(p[i]) << '.';
    return out.str();
}

inline std::string Rect(const tagRECT& r) {
    std::ostringstream out;
    out << '(' << r.left << ',' << r.top << ',' << r.right << ',' << r.bottom << ')';
    return out.str();
}
inline std::string Range(const _LS_COUNTRANGE& r) {
    return "[" + std::to_string(r.first) + "," + std::to_string(r.last) + "]";
}

inline void FrameSummary(std::ostream& out, _LS_OBJID frame, int depth) {
    _LS_SHAPE shape{};
    L_PFRGetShape(frame, &shape);
    _LS_BORDER border{};
    L_PFRGetBorder(frame, &border);
    uint32_t colour = 0;
    L_PFRGetBackgroundColor(frame, &colour);
    out << "frame" << depth << Rect(shape.bound) << shape.count << Raw(border) << colour << ';';
    for (_LS_OBJID child : Ids(L_PFRInitPFrameIterator, L_PFRNextPFrameId, frame))
        FrameSummary(out, child, depth + 1);
}

inline void PTableSummary(std::ostream& out, _LS_OBJID table) {
    uint32_t rows = 0, cols = 0;
    L_PTGetRowColNumber(table, &rows, &cols);
    out << "ptable" << rows << 'x' << cols;
    for (uint32_t r = 0; r < rows; ++r)
        for (uint32_t c = 0; c < cols; ++c) {
            _LS_OBJID cell = 0;
            L_PTGetPCellInGrid(table, int32_t(r), int32_t(c), &cell);
            _LS_BORDER border{};
            L_PTGetBorderStyle(table, int32_t(r), int32_t(c), &border);
            out << '|' << Raw(border);
            if (!cell) continue;
            _LS_COUNTRANGE rr{}, cr{};
            L_PCGetRowRange(cell, &rr);
            L_PCGetColRange(cell, &cr);
            uint32_t colour = 0;
            L_PCGetBackgroundColor(cell, &colour);
            _LS_SHAPE shape{};
            L_PCGetShape(cell, &shape);
            out << Range(rr) << Range(cr) << colour << Rect(shape.bound);
        }
    _LE_TABLETYPE type{};
    L_PTGetTableType(table, &type);
    out << "type" << type << ';';
}

inline void ArealikeSummary(std::ostream& out, _LS_OBJID id, L_OBJTYPE type, int depth);

inline void AreaSummary(std::ostream& out, _LS_OBJID area) {
    uint32_t type = 0, colour = 0;
    L_LAGetType(area, &type);
    L_LAGetBackgroundColor(area, &colour);
    _LS_SHAPE shape{};
    L_LAGetShape(area, &shape);
    out << "area" << type << Rect(shape.bound) << colour;
    for (const Typed& child : Children(L_LAInitLParlikeIterator, L_LANextLParlikeId, area)) {
        out << " child" << child.type;
        if (child.type == OBJTYP_LPARA) {
            _LS_COUNTRANGE region{};
            L_LPGetTextRegion(child.id, &region);
            out << Range(region);
            for (const Typed& e : Children(L_LPInitTextElementIterator, L_LPNextTextElement, child.id)) {
                out << " el" << e.type;
                if (e.type == OBJTYP_LTEXTLINE) {
                    _LS_COUNTRANGE r{};
                    L_LTLGetRange(e.id, &r);
                    out << Range(r);
                }
            }
        }
    }
    out << ';';
}

inline void ArealikeSummary(std::ostream& out, _LS_OBJID id, L_OBJTYPE type, int depth) {
    out << "al" << depth << ':' << type << ' ';
    switch (type) {
    case OBJTYP_LAREA:
        AreaSummary(out, id);
        break;
    case OBJTYP_LCOLUMN:
        for (const Typed& c : Children(L_LCOLInitLAreaIterator, L_LCOLNextLAreaId, id))
            ArealikeSummary(out, c.id, c.type, depth + 1);
        break;
    case OBJTYP_LMULTICOLUMN:
        for (const Typed& c : Children(L_LMCOLInitLArealikeIterator, L_LMCOLNextLArealikeId, id))
            ArealikeSummary(out, c.id, c.type, depth + 1);
        break;
    case OBJTYP_LFRAMED:
        for (const Typed& c : Children(L_LFRInitLArealikeIterator, L_LFRNextLArealikeId, id))
            ArealikeSummary(out, c.id, c.type, depth + 1);
        break;
    default:
        break;
    }
}

inline std::string PageSummary(_LS_OBJID header, bool zones = true) {
    std::ostringstream out;
    for (uint32_t i = 0; i < 8; ++i) {
        int32_t v = 0;
        L_PGGetStatistics(header, i, &v);
        out << v << ',';
    }
    const LANGUAGES* languages = nullptr;
    int32_t count = 0;
    L_PGGetLanguages(header, &languages, &count);
    for (int32_t i = 0; i < count; ++i) out << "lang" << languages[i];
    uint32_t colour = 0;
    L_PGGetBackgroundColor(header, &colour);
    out << "bg" << colour << '\n';

    _LS_OBJID page = 0;
    L_PGGetPhysicalPage(header, &page);
    const _LS_LETTER* letters = nullptr;
    uint32_t n = 0;
    L_PPGGetLetters(page, &letters, &n);
    for (uint32_t i = 0; i < n; ++i) out << char(letters[i].code) << Rect(letters[i].rect);
    _LS_PAGESIZE size{};
    L_PPGGetPageSize(page, &size);
    _LS_MARGIN margin{};
    L_PPGGetMargin(page, &margin);
    _LE_ROTATION rotation{};
    L_PPGGetRotation(page, &rotation);
    out << '\n' << Raw(size) << Raw(margin) << rotation << '\n';
    for (_LS_OBJID image : Ids(L_PPGInitPImageIterator, L_PPGNextPImageId, page)) {
        const VWCHAR* path = nullptr;
        uint32_t index = 0;
        L_PIGetFileImage(image, &path, &index);
        int32_t app = 0;
        L_PIGetAppPageId(image, &app);
        out << "image " << Str(path) << index << ' ' << app << ';';
    }
    if (zones)
        for (_LS_OBJID zone : Ids(L_PPGInitPZoneIterator, L_PPGNextPZoneId, page)) {
            _LE_ZONETYPE type{};
            L_PZGetType(zone, &type);
            _LS_SHAPE shape{};
            L_PZGetShape(zone, &shape);
            _LS_COUNTRANGE range{};
            L_PZGetRange(zone, &range);
            LANGUAGES language{};
            L_PZGetLanguage(zone, &language);
            uint32_t filter = 0, bg = 0;
            L_PZGetFilter(zone, &filter);
            L_PZGetBackgroundColor(zone, &bg);
            int32_t app = 0;
            L_PZGetAppZoneId(zone, &app);
            _LS_OBJID image = 0;
            L_PZGetPImageId(zone, &image);
            out << "\nzone" << type << Rect(shape.bound) << shape.count << Range(range) << language << ' '
                << filter << ' ' << bg << ' ' << app << (image ? " img" : " noimg");
            _LS_OBJID table = 0;
            L_PZGetPTableId(zone, &table);
            if (table) PTableSummary(out, table);
        }
    out << '\n';
    for (_LS_OBJID font : Ids(L_PPGInitPFontIterator, L_PPGNextPFontId, page)) {
        _LS_PFONT record{};
        L_PFGetPFont(font, &record);
        out << "pfont" << Raw(record) << ';';
    }
    L_PPGInitPWordInfoIterator(page, nullptr);
    for (int i = 0; i < 10000; ++i) {
        _LS_OBJID word = 0;
        _LS_COUNTRANGE range{};
        if (L_PPGNextPWordInfoId(page, &word, &range) < 0 || !word) break;
        uint32_t flags = 0;
        L_PWIGetFlags(word, &flags);
        L_PWIGetRange(word, &range);
        out << "\nword" << Range(range) << flags;
        L_PWIInitAlternativeWordIterator(word);
        for (int k = 0; k < 100; ++k) {
            const VWCHAR* w = nullptr;
            if (L_PWINextAlternativeWord(word, &w) < 0 || !w) break;
            out << ' ' << Str(w);
        }
    }
    for (_LS_OBJID line : Ids(L_PPGInitPRuleLineIterator, L_PPGNextPRuleLineId, page)) {
        _LS_LINEATTR attr{};
        L_PRLGetLineAttr(line, &attr);
        _LS_POSITION a{}, b{}, c{}, d{};
        L_PRLGetOrigPosition(line, &a, &b);
        L_PRLGetPosition(line, &c, &d);
        uint32_t status = 0;
        L_PRLGetStatus(line, &status);
        out << "\nrule" << Raw(attr) << Raw(a) << Raw(b) << Raw(c) << Raw(d) << status;
    }
    out << '\n';
    for (_LS_OBJID frame : Ids(L_PPGInitPFrameIterator, L_PPGNextPFrameId, page)) FrameSummary(out, frame, 0);

    _LS_OBJID logical = 0;
    L_PGGetLogicalPage(header, &logical);
    if (!logical) return out.str();
    L_LPGGetPageSize(logical, &size);
    L_LPGGetMargin(logical, &margin);
    out << "\nlogical" << Raw(size) << Raw(margin);
    for (_LS_OBJID font : Ids(L_LPGInitLFontIterator, L_LPGNextLFontId, logical)) {
        const VWCHAR* name = nullptr;
        L_LFGetFontName(font, &name);
        out << " font " << Str(name);
    }
    for (_LS_OBJID style : Ids(L_LPGInitLCharStyleIterator, L_LPGNextLCharStyleId, logical)) {
        const VWCHAR* name = nullptr;
        L_LCSGetStyleName(style, &name);
        _LS_CHARATTR format{};
        L_LCSGetCharFormat(style, &format);
        out << " cstyle " << Str(name) << Raw(format);
    }
    for (_LS_OBJID style : Ids(L_LPGInitLParaStyleIterator, L_LPGNextLParaStyleId, logical)) {
        const VWCHAR* name = nullptr;
        L_LPSGetStyleName(style, &name);
        out << " pstyle " << Str(name);
    }
    out << '\n';
    for (const Typed& child : Children(L_LPGInitArealikeIterator, L_LPGNextArealikeId, logical))
        ArealikeSummary(out, child.id, child.type, 0);
    L_LPGInitTextRunIterator(logical);
    L_LPGSetEndOfTextRun(logical, 0, 0);
    L_LPGSetEndOfTextRunBeforeMakeUp(logical, 0);
    for (int i = 0; i < 10000; ++i) {
        _LS_COUNTRANGE range{};
        uint32_t found = 0;
        if (L_LPGNextTextRun(logical, &range, &found) < 0 || !found) break;
        _LS_CHARATTR format{};
        L_LPGGetTextRunFormat(logical, &format);
        if (format.scale == 0) format.scale = 1000;
        out << "\nrun" << Range(range) << Raw(format);
    }
    return out.str();
}

class ConvertTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(L_InitVantu(nullptr), L_OK); }
    void TearDown() override {
        while (g_pVantuManager) L_QuitVantu();
    }
    std::u16string W(const std::string& name) const { return dir.wfile(name); }
    std::string F(const std::string& name) const { return dir.file(name); }

    // Converts the page file `from` into `to`; the new page stays open.
    _LS_OBJID ConvertPage(const std::string& from, const std::string& to, uint32_t* state = nullptr) {
        uint32_t dropped = 0;
        return L_ConvertOldVantuPage(W(from).c_str(), W(to).c_str(), state ? state : &dropped);
    }

    vtest::TempDir dir;
};

} // namespace cvtest
