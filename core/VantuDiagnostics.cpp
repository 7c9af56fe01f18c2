#define VANTU_UNIT "VantuApi2"

#include <cstring>

#include "VantuDiagnostics.h"
#include "VantuObjectPtr.h"
#include "core/ImageCache.h"
#include "core/Protocol.h"
#include "core/VantuMgr.h"
#include "korvi/korvi.h"
#include "tesmo/tesmo.h"

// ---- image-block callbacks and the image cache -----------------------------------------------------

extern "C" VANTU_API RECERR L_AddImageBlockCallBack(IMAGEBLOCKCALLBACK callback, uint32_t kind) {
    return V_STORAGE(m.AddImageBlockCallBack(callback, kind));
}

extern "C" VANTU_API RECERR L_RemoveImageBlockCallBack(IMAGEBLOCKCALLBACK callback) {
    return V_STORAGE(m.RemoveImageBlockCallBack(callback));
}

VANTU_API RECERR L_ClearImageCache(_LS_OBJID id) { return V_UNLOCKED(m.DropSlotImages(VantuIdSlot(id))); }

VANTU_API RECERR L_ImageChanged(_LS_OBJID id, int appPageId) {
    return V_UNLOCKED(m.ImageChanged(VantuIdSlot(id), static_cast<uint32_t>(appPageId)));
}

// ---- objects and files --------------------------------------------------------------------------------

VANTU_API bool L_IsValidObj(_LS_OBJID id) { return V_QUIET(bool, false, m.IsValidObj(id)); }

VANTU_API RECERR L_ClearVantuSection(_LS_OBJID id) { return V_UNLOCKED(m.ClearVantuSection(id)); }

// Holds the object for a moment (found, loaded when needed, locked and released again); nothing is
// dumped.
extern "C" VANTU_API RECERR L_Dump(_LS_OBJID id) {
    return ::vantu::proto::Run<RECERR>(__func__, VANTU_UNIT, __LINE__, ::vantu::proto::Trace::Id, id, true,
                                       [&](CVantuManager&) -> RECERR {
                                           CVantuObjectPtr held(id, OBJTYP_NOOBJ);
                                           return L_OK;
                                       });
}

// The debugging window is not used: only the call's trace remains.
extern "C" VANTU_API RECERR L_DrawWinMan(_LS_OBJID id) {
    return ::vantu::proto::Run<RECERR>(__func__, VANTU_UNIT, __LINE__, ::vantu::proto::Trace::Id, id, true,
                                       [](CVantuManager&) -> RECERR { return L_OK; });
}

// ---- log entries ------------------------------------------------------------------------------------------
// Caller texts are only ever arguments of "%s": a text is never a format.

namespace {

const char* OrEmpty(const char* text) { return text ? text : ""; }

// Starts the caller's entry; a failure of the entry's writes is ignored.
template <class F>
RECERR WriteEntry(CVantuManager& m, const char* module, const char* sourceFile, int line,
                  _LE_LOGINDENT indent, F&& write) {
    try {
        if (CLLog* log = m.GetLog()) write(log->NewLog(OrEmpty(module), OrEmpty(sourceFile), line, indent));
    } catch (CLError* e) {
        e->Erase();
    } catch (...) {
    }
    return L_OK;
}

// The error entry passes every argument on; what it throws reaches the caller as its code.
RECERR NewErrorEntry(CVantuManager& m, const char* module, const char* sourceFile, int line, const char* text,
                     RECERR code, _LS_OBJID id, _LE_LOGINDENT indent) {
    if (CLLog* log = m.GetLog())
        log->NewError(OrEmpty(module), OrEmpty(sourceFile), line, OrEmpty(text), code, id, indent);
    return L_OK;
}

} // namespace

VANTU_API RECERR L_NewLog(const char* module, const char* sourceFile, int line, const char* text,
                          _LE_LOGINDENT indent) {
    return V_LOGENTRY(WriteEntry(m, module, sourceFile, line, indent,
                                 [&](CLLog* log) { log->Write("%s", OrEmpty(text)); }));
}

VANTU_API RECERR L_NewLog2(const char* module, const char* sourceFile, int line, const char* text, int value,
                           _LE_LOGINDENT indent) {
    return V_LOGENTRY(WriteEntry(m, module, sourceFile, line, indent, [&](CLLog* log) {
        log->Write("%s", OrEmpty(text));
        log->Write("%d", value);
    }));
}

