// Writes the seed corpus of the fuzzers: real files made through the exported functions at every
// file version the table's version seam can write. For each version: a page holding an object of
// every family (tests/support/SeedFiles.h), a page of the benchmarks' workload (letters in lines,
// zones around paragraphs, word infos with alternatives, runs of character formats) when it is
// built in, a storage with its logical document, output document and virtual page, a storage whose
// output document holds sections with boxes, headers and footers, tables with cells, pictures and
// rule lines, a page whose logical page holds form groups, and the files the converter writes from
// the older versions' files.
//
//   vantu_fuzz_corpus folder
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "VantuLogArea.h"
#include "VantuLogForms.h"
#include "VantuLogLayout.h"
#include "VantuLogPage.h"
#include "VantuLogPara.h"
#include "VantuLogParaContent.h"
#include "VantuObjects.h"
#include "VantuOutBox.h"
#include "VantuOutPicture.h"
#include "VantuOutSection.h"
#include "VantuOutTable.h"
#include "VantuOutput.h"
#include "VantuPage.h"
#include "VantuStorage.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList.h"
#include "support/SeedFiles.h"
#ifdef VANTU_CORPUS_WORKLOAD
#include "Workload.h"
#endif

namespace {

// A call whose failure only makes a seed poorer: it is reported, and the seed is written anyway.
int g_misses = 0;
void Try(RECERR rc, const char* what) {
    if (rc == L_OK) return;
    ++g_misses;
    std::fprintf(stderr, "vantu_fuzz_corpus: %s failed (0x%08X)\n", what, static_cast<uint32_t>(rc));
}
_LS_OBJID TryId(_LS_OBJID id, const char* what) {
    if (!id) Try(L_GetLastError(nullptr, nullptr, nullptr, nullptr, nullptr), what);
    return id;
}

// A page (as WriteRichPage makes it) whose logical page holds an area with a paragraph with a form
// group: text lines, a check box, a circle text, an input line, fill graphics, a rule line and a
// nested group.
void WriteFormsPage(const std::u16string& path, uint32_t version) {
    const std::u16string text = u"Name here and date";
    vtest::WriteRichPage(path, version, text);
    const _LS_OBJID header = L_OpenVantuPage(path.c_str(), 0);
    if (!TryId(header, "page open")) return;
    _LS_OBJID logical = 0;
    if (L_PGGetLogicalPage(header, &logical) == L_OK && logical) {
        Try(L_LPGOpenLLogicalPage(logical), "logical page open");
        const _LS_OBJID area = TryId(L_LPGAddLArea(logical), "area");
        const _LS_OBJID para = area ? TryId(L_LAAddLPara(area), "paragraph") : 0;
        const _LS_OBJID group = para ? TryId(L_LPAddLFormGroup(para), "form group") : 0;
        if (group) {
            const _LS_OBJID textLine = TryId(L_LFGAddLTextLine(group), "text line");
            if (textLine) {
                Try(L_LTLSetRange(textLine, _LS_COUNTRANGE{0, 4}), "text line range");
                Try(L_LTLCloseLTextLine(textLine), "text line close");
            }
            const _LS_OBJID check = TryId(L_LFGAddLCheckBox(group), "check box");
            if (check) {
                Try(L_LCBSetRange(check, _LS_COUNTRANGE{5, 9}), "check box range");
                Try(L_LCBSetFieldName(check, u"agreed"), "check box name");
                Try(L_LCBCloseLCheckBox(check), "check box close");
            }
            const _LS_OBJID circle = TryId(L_LFGAddLCircleText(group), "circle text");
            if (circle) Try(L_LCTCloseLCircleText(circle), "circle text close");
            const _LS_OBJID input = TryId(L_LFGAddLInputLine(group), "input line");
            if (input) {
                Try(L_LILSetFieldName(input, u"date"), "input line name");
                Try(L_LILCloseLInputLine(input), "input line close");
            }
            const _LS_OBJID fill = TryId(L_LFGAddLFillGraphics(group), "fill graphics");
            if (fill) Try(L_LFGRCloseLFillGraphics(fill), "fill graphics close");
            const _LS_OBJID rule = TryId(L_LFGAddLRuleLine(group), "form rule line");
            if (rule) Try(L_LRLCloseLRuleLine(rule), "form rule line close");
            const _LS_OBJID nested = TryId(L_LFGAddLFormGroup(group), "nested group");
            if (nested) {
                const _LS_OBJID inner = TryId(L_LFGAddLTextLine(nested), "nested text line");
                if (inner) {
                    Try(L_LTLSetRange(inner, _LS_COUNTRANGE{10, 13}), "nested text line range");
                    Try(L_LTLCloseLTextLine(inner), "nested text line close");
                }
                Try(L_LFGCloseLFormGroup(nested), "nested group close");
            }
            Try(L_LFGCloseLFormGroup(group), "form group close");
        }
        if (para) Try(L_LPCloseLPara(para), "paragraph close");
        if (area) Try(L_LACloseLArea(area), "area close");
        Try(L_LPGCloseLLogicalPage(logical), "logical page close");
    }
    Try(L_CloseVantuPage(header), "page close");
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s folder\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // A converted storage's page files lie where the old ones lay relative to it: a folder of its
    // own keeps them from overwriting the old storage's.
    std::filesystem::create_directories(folder + "/converted", error);
    auto path = [&](const char* kind, uint32_t version) {
        char name[48];
        std::snprintf(name, sizeof name, "/%s-%04x.qzt", kind, version & 0xFFFF);
        const std::string p = folder + name;
        return std::u16string(p.begin(), p.end());
    };
    if (L_InitVantu(nullptr) != L_OK) return 1;
    int written = 0;
    try {
        for (uint32_t version : vtest::SeedVersions()) {
            vtest::WriteRichPage(path("page", version), version, u"Stored pages read back");
            vtest::WriteStorage(path("storage", version), version);
            vtest::WriteOutputStorage(path("outstorage", version), version);
            WriteFormsPage(path("forms", version), version);
            written += 4;
            // What the converter makes of the older versions' files.
            if (version != L_VANTU_VERSION) {
                uint32_t state = 0;
                const _LS_OBJID page = L_ConvertOldVantuPage(path("page", version).c_str(),
                                                             path("converted-page", version).c_str(), &state);
                if (TryId(page, "page conversion")) Try(L_CloseVantuPage(page), "converted page close");
                const _LS_OBJID forms = L_ConvertOldVantuPage(
                    path("forms", version).c_str(), path("converted-forms", version).c_str(), &state);
                if (TryId(forms, "forms conversion")) Try(L_CloseVantuPage(forms), "converted forms close");
                const _LS_OBJID converted = L_ConvertOldVantu(path("outstorage", version).c_str(),
                                                              path("converted/storage", version).c_str());
                if (TryId(converted, "storage conversion"))
                    Try(L_CloseVantuStorage(converted), "converted storage close");
                written += 3;
            }
#ifdef VANTU_CORPUS_WORKLOAD
            const _LS_OBJID header = vtest::NewPageAt(path("workload", version), version);
            vbench::FillPage(header, vbench::MakePage(60, version));
            if (L_CloseVantuPage(header) != L_OK) throw std::runtime_error("workload page close failed");
            ++written;
#endif
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vantu_fuzz_corpus: %s\n", e.what());
        L_QuitVantu();
        return 1;
    }
    L_QuitVantu();
    std::printf("vantu_fuzz_corpus: %d files (and the files the storages name) in %s, %d calls failed\n",
                written, folder.c_str(), g_misses);
    return 0;
}
