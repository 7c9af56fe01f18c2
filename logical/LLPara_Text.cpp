#define VANTU_UNIT "LLPara"
// The paragraph's object life, its text region, and reading and editing its text.
//
// The paragraph owns no letters: every edit goes to the physical page of its file (which moves every
// range and anchor of the page with the letters) and, where runs can be left empty or new letters
// need a run, through the logical page. Each edit makes one page call with all its letters.

#include <algorithm>
#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "blocks/Defaults.h"
#include "blocks/Fields.h"
#include "blocks/LRangeList.h"
#include "codec/ErrorUtil.h"
#include "core/HeldLock.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList.h"
#include "core/VantuPtr.h"
#include "logical/LLLogicalPage.h"
#include "logical/LLPara.h"
#include "logical/LTextRanges.h"
#include "logical/LTextRun.h"
#include "physical/LPPhysicalPage.h"

namespace {

constexpr const char kWrongRegion[] = "Wrong text region";
constexpr const char kWrongRange[] = "Wrong range";

_LS_COUNTRANGE RegionOf(CLLPara& para) {
    _LS_COUNTRANGE region{0, 0};
    para.PhysicalPage().GetTextRange(para.GetTextRangeId(), &region);
    return region;
}

// The page letters of a relative range of the paragraph. Bounds below 0 or above the region's
// length are refused: they would name letters of other paragraphs.
_LS_COUNTRANGE PageRange(CLLPara& para, _LS_COUNTRANGE part) { return para.PagePart(part); }

size_t UnitCount(const VWCHAR* text) {
    size_t n = 0;
    while (text[n] != 0) ++n;
    return n;
}

std::vector<_LS_LETTER> DefaultLetters(const VWCHAR* text, size_t n) {
    std::vector<_LS_LETTER> letters(n, vantu::DefaultLetter());
    for (size_t i = 0; i < n; ++i) letters[i].code = text[i];
    return letters;
}

// The codes of the page letters [first, last) as a string ended by a zero unit, in the calling
// thread's result buffer. A range the page's letters do not hold (a stored range may lie past them)
// is "Wrong range" and nothing is read.
const VWCHAR* PageCodes(CLPPhysicalPage& page, _LS_COUNTRANGE r) {
    const int32_t count = page.LetterCount();
    if (r.first < 0 || r.first > r.last || r.last > count)
        V_RAISE(L_ERROR_PARAMETER, kWrongRange, page.GetObjId());
    const _LS_LETTER* letters = page.Letters();
    std::u16string codes;
    codes.reserve(static_cast<size_t>(r.last - r.first) + 1);
    for (int32_t i = r.first; i < r.last; ++i) codes.push_back(static_cast<VWCHAR>(letters[i].code));
    codes.push_back(0);
    CVantuManager& m = *g_pVantuManager;
    m.ResetResultBuffer();
    return static_cast<const VWCHAR*>(m.AppendToResultBuffer(codes.data(), uint64_t{2} * codes.size()));
}

// Where an insertion of letters into the paragraph goes, worked out before anything changes.
struct Placement {
    enum Kind { kBefore, kAfter, kIntoEmpty, kAppendEmpty } kind;
    // The page letter the insertion is made at (kBefore, kIntoEmpty) or after (kAfter).
    int32_t letter;
    // The page position the first new letter takes.
    int32_t at;
};

Placement Place(CLLPara& para, int32_t position) {
    const _LS_COUNTRANGE region = RegionOf(para);
    const int64_t length = int64_t{region.last} - region.first;
    if (length > 0) {
        if (position < 0) return {Placement::kBefore, region.first, region.first};
        // At or past the end the letters still belong to this paragraph: after its last letter.
        const int32_t after = position >= length ? region.last - 1 : region.first + position;
        return {Placement::kAfter, after, after + 1};
    }
    const int32_t count = para.PhysicalPage().LetterCount();
    if (region.first == count) return {Placement::kAppendEmpty, region.first, region.first};
    return {Placement::kIntoEmpty, region.first, region.first};
}

// The range of the run that holds the page letter, 0 when no run does (no runs made yet).
uint32_t RunRangeAt(CLLPara& para, int32_t letter) {
    for (const CLTextRun* run = para.LogicalPage().TextRanges().GetFirstRun(); run; run = run->GetNext()) {
        const _LS_COUNTRANGE r = run->Range();
        if (r.first > letter) break;
        if (r.first <= letter && letter < r.last) return run->GetRangeId();
    }
    return 0;
}

// Gives the paragraph a new range over `region`, dropping the one it held. The new range is made
// first, so a refused one leaves the paragraph as it was; a held range that the list no longer has
// (a damaged file) is simply replaced.
void Rerange(CLLPara& para, _LS_COUNTRANGE region) {
    CLPPhysicalPage& page = para.PhysicalPage();
    const uint32_t fresh = page.AddTextRange(region);
    const uint32_t old = para.GetTextRangeId();
    para.SetTextRangeId(fresh);
    para.MarkModified();
    if (old == 0) return;
    try {
        page.DeleteTextRange(old);
    } catch (CLError* e) {
        if (e->GetErrorId() != L_ERROR_RANGE) throw;
        e->Erase();
    }
}

// Inserts the letters at the placement, the ranges and runs following.
void InsertAt(CLLPara& para, const Placement& place, const _LS_LETTER* letters, int32_t count) {
    CLPPhysicalPage& page = para.PhysicalPage();
    switch (place.kind) {
    case Placement::kBefore:
        page.InsertBeforeLetters(place.letter, letters, count);
        return;
    case Placement::kAfter:
        page.InsertAfterLetters(place.letter, letters, count);
        return;
    case Placement::kAppendEmpty:
        // At the page's end: the new letters get a run of their own and join no other range.
        para.LogicalPage().AddLetters(letters, count);
        Rerange(para, _LS_COUNTRANGE{place.letter, place.letter + count});
        return;
    case Placement::kIntoEmpty: {
        // Inserted in front of the letter at q, the letters would join every range that begins at q:
        // the next paragraph's text as well as the run of that letter. Only the run keeps them; the
        // other ranges are moved behind them, so the letters are this paragraph's alone.
        const int32_t q = place.letter;
        std::vector<uint32_t> moved;
        const uint32_t run = RunRangeAt(para, q);
        // The page holds its range list while it is held (the region was read from it).
        CLRangeList* ranges = page.GetRangeList();
        if (!ranges) V_RAISE(L_ERROR_OBJID, "Bad localId", page.GetObjId());
        ranges->ForEachRange([&](uint32_t id, const _LS_COUNTRANGE& r) {
            if (r.first == q && r.last > q && id != run) moved.push_back(id);
        });
        page.InsertBeforeLetters(q, letters, count);
        for (uint32_t id : moved) {
            _LS_COUNTRANGE r{0, 0};
            ranges->Get(id, &r);
            ranges->Set(id, _LS_COUNTRANGE{q + count, r.last});
        }
        Rerange(para, _LS_COUNTRANGE{q, q + count});
        return;
    }
    }
}

void Insert(CLLPara& para, const _LS_LETTER* letters, int32_t count, int32_t position) {
    InsertAt(para, Place(para, position), letters, count);
}

// The source of a copy or a move: a paragraph of any open file, the page files of a storage
// included, found by its identifier as every caller's identifier is, and held for the length of
// the call. An object of another kind is L_ERROR_OBJTYPE "Bad Object Type" and is not touched.
class Source {
public:
    explicit Source(_LS_OBJID id) {
        try {
            m_ptr.emplace(id);
        } catch (CLError* e) {
            if (e->GetErrorId() != L_ERROR_OBJID) throw;
            e->Erase();
            V_RAISE(L_ERROR_OBJID, "Physical Page not exist", id);
        }
    }
    CLLPara& Para() const { return **m_ptr; }

private:
    std::optional<CVantuTypedPtr<CLLPara>> m_ptr;
};

// The source's letters of the range, read once through the result buffer and kept here, since
// the insertion may use the buffer again.
std::vector<_LS_LETTER> SourceLetters(CLLPara& source, _LS_COUNTRANGE range) {
    const _LS_LETTER* letters = nullptr;
    source.GetLetters(&letters, range);
    std::vector<_LS_LETTER> copies;
    if (letters) copies.assign(letters, letters + (range.last - range.first));
    return copies;
}

} // namespace

