// Holds letters as a shared block with a count and a capacity, and stores them in one of three
// layouts chosen by the file version. The current layout equals the one in memory, so a loaded
// array may point straight into the record's block, while the two older ones are converted letter
// by letter. Since the block can have other holders, InsertLetters and DeleteLetters shift letters
// in place only after Unshare. Changes call MarkModified before they touch the array. The last
// function registers this class and three other stored lists with the object factory.
#define VANTU_UNIT "LLetterArray"

#include "blocks/LLetterArray.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "VantuDump.h"
#include "blocks/LOffsetList.h"
#include "blocks/LRangeList.h"
#include "blocks/LWordInfoList.h"
#include "codec/ErrorUtil.h"
#include "codec/LObjData.h"
#include "codec/LittleEndian.h"
#include "core/ObjectFactory.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList.h"
#include "korvi/korvi.h"

namespace {

constexpr uint32_t kTab = 9;

using vantu::Get16;
using vantu::Get32;
using vantu::Put16;
using vantu::Put32;

// Takes 16 bytes, the same in both older layouts. Negative coordinates pass through the unsigned
// cast and come back unchanged in GetRect.
void PutRect(uint8_t* p, const tagRECT& r) {
    Put32(p, static_cast<uint32_t>(r.left));
    Put32(p + 4, static_cast<uint32_t>(r.top));
    Put32(p + 8, static_cast<uint32_t>(r.right));
    Put32(p + 12, static_cast<uint32_t>(r.bottom));
}
tagRECT GetRect(const uint8_t* p) {
    tagRECT r;
    r.left = static_cast<int32_t>(Get32(p));
    r.top = static_cast<int32_t>(Get32(p + 4));
    r.right = static_cast<int32_t>(Get32(p + 8));
    r.bottom = static_cast<int32_t>(Get32(p + 12));
    return r;
}

// The layouts of the older versions.
enum class Layout { Current = 40, Wide = 44, Narrow = 32 };

// Tests the newest layout first, since a version that reaches it also reaches the older limit. The
// value of the result is the byte width of one stored letter, which callers multiply by the count.
Layout LayoutOf(const CLObjData& buf) {
    if (buf.AtLeast(CLLetterArray::kVersionCurrentLayout)) return Layout::Current;
    if (buf.AtLeast(CLLetterArray::kVersionWideLayout)) return Layout::Wide;
    return Layout::Narrow;
}

void PutOld(uint8_t* p, const _LS_LETTER& l, Layout layout) {
    // Only tab letters keep aux32a (its low 16 bits) and aux8b.
    const bool tab = l.code == kTab;
    const uint32_t aux32a = tab ? (l.aux32a & 0xFFFFu) : 0;
    const uint32_t aux8b = tab ? l.aux8b : 0;
    // Going through 16 unsigned bits keeps the sign out of the upper half: -2 is written as
    // 0x0000FFFE in the wide form and as 0xFFFE in the narrow one, and GetOld casts it back to -2.
    const uint32_t baseline = static_cast<uint16_t>(l.baseline);
    PutRect(p, l.rect);
    if (layout == Layout::Wide) {
        Put32(p + 16, l.code);
        Put32(p + 20, aux32a);
        Put32(p + 24, aux8b);
        Put32(p + 28, l.aux8a);
        Put32(p + 32, l.makeUp);
        Put32(p + 36, baseline);
        Put32(p + 40, l.aux32b);
    } else {
        Put16(p + 16, l.code);
        Put16(p + 18, aux32a);
        Put16(p + 20, aux8b);
        Put16(p + 22, l.aux8a);
        // The narrow form has room for the low 16 bits only: a makeUp of 0x12345 is stored, and
        // later read back, as 0x2345.
        Put16(p + 24, l.makeUp & 0xFFFFu);
        Put16(p + 26, baseline);
        Put32(p + 28, l.aux32b);
    }
}

_LS_LETTER GetOld(const uint8_t* p, Layout layout) {
    _LS_LETTER l;
    // Fields that the old layouts do not restore must read as zero; for letters other than tabs
    // these include aux32a and aux8b.
    std::memset(&l, 0, sizeof l);
    l.rect = GetRect(p);
    uint32_t aux32a, aux8b;
    if (layout == Layout::Wide) {
        l.code = static_cast<uint16_t>(Get32(p + 16));
        aux32a = Get32(p + 20) & 0xFFFFu;
        aux8b = Get32(p + 24);
        l.aux8a = static_cast<uint8_t>(Get32(p + 28));
        l.makeUp = Get32(p + 32);
        l.baseline = static_cast<int16_t>(Get32(p + 36) & 0xFFFFu);
        l.aux32b = Get32(p + 40);
    } else {
        l.code = Get16(p + 16);
        aux32a = Get16(p + 18);
        aux8b = Get16(p + 20);
        l.aux8a = static_cast<uint8_t>(Get16(p + 22));
        l.makeUp = Get16(p + 24);
        l.baseline = static_cast<int16_t>(Get16(p + 26));
        l.aux32b = Get32(p + 28);
    }
    // The same rule as in PutOld: for any other letter the words stored in these two places are
    // ignored.
    if (l.code == kTab) {
        l.aux32a = aux32a;
        l.aux8b = static_cast<uint8_t>(aux8b);
    }
    return l;
}

// A caller's array under a shared owner. Only making the owner can fail, and then the caller still
// owns the array.
std::shared_ptr<_LS_LETTER[]> Adopt(_LS_LETTER* letters) {
    // Releases the block with delete[], so the caller's array must come from new[].
    struct Owner {
        std::unique_ptr<_LS_LETTER[]> letters;
    };
    auto owner = std::make_shared<Owner>();
    owner->letters.reset(letters);
    // The result points at the letters but counts references on the owner. The local owner goes on
    // return, which leaves a use count of 1, and Unshare takes that as not shared.
    return std::shared_ptr<_LS_LETTER[]>(owner, letters);
}

} // namespace

