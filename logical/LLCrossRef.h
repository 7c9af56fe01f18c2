// A cross reference of a logical paragraph (object type 19): a stretch of the paragraph's letters
// that points at a field code (20), a paragraph (26), a picture (28) or a table (30) of the storage,
// and may carry a URL.
//
// Only its paragraph makes it (CLLPara::AddLCrossRef), without range or target. Its range is a
// half-open range of physical page letters kept as LLetterSpan.h says, whose first letter carries
// make-up bit 0x2000 and whose last letter carries 0x4000.
//
// The target is kept whole, page part included, and is looked up and handed out with the slot of
// the cross reference's own file. Each target counts the cross references that point at it: taking a
// target raises its counter, letting it go (a new target, the deletion) lowers it. A new target is
// checked (one of the four types, and loadable) before anything changes; the null identifier and any
// other object are L_ERROR_PARAMETER "Bad obj Type", a target that cannot be loaded L_ERROR_OBJID
// "Parent PhysicalPage not exist". A held target that no longer exists is passed over.
//
// Deleting it (DeleteLCrossRef, or the deletion of its paragraph, where failures are only logged)
// lets the target go, takes the marks off and gives the range back to the page. Clearing the
// page's document links (ResetLinks) drops the target without touching its counter.
//
// Stored record after the base part: from 0x1010 u32 range id, else u32 begin and u32 end anchor
// key; the target as held (8 bytes); the URL (u32 unit count, then the 16-bit units).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "VantuRecords.h"
#include "core/VantuObject.h"
#include "logical/LLetterSpan.h"

class CLLCrossRef : public CVantuObject {
public:
    static constexpr uint32_t kObjType = OBJTYP_LCROSSREF;
    static constexpr vantu::SpanMarks kMarks{0x2000u, 0x4000u};

    // A new cross reference under the paragraph: no range, no target, no URL.
    CLLCrossRef(CVantuObjList* table, uint32_t parentLocalId);
    // The load form used by the object factory.
    CLLCrossRef(CVantuObjList* table, CLObjData& record);
    ~CLLCrossRef() override;

    void Delete() override;
    void ResetLinks() override;
    void Dump(char* buffer, size_t size) override;
    void Write(CLObjData& buffer) override;

    int32_t OpenLCrossRef();
    int32_t CloseLCrossRef();
    void DeleteLCrossRef();
    void SetRange(_LS_COUNTRANGE range);
    void GetRange(_LS_COUNTRANGE* range);
    void SetObjectId(_LS_OBJID target);
    void GetObjectId(_LS_OBJID* target);
    // A null text is L_ERROR_PARAMETER; an empty one clears the URL.
    void SetURL(const VWCHAR* url);
    void GetURL(const VWCHAR** url);

    _LS_OBJID StoredTarget() const { return m_target; }

private:
    // The target as it is looked up: the held id in the slot of this file.
    _LS_OBJID Lookup(_LS_OBJID id) const;
    // Lowers the held target's counter; a vanished target is passed over.
    void ReleaseTarget();
    // Everything the cross reference set up, given back; `quiet` drops what fails.
    void CleanUp(bool quiet);

    vantu::LetterSpan m_span;
    _LS_OBJID m_target = 0;
    std::u16string m_url;
};
