// Default records for callers and for the library's own objects, bullet texts and their letters,
// zone-kind and text-direction converters, and the tab-order router. All free functions: no lock
// and no trace here; only the bullet functions reach the manager, through the result buffer,
// which takes the manager's critical section itself.
#define VANTU_UNIT "VantuDefaults"

#include "VantuDefaults.h"

#include <cxxabi.h>

#include <cstdint>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "blocks/Defaults.h"
#include "blocks/TabRouting.h"
#include "codec/ErrorUtil.h"
#include "core/VantuMgr.h"
#include "korvi/korvi.h"

namespace {

// What a free function returns for a failure that travels as an exception: a CLError gives its
// code (it was recorded as the last error when it was raised) and is freed here; anything else is
// an internal failure.
template <class F> RECERR Free(F&& work) {
    try {
        return work();
    } catch (CLError* e) {
        RECERR code = e->GetErrorId();
        e->Erase();
        return code;
    } catch (abi::__forced_unwind&) {
        throw;
    } catch (...) {
        return L_FERROR_INTERNAL;
    }
}

// ---- bullet text ---------------------------------------------------------------------------------

// Up to the first 0 unit and never more than three units: the fourth unit of the field is not
// text, so a record whose field lacks its terminator still ends inside the field.
void AppendField(std::u16string& out, const VWCHAR (&field)[4]) {
    for (size_t i = 0; i < 3 && field[i]; ++i) out.push_back(field[i]);
}

// Roman numerals from 1 to 3999. Each decimal digit is written with the one, five and ten letters
// of its place; the patterns name them 0, 1 and 2.
RECERR AppendRoman(std::u16string& out, int n, const char* letters) {
    if (n < 1 || n > 3999) return L_ERROR_PARAMETER;
    static const char* const kDigitPatterns[10] = {"",  "0",  "00",  "000",  "01",
                                                   "1", "10", "100", "1000", "02"};
    const int digits[4] = {n / 1000, n / 100 % 10, n / 10 % 10, n % 10};
    for (int place = 3; place >= 0; --place) {
        for (const char* p = kDigitPatterns[digits[3 - place]]; *p; ++p)
            out.push_back(static_cast<VWCHAR>(letters[2 * place + (*p - '0')]));
    }
    return L_OK;
}

RECERR AppendNumber(std::u16string& out, _LE_BULLETSTYPE type, int n) {
    switch (type) {
    case L_BULT_NUMBER: {
        VWCHAR area[32];
        int units = nsWCrt_swprintf(area, 32, "%d", n);
        if (units <= 0) return L_ERROR_CALL;
        out.append(area, static_cast<size_t>(units));
        return L_OK;
    }
    case L_BULT_SMALLROMAN:
        return AppendRoman(out, n, "ivxlcdm");
    case L_BULT_CAPROMAN:
        return AppendRoman(out, n, "IVXLCDM");
    case L_BULT_SMALLLETTER:
    case L_BULT_CAPLETTER:
        if (n < 1 || n > 26) return L_ERROR_PARAMETER;
        out.push_back(static_cast<VWCHAR>((type == L_BULT_SMALLLETTER ? u'a' : u'A') + (n - 1)));
        return L_OK;
    default:
        return L_ERROR_PARAMETER;
    }
}

RECERR BuildBulletText(const _LS_BULLETS& b, std::u16string& out, const int* numbers) {
    switch (b.type) {
    case L_BULT_NONE:
        return L_OK;
    case L_BULT_BULLET:
    case L_BULT_KATAKANA:
    case L_BULT_ASIANNUMBER:
        AppendField(out, b.prefix);
        out.push_back(b.character);
        AppendField(out, b.suffix);
        return L_OK;
    case L_BULT_NUMBER:
    case L_BULT_SMALLROMAN:
    case L_BULT_CAPROMAN:
    case L_BULT_SMALLLETTER:
    case L_BULT_CAPLETTER:
        AppendField(out, b.prefix);
        // The level comes from the caller's record and has no bound of its own; a 64-bit counter
        // keeps the loop finite up to the largest level.
        for (int64_t i = 0; i <= b.level; ++i) {
            if (i > 0) AppendField(out, b.separator);
            int n = 0;
            if (b.number > 0 && i == b.level) {
                n = b.number;
            } else {
                if (!numbers) return L_ERROR_PARAMETER;
                n = numbers[i];
            }
            if (RECERR rc = AppendNumber(out, b.type, n)) return rc;
        }
        AppendField(out, b.suffix);
        return L_OK;
    default:
        // No text is defined for other bullet types.
        return L_ERROR_PARAMETER;
    }
}

// The whole text or none: a failure drops what was built so far.
RECERR MakeBulletText(const _LS_BULLETS& b, std::u16string& out, const int* numbers) {
    out.clear();
    RECERR rc = L_OK;
    try {
        rc = BuildBulletText(b, out, numbers);
    } catch (const std::bad_alloc&) {
        out.clear();
        V_RAISE(L_FERROR_MEMORY, "Not Enough Memory", 0);
    } catch (const std::length_error&) {
        out.clear();
        V_RAISE(L_FERROR_MEMORY, "Not Enough Memory", 0);
    }
    if (rc != L_OK) out.clear();
    return rc;
}

// ---- bullet letters --------------------------------------------------------------------------------

bool FitsInt32(int64_t v) {
    return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}

// Lays the text out in the record's origRect, left to right, the text's letters up to R and the
// tab or space letter after it. All arithmetic is 64-bit (the tab's end needs 128), and a layout
// whose coordinates leave 32 bits is refused rather than wrapped.
RECERR LayOutBulletLetters(const _LS_BULLETS& b, const std::u16string& text, std::vector<_LS_LETTER>& out) {
    const int64_t len = static_cast<int64_t>(text.size());
    if (len == 0) return L_ERROR_PARAMETER;
    const int64_t left = b.origRect.left, top = b.origRect.top;
    const int64_t right = b.origRect.right, bottom = b.origRect.bottom;
    if ((right - left) / len < 2) return L_ERROR_PARAMETER;

    int64_t end = right;
    int64_t count = len;
    VWCHAR spaceCode = 0;
    switch (b.space) {
    case L_BULS_NONE:
        break;
    case L_BULS_TAB: {
        // 5 x height x len reaches 2^66 for the largest rectangle.
        const __int128 at = left + static_cast<__int128>(5) * (bottom - top) * len / 9;
        if (at < std::numeric_limits<int32_t>::min() || at > std::numeric_limits<int32_t>::max())
            return L_ERROR_PARAMETER;
        end = static_cast<int64_t>(at);
        count = len + 1;
        spaceCode = 9;
        break;
    }
    case L_BULS_SPACE:
        end = right - (right - left) / (len + 1);
        count = len + 1;
        spaceCode = 32;
        break;
    default:
        // No layout is defined for other bullet spaces.
        return L_ERROR_PARAMETER;
    }
    if (spaceCode && !(FitsInt32(end) && FitsInt32(end + 1))) return L_ERROR_PARAMETER;
    if (count > std::numeric_limits<int32_t>::max()) V_RAISE(L_FERROR_MEMORY, "Not Enough Memory", 0);

    try {
        out.assign(static_cast<size_t>(count), _LS_LETTER{});
    } catch (const std::bad_alloc&) {
        V_RAISE(L_FERROR_MEMORY, "Not Enough Memory", 0);
    } catch (const std::length_error&) {
        V_RAISE(L_FERROR_MEMORY, "Not Enough Memory", 0);
    }
    const int32_t t = static_cast<int32_t>(top), bt = static_cast<int32_t>(bottom);
    if (spaceCode) {
        _LS_LETTER& last = out.back();
        last.rect = tagRECT{static_cast<int32_t>(end + 1), t, static_cast<int32_t>(right), bt};
        last.code = spaceCode;
    }
    // Every right edge lies between x and the end, and x never passes the end, so all of them fit.
    int64_t x = left;
    int64_t k = len;
    for (int64_t i = 0; i < len; ++i, --k) {
        const int64_t edge = x + (end - x) / k;
        _LS_LETTER& letter = out[static_cast<size_t>(i)];
        letter.rect = tagRECT{static_cast<int32_t>(x), t, static_cast<int32_t>(edge), bt};
        letter.code = text[static_cast<size_t>(i)];
        letter.baseline = static_cast<int16_t>(bottom - top);
        x = edge + 1 < end ? edge + 1 : end;
    }
    return L_OK;
}

// ---- text direction --------------------------------------------------------------------------------

// The five flags for rotations 1 to 4 (rows) and directions 1 to 6 (columns).
constexpr const char kDirectionFlags[4][6][6] = {
    {"10000", "10000", "00000", "01010", "01011", "00111"},
    {"01011", "01111", "10111", "11101", "11100", "10000"},
    {"11100", "11000", "01100", "00110", "00111", "01011"},
    {"00111", "00011", "11011", "10001", "10000", "11100"},
};

const VWCHAR kDefaultFontName[] = u"Times New Roman";

} // namespace

