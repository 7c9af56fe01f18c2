// The error object: how it is made, stamped, passed on and freed. Recording it (the manager's last
// error and the log) belongs to the core, which installs it here when the library is loaded, so
// the record codec, which raises the first errors, names nothing above it.
#define VANTU_UNIT "VantuError"

#include <ctime>

#include "codec/ErrorUtil.h"
#include "korvi/korvi.h"

namespace {

void LocalTime(uint32_t& hour, uint32_t& minute, uint32_t& second) {
    time_t now = time(nullptr);
    struct tm parts {};
    localtime_s(&parts, &now);
    hour = static_cast<uint32_t>(parts.tm_hour);
    minute = static_cast<uint32_t>(parts.tm_min);
    second = static_cast<uint32_t>(parts.tm_sec);
}

std::string Narrow(const VWCHAR* message) {
    if (!message) return std::string();
    return Utf8Str::ctorwide(message).c_str();
}

_LS_OBJID FromLocal(uint32_t localId) { return static_cast<_LS_OBJID>(localId) << 32; }

vantu::ErrorManagerFn g_manager = nullptr;
vantu::RecordErrorFn g_record = nullptr;
thread_local int t_quiet = 0; // QuietErrors alive on this thread

} // namespace

void vantu::InstallErrorRecording(ErrorManagerFn manager, RecordErrorFn record) noexcept {
    g_manager = manager;
    g_record = record;
}

CVantuManager* vantu::ErrorManager() noexcept { return g_manager ? g_manager() : nullptr; }

vantu::QuietErrors::QuietErrors() noexcept { ++t_quiet; }
vantu::QuietErrors::~QuietErrors() { --t_quiet; }

// ---- CLError ----------------------------------------------------------------------------------

void CLError::Create(RECERR code, const char* message, _LS_OBJID id, const char* sourceFile, int32_t line,
                     CVantuManager* manager) {
    throw new CLError(code, message, id, sourceFile, line, manager);
}
void CLError::Create(RECERR code, const char* message, uint32_t localId, const char* sourceFile, int32_t line,
                     CVantuManager* manager) {
    throw new CLError(code, message, localId, sourceFile, line, manager);
}
void CLError::Create(RECERR code, const VWCHAR* message, _LS_OBJID id, const char* sourceFile, int32_t line,
                     CVantuManager* manager) {
    throw new CLError(code, message, id, sourceFile, line, manager);
}
void CLError::Create(RECERR code, const VWCHAR* message, uint32_t localId, const char* sourceFile,
                     int32_t line, CVantuManager* manager) {
    throw new CLError(code, message, localId, sourceFile, line, manager);
}

CLError::CLError(RECERR code, const char* message, _LS_OBJID id, const char* sourceFile, int32_t line,
                 CVantuManager* manager) {
    Init(code, message ? message : "", id, sourceFile, line, manager);
}
CLError::CLError(RECERR code, const char* message, uint32_t localId, const char* sourceFile, int32_t line,
                 CVantuManager* manager) {
    Init(code, message ? message : "", FromLocal(localId), sourceFile, line, manager);
}
CLError::CLError(RECERR code, const VWCHAR* message, _LS_OBJID id, const char* sourceFile, int32_t line,
                 CVantuManager* manager) {
    Init(code, Narrow(message), id, sourceFile, line, manager);
}
CLError::CLError(RECERR code, const VWCHAR* message, uint32_t localId, const char* sourceFile, int32_t line,
                 CVantuManager* manager) {
    Init(code, Narrow(message), FromLocal(localId), sourceFile, line, manager);
}

CLError::~CLError() = default;

void CLError::Init(RECERR code, std::string message, _LS_OBJID id, const char* sourceFile, int32_t line,
                   CVantuManager* manager) {
    m_code = code;
    m_message = std::move(message);
    m_objId = id;
    Stamp(sourceFile, line);
    Record(manager);
}

void CLError::Stamp(const char* sourceFile, int32_t line) {
    m_sourceFile = sourceFile ? sourceFile : "";
    m_line = line;
    LocalTime(m_hour, m_minute, m_second);
}

// An error raised while no manager exists, or under QuietErrors, is only thrown; else the core's
// recording keeps it as the manager's last error and logs it.
void CLError::Record(CVantuManager* manager) noexcept {
    if (!manager || !g_record || t_quiet != 0) return;
    g_record(*manager, *this);
}

void CLError::PassError(_LS_OBJID id, const char* sourceFile, int32_t line, CVantuManager* manager) {
    try {
        if (id != 0) m_objId = id;
        Stamp(sourceFile, line);
    } catch (...) {
    }
    Record(manager);
    throw this;
}

void CLError::PassError(uint32_t localId, const char* sourceFile, int32_t line, CVantuManager* manager) {
    try {
        m_objId = FromLocal(localId);
        Stamp(sourceFile, line);
    } catch (...) {
    }
    Record(manager);
    throw this;
}

void CLError::Erase() {
    // Callers may hold a null pointer here; deleting through it is then a no-op.
    delete this;
}

void CLError::GetTime(_LS_TIME& time) const {
    time.hour = m_hour;
    time.minute = m_minute;
    time.second = m_second;
}