// Copies the letters, so the caller keeps its array, unlike SetLetters, which takes the array
// over.
CLLetterArray::CLLetterArray(CVantuObjList* table, uint32_t parentLocalId, int32_t count,
                             const _LS_LETTER* letters)
    : CVantuObject(table, OBJTYP_LETTERARRAY, parentLocalId) {
    V_GUARD(GetObjId(), {
        if (count < 0 || (count > 0 && letters == nullptr)) V_RAISE(L_ERROR_PARAMETER, "", GetObjId());
        if (count > 0) {
            m_letters.reset(new _LS_LETTER[static_cast<size_t>(count)]);
            std::memcpy(m_letters.get(), letters, sizeof(_LS_LETTER) * static_cast<size_t>(count));
            m_count = count;
            m_capacity = static_cast<size_t>(count);
        }
    });
}

namespace {

// The stored count, checked against what is left before anything is allocated: every check the
// load form makes (the letters behind it are plain bytes that fit).
uint32_t StoredCount(CLObjData& record, Layout layout, _LS_OBJID id) {
    uint32_t n = 0;
    record.ReadU32(n);
    // The count has to fit the signed m_count, and the product is taken in 64 bits: 0x08000000
    // letters of 32 bytes would wrap to 0 in 32 bits and pass.
    if (n > static_cast<uint32_t>(std::numeric_limits<int32_t>::max()) ||
        static_cast<uint64_t>(n) * static_cast<uint64_t>(layout) > record.GetRemaining())
        V_RAISE(L_FERROR_INTERNAL, "Object Data Length", id);
    return n;
}

} // namespace

// Applies the count check of the load constructor without building an object, so both accept the
// same counts.
void CLLetterArray::CheckRecord(CVantuObjList& table, CLObjData& record) {
    CheckStored(VANTU_UNIT, __LINE__, table, OBJTYP_LETTERARRAY, record,
                [&] { StoredCount(record, LayoutOf(record), RecordObjId(table, record)); });
}

