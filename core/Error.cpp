// The log, and what recording an error means in the library: the core installs it in the codec,
// where the error object lives, when the library is loaded.
#define VANTU_UNIT "VantuError"

#include <cstdio>

#include "VantuError.h"
#include "codec/ErrorUtil.h"
#include "core/LogCapture.h"
#include "core/VantuMgr.h"
#include "korvi/korvi.h"

namespace {

vantu::test::LogCapture g_capture;

// How an error is recorded: the manager's last error, then its log. Recording and logging must
// never turn into a second failure: the error itself is what the caller has to see.
void RecordError(CVantuManager& manager, const CLError& error) noexcept {
    try {
        manager.SetLastError(error.GetErrorId(), error.GetErrorString(), error.GetObjId(),
                             error.GetSourceFile(), static_cast<uint32_t>(error.GetLineNumber()));
        if (CLLog* log = manager.GetLog())
            log->NewError("TRV", error.GetSourceFile(), error.GetLineNumber(), error.GetErrorString(),
                          error.GetErrorId(), error.GetObjId(), 2);
    } catch (...) {
    }
}

// Class code's errors go to the single manager, none while the library is not initialised.
CVantuManager* LibraryManager() noexcept { return g_pVantuManager; }

// Installed when the library is loaded, before any manager can exist to record anything.
struct InstallRecording {
    InstallRecording() { vantu::InstallErrorRecording(LibraryManager, RecordError); }
} g_installRecording;

} // namespace

// ---- CLLog ------------------------------------------------------------------------------------

CLLog::CLLog() {
    try {
        m_logManager = g_ILogManager;
        if (KorviCreateModule(7) == 0) m_module = g_RecLogModules[7];
    } catch (...) {
        m_module = nullptr;
    }
}

CLLog::~CLLog() { delete m_dummy; }

void CLLog::SetDummy(CLLog* dummy) {
    if (dummy == m_dummy) return;
    delete m_dummy;
    m_dummy = dummy;
    if (m_dummy) {
        m_dummy->m_module = nullptr;
        m_dummy->m_isDummy = true;
    }
}

CLLog* CLLog::NewTrc(const char*, const char*, int32_t, _LE_LOGINDENT) { return this; }
CLLog* CLLog::NewLog(const char*, const char*, int32_t, _LE_LOGINDENT) { return this; }
CLLog* CLLog::NewError(const char*, const char*, int32_t, _LE_LOGINDENT) { return this; }
CLLog* CLLog::NewFatalError(const char*, const char*, int32_t, _LE_LOGINDENT) { return this; }
void CLLog::New(const char*, _LE_ERRORLEVEL, const char*, int32_t, _LE_LOGINDENT) {}

// A line is formatted only for a log with a module, or for a test that captures the real log's
// lines; the dummy log never formats.
bool CLLog::Formats() const { return m_module || (g_capture && !m_isDummy); }

void CLLog::Write(const char* format, ...) {
    if (!format || !Formats()) return;
    const bool capture = g_capture && !m_isDummy;
    char line[512];
    va_list args;
    va_start(args, format);
    vsprintf_r(line, sizeof line, format, args);
    va_end(args);
    if (capture) g_capture(line);
}

