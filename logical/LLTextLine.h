// A text line of a logical paragraph (object type 31): one line of the paragraph's text.
//
// A paragraph or a form group makes it and lists it among its text elements; its parent is that
// paragraph or form group. It keeps no letters: it names a stretch [first, last) of the physical
// page's letters (a range-list entry from file version 0x1010, two offset anchors in older files;
// see LLetterSpan.h), which follows every letter edit of the page. It carries its bounding rectangle
// and its decoration (border, shadow, fill pattern, background colour, rounded corners), none of
// which is checked.
//
// While it is locked, the line holds its paragraph open: each lock that finds it not holding climbs
// from its parent, through form groups, to the nearest paragraph and keeps one lock on it; every
// unlock gives that lock back. The climb passes only paragraphs and form groups (nested at most 64
// deep), and never an object twice: a line with no paragraph above it cannot be opened (L_ERROR_OBJID "Bad
// localId"). An operation that needs the paragraph and finds none held climbs again.
//
// The walks over the field codes, cross references and word infos on the line run on the
// paragraph's own cursors and the page's one word-info walk, with ranges made relative to the line:
// a field code or word info that runs on past the line's end ends the walk (it belongs to the line
// where it ends); a cross reference that begins on the line is given, cut at the line's end.
//
// Stored record after the base part: from 0x1010 u32 range id, u32 reserved (0), rect, border (four
// line attributes), shadow, pattern, u32 background colour, round corner (100 bytes); below 0x1010
// u32 begin and u32 end anchor key and the rect (24 bytes), the decoration taking its new-line
// values when read back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "VantuEnums.h"
#include "VantuRecords.h"
#include "core/VantuObject.h"
#include "logical/LLetterSpan.h"

class CLLPara;

namespace vantu {

enum class ParaWalk { kFieldCode, kCrossRef, kWordInfo };

// One step of a walk of the paragraph's field codes, cross references or word infos (started by its
// range-limited init), cut down to `within`, a range of the page: the entry's range comes relative
// to within.first, its begin raised to 0 and its end lowered to the length of `within`. Entries that
// end before `within` are passed over; a field code or word info that runs past its end, or a cross
// reference that begins at or after it, ends the walk (null id).
void NextWithin(CLLPara& para, ParaWalk walk, _LS_COUNTRANGE within, _LS_COUNTRANGE* range, _LS_OBJID* id);
// Starts that walk of the paragraph over `within`, a range of the page.
void InitWithin(CLLPara& para, ParaWalk walk, _LS_COUNTRANGE within);

// The climb of a text line or form object (`self`) to its paragraph: from its parent up, passing only
// form groups, at most 64 steps and never the same object twice, it opens the paragraph it reaches
// and keeps it in `paraId` / `para` (one lock, given back by the caller). A form group it opens holds
// its paragraph already, which is taken from it, so each level of nesting costs one step. `depth`
// receives the number of form groups between `self` and its paragraph; more than 64 is refused, for
// making an object as for opening it again. `climbing` is set while it
// runs, so a damaged file that leads a nested lock back to `self` fails instead of climbing again.
// Anything else is L_ERROR_OBJID "Bad localId" naming the parent, with no lock left behind.
void ClimbToParagraph(CVantuObject& self, bool& climbing, uint32_t& paraId, CVantuObject*& para, int& depth);

} // namespace vantu

class CLLTextLine : public CVantuObject {
public:
    static constexpr uint32_t kObjType = OBJTYP_LTEXTLINE;

    // A new line under `parentLocalId` (a paragraph or form group): no range, rect 0, borders of
    // style L_LS_NO, width 20 and the default colour, no shadow, pattern L_P_NONE, background and
    // pattern colour 0xFF000002, no round corner.
    CLLTextLine(CVantuObjList* table, uint32_t parentLocalId);
    // The load form used by the object factory.
    CLLTextLine(CVantuObjList* table, CLObjData& record);
    ~CLLTextLine() override;

    void OnOpen() override;
    void OnClose() override;
    // Gives the range back to the page (quietly: a deletion of the paragraph must not stop on it),
    // then deletes the line.
    void Delete() override;
    void Dump(char* buffer, size_t size) override;
    void Write(CLObjData& buffer) override;

    int32_t OpenLTextLine();
    int32_t CloseLTextLine();
    // Gives the range back to the physical page and deletes the line.
    void DeleteLTextLine();
    void SetRange(_LS_COUNTRANGE range);
    // (0, 0) and "Null Range Id" recorded for a line without a range from 0x1010; (-1, -1) before.
    void GetRange(_LS_COUNTRANGE* range);
    void SetBoundingRect(tagRECT rect);
    void GetBoundingRect(tagRECT* rect);

    void InitLFieldCodeIterator();
    void NextLFieldCode(_LS_COUNTRANGE* range, _LS_OBJID* fieldCode);
    void InitLCrossRefIterator();
    void NextLCrossRefId(_LS_COUNTRANGE* range, _LS_OBJID* crossRef);
    void InitPWordInfoIterator();
    void NextPWordInfoId(_LS_OBJID* wordInfo, _LS_COUNTRANGE* range);

    // Each side whose style is not L_LS_NOSET replaces the stored one.
    void SetBorder(_LS_BORDER border);
    void GetBorder(_LS_BORDER* border);
    void SetShadow(_LS_SHADOW shadow);
    void GetShadow(_LS_SHADOW* shadow);
    void SetPattern(_LS_PATTERN pattern);
    void GetPattern(_LS_PATTERN* pattern);
    void SetRoundCorner(_LS_ROUNDCORNER corner);
    void GetRoundCorner(_LS_ROUNDCORNER* corner);
    void SetBackgroundColor(uint32_t color);
    void GetBackgroundColor(uint32_t* color);

    // The codes of the line's letters (empty for an empty range) / their number (0 while a bound of
    // an old file's range is unset).
    void GetText(std::u16string& text);
    void GetTextLength(uint32_t* length);

    // For the paragraph's text walk and tests.
    const vantu::LetterSpan& Span() const { return m_span; }
    _LS_OBJID HeldParaId() const;

private:
    // Four sides of style L_LS_NO with the default line's width and colour.
    static _LS_BORDER NewBorder();
    using Walk = vantu::ParaWalk;
    // The paragraph held while locked, climbing to it when none is held.
    CLLPara& Para();
    void Climb();
    void NextOnLine(Walk walk, _LS_COUNTRANGE* range, _LS_OBJID* id);
    void InitOnLine(Walk walk);

    vantu::LetterSpan m_span;
    tagRECT m_rect{};
    _LS_BORDER m_border = NewBorder();
    _LS_SHADOW m_shadow{};
    _LS_PATTERN m_pattern{L_P_NONE, 0xFF000002u};
    uint32_t m_backgroundColor = 0xFF000002u;
    _LS_ROUNDCORNER m_roundCorner{};
    // Not stored.
    uint32_t m_paraId = 0;
    CVantuObject* m_para = nullptr;
    bool m_climbing = false;
};