// The base class takes its part of the record first; the count and the letters follow, in the
// order Write puts them. The copying path sets the members last, so a failed read leaves the array
// empty.
CLLetterArray::CLLetterArray(CVantuObjList* table, uint32_t expectedType, CLObjData& record)
    : CVantuObject(table, expectedType, record) {
    V_GUARD(GetObjId(), {
        const Layout layout = LayoutOf(record);
        const uint64_t width = static_cast<uint64_t>(layout);
        const uint32_t n = StoredCount(record, layout, GetObjId());
        if (n == 0) return;
        if (layout == Layout::Current) {
            // When this returns false the read position has not moved, and the letters are copied
            // below.
            if (ShareStoredLetters(record, n)) return;
        }
        std::shared_ptr<_LS_LETTER[]> letters(new _LS_LETTER[n]);
        if (layout == Layout::Current) {
            record.Read(letters.get(), static_cast<uint32_t>(n * width));
        } else {
            // Sized for the wide layout; the narrow one fills only the first 32 bytes.
            uint8_t raw[44];
            for (uint32_t i = 0; i < n; ++i) {
                record.Read(raw, static_cast<uint32_t>(width));
                letters[i] = GetOld(raw, layout);
            }
        }
        m_letters = std::move(letters);
        m_count = static_cast<int32_t>(n);
        m_capacity = n;
    });
}

CLLetterArray::~CLLetterArray() = default;

bool CLLetterArray::ShareStoredLetters(CLObjData& record, uint32_t n) {
    static_assert(sizeof(_LS_LETTER) == static_cast<size_t>(Layout::Current));
    const uint8_t* at = record.GetData() + record.GetReadPos();
    const size_t bytes = size_t{n} * sizeof(_LS_LETTER);
    // The letters can start at any byte of the record, so their address may not suit _LS_LETTER,
    // and then they must be copied.
    if (reinterpret_cast<uintptr_t>(at) % alignof(_LS_LETTER) != 0) return false;
    std::shared_ptr<uint8_t> share;
    if (record.IsBorrowed()) {
        // Read in place where the opening scan left it: the letters share the kept block area.
        CVantuObjList* table = GetOwner();
        if (table) share = table->GetFile().ShareStored(at, bytes);
    } else if (bytes > CLObjData::kBlockStep) {
        // Read from the file into the record's own block: the letters keep that block instead of
        // a copy of it (a small record's block serves the next record instead).
        share = record.ShareData();
    }
    if (!share) return false;
    // Keeps the whole block alive while pointing at its first letter. Casting const away only
    // satisfies the member's type; in-place edits still go through Unshare.
    m_letters = std::shared_ptr<_LS_LETTER[]>(share, reinterpret_cast<_LS_LETTER*>(const_cast<uint8_t*>(at)));
    // Nothing was read through the record, so its position has to be moved past the letters by
    // hand.
    record.Skip(static_cast<uint32_t>(bytes));
    m_count = static_cast<int32_t>(n);
    // No spare room is claimed, because the bytes after the letters are not the array's; the next
    // insertion therefore moves to a new block.
    m_capacity = n;
    return true;
}

// Has to run before any write into the present block, or other holders would see their letters
// change.
void CLLetterArray::Unshare() {
    if (!m_letters || m_letters.use_count() <= 1) return;
    // Keeps the full capacity, because InsertLetters has already decided that the new letters fit.
    // Only the first m_count letters are copied; the room behind them stays uninitialised.
    std::shared_ptr<_LS_LETTER[]> own(new _LS_LETTER[m_capacity]);
    korvi::AdviseLargeBlock(own.get(), sizeof(_LS_LETTER) * m_capacity);
    std::memcpy(own.get(), m_letters.get(), sizeof(_LS_LETTER) * static_cast<size_t>(m_count));
    m_letters = std::move(own);
}

// On success the array belongs to this object, even with a count of 0, when it is deleted at once.
// If the call throws, the caller still owns it. Passing the present array again replaces only the
// count and the capacity.
void CLLetterArray::SetLetters(_LS_LETTER* letters, int32_t count) {
    V_GUARD(GetObjId(), {
        if (count < 0 || (count > 0 && letters == nullptr)) V_RAISE(L_ERROR_PARAMETER, "", GetObjId());
        // Marked first: a read-only file refuses before the array is touched.
        MarkModified();
        if (letters != m_letters.get()) {
            if (count > 0) {
                m_letters = Adopt(letters);
            } else {
                m_letters.reset();
                delete[] letters;
            }
        }
        m_count = count;
        m_capacity = static_cast<size_t>(count);
    });
}