// The 16-bit text goes to the log as UTF-8: the log's formatter knows no 16-bit strings.
VANTU_API RECERR L_NewLog2(const char* module, const char* sourceFile, int line, const char* text,
                           const char16_t* text2, _LE_LOGINDENT indent) {
    return V_LOGENTRY(WriteEntry(m, module, sourceFile, line, indent, [&](CLLog* log) {
        log->Write("%s", OrEmpty(text));
        if (!log->Formats()) return;
        static const char16_t empty[] = {0};
        log->Write("%s", Utf8Str::ctorwide(text2 ? text2 : empty).c_str());
    }));
}

VANTU_API RECERR L_NewError(const char* module, const char* sourceFile, int line, const char* text,
                            RECERR code, _LS_OBJID id, _LE_LOGINDENT indent) {
    return V_LOGENTRY(NewErrorEntry(m, module, sourceFile, line, text, code, id, indent));
}

// ---- code-page recommendation ---------------------------------------------------------------------------

namespace {

struct CodePageName {
    const char* name;
    uint32_t codePage;
};

// Searched in this order; the first equal name counts.
constexpr CodePageName kCodePageNames[] = {
    {"ASCII", 0},
    {"Windows ANSI", 1252},
    {"Unicode", 1},
    {"Windows Eastern", 1250},
    {"Code Page 850", 850},
    {"Windows Greek", 1253},
    {"Windows Turkish", 1254},
    {"Windows Baltic", 1257},
    {"Windows Cyrillic", 1251},
    {"Windows Esperant", 5008},
    {"Windows OCR/MICR", 5017},
    {"Code Page 437", 437},
    {"Greek-ELOT", 5002},
    {"Greek-MEMOTEK", 5003},
    {"Code Page 852", 852},
    {"Code Page 860", 860},
    {"Code Page 863", 863},
    {"Code Page 865", 865},
    {"Code Page 866", 866},
    {"CWI Magyar", 5009},
    {"Magyar Ventura", 5010},
    {"IVKAM C-S", 5011},
    {"Mazowia Polish", 5012},
    {"Sloven & Croat", 5013},
    {"Turkish", 5014},
    {"Icelandic", 5015},
    {"Maltese", 5016},
    {"Macintosh", 5004},
    {"Mac INSO Latin 2", 5005},
    {"Mac Central EU", 5006},
    {"Mac Primus CEu", 5007},
    {"WordPerfect", 2},
    {"Roman 8", 5001},
    {"Windows E13B", 0},
    {"UTF-8", 3},
};
static_assert(sizeof kCodePageNames / sizeof kCodePageNames[0] == 35);

uint32_t CodePageOfName(const char* name) {
    for (const CodePageName& row : kCodePageNames)
        if (std::strcmp(row.name, name) == 0) return row.codePage;
    return 0;
}

// Free functions take no lock; the log itself keeps no state between entries.
void LogWhenInitialised(int line, RECERR code) noexcept {
    try {
        if (CVantuManager* m = g_pVantuManager)
            if (CLLog* log = m->GetLog()) log->NewError("TRV", VANTU_UNIT, line, "", code, 0, 2);
    } catch (...) {
    }
}

} // namespace

VANTU_API RECERR L_Recommend8bitCodePage(const LANGUAGES* languages, int count, _LE_CODEPAGE* codePage) {
    if (!codePage || (count > 0 && !languages)) return L_ERROR_PARAMETER;
    *codePage = L_CP_NO_CODEPAGE;
    if (count < 1) return L_OK;
    try {
        char name[32] = {};
        int rc = 0;
        {
            vantu::KernelSettingsScope settings(KSID_DEFAULTS);
            ChrSetActCP(19);
            uint32_t flags[CHR_LANGUAGE_COUNT] = {};
            for (int i = 0; i < count; ++i) {
                if (languages[i] < static_cast<LANGUAGES>(CHR_LANGUAGE_COUNT)) {
                    flags[languages[i]] = 1;
                } else {
                    LogWhenInitialised(__LINE__, 0);
                }
            }
            ChrSetLanguages(flags);
            int code = 0;
            rc = ChrRecommend8bitCP(3, &code);
            if (rc == 0)
                rc = ChrGetCPInfo(code, name, sizeof name, nullptr, nullptr, nullptr, nullptr, nullptr);
            name[sizeof name - 1] = '\0';
        }
        if (rc != 0) {
            LogWhenInitialised(__LINE__, L_ERRORS);
            return L_ERRORS;
        }
        *codePage = static_cast<_LE_CODEPAGE>(CodePageOfName(name));
        return L_OK;
    } catch (...) {
        *codePage = L_CP_NO_CODEPAGE;
        return L_FERROR_INTERNAL;
    }
}
