// A page entry of the document info (see document/LDocument.h): its page, names, state, number,
// statistics and image descriptions.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "VantuIDocument.h"
#include "core/LPageHdr.h"
#include "document/LImageInfo.h"

class CLDLogicalDocument;
class CLObjData;
class CLPageInfoList;

class CLPageInfo final : public Vantu::IPage, public vantu::IDocumentPageEntry {
public:
    static constexpr uint32_t kNewStatistics = 12;
    static constexpr uint32_t kNewImages = 3;

    CLPageInfo(CLDLogicalDocument* document, CLPageInfoList* list, _LS_OBJID page);
    // A stored entry: its bytes begin at `at` in the list's kept bytes, with `size` kept bytes from
    // there on (the entry's own and those after it), and are decoded on first use; `page` is its
    // stored page identifier.
    CLPageInfo(CLDLogicalDocument* document, CLPageInfoList* list, _LS_OBJID page, uint32_t at, uint32_t size);

    uint32_t Lock() override;
    uint32_t Unlock() override;
    void GetPageId(_LS_OBJID* id) override;
    int32_t GetIndex() override { return m_index; }
    void SetNumber(uint32_t number) override;
    uint32_t GetNumber() override;
    void SetName(const VWCHAR* name) override;
    void GetName(const VWCHAR** name) override;
    void SetPageState(uint32_t state) override;
    void GetPageState(uint32_t* state) override;
    bool IsBlankPage() override;
    bool IsCompletedPage() override;
    void GetStreamName(const VWCHAR** path) override;
    void SetNameAndIndex(const VWCHAR* name, uint32_t value) override;
    void GetNameAndIndex(const VWCHAR** name, uint32_t* value) override;
    void SetStatistics(int i, uint32_t value) override;
    uint32_t GetStatistics(int i) override;
    Vantu::IImageInfo* GetImageInfo(int i) override;

    void Load(CLObjData& record);
    void Save(CLObjData& buffer) const;

    // The stored identifier with the storage's current slot (null stays null); every comparison
    // with a caller's identifier uses it.
    _LS_OBJID CurrentPageId() const { return CurrentPageId(m_document, m_page); }
    static _LS_OBJID CurrentPageId(const CLDLogicalDocument* document, _LS_OBJID stored);
    _LS_OBJID StoredPageId() const { return m_page; }
    void SetIndex(int32_t index) { m_index = index; }
    uint32_t StatisticsCount() const { return static_cast<uint32_t>(Decoded().m_statistics.size()); }
    uint32_t ImageCount() const { return static_cast<uint32_t>(Decoded().m_images.size()); }
    CLImageInfo& Image(uint32_t i) { return *Decoded().m_images[i]; }

    // Interfaces of the entry and its images that callers still hold.
    int32_t HeldCount() const { return m_held; }
    void AddHold() { ++m_held; }
    // One hold less; a removed entry whose last hold goes is freed: nothing of it may be used after.
    void ReleaseHold();
    CLPageInfoList* List() const { return m_list; }
    // Its place among the list's made entries (see CLPageInfoList::m_made).
    size_t MadeAt() const { return m_madeAt; }
    void SetMadeAt(size_t at) { m_madeAt = at; }
    // The list took the entry out while holds remained.
    void SetRemoved() { m_removed = true; }
    bool IsRemoved() const { return m_removed; }
    // A stored entry not decoded yet: it holds nothing but its fixed fields (a failed decoding
    // leaves it so as well).
    bool IsUndecoded() const { return m_storedSize != 0; }

private:
    // A stored entry that is still undecoded reads its fields from the list's kept bytes. Decoding
    // only fills in what the entry held all along, so const callers may ask for it too (every
    // entry is made non-const).
    void Decode();
    CLPageInfo& Decoded() const {
        auto* self = const_cast<CLPageInfo*>(this);
        self->Decode();
        return *self;
    }

    _LS_OBJID m_page;
    // Where the undecoded entry begins in the list's kept bytes and how many kept bytes follow; size
    // 0 once it is decoded (or was never stored).
    uint32_t m_storedAt = 0;
    uint32_t m_storedSize = 0;
    std::u16string m_name;
    uint32_t m_state = 0;
    std::u16string m_secondName;
    uint32_t m_secondValue = 0;
    std::vector<uint32_t> m_statistics;
    std::vector<std::unique_ptr<CLImageInfo>> m_images;
    uint32_t m_number = 0;
    int32_t m_index = -1;
    CLDLogicalDocument* m_document;
    CLPageInfoList* m_list;
    int32_t m_held = 0;
    size_t m_madeAt = 0;
    bool m_removed = false;
};