// Inserting at m_count appends. The new total is checked in 64 bits, since a 32-bit sum could
// overflow before the comparison.
void CLLetterArray::InsertLetters(int32_t at, const _LS_LETTER* letters, int32_t n) {
    V_GUARD(GetObjId(), {
        if (at < 0 || at > m_count || n < 1 || letters == nullptr ||
            static_cast<int64_t>(m_count) + n > std::numeric_limits<int32_t>::max())
            V_RAISE(L_ERROR_PARAMETER, "Wrong range", GetObjId());
        MarkModified();
        const size_t count = static_cast<size_t>(m_count), add = static_cast<size_t>(n);
        // Letters taken from this very array are copied first: the move below would shift them.
        std::unique_ptr<_LS_LETTER[]> own;
        if (m_letters && letters >= m_letters.get() && letters < m_letters.get() + m_capacity) {
            own.reset(new _LS_LETTER[add]);
            std::memcpy(own.get(), letters, sizeof(_LS_LETTER) * add);
            letters = own.get();
        }
        if (count + add > m_capacity) {
            // Grows by half at least, so that many small insertions stay linear overall.
            size_t capacity = std::max(count + add, m_capacity + m_capacity / 2);
            // A full array of 100 that takes one more gets max(101, 150) = 150 places. The new
            // block is filled before it replaces the old one, so a failed allocation leaves the
            // letters as they were, and the old block is only read, which makes Unshare needless
            // here.
            std::shared_ptr<_LS_LETTER[]> grown(new _LS_LETTER[capacity]);
            korvi::AdviseLargeBlock(grown.get(), sizeof(_LS_LETTER) * capacity);
            // An empty array may have no block at all, so copies of nothing are skipped.
            if (at > 0) std::memcpy(grown.get(), m_letters.get(), sizeof(_LS_LETTER) * at);
            std::memcpy(grown.get() + at, letters, sizeof(_LS_LETTER) * add);
            if (count > static_cast<size_t>(at))
                std::memcpy(grown.get() + at + add, m_letters.get() + at, sizeof(_LS_LETTER) * (count - at));
            m_letters = std::move(grown);
            m_capacity = capacity;
        } else {
            // Letters taken from a share of the array stay in the shared one, which does not change.
            Unshare();
            // The tail has to move before the gap is filled, and the two areas can overlap. With 5
            // letters, at = 2 and n = 3, letters 2 to 4 move to 5 to 7 and the new ones take 2 to
            // 4.
            std::memmove(m_letters.get() + at + add, m_letters.get() + at, sizeof(_LS_LETTER) * (count - at));
            std::memmove(m_letters.get() + at, letters, sizeof(_LS_LETTER) * add);
        }
        m_count += n;
    });
}

// The range excludes its last index: with 10 letters, first 2 and last 5 remove letters 2, 3 and
// 4, the 5 letters from index 5 on move down to 2, and 7 remain. Cutting off the end only lowers
// the count, so a shared block is not copied for it. The capacity stays for later insertions.
void CLLetterArray::DeleteLetters(_LS_COUNTRANGE range) {
    V_GUARD(GetObjId(), {
        if (range.first < 0 || range.first > range.last || range.last > m_count)
            V_RAISE(L_ERROR_PARAMETER, "Wrong range", GetObjId());
        MarkModified();
        const size_t tail = static_cast<size_t>(m_count - range.last);
        if (tail > 0) Unshare();
        if (tail > 0)
            std::memmove(m_letters.get() + range.first, m_letters.get() + range.last,
                         sizeof(_LS_LETTER) * tail);
        m_count -= range.last - range.first;
    });
}

