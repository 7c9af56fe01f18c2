// The README's short program: stores a recognised line as a page file and reads it back.
//
//   vantu_quickstart [folder]
#include <cstdio>
#include <string>

#include "VantuPage.h"
#include "VantuPhysPage.h"
#include "VantuStorage.h"

int main(int argc, char** argv) {
    std::string folder = argc > 1 ? argv[1] : ".";
    std::string utf8 = folder + "/quickstart.qzp";
    std::u16string path(utf8.begin(), utf8.end());
    // --- README: begin
    L_InitVantu(nullptr);
    _LS_LETTER letters[2] = {};
    letters[0].code = u'O', letters[0].rect = {100, 200, 220, 380};
    letters[1].code = u'K', letters[1].rect = {240, 200, 360, 380};

    _LS_OBJID page = L_NewVantuPage(path.c_str(), 0);           // a page file of its own
    _LS_OBJID physical = L_PGAddPhysicalPage(page, 2, letters);  // the page as recognised
    L_PPGCloseLPhysicalPage(physical);
    RECERR saved = L_CloseVantuPage(page);                       // writes the file

    page = L_OpenVantuPage(path.c_str(), 1);                     // read-only
    const _LS_LETTER* read = nullptr;
    uint32_t count = 0;
    L_PGGetPhysicalPage(page, &physical);
    RECERR got = L_PPGGetLetters(physical, &read, &count);
    if (got == L_OK && count == 2) std::printf("read back: %c%c\n", char(read[0].code), char(read[1].code));
    L_CloseVantuPage(page);
    L_QuitVantu();
    // --- README: end
    return saved == L_OK && got == L_OK && count == 2 ? 0 : 1;
}
