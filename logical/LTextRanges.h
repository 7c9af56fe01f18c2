// The character-format runs of a logical page (object type 53).
//
// The logical page creates it together with itself and is its parent. Each run names a text range of
// the physical page's range list and carries the character format, font and character style of
// those letters.
//
// This is the part of the class that pages need today: a new object (no runs) and the stored record.
// The runs themselves and their iteration come with the logical page family; until then a loaded
// object keeps the bytes of its runs exactly as read and writes them back unchanged, so a file
// keeps its runs across a save.
//
// Stored record after the base part: one entry per run (u32 range id, not 0; the character format
// in the layout of the file version; u32 character style; u32 font), then a u32 0 that ends the
// list. A new object writes only that end mark.
#pragma once

#include <cstdint>
#include <vector>

#include "core/VantuObject.h"

namespace vantu {
class ObjectFactory;
}

class CLTextRanges : public CVantuObject {
public:
    static constexpr uint32_t kObjType = OBJTYP_TEXTRANGES;

    // A new object under `parentLocalId`: no runs.
    CLTextRanges(CVantuObjList* table, uint32_t parentLocalId);
    // The load form: the base part, then the runs kept as stored.
    CLTextRanges(CVantuObjList* table, CLObjData& record);
    ~CLTextRanges() override;

    void Dump(char* buffer, size_t size) override;
    void Write(CLObjData& buffer) override;

    // The stored bytes of the runs and their end mark.
    const std::vector<uint8_t>& GetStoredRuns() const { return m_runs; }

private:
    std::vector<uint8_t> m_runs;
};

// Registers the load form of type 53 with the object factory.
void RegisterTextRangesClasses(vantu::ObjectFactory& factory);