// ---- defaults of the library's own objects ------------------------------------------------------------

void L_GetDefaultCharFormat(_LS_CHARATTR* format) {
    if (format) *format = vantu::DefaultCharFormat();
}

void L_GetDefaultParaFormat(_LS_PARATTR* format) {
    if (format) *format = vantu::DefaultParaFormat();
}

void L_GetDefMargin(_LS_MARGIN* margin) {
    if (margin) *margin = vantu::DefaultMargin();
}

void L_GetDefLineAttr(_LS_LINEATTR* line) {
    if (line) *line = vantu::DefaultLineAttr();
}

void L_GetDefPageSize(_LS_PAGESIZE* size) {
    if (size) *size = vantu::DefaultPageSize();
}

void L_GetDefLetter(_LS_LETTER* letter) {
    if (letter) *letter = vantu::DefaultLetter();
}

void L_GetDefPFont(_LS_PFONT* font) {
    if (font) *font = vantu::DefaultPFont();
}

void L_GetDefLineNumberingAttr(_LS_LINENUMBERINGATTR* attr) {
    if (attr) *attr = vantu::DefaultLineNumberingAttr();
}

void L_GetDefOLineNumberingAttr(_LS_OLINENUMBERINGATTR* attr) {
    if (attr) *attr = vantu::DefaultOLineNumberingAttr();
}