const char* CLLog::ErrorLogText(RECERR code) {
    switch (code) {
    case L_OK: return " L_OK (%d) - ";
    case L_ERROR_YETINIT: return " L_ERROR_YETINIT (%d) - User initializes yet Vantu: ";
    case L_WARNINGS: return " L_WARNINGS (%d) - ";
    case L_WARNING_NOTFOUND: return " L_WARNING_NOTFOUND (%d) - ";
    case L_WARNING_NOTOPENED: return " L_WARNING_NOTOPENED (%d) - ";
    case L_ERRORS: return " L_ERRORS (%d) - ";
    case L_ERROR_NOID: return " L_ERROR_NOID (%d) - There isn't this Id: ";
    case L_ERROR_OBJID: return " L_ERROR_OBJID (%d) - Bad Object Id: ";
    case L_ERROR_OBJTYPE: return " L_ERROR_OBJTYPE (%d) - ";
    case L_ERROR_FILE_OPEN: return " L_ERROR_FILE_OPEN (%d) - ";
    case L_ERROR_FILE_CLOSE: return " L_ERROR_FILE_CLOSE (%d) - ";
    case L_ERROR_FILE_SEEK: return " L_ERROR_FILE_SEEK (%d) - ";
    case L_ERROR_FILE_READ: return " L_ERROR_FILE_READ (%d) - ";
    case L_ERROR_FILE_WRITE: return " L_ERROR_FILE_WRITE (%d) - ";
    case L_ERROR_PARAMETER: return " L_ERROR_PARAMETER (%d) - ";
    case L_ERROR_RANGE: return " L_ERROR_RANGE (%d) - ";
    case L_ERROR_CALL: return " L_ERROR_CALL (%d) - ";
    case L_ERROR_CONVERTER: return " L_ERROR_CONVERTER (%d) - ";
    case L_ERROR_BADVERSION: return " L_ERROR_BADVERSION (%d) - ";
    case L_ERROR_IMAGE: return " L_ERROR_IMAGE (%d) - ";
    case L_ERROR_QVF: return " L_ERROR_QVF (%d) - ";
    case L_ERROR_READONLY: return " L_ERROR_READONLY (%d) - ";
    case L_ERROR_NOTIMPLEMENTED: return " L_ERROR_NOTIMPLEMENTED (%d) - ";
    case L_ERROR_CONV_NODOCUMENT: return " L_ERROR_CONV_NODOCUMENT (%d) - ";
    case L_ERROR_CONV_VANTU: return " L_ERROR_CONV_VANTU (%d) - ";
    case L_ERROR_MUSTINIT: return " L_ERROR_MUSTINIT (%d) - User have to initialize Vantu: ";
    case L_FATALERRORS: return " L_FATALERRORS (%d) - ";
    case L_FERROR_MEMORY: return " L_FERROR_MEMORY (%d) - ";
    case L_FERROR_INTERNAL: return " L_FERROR_INTERNAL (%d) - ";
    case L_FERROR_FILEFORMAT: return " L_FERROR_FILEFORMAT (%d) - ";
    case L_FERROR_INDEX: return " L_FERROR_INDEX (%d) - ";
    case L_FERROR_ZORVEX: return " L_FERROR_ZORVEX (%d) - ";
    default: return " Error (%d) - ";
    }
}

void CLLog::WriteError(RECERR code) {
    // The texts are our own constants, never caller text.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
    Write(ErrorLogText(code), static_cast<int>(code));
#pragma GCC diagnostic pop
}

void CLLog::NewError(const char*, const char*, int32_t, const char* message, RECERR code, _LS_OBJID id,
                     _LE_LOGINDENT) {
    WriteError(code);
    Write(" (%x:%x:%x) - %s", VantuIdSlot(id), VantuIdPage(id), VantuIdLocal(id), message ? message : "");
}

void CLLog::NewErrorRc(const char* module, const char* sourceFile, int32_t line, const char* message, RECERR,
                       RECERR code, _LS_OBJID id, _LE_LOGINDENT indent) {
    NewError(module, sourceFile, line, message, code, id, indent);
}

CLLog* CLLog::NewFatalError(const char*, const char*, int32_t, const char* message, RECERR code, _LS_OBJID id,
                            _LE_LOGINDENT) {
    Write(" %d - (%x:%x:%x) - %s", static_cast<int>(code), VantuIdSlot(id), VantuIdPage(id), VantuIdLocal(id),
          message ? message : "");
    return this;
}

uint32_t CLLog::GetLogType(_LE_ERRORLEVEL level) {
    switch (level) {
    case 2: return 'f';
    case 4: return 'e';
    case 8: return 'd';
    default: return 'i';
    }
}

void CLLog::WriteObjId(_LS_OBJID id) {
    Write("(");
    Write("%d", static_cast<int>(VantuIdSlot(id)));
    Write(",");
    Write("%d", static_cast<int>(VantuIdPage(id)));
    Write(",");
    Write("%d", static_cast<int>(VantuIdLocal(id)));
    Write(")");
}

namespace vantu::test {
void SetLogCapture(LogCapture capture) { g_capture = std::move(capture); }
} // namespace vantu::test