void CLLetterArray::Dump(char* buffer, size_t size) {
    if (buffer == nullptr || size == 0) return;
    // Text already in the buffer is kept and counted: 30 characters in a buffer of 100 leave 70
    // for the dump.
    size_t remaining = size - strnlen(buffer, size);
    L_AddStr(buffer, "********** CLLetterArray **********\n", &remaining);
    L_AddStr(buffer, "localId: ", &remaining);
    L_AddUIntStr(buffer, GetLocalId(), &remaining);
    L_AddStr(buffer, "\n", &remaining);
    L_AddStr(buffer, "Number of letter: ", &remaining);
    L_AddIntStr(buffer, m_count, &remaining);
    L_AddStr(buffer, "\n", &remaining);
    L_AddStr(buffer, "Begin Letter Array\n", &remaining);
    L_AddStr(buffer,
             "(Index: CharCode='ASCII', altChr1, altChr2, baseLine, bColor, level, fColor, level1, makeUp, "
             "level2, "
             "bold, italic, under, strike, subSuper): \n",
             &remaining);
    // Once the text is full every further piece is refused; there is nothing left to add.
    for (int32_t i = 0; i < m_count && remaining > 0; ++i) {
        L_AddIntStr(buffer, i, &remaining);
        L_AddStr(buffer, ": ", &remaining);
        L_AddLetterStr(buffer, &remaining, m_letters[i]);
        L_AddStr(buffer, "\n", &remaining);
    }
    L_AddStr(buffer, "End Letter Array\n", &remaining);
}

void CLLetterArray::Write(CLObjData& buffer) {
    vantu::GuardMemory(VANTU_UNIT, __LINE__, GetObjId(), [&] {
        WriteBase(buffer);
        buffer.WriteU32(static_cast<uint32_t>(m_count));
        // The count is written even when it is 0, because the load constructor reads it before
        // anything else of the array.
        if (m_count == 0) return;
        const Layout layout = LayoutOf(buffer);
        const size_t count = static_cast<size_t>(m_count);
        const size_t width = static_cast<size_t>(layout);
        // A record holds at most 4 GiB.
        if (static_cast<uint64_t>(count) * width > 0xFFFFFFFFu) throw std::bad_alloc();
        if (layout == Layout::Current) {
            // The letters go out as they lie in memory, which matches the stored form because the
            // size of _LS_LETTER is asserted to equal this layout's width.
            buffer.Append(m_letters.get(), static_cast<uint32_t>(sizeof(_LS_LETTER) * count));
            return;
        }
        // Three letters in the wide layout make 132 bytes, starting at 0, 44 and 88.
        std::vector<uint8_t> old(count * width);
        for (size_t i = 0; i < count; ++i) PutOld(old.data() + i * width, m_letters[i], layout);
        // The cast loses nothing, since the product was checked against 0xFFFFFFFF above.
        buffer.Append(old.data(), static_cast<uint32_t>(old.size()));
    });
}

// ---- the page's stored lists in the object factory --------------------------------------------------

namespace {
// Binds class and type number at compile time, which gives the factory one plain function per
// class. The new object passes to the caller.
template <class T, uint32_t Type> CVantuObject* LoadList(CVantuObjList& table, CLObjData& record) {
    return new T(&table, Type, record);
}
} // namespace

// Each class is registered with its loader and its CheckRecord, so a record can be checked without
// building the object. The type number appears both as the key and in LoadList, and the two must
// agree.
void RegisterStoredListClasses(vantu::ObjectFactory& factory) {
    factory.Register(OBJTYP_LETTERARRAY,
                     {LoadList<CLLetterArray, OBJTYP_LETTERARRAY>, nullptr, CLLetterArray::CheckRecord});
    factory.Register(OBJTYP_RANGELIST,
                     {LoadList<CLRangeList, OBJTYP_RANGELIST>, nullptr, CLRangeList::CheckRecord});
    factory.Register(OBJTYP_OFFSETLIST,
                     {LoadList<CLOffsetList, OBJTYP_OFFSETLIST>, nullptr, CLOffsetList::CheckRecord});
    factory.Register(OBJTYP_WORDINFOLIST,
                     {LoadList<CLWordInfoList, OBJTYP_WORDINFOLIST>, nullptr, CLWordInfoList::CheckRecord});
}