// ---- object life ------------------------------------------------------------------------------------

int32_t CLLPara::OpenLPara() {
    return V_GUARD(GetObjId(), { return vantu::OpenObject(*this); });
}

int32_t CLLPara::CloseLPara() {
    return V_GUARD(GetObjId(), { return vantu::CloseObject(*this); });
}

void CLLPara::DeleteLPara() {
    // The paragraph is destroyed by its Delete: nothing of it is touched afterwards.
    V_GUARD(GetObjId(), { Delete(); });
}

void CLLPara::Save() {
    V_GUARD(GetObjId(), { vantu::SaveObject(*this); });
}

// ---- the region ---------------------------------------------------------------------------------------

void CLLPara::SetTextRegion(_LS_COUNTRANGE region) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        Rerange(*this, region);
    });
}

void CLLPara::GetTextRegion(_LS_COUNTRANGE* region) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(region, GetObjId());
        *region = RegionOf(*this);
    });
}

void CLLPara::MakeEmptyPara() {
    V_GUARD(GetObjId(), {
        _LS_LETTER newLine = vantu::DefaultLetter();
        newLine.code = 10;
        // The letter is appended first: a refused append leaves the paragraph's region as it was.
        LogicalPage().AddLetters(&newLine, 1);
        const int32_t n = PhysicalPage().LetterCount();
        Rerange(*this, _LS_COUNTRANGE{n - 1, n});
    });
}

