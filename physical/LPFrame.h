// A frame of a physical page (object type 12): a framed region with its outline, the four border
// lines around it, a background colour, a frame type and the ordered list of the frames nested
// directly inside it.
//
// Frames form a tree: the physical page lists its top-level frames, every frame lists the frames
// nested in it, and a frame's parent is the page or the frame that lists it. A frame owns its
// nested frames: deleting a frame deletes them first, depth first. A frame cut with Save keeps its
// nested frames and goes back into any frame or page of the same file with an insert-this call;
// an insert-this that would make an object its own ancestor is refused (L_ERROR_PARAMETER), so the
// tree never becomes a loop.
//
// A new frame: empty shape, the four lines {L_LS_NOSET, 20, 0x80000000}, background 0xFF000002,
// type L_FT_FRAME, no nested frames. Any colour and type value is stored as given. A border side
// given with style L_LS_NOSET keeps the side the frame has.
//
// Stored record after the base part, the same in every file version: shape (bound, u32 count,
// the rectangles); top, bottom, left and right line (u32 style, i32 width, u32 colour each); u32
// background colour; the nested frames (local-id list form); u32 frame type.
//
// Changes refuse a read-only file with L_ERROR_READONLY "Can't Modify object" first; a null
// pointer where a result must be written is L_ERROR_PARAMETER. Failures pass on stamped with this
// unit; anything else becomes L_FERROR_INTERNAL.
//
// The frame's list and the physical page's five child lists work through vantu::ChildList
// (blocks/ChildList.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "VantuEnums.h"
#include "VantuRecords.h"
#include "blocks/ChildList.h"
#include "core/LLocalIdList.h"
#include "core/VantuObject.h"
#include "physical/LPZone.h"

namespace vantu {
class ObjectFactory;
} // namespace vantu

class CLPFrame : public CVantuObject {
public:
    static constexpr uint32_t kObjType = OBJTYP_PFRAME;

    // A new frame under `parentLocalId` (the page or a frame) with the new-frame values; the caller
    // gives it its id, locks it and lists it.
    CLPFrame(CVantuObjList* table, uint32_t parentLocalId);
    // The load form used by the object factory; a rectangle count or a list count that the record
    // cannot hold is refused before anything is allocated.
    CLPFrame(CVantuObjList* table, CLObjData& record);
    ~CLPFrame() override;

    int32_t OpenPFrame();
    int32_t ClosePFrame();
    // Deletes the nested frames, takes the frame out of its parent's list and out of the table.
    void DeletePFrame();
    // Takes the frame out of its parent's list (its nested frames stay with it) and parks its
    // identifier for an insert-this call or L_GetFromScratch.
    void Save();

    // A copy of `count` rectangles is kept for a count of 1 or more, none otherwise; the getter
    // hands the rectangles out in the calling thread's result buffer (null for none).
    void SetShape(_LS_SHAPE shape);
    void GetShape(_LS_SHAPE* shape);
    // Each side given with style L_LS_NOSET keeps the frame's side; the frame is marked modified
    // in every case.
    void SetBorder(_LS_BORDER border);
    void GetBorder(_LS_BORDER* border);
    void SetBackgroundColor(uint32_t color);
    void GetBackgroundColor(uint32_t* color);
    void SetFrameType(uint32_t type);
    void GetFrameType(uint32_t* type);

    // ---- nested frames (vantu::ChildList) -----------------------------------------------------------
    _LS_OBJID AddPFrame();
    _LS_OBJID InsertPFrame(_LS_OBJID after);
    void InsertThisPFrame(_LS_OBJID after);
    void CreatePFrameIterator(L_ITERATOR* handle);
    void DeletePFrameIterator(L_ITERATOR handle);
    void InitPFrameIterator(L_ITERATOR handle, int32_t fromEnd);
    _LS_OBJID NextPFrameId(_LS_OBJID* id, L_ITERATOR handle);
    _LS_OBJID PrevPFrameId(_LS_OBJID* id, L_ITERATOR handle);
    void ChangePFrameOrder(_LS_OBJID first, _LS_OBJID second);
    void GetNumberOfPFrame(uint32_t* count);

    // A nested frame leaves the list (its deletion or cut); a child of another type only marks the
    // frame modified. An id that is not listed is L_ERROR_OBJID "Id not Search".
    void RemoveChild(uint32_t childType, uint32_t childLocalId) override;
    // Deletes every object of the list through its Delete (nested frames first), then empties it.
    void DeleteChildren() override;
    void Dump(char* buffer, size_t size) override;
    void Write(CLObjData& buffer) override;

    // For the debugging aids and tests.
    _LS_SHAPE ShapeView() const { return m_shape.View(); }
    const _LS_BORDER& Border() const { return m_border; }
    CLLocalIdList& FrameList() { return m_frames; }

private:
    vantu::ChildList Children() { return vantu::ChildList(*this, m_frames); }

    vantu::OwnedShape m_shape;
    _LS_BORDER m_border{};
    uint32_t m_backgroundColor = 0xFF000002u;
    CLLocalIdList m_frames;
    uint32_t m_frameType = L_FT_FRAME;
};

// Registers the load forms of the rule line, image, font and frame (types 9, 6, 11, 12).
void RegisterPhysicalChildClasses(vantu::ObjectFactory& factory);
