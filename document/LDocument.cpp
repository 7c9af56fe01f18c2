// The document info of a logical document; failures carry the logical document's unit, as they
// belong to it.
#define VANTU_UNIT "LDLogicalDocument"

#include "document/LDocument.h"

#include <algorithm>

#include "blocks/Fields.h"
#include "codec/ErrorUtil.h"
#include "codec/LObjData.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList.h"
#include "document/DocInfoOperation.h"
#include "document/LDLogicalDocument.h"

using vantu::docinfo::CheckCount;
using vantu::docinfo::Guarded;
using vantu::docinfo::LockDocument;
using vantu::docinfo::Operation;
using vantu::docinfo::UnlockDocument;

namespace {

// A list the caller gives: no negative count, no null list with entries, and with the `held`
// languages it joins no more than the record holds.
void CheckLanguages(const LANGUAGES* list, int count, size_t held) {
    if (count < 0 || (count > 0 && !list)) V_RAISE(L_ERROR_PARAMETER, "Wrong languages", 0);
    V_REQUIRE_RECORD_ROOM(uint64_t(held) + uint64_t(count), CLDocument::kMaxLanguages, "languages", 0);
}

} // namespace

CLDocument::~CLDocument() = default;

uint32_t CLDocument::Lock() {
    return Operation([&](CVantuManager&) { return LockDocument(*m_document); });
}

uint32_t CLDocument::Unlock() {
    return Operation(
        [&](CVantuManager&) { return UnlockDocument(m_document->GetOwner(), m_document->GetLocalId()); });
}

void CLDocument::GetDocumentId(_LS_OBJID* id) {
    Operation([&](CVantuManager&) {
        vantu::RequireArg(id, 0);
        *id = m_document->GetObjId();
    });
}

void CLDocument::GetParentId(_LS_OBJID* id) {
    Operation([&](CVantuManager&) { m_document->GetParentObjId(id); });
}

void CLDocument::AddLanguagesGuarded(const LANGUAGES* list, int count) {
    m_languages.reserve(m_languages.size() + static_cast<size_t>(count));
    m_languages.insert(m_languages.end(), list, list + count);
    // Signed order puts LANG_NO and LANG_AUTO first.
    std::sort(m_languages.begin(), m_languages.end(),
              [](LANGUAGES a, LANGUAGES b) { return static_cast<int32_t>(a) < static_cast<int32_t>(b); });
    m_languages.erase(std::unique(m_languages.begin(), m_languages.end()), m_languages.end());
}

void CLDocument::SetLanguages(const LANGUAGES* list, int count) {
    Operation([&](CVantuManager&) {
        CheckLanguages(list, count, 0);
        Guarded(*m_document);
        m_languages.clear();
        AddLanguagesGuarded(list, count);
    });
}

void CLDocument::AddLanguages(const LANGUAGES* list, int count) {
    Operation([&](CVantuManager&) {
        CheckLanguages(list, count, m_languages.size());
        Guarded(*m_document);
        AddLanguagesGuarded(list, count);
    });
}

void CLDocument::GetLanguages(const LANGUAGES** list, int* count) {
    Operation([&](CVantuManager& m) {
        vantu::RequireArg(list, 0);
        vantu::RequireArg(count, 0);
        m.ResetResultBuffer();
        const LANGUAGES* copy = nullptr;
        if (!m_languages.empty()) {
            m.AppendToResultBuffer(m_languages.data(), m_languages.size() * sizeof(LANGUAGES));
            copy = static_cast<const LANGUAGES*>(m.ResultData());
        }
        *count = static_cast<int>(m_languages.size());
        *list = copy;
    });
}

void CLDocument::ClearLanguages() {
    Operation([&](CVantuManager&) {
        Guarded(*m_document);
        m_languages.clear();
    });
}

uint32_t CLDocument::GetFileVersion() {
    return Operation([&](CVantuManager&) {
        CVantuObjList* table = m_document->GetOwner();
        if (!table) V_RAISE(L_FERROR_INTERNAL, "", 0);
        return table->GetVersion();
    });
}

void CLDocument::SetName(const VWCHAR* name) {
    Operation([&](CVantuManager&) {
        vantu::RequireArg(name, 0);
        Guarded(*m_document);
        vantu::AssignName(m_name, name, 0);
    });
}

void CLDocument::GetName(const VWCHAR** name) {
    Operation([&](CVantuManager&) { vantu::NameToResultBuffer(m_name, name, 0); });
}

Vantu::IPages* CLDocument::GetPages() {
    return Operation([&](CVantuManager&) -> Vantu::IPages* {
        m_pages.Lock();
        return &m_pages;
    });
}

void CLDocument::Load(CLObjData& record) {
    uint32_t count = 0;
    record.ReadU32(count);
    CheckCount(record, count, 4, 0);
    m_languages.resize(count);
    for (LANGUAGES& language : m_languages) record.ReadLanguage(language);
    record.ReadWString(m_name);
    m_pages.Load(record);
}

void CLDocument::Save(CLObjData& buffer) const {
    buffer.WriteU32(static_cast<uint32_t>(m_languages.size()));
    for (LANGUAGES language : m_languages) buffer.WriteLanguage(language);
    buffer.WriteWString(m_name);
    m_pages.Save(buffer);
}