// ---- reading -----------------------------------------------------------------------------------------

void CLLPara::GetText(const VWCHAR** text) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(text, GetObjId());
        *text = PageCodes(PhysicalPage(), RegionOf(*this));
    });
}

void CLLPara::GetTextPart(const VWCHAR** text, _LS_COUNTRANGE range) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(text, GetObjId());
        *text = PageCodes(PhysicalPage(), PageRange(*this, range));
    });
}

void CLLPara::GetLetters(const _LS_LETTER** letters, _LS_COUNTRANGE range) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(letters, GetObjId());
        const _LS_COUNTRANGE r = PageRange(*this, range);
        uint32_t count = 0;
        PhysicalPage().GetLettersRange(r, letters, &count);
    });
}

// ---- editing -----------------------------------------------------------------------------------------

void CLLPara::DeleteText(_LS_COUNTRANGE range) {
    V_GUARD(GetObjId(), { LogicalPage().DeleteLetters(PageRange(*this, range)); });
}

void CLLPara::InsertText(const VWCHAR* text, int32_t position) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(text, GetObjId());
        const size_t n = UnitCount(text);
        if (n > static_cast<size_t>(INT32_MAX)) V_RAISE(L_ERROR_PARAMETER, kWrongRange, GetObjId());
        // A letter a unit: the page's letters are bounded before the letters are made. A read-only
        // page refuses the insert before anything else the page checks, so its refusal comes first.
        CLPPhysicalPage& page = PhysicalPage();
        const uint64_t total = uint64_t(page.LetterCount()) + n;
        if (total > page.MaxLetters()) page.CheckWritable();
        V_REQUIRE_RECORD_ROOM(total, page.MaxLetters(), "letters", GetObjId());
        const std::vector<_LS_LETTER> letters = DefaultLetters(text, n);
        Insert(*this, letters.data(), static_cast<int32_t>(n), position);
    });
}

void CLLPara::InsertLetters(const _LS_LETTER* letters, int32_t count, int32_t position) {
    V_GUARD(GetObjId(), { Insert(*this, letters, count, position); });
}

void CLLPara::ModifyText(int32_t position, const VWCHAR* text) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        vantu::RequireArg(text, GetObjId());
        const _LS_COUNTRANGE region = RegionOf(*this);
        const int64_t length = int64_t{region.last} - region.first;
        if (position < 0 || position > length) V_RAISE(L_ERROR_PARAMETER, kWrongRegion, GetObjId());
        const int64_t room = length - position;
        const size_t n = static_cast<size_t>(std::min<int64_t>(room, static_cast<int64_t>(UnitCount(text))));
        const std::vector<_LS_LETTER> letters = DefaultLetters(text, n);
        PhysicalPage().ModifyLetters(region.first + position, letters.data(), static_cast<int32_t>(n));
    });
}

void CLLPara::CopyText(_LS_OBJID source, _LS_COUNTRANGE range, int32_t position) {
    V_GUARD(GetObjId(), {
        std::vector<_LS_LETTER> letters;
        {
            const Source from(source);
            letters = SourceLetters(from.Para(), range);
        }
        Insert(*this, letters.data(), static_cast<int32_t>(letters.size()), position);
    });
}

void CLLPara::MoveText(_LS_OBJID source, _LS_COUNTRANGE range, int32_t position) {
    V_GUARD(GetObjId(), {
        const Source from(source);
        CLLPara& src = from.Para();
        // Both files must take the change before either is touched.
        CheckWritable();
        src.CheckWritable();
        const std::vector<_LS_LETTER> letters = SourceLetters(src, range);
        const _LS_COUNTRANGE part = PageRange(src, range);
        const Placement place = Place(*this, position);
        const int32_t n = static_cast<int32_t>(letters.size());
        // The letters to delete afterwards are the copied ones wherever the insertion moves them:
        // behind the new letters when these land at or before them on the same page.
        _LS_COUNTRANGE drop = part;
        if (src.GetOwner() == GetOwner() && n > 0) {
            if (place.at > part.first && place.at < part.last)
                V_RAISE(L_ERROR_PARAMETER, kWrongRegion, GetObjId());
            if (place.at <= part.first) drop = _LS_COUNTRANGE{part.first + n, part.last + n};
        }
        InsertAt(*this, place, letters.data(), n);
        src.LogicalPage().DeleteLetters(drop);
    });
}

void CLLPara::SetRect(_LS_COUNTRANGE range, tagRECT rect, const int16_t* baseline) {
    V_GUARD(GetObjId(), { PhysicalPage().SetRect(PageRange(*this, range), rect, baseline); });
}
