// The text and scalar pieces of a dump, and identifiers: the dumps of the core's own headers and
// tables are made of these, and every dump above uses them too.
#define VANTU_UNIT "VantuDump"

#include "core/DumpText.h"

#include <cstring>
#include <string>

#include "VantuDump.h"

using vantu::DumpText;

// ---- texts and scalars -------------------------------------------------------------------------------

void L_AddStr(char* dst, const char* text, size_t* remaining) {
    DumpText(dst, remaining).Piece(text ? text : "");
}

void L_AddString(char* dst, const std::string& text, size_t* remaining) {
    // Up to the first 0, as the text would read once appended.
    DumpText(dst, remaining).Piece(text.c_str(), std::strlen(text.c_str()));
}

void L_AddWStr(char* dst, const VWCHAR* text, size_t* remaining) { DumpText(dst, remaining).Utf8(text); }

void L_AddWString(char* dst, const std::u16string& text, size_t* remaining) {
    DumpText(dst, remaining).LowBytes(text.data(), text.size());
}

void L_AddIntStr(char* dst, int32_t value, size_t* remaining) { DumpText(dst, remaining).Int(value); }
void L_AddUIntStr(char* dst, uint32_t value, size_t* remaining) { DumpText(dst, remaining).Int(value); }
void L_AddHexUIntStr(char* dst, uint32_t value, size_t* remaining) { DumpText(dst, remaining).Hex(value); }
void L_AddColorStr(char* dst, uint32_t color, size_t* remaining) { DumpText(dst, remaining).Hex(color); }
void L_AddBoolStr(char* dst, int value, size_t* remaining) { DumpText(dst, remaining).Bool(value != 0); }

void L_AddObjIdStr(char* dst, _LS_OBJID id, size_t* remaining) {
    DumpText out(dst, remaining);
    vantu::DumpObjId(out, id);
}
