// The error object and the log, both exported.
//
// A failure inside the library travels as a heap CLError thrown as a pointer. Every level that
// catches it stamps its own source unit and line with PassError and throws the same pointer again;
// the exported function at the top logs it, frees it with Erase and returns its code. Creating or
// passing an error also records it as the manager's last error.
//
// CLLog formats its entries into a bounded line and emits them nowhere.
#pragma once

#include <cstdarg>
#include <string>

#include "VantuTypes.h"

class CVantuManager;

class VANTU_API CLError {
public:
    [[noreturn]] static void Create(RECERR code, const char* message, _LS_OBJID id, const char* sourceFile,
                                    int32_t line, CVantuManager* manager);
    [[noreturn]] static void Create(RECERR code, const char* message, uint32_t localId, const char* sourceFile,
                                    int32_t line, CVantuManager* manager);
    [[noreturn]] static void Create(RECERR code, const VWCHAR* message, _LS_OBJID id, const char* sourceFile,
                                    int32_t line, CVantuManager* manager);
    [[noreturn]] static void Create(RECERR code, const VWCHAR* message, uint32_t localId,
                                    const char* sourceFile, int32_t line, CVantuManager* manager);

    CLError(RECERR code, const char* message, _LS_OBJID id, const char* sourceFile, int32_t line,
            CVantuManager* manager);
    CLError(RECERR code, const char* message, uint32_t localId, const char* sourceFile, int32_t line,
            CVantuManager* manager);
    CLError(RECERR code, const VWCHAR* message, _LS_OBJID id, const char* sourceFile, int32_t line,
            CVantuManager* manager);
    CLError(RECERR code, const VWCHAR* message, uint32_t localId, const char* sourceFile, int32_t line,
            CVantuManager* manager);
    ~CLError();

    CLError(const CLError&) = delete;
    CLError& operator=(const CLError&) = delete;

    // Restamps the error and throws this same pointer again. A null id keeps the stored one.
    [[noreturn]] void PassError(_LS_OBJID id, const char* sourceFile, int32_t line, CVantuManager* manager);
    // The bare local id form always replaces the stored id (0 makes it null).
    [[noreturn]] void PassError(uint32_t localId, const char* sourceFile, int32_t line, CVantuManager* manager);

    // Destroys and frees the error; a null pointer does nothing.
    void Erase();

    RECERR GetErrorId() const { return m_code; }
    const char* GetErrorString() const { return m_message.c_str(); }
    _LS_OBJID GetObjId() const { return m_objId; }
    const char* GetSourceFile() const { return m_sourceFile.c_str(); }
    int32_t GetLineNumber() const { return m_line; }
    void GetTime(_LS_TIME& time) const;

private:
    void Init(RECERR code, std::string message, _LS_OBJID id, const char* sourceFile, int32_t line,
              CVantuManager* manager);
    void Stamp(const char* sourceFile, int32_t line);
    void Record(CVantuManager* manager) noexcept;

    RECERR m_code = 0;
    std::string m_message;
    _LS_OBJID m_objId = 0;
    std::string m_sourceFile;
    int32_t m_line = 0;
    uint32_t m_hour = 0;
    uint32_t m_minute = 0;
    uint32_t m_second = 0;
};

class VANTU_API CLLog {
public:
    CLLog();
    ~CLLog();
    CLLog(const CLLog&) = delete;
    CLLog& operator=(const CLLog&) = delete;

    // Takes ownership of the dummy log and silences it.
    void SetDummy(CLLog* dummy);
    CLLog* GetDummy() const { return m_dummy; }

    // Entry makers: no effect; callers chain Write after them.
    CLLog* NewTrc(const char* module, const char* sourceFile, int32_t line, _LE_LOGINDENT indent);
    CLLog* NewLog(const char* module, const char* sourceFile, int32_t line, _LE_LOGINDENT indent);
    CLLog* NewError(const char* module, const char* sourceFile, int32_t line, _LE_LOGINDENT indent);
    CLLog* NewFatalError(const char* module, const char* sourceFile, int32_t line, _LE_LOGINDENT indent);
    void New(const char* module, _LE_ERRORLEVEL level, const char* sourceFile, int32_t line,
             _LE_LOGINDENT indent);

    // Formats one line into a 512-byte buffer, only when this log has a module.
    void Write(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void WriteError(RECERR code);
    void NewError(const char* module, const char* sourceFile, int32_t line, const char* message, RECERR code,
                  _LS_OBJID id, _LE_LOGINDENT indent);
    void NewErrorRc(const char* module, const char* sourceFile, int32_t line, const char* message,
                    RECERR outsideCode, RECERR code, _LS_OBJID id, _LE_LOGINDENT indent);
    CLLog* NewFatalError(const char* module, const char* sourceFile, int32_t line, const char* message,
                         RECERR code, _LS_OBJID id, _LE_LOGINDENT indent);
    static uint32_t GetLogType(_LE_ERRORLEVEL level);

    // The text WriteError formats for a code (its "%d" receives the code).
    static const char* ErrorLogText(RECERR code);

    // True when Write would format a line at all.
    bool Formats() const;

    // Writes an identifier as "(slot,page,local)", one piece per write.
    void WriteObjId(_LS_OBJID id);

private:
    void* m_logManager = nullptr;
    void* m_module = nullptr;
    CLLog* m_dummy = nullptr;
    bool m_isDummy = false;
};