// ---- defaults for callers ---------------------------------------------------------------------------

RECERR L_GetDefCharFormat(_LS_CHARATTR* format) {
    if (!format) return L_ERROR_PARAMETER;
    _LS_CHARATTR a = vantu::DefaultCharFormat();
    a.set = 0xFFFF;
    a.fColor = 0x000000; // explicit black
    a.bColor = 0xFFFFFF; // explicit white
    a.direction = L_TD_LEFT2RIGHT;
    *format = a;
    return L_OK;
}

RECERR L_GetDefParaFormat(_LS_PARATTR* format) {
    if (!format) return L_ERROR_PARAMETER;
    _LS_PARATTR p = vantu::DefaultParaFormat();
    p.set = 0xFFFF;
    p.firstLineIndent = 0;
    p.leftIndent = 0;
    p.rightIndent = 0;
    p.spaceBefore = 0;
    p.spaceAfter = 0;
    p.dropCap = _LS_DROPCAP{L_DROP_NONE, 0, 0, 0, 0};
    *format = p;
    return L_OK;
}

RECERR L_GetDefFontAttr(_LS_FONTATTR* font) {
    if (!font) return L_ERROR_PARAMETER;
    *font = _LS_FONTATTR{kDefaultFontName, L_FF_DONTCARE, L_FP_DEFAULT};
    return L_OK;
}

// ---- bullets ------------------------------------------------------------------------------------------

RECERR L_Bullets2Str(const _LS_BULLETS* bullets, const VWCHAR** text, const int* numbers) {
    CVantuManager* m = g_pVantuManager;
    if (!m) return L_ERROR_MUSTINIT;
    if (!bullets || !text) return L_ERROR_PARAMETER;
    return Free([&] {
        std::u16string s;
        if (RECERR rc = MakeBulletText(*bullets, s, numbers)) return rc;
        m->ResetResultBuffer();
        *text = m->AppendWStringToResultBuffer(s.c_str());
        return L_OK;
    });
}

RECERR L_Bullets2Letters(const _LS_BULLETS* bullets, _LS_LETTER** letters, int* count, const int* numbers) {
    if (letters) *letters = nullptr;
    if (count) *count = 0;
    CVantuManager* m = g_pVantuManager;
    if (!m) return L_ERROR_MUSTINIT;
    if (!bullets || !letters || !count) return L_ERROR_PARAMETER;
    return Free([&] {
        std::u16string s;
        if (RECERR rc = MakeBulletText(*bullets, s, numbers)) return rc;
        std::vector<_LS_LETTER> laid;
        if (RECERR rc = LayOutBulletLetters(*bullets, s, laid)) return rc;
        const int32_t n = static_cast<int32_t>(laid.size());
        m->ResetResultBuffer();
        // The copy lies in the caller's own result buffer, which the caller may change.
        *letters = const_cast<_LS_LETTER*>(m->AppendLettersToResultBuffer(laid.data(), n));
        *count = n;
        return L_OK;
    });
}

// ---- zone kinds -------------------------------------------------------------------------------------

RECERR L_ConvertOCRZoneType2VantuZoneType(ZONETYPE kind, int predoc, _LE_ZONETYPE* type) {
    if (!type) return L_ERROR_PARAMETER;
    switch (static_cast<uint32_t>(kind)) {
    case 0:
    case 6:
    case 7:
    case 8:
        *type = predoc ? L_ZONE_PREDOC_TEXT : L_ZONE_TEXT;
        break;
    case 1:
        *type = predoc ? L_ZONE_PREDOC_TABLE : L_ZONE_TABLE;
        break;
    case 2:
        *type = predoc ? L_ZONE_PREDOC_GRAPHICS : L_ZONE_GRAPHICS;
        break;
    case 4:
        *type = L_ZONE_IGNORE;
        break;
    case 5:
        *type = L_ZONE_FORM;
        break;
    default:
        // The automatic kind and anything unknown become graphics, pre-document or not.
        *type = L_ZONE_GRAPHICS;
        break;
    }
    return L_OK;
}

RECERR L_ConvertVantuZoneType2OcrZoneType(_LE_ZONETYPE type, int* predoc, ZONETYPE* kind) {
    if (!predoc || !kind) return L_ERROR_PARAMETER;
    *predoc = 0;
    switch (type) {
    case L_ZONE_TEXT:
    case L_ZONE_MULTICOL:
    case L_ZONE_REVERSETEXT:
        *kind = ZONETYPE{0};
        break;
    case L_ZONE_TABLE:
        *kind = ZONETYPE{1};
        break;
    case L_ZONE_GRAPHICS:
        *kind = ZONETYPE{2};
        break;
    case L_ZONE_IGNORE:
        *kind = ZONETYPE{4};
        break;
    case L_ZONE_AUTO:
        *kind = ZONETYPE{3};
        break;
    case L_ZONE_PREDOC_TEXT:
        *kind = ZONETYPE{0};
        *predoc = 1;
        break;
    case L_ZONE_PREDOC_TABLE:
        *kind = ZONETYPE{1};
        *predoc = 1;
        break;
    case L_ZONE_PREDOC_GRAPHICS:
        *kind = ZONETYPE{2};
        *predoc = 1;
        break;
    default:
        // Frames, forms and unknown types have no engine kind: the caller's value stays.
        break;
    }
    return L_OK;
}

// ---- text direction ---------------------------------------------------------------------------------

RECERR L_GetTextDirectionAttribute(_LE_TEXTDIRECTION direction, IMG_ROTATE rotation, bool& f1, bool& f2,
                                   bool& f3, bool& f4, bool& f5) {
    const uint32_t d = direction, r = rotation;
    if (r < 1 || r > 4 || d < 1 || d > 6) return L_OK;
    const char* flags = kDirectionFlags[r - 1][d - 1];
    f1 = flags[0] == '1';
    f2 = flags[1] == '1';
    f3 = flags[2] == '1';
    f4 = flags[3] == '1';
    f5 = flags[4] == '1';
    return L_OK;
}

// ---- tab order --------------------------------------------------------------------------------------

RECERR L_LSetPrevTab(_LS_OBJID object, _LS_OBJID neighbour) {
    return vantu::RouteSetPrevTab(vantu::TabObjectType(object), object, neighbour);
}

RECERR L_LSetNextTab(_LS_OBJID object, _LS_OBJID neighbour) {
    return vantu::RouteSetNextTab(vantu::TabObjectType(object), object, neighbour);
}
