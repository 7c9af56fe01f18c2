// Holds one record as a growing block of little-endian bytes and converts values to and from that
// form. Writers append at m_length and readers copy from m_readPos; no field tags are stored, so
// fields must be read in the order and layout they were written in. For a block of its own,
// m_length <= m_capacity <= m_room holds, the bytes from length to capacity are zero, and those
// past the capacity may hold anything. The buffer can also point at borrowed or shared bytes,
// which Own copies before the block grows. Types with several stored layouts share one worker, and
// the methods with a number in their name choose its parameters.
#define VANTU_UNIT "LObjData"

#include "codec/LObjData.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <type_traits>

#include "codec/LittleEndian.h"
#include "korvi/korvi.h"

// The stored form is little-endian; plain records are copied as their memory image.
static_assert(std::endian::native == std::endian::little);

// Takes the caller's unit and line, so the error names the place that met the limit and not this
// helper. With limit 100 and what "tabs" the message reads "too many tabs for one record (at most
// 100)"; a longer one is cut to fit the 128 bytes.
void vantu::RaiseNoRecordRoom(uint64_t limit, const char* what, _LS_OBJID id, const char* unit, int line) {
    char message[128];
    std::snprintf(message, sizeof message, "too many %s for one record (at most %llu)", what,
                  static_cast<unsigned long long>(limit));
    Raise(L_ERROR_PARAMETER, message, id, unit, line);
}

namespace {

constexpr const char kNoMemory[] = "Not Enough Memory";
// The message of a read that asks for more bytes than the record has left.
constexpr const char kDataLength[] = "Object Data Length";

using vantu::Get16;
using vantu::Get32;
using vantu::Put16;
using vantu::Put32;

// The capacity that holds `need` bytes when growing from `capacity`.
uint64_t GrownCapacity(uint64_t capacity, uint64_t need, uint64_t n) {
    // With a step of S and a capacity of S, a need of 2S gives 2S, while a need of 4S from
    // appending 3S gives 2S + 3S = 5S. The second form is always enough, because need is at most
    // capacity + n. The sum is 64-bit, so callers can still test it against the 32-bit limit.
    uint64_t next = capacity + CLObjData::kBlockStep;
    return next >= need ? next : next + n;
}

// Records without padding are stored as their memory image.
template <class T> constexpr bool IsPlain() {
    // Padding bytes have no defined value and would make equal records differ when stored. The
    // second trait rejects types with padding, and also those with floating-point members.
    return std::is_trivially_copyable_v<T> && std::has_unique_object_representations_v<T>;
}

// The old 28-byte bullets: word1, word2, type, text kind, space, level, number.
constexpr uint32_t kOldBulletsBytes = 28;

// The bullet texts of each old text kind: prefix, suffix, separator (a kind not listed has none).
struct OldBulletTexts {
    char16_t prefix, suffix, separator; // 0: empty
};
// The index in this table is the number stored in the record, so the order is part of the format:
// "(" with ")" is kind 2, and "." as both suffix and separator is kind 4.
constexpr OldBulletTexts kOldBulletKinds[] = {
    {0, 0, 0}, {0, u')', 0}, {u'(', u')', 0}, {0, u'.', 0}, {0, u'.', u'.'},
};
// The kind saved when the texts match no kind: the one that separates levels with ".".
constexpr uint32_t kOldBulletFallbackKind = 4;

// True when a text of up to four units holds exactly `unit` (nothing for 0).
bool HoldsOneUnit(const VWCHAR (&text)[4], char16_t unit) {
    if (unit == 0) return text[0] == 0;
    // The second unit is tested too, so that "(a" does not pass for "(". No more than two units
    // are looked at, so a text that fills all four without a terminator is no problem.
    return text[0] == unit && text[1] == 0;
}

// The old text kind whose texts are the bullets' own, so that saving old bullets back keeps them.
uint32_t OldBulletKind(const _LS_BULLETS& b) {
    for (uint32_t kind = 0; kind < std::size(kOldBulletKinds); ++kind) {
        const OldBulletTexts& t = kOldBulletKinds[kind];
        if (HoldsOneUnit(b.prefix, t.prefix) && HoldsOneUnit(b.suffix, t.suffix) &&
            HoldsOneUnit(b.separator, t.separator))
            return kind;
    }
    // Reached for texts the old form cannot express, such as a prefix of "[". They are lost on
    // saving and come back as the texts of kind 4.
    return kOldBulletFallbackKind;
}

// Writes 28 bytes. The bullet character, the rectangle and the extra value have no place in this
// form and are dropped, and number shrinks to a flag: 5 is stored as 1 and comes back as 1, while
// 0 and negative values become 0.
void PutOldBullets(uint8_t* p, const _LS_BULLETS& b) {
    Put32(p + 0, 0);
    Put32(p + 4, 2);
    Put32(p + 8, static_cast<uint32_t>(b.type));
    Put32(p + 12, OldBulletKind(b));
    Put32(p + 16, static_cast<uint32_t>(b.space));
    Put32(p + 20, static_cast<uint32_t>(b.level));
    Put32(p + 24, b.number > 0 ? 1u : 0u);
}

void GetOldBullets(const uint8_t* p, _LS_BULLETS& b) {
    // Everything is cleared first, so the fields this form does not store get fixed values and not
    // what the caller's structure held. It also terminates the one-unit texts set below.
    b = _LS_BULLETS{};
    // The old form has no bullet character, so the Unicode bullet stands in for it.
    b.character = 0x2022;
    b.type = static_cast<_LE_BULLETSTYPE>(Get32(p + 8));
    b.space = static_cast<_LE_BULLETSSPACE>(Get32(p + 16));
    b.level = static_cast<int32_t>(Get32(p + 20));
    b.number = Get32(p + 24) != 0 ? 1 : 0;
    const uint32_t kind = Get32(p + 12);
    // The kind comes from the record, so it is checked before it is used as an index. An unknown
    // kind leaves all three texts empty, and would be saved again as kind 0.
    if (kind < std::size(kOldBulletKinds)) {
        const OldBulletTexts& t = kOldBulletKinds[kind];
        b.prefix[0] = t.prefix;
        b.suffix[0] = t.suffix;
        b.separator[0] = t.separator;
    }
}

constexpr uint32_t kBulletsBytes = 64;

// Lays out 64 bytes: the character at 0, the type at 4, three texts of 8 bytes at 8, 16 and 24,
// three words at 32 to 43, the rectangle at 44 to 59 and the extra value at 60. Clearing first
// makes the unused bytes 2 and 3 zero. GetBullets must use the same offsets.
void PutBullets(uint8_t* p, const _LS_BULLETS& b) {
    std::memset(p, 0, kBulletsBytes);
    Put16(p + 0, b.character);
    Put32(p + 4, static_cast<uint32_t>(b.type));
    for (int i = 0; i < 4; ++i) {
        Put16(p + 8 + 2 * i, b.prefix[i]);
        Put16(p + 16 + 2 * i, b.suffix[i]);
        Put16(p + 24 + 2 * i, b.separator[i]);
    }
    Put32(p + 32, static_cast<uint32_t>(b.space));
    Put32(p + 36, static_cast<uint32_t>(b.level));
    Put32(p + 40, static_cast<uint32_t>(b.number));
    std::memcpy(p + 44, &b.origRect, sizeof(tagRECT));
    Put32(p + 60, static_cast<uint32_t>(b.extra));
}

void GetBullets(const uint8_t* p, _LS_BULLETS& b) {
    b.character = Get16(p + 0);
    b.type = static_cast<_LE_BULLETSTYPE>(Get32(p + 4));
    for (int i = 0; i < 4; ++i) {
        b.prefix[i] = Get16(p + 8 + 2 * i);
        b.suffix[i] = Get16(p + 16 + 2 * i);
        b.separator[i] = Get16(p + 24 + 2 * i);
    }
    b.space = static_cast<_LE_BULLETSSPACE>(Get32(p + 32));
    b.level = static_cast<int32_t>(Get32(p + 36));
    b.number = static_cast<int32_t>(Get32(p + 40));
    std::memcpy(&b.origRect, p + 44, sizeof(tagRECT));
    b.extra = static_cast<int32_t>(Get32(p + 60));
}

// The fields of a physical font in stored order: where each lies in the record (-1 for the padding
// after boldness, stored as zero), its width, and the smallest layout that holds it.
struct PFontField {
    int offset;
    int width;
    int minLayout;
};
// The order of the rows is the stored order, and the widths of the rows a layout includes add up
// to its size: 44 for the smallest, aux6 makes 48, aux1 and aux2 make 52, aux4 makes 56. A smaller
// layout is not a prefix of a larger one: aux3 lies at byte 10 in the 44-byte form and at byte 14
// in the 52-byte form.
constexpr PFontField kPFontFields[] = {
    {offsetof(_LS_PFONT, smallCaps), 1, 44}, {offsetof(_LS_PFONT, style), 1, 44},
    {offsetof(_LS_PFONT, highCount), 2, 44}, {offsetof(_LS_PFONT, highSize), 2, 44},
    {offsetof(_LS_PFONT, lowCount), 2, 44},  {offsetof(_LS_PFONT, lowSize), 2, 44},
    {offsetof(_LS_PFONT, aux1), 2, 52},      {offsetof(_LS_PFONT, aux2), 2, 52},
    {offsetof(_LS_PFONT, aux3), 2, 44},      {offsetof(_LS_PFONT, bColor), 4, 44},
    {offsetof(_LS_PFONT, fColor), 4, 44},    {offsetof(_LS_PFONT, slant), 1, 44},
    {offsetof(_LS_PFONT, boldness), 1, 44},  {-1, 2, 44},
    {offsetof(_LS_PFONT, underline), 4, 44}, {offsetof(_LS_PFONT, strikethrough), 4, 44},
    {offsetof(_LS_PFONT, subSuper), 4, 44},  {offsetof(_LS_PFONT, auxFlag), 4, 44},
    {offsetof(_LS_PFONT, aux4), 4, 56},      {offsetof(_LS_PFONT, aux5), 4, 44},
    {offsetof(_LS_PFONT, aux6), 4, 48},
};

} // namespace

// ---- buffer -------------------------------------------------------------------------------------

void CLObjData::Fail(RECERR code, const char* message, int line) {
    ::vantu::Raise(code, message, 0, VANTU_UNIT, line);
}

// Starts with one zeroed block of the first size, which sets up the rule that the bytes between
// length and capacity are zero.
CLObjData::CLObjData() {
    void* block = D_RmAlloc(kBlockStep);
    if (!block) V_RAISE(L_FERROR_MEMORY, kNoMemory, 0);
    std::memset(block, 0, kBlockStep);
    m_data = static_cast<uint8_t*>(block);
    m_capacity = kBlockStep;
    m_room = kBlockStep;
}

CLObjData::~CLObjData() {
    // Borrowed bytes belong to someone else. A block given away by ShareData counts as borrowed
    // too, and is freed when the last shared pointer to it goes, m_share being one of them.
    if (!m_borrowed) D_RmFree(m_data);
}

// Lets go of borrowed bytes without freeing them and leaves the buffer with no block at all, so
// the caller must take one next, as TakeRoom and Reset do. An owned block is left alone, and the
// type and local id are kept in both cases.
void CLObjData::Unborrow() noexcept {
    if (!m_borrowed) return;
    m_borrowed = false;
    m_share.reset();
    m_data = nullptr;
    m_capacity = 0;
    m_room = 0;
    m_length = 0;
    m_readPos = 0;
}

void CLObjData::Own() {
    if (!m_borrowed) return;
    // The borrowed bytes stay where they are while SetData copies them into a block of its own.
    const uint8_t* bytes = m_data;
    // SetData puts the read position back to 0, so it is saved here and a reader goes on where it
    // was after the copy.
    const uint32_t position = m_readPos;
    SetData(bytes, m_length);
    m_readPos = position;
}

// Points the buffer at the caller's bytes without copying. They must stay alive and unchanged
// until the buffer lets go of them or takes its own copy.
void CLObjData::BorrowAny(const void* bytes, uint32_t n) {
    if (n == 0) {
        // Nothing to borrow: the buffer becomes an empty one with a block of its own.
        SetData(nullptr, 0);
        return;
    }
    if (!bytes) V_RAISE(L_FERROR_INTERNAL, "", 0);
    if (!m_borrowed) D_RmFree(m_data);
    m_share.reset();
    m_data = static_cast<uint8_t*>(const_cast<void*>(bytes));
    // Capacity and room equal the length, so AppendGrow finds no space for even one byte and goes
    // through Grow, which copies the bytes before anything is written.
    m_capacity = n;
    m_room = n;
    m_length = n;
    m_readPos = 0;
    m_borrowed = true;
}

void CLObjData::Reset() {
    Unborrow();
    // After borrowed bytes were let go there is no block, so that case goes on to the allocation
    // below. So does a block whose capacity has grown, which is replaced by one of the first size.
    if (m_data && m_capacity == kBlockStep) {
        // A block of the first size is kept: only its used bytes need zeroing again.
        std::memset(m_data, 0, m_length);
        m_type = 0;
        m_localId = 0;
        m_length = 0;
        m_readPos = 0;
        return;
    }
    // The fresh block is taken before the old one goes, so a failure leaves the buffer usable.
    void* block = D_RmAlloc(kBlockStep);
    if (!block) V_RAISE(L_FERROR_MEMORY, kNoMemory, 0);
    std::memset(block, 0, kBlockStep);
    D_RmFree(m_data);
    m_data = static_cast<uint8_t*>(block);
    m_capacity = kBlockStep;
    m_room = kBlockStep;
    m_type = 0;
    m_localId = 0;
    m_length = 0;
    m_readPos = 0;
}

// Empties the buffer but keeps a large block for the next record. With a step of S and a room of
// 8S, the capacity falls to S, and later growth up to 8S only raises the capacity again without
// reallocating.
void CLObjData::ResetKeepingRoom() {
    if (m_borrowed || !m_data || m_room < kBlockStep) {
        Reset();
        return;
    }
    // The bytes past the capacity may hold anything: growing into them zeroes what it does not
    // write over (see AppendGrow, AppendZerosGrow).
    std::memset(m_data, 0, kBlockStep);
    m_capacity = kBlockStep;
    m_type = 0;
    m_localId = 0;
    m_length = 0;
    m_readPos = 0;
}

void CLObjData::SetData(const void* bytes, uint32_t n) {
    // Refused before anything changes, so the buffer keeps its contents. A null pointer with
    // length 0 is accepted and empties the buffer.
    if (n != 0 && !bytes) V_RAISE(L_FERROR_INTERNAL, "", 0);
    // Bytes of a shared block stay alive while they are copied, whoever else lets go of them.
    const std::shared_ptr<uint8_t> keep = m_share;
    const uint8_t* from = static_cast<const uint8_t*>(bytes);
    // The test covers the whole room, not just the used length, since TakeRoom may free or clear
    // any of it. Borrowed bytes need no detour, because TakeRoom neither writes nor frees them,
    // and keep holds those that are shared.
    if (n != 0 && !m_borrowed && m_data && from >= m_data && from < m_data + m_room) {
        // Bytes of the block itself would be overwritten or freed on the way: they are copied out.
        std::unique_ptr<uint8_t[]> copy(new uint8_t[n]);
        std::memcpy(copy.get(), from, n);
        std::memcpy(TakeRoom(n), copy.get(), n);
        return;
    }
    uint8_t* to = TakeRoom(n);
    if (n) std::memcpy(to, from, n);
}

// Makes the buffer an owned one of length n with the read position at 0 and returns where the data
// goes. The first n bytes are not set here, so the caller must fill them all.
uint8_t* CLObjData::TakeRoom(uint32_t n) {
    Unborrow();
    uint64_t capacity = kBlockStep;
    // With a step of S, a record of up to S bytes gets S, one of S + 1 gets 2S, and one of 3S gets
    // 2S + 3S = 5S.
    if (n > capacity) capacity = GrownCapacity(capacity, n, n);
    if (m_data && capacity == m_capacity) {
        // The block has the size a fresh one would have: the record goes into it (a loading file
        // reads one record after another into one buffer) and the bytes it no longer uses become
        // zero again.
        if (m_length > n) std::memset(m_data + n, 0, m_length - n);
        m_length = n;
        m_readPos = 0;
        return m_data;
    }
    // Capacities are kept in 32 bits, so a size that does not fit is reported as a lack of memory
    // before the conversion could cut it.
    if (capacity > 0xFFFFFFFFu) V_RAISE(L_FERROR_MEMORY, kNoMemory, 0);
    void* block = D_RmAlloc(static_cast<size_t>(capacity));
    if (!block) V_RAISE(L_FERROR_MEMORY, kNoMemory, 0);
    korvi::AdviseLargeBlock(block, static_cast<size_t>(capacity));
    uint8_t* data = static_cast<uint8_t*>(block);
    // Only the bytes after the data are zeroed: the caller writes the data itself.
    std::memset(data + n, 0, static_cast<size_t>(capacity - n));
    D_RmFree(m_data);
    m_data = data;
    m_capacity = static_cast<uint32_t>(capacity);
    m_room = m_capacity;
    m_length = n;
    m_readPos = 0;
    return m_data;
}

// Hands the block to a shared owner and goes on reading from it as borrowed bytes, so both sides
// use one copy. Null is returned when there is nothing to hand over: an empty buffer, or one that
// already borrows, which includes a second call in a row.
std::shared_ptr<uint8_t> CLObjData::ShareData() {
    if (m_borrowed || !m_data || m_length == 0) return nullptr;
    // The owner is made before it takes the block: should making it fail, the block stays here.
    struct Owner {
        uint8_t* block = nullptr;
        ~Owner() { D_RmFree(block); }
    };
    auto owner = std::make_shared<Owner>();
    owner->block = m_data;
    // This pointer leads to the bytes but shares the count of the Owner, so the last holder to let
    // go runs ~Owner and frees the block with D_RmFree.
    m_share = std::shared_ptr<uint8_t>(owner, m_data);
    m_borrowed = true;
    // As borrowed bytes: no room after them, so that the next append takes a block of its own.
    m_capacity = m_length;
    m_room = m_length;
    return m_share;
}

// Raises the capacity to at least need, and leaves the length as it is. The new bytes are not
// zeroed here; AppendGrow and AppendZerosGrow do that for the part they do not write.
void CLObjData::Grow(uint64_t need, uint64_t n) {
    if (need > 0xFFFFFFFFu) V_RAISE(L_FERROR_MEMORY, kNoMemory, 0);
    // Borrowed bytes are never written: the buffer takes a copy of its own first.
    Own();
    // The copy made by Own may already have enough room, as its block is at least one step long.
    if (need <= m_capacity) return;
    uint64_t capacity = GrownCapacity(m_capacity, need, n);
    if (capacity > 0xFFFFFFFFu) V_RAISE(L_FERROR_MEMORY, kNoMemory, 0);
    // The capacity follows the same steps whatever the room is, and memory is moved only when it
    // passes the room. With a room of 10S and a new capacity of 11S, the block is made 15S long,
    // so the next steps up to there cost no move.
    if (capacity > m_room) {
        // The block itself grows by half at least, so that a record written field by field is
        // moved a few times, not at every step of its capacity.
        const uint64_t room = std::max<uint64_t>(capacity, std::min<uint64_t>(0xFFFFFFFFu, m_room + m_room / 2));
        void* block = D_RmReAlloc(m_data, static_cast<size_t>(room));
        // The members are set only after this test, so a failed growth leaves capacity, room and
        // length as they were.
        if (!block) V_RAISE(L_FERROR_MEMORY, kNoMemory, 0);
        korvi::AdviseLargeBlock(block, static_cast<size_t>(room));
        m_data = static_cast<uint8_t*>(block);
        m_room = static_cast<uint32_t>(room);
    }
    m_capacity = static_cast<uint32_t>(capacity);
}

void CLObjData::AppendZerosGrow(uint64_t n) {
    if (n == 0) return;
    const uint64_t need = static_cast<uint64_t>(m_length) + n;
    // Taken before Grow, which may change it. For borrowed bytes it equals their length, so the
    // clearing below covers all that follows the copied data.
    const uint32_t old = m_capacity;
    Grow(need, n);
    // The bytes beyond the length are zero already; those of a grown block become so.
    if (m_capacity > old) std::memset(m_data + old, 0, m_capacity - old);
    m_length = static_cast<uint32_t>(need);
}

void CLObjData::AppendGrow(const void* bytes, uint32_t n) {
    if (n == 0) return;
    if (!bytes) V_RAISE(L_FERROR_INTERNAL, "", 0);
    const uint32_t at = m_length;
    // Written as a subtraction because at + n could overflow 32 bits; the length never exceeds the
    // capacity, so the difference cannot wrap.
    if (n <= m_capacity - at) {
        std::memcpy(m_data + at, bytes, n);
        m_length = at + n;
        return;
    }
    const uint32_t old = m_capacity;
    Grow(static_cast<uint64_t>(at) + n, n);
    std::memcpy(m_data + at, bytes, n);
    // Only the grown part beyond the copy needs zeroing: below the old capacity it was zero.
    const uint32_t end = at + n > old ? at + n : old;
    // Clears up to the new capacity, since bytes taken from the room may be left over from an
    // earlier record. With length 90, n 30 and a new capacity of 200, bytes 90 to 119 are copied
    // and 120 to 199 cleared.
    std::memset(m_data + end, 0, m_capacity - end);
    m_length = at + n;
}

// Copies the next n bytes and tells whether any are left after them. False is therefore the normal
// result for the last field of a record; a read past the end raises an error and leaves the
// position unchanged.
bool CLObjData::Read(void* destination, uint32_t n) {
    if (n > m_length - m_readPos) V_RAISE(L_FERROR_INTERNAL, kDataLength, 0);
    if (n) std::memcpy(destination, m_data + m_readPos, n);
    m_readPos += n;
    return m_readPos < m_length;
}

// ---- plain integers -----------------------------------------------------------------------------

void CLObjData::WriteU32Grow(uint32_t v) { V_GUARD_WSTR(Append(&v, 4);); }
bool CLObjData::ReadU32Short(uint32_t& v) { return V_GUARD_WSTR(return Read(&v, 4);); }
bool CLObjData::ReadI32(int32_t& v) { return V_GUARD_WSTR(return Read(&v, 4);); }
void CLObjData::WriteU16(uint16_t v) { V_GUARD_WSTR(Append(&v, 2);); }
bool CLObjData::ReadU16(uint16_t& v) { return V_GUARD_WSTR(return Read(&v, 2);); }
void CLObjData::WriteObjId(_LS_OBJID id) { V_GUARD_WSTR(Append(&id, 8);); }
bool CLObjData::ReadObjId(_LS_OBJID& id) { return V_GUARD_WSTR(return Read(&id, 8);); }

void CLObjData::WriteBool(bool v) { WriteU32(v ? 1u : 0u); }
// A flag takes a full 32-bit word. Any value but zero reads as true, though WriteBool stores only
// 0 and 1.
bool CLObjData::ReadBool(bool& v) {
    uint32_t raw = 0;
    bool more = ReadU32(raw);
    v = raw != 0;
    return more;
}

// ---- strings ------------------------------------------------------------------------------------

void CLObjData::WriteWString(const VWCHAR* text) {
    V_GUARD_WSTR({
        uint64_t count = 0;
        if (text)
            while (text[count] != 0) ++count;
        if (count * 2 > 0xFFFFFFFFu) V_RAISE(L_FERROR_MEMORY, kNoMemory, 0);
        WriteU32(static_cast<uint32_t>(count));
        Append(text, static_cast<uint32_t>(count * 2));
    });
}

void CLObjData::WriteWString(const std::u16string& text) { WriteWString(std::u16string_view(text)); }

void CLObjData::WriteWString(std::u16string_view text) {
    // The text is cut at its first zero unit, as a zero-terminated string would be: "ab", a zero
    // and "c" are stored as the count 2 and four bytes. The count is in units, and no terminator
    // is written.
    size_t end = text.find(u'\0');
    V_GUARD_WSTR({
        uint64_t count = end == std::u16string_view::npos ? text.size() : end;
        if (count * 2 > 0xFFFFFFFFu) V_RAISE(L_FERROR_MEMORY, kNoMemory, 0);
        WriteU32(static_cast<uint32_t>(count));
        Append(text.data(), static_cast<uint32_t>(count * 2));
    });
}

// The text is built in a local string and moved out at the end, so a failure leaves the caller's
// string as it was. A zero unit inside the stored text ends it, but the whole stored count is
// still consumed.
bool CLObjData::ReadWString(std::u16string& text) {
    return V_GUARD_WSTR({
        uint32_t count = 0;
        const uint8_t* units = nullptr;
        const bool more = TakeWString(count, units);
        std::u16string read(count, u'\0');
        if (count) std::memcpy(read.data(), units, size_t{count} * 2);
        size_t end = read.find(u'\0');
        if (end != std::u16string::npos) read.resize(end);
        text = std::move(read);
        return more;
    });
}

// Stores the byte count and then the bytes, without the terminator. A null text is stored like an
// empty one, as the count 0.
void CLObjData::WriteString(const char* text) {
    V_GUARD_STR({
        uint64_t count = text ? std::strlen(text) : 0;
        if (count > 0xFFFFFFFFu) V_RAISE(L_FERROR_MEMORY, kNoMemory, 0);
        WriteU32(static_cast<uint32_t>(count));
        Append(text, static_cast<uint32_t>(count));
    });
}

void CLObjData::WriteString(const std::string& text) {
    size_t end = text.find('\0');
    V_GUARD_STR({
        uint64_t count = end == std::string::npos ? text.size() : end;
        if (count > 0xFFFFFFFFu) V_RAISE(L_FERROR_MEMORY, kNoMemory, 0);
        WriteU32(static_cast<uint32_t>(count));
        Append(text.data(), static_cast<uint32_t>(count));
    });
}

bool CLObjData::ReadString(std::string& text) {
    return V_GUARD_STR({
        uint32_t count = 0;
        if (!ReadU32(count)) {
            // No bytes follow the count. That is right for an empty string at the end of a record,
            // but a count above 0 promises bytes that are not there and is reported as a format
            // error.
            if (count == 0) {
                text.clear();
                return false;
            }
            V_RAISE(L_FERROR_FILEFORMAT, "Data Length", 0);
        }
        CheckEntries(count, 1, __LINE__);
        std::string read(count, '\0');
        bool more = Read(read.data(), count);
        size_t end = read.find('\0');
        if (end != std::string::npos) read.resize(end);
        text = std::move(read);
        return more;
    });
}

// ---- plain records ------------------------------------------------------------------------------

#define VANTU_PLAIN_PAIR(Name, Type)                                                                         \
    static_assert(IsPlain<Type>());                                                                          \
    void CLObjData::Write##Name(const Type& v) { V_GUARD_WSTR(Append(&v, sizeof(Type));); }                  \
    bool CLObjData::Read##Name(Type& v) { return V_GUARD_WSTR(return Read(&v, sizeof(Type));); }

// Each line defines a Write and a Read that copy the type's memory image, so the type's size and
// field order are the stored format. Changing one of these structures changes what existing
// records mean.
VANTU_PLAIN_PAIR(Rect, tagRECT)
VANTU_PLAIN_PAIR(Size, tagSIZE)
VANTU_PLAIN_PAIR(PageSize, _LS_PAGESIZE)
VANTU_PLAIN_PAIR(Margin, _LS_MARGIN)
VANTU_PLAIN_PAIR(Position, _LS_POSITION)
VANTU_PLAIN_PAIR(CountRange, _LS_COUNTRANGE)
VANTU_PLAIN_PAIR(ColumnSize, _LS_COLUMNSIZE)
VANTU_PLAIN_PAIR(RelativeTo, _LS_RELATIVETO)
VANTU_PLAIN_PAIR(Anchor, _LS_ANCHOR)
VANTU_PLAIN_PAIR(LineAttr, _LS_LINEATTR)
VANTU_PLAIN_PAIR(Shadow, _LS_SHADOW)
VANTU_PLAIN_PAIR(Pattern, _LS_PATTERN)
VANTU_PLAIN_PAIR(RoundCorner, _LS_ROUNDCORNER)
VANTU_PLAIN_PAIR(DropCap, _LS_DROPCAP)
VANTU_PLAIN_PAIR(Tab, _LS_TAB)
VANTU_PLAIN_PAIR(LineNumberingAttr, _LS_LINENUMBERINGATTR)
VANTU_PLAIN_PAIR(OLineNumberingAttr, _LS_OLINENUMBERINGATTR)

#undef VANTU_PLAIN_PAIR

void CLObjData::WriteDropCap16(const _LS_DROPCAP& v) { V_GUARD_WSTR(Append(&v, 16);); }
// Fills only the first 16 bytes of v; anything after them keeps the value it had on entry.
bool CLObjData::ReadDropCap16(_LS_DROPCAP& v) { return V_GUARD_WSTR(return Read(&v, 16);); }

// Stores the bound, the count and then the rectangles, 16 bytes each. Two rectangles take 16 + 4 +
// 32 = 52 bytes; a count of -1, or of 3 without an array, takes 20.
void CLObjData::WriteShape(const _LS_SHAPE& v) {
    V_GUARD_WSTR({
        // Rectangles follow only a count of 1 or more. A count below 1 is stored as it is (it holds
        // no rectangles); a positive count without an array has nothing to store and is written as 0.
        const bool withRects = v.count >= 1 && v.rects;
        const uint32_t rectCount = withRects ? static_cast<uint32_t>(v.count) : 0;
        const int32_t storedCount = withRects || v.count < 1 ? v.count : 0;
        if (static_cast<uint64_t>(rectCount) * sizeof(tagRECT) > 0xFFFFFFFFu)
            V_RAISE(L_FERROR_MEMORY, kNoMemory, 0);
        Append(&v.bound, sizeof(tagRECT));
        WriteI32(storedCount);
        Append(v.rects, rectCount * static_cast<uint32_t>(sizeof(tagRECT)));
    });
}

bool CLObjData::ReadShape(_LS_SHAPE& v) { return ReadShapeAs<true>(v); }

// ---- character formats --------------------------------------------------------------------------

static_assert(IsPlain<_LS_CHARATTR>());

// Stores the first words of the structure, four bytes each, so the older forms are prefixes of the
// newest: 13 words make 52 bytes and 10 make 40. New fields can only go at the end.
void CLObjData::WriteCharWords(const _LS_CHARATTR& v, int words) {
    V_GUARD_WSTR(Append(&v, static_cast<uint32_t>(4 * words)););
}

// A shorter form leaves the later fields of v as they were, so a caller that needs defined values
// there sets them first.
bool CLObjData::ReadCharWords(_LS_CHARATTR& v, int words) {
    return V_GUARD_WSTR(return Read(&v, static_cast<uint32_t>(4 * words)););
}

void CLObjData::WriteCharAttr(const _LS_CHARATTR& v) { WriteCharWords(v, 13); }
bool CLObjData::ReadCharAttr(_LS_CHARATTR& v) { return ReadCharWords(v, 13); }
void CLObjData::WriteCharAttr48(const _LS_CHARATTR& v) { WriteCharWords(v, 12); }
bool CLObjData::ReadCharAttr48(_LS_CHARATTR& v) { return ReadCharWords(v, 12); }
void CLObjData::WriteCharAttr44(const _LS_CHARATTR& v) { WriteCharWords(v, 11); }
bool CLObjData::ReadCharAttr44(_LS_CHARATTR& v) { return ReadCharWords(v, 11); }
void CLObjData::WriteCharAttr40(const _LS_CHARATTR& v) { WriteCharWords(v, 10); }
bool CLObjData::ReadCharAttr40(_LS_CHARATTR& v) { return ReadCharWords(v, 10); }

// ---- paragraph formats --------------------------------------------------------------------------

// The fixed part before the tab count: seven words, line spacing (12 or 8), bullets (64 or the old
// 28), pagination 12, drop cap (20 or 16).
void CLObjData::WriteParFixed(const _LS_PARATTR& v, int spacingBytes, bool oldBullets, bool dropCap16) {
    V_GUARD_WSTR({
        uint8_t image[136] = {};
        uint8_t* p = image;
        const uint32_t words[7] = {v.set,
                                   static_cast<uint32_t>(v.alignment),
                                   static_cast<uint32_t>(v.firstLineIndent),
                                   static_cast<uint32_t>(v.leftIndent),
                                   static_cast<uint32_t>(v.rightIndent),
                                   static_cast<uint32_t>(v.spaceBefore),
                                   static_cast<uint32_t>(v.spaceAfter)};
        for (uint32_t w : words) {
            // The seven words fill 28 bytes. The parts after them vary in size, so p is moved
            // along and its final distance from the start gives the length to append, at most 28 +
            // 12 + 64 + 12 + 20 = 136.
            Put32(p, w);
            p += 4;
        }
        std::memcpy(p, &v.lineSpacing, static_cast<size_t>(spacingBytes));
        p += spacingBytes;
        if (oldBullets) {
            PutOldBullets(p, v.bullets);
            p += kOldBulletsBytes;
        } else {
            PutBullets(p, v.bullets);
            p += kBulletsBytes;
        }
        std::memcpy(p, &v.pagination, sizeof(_LS_PAGINATION));
        p += sizeof(_LS_PAGINATION);
        uint32_t dropBytes = dropCap16 ? 16 : 20;
        std::memcpy(p, &v.dropCap, dropBytes);
        p += dropBytes;
        Append(image, static_cast<uint32_t>(p - image));

        uint32_t count = (v.tabCount >= 1 && v.tabs) ? static_cast<uint32_t>(v.tabCount) : 0;
        WriteU32(count);
        for (uint32_t i = 0; i < count; ++i) WriteTab(v.tabs[i]);
    });
}

// Reads the fixed part in one piece and then the tabs, with the same flags it was written with.
// The shorter spacing and drop cap leave the rest of those fields untouched. Any tab array v
// pointed to is replaced without being freed. The new one comes from new[] and passes to the
// caller only once all tabs are read, so a failure among them leaves v with no tabs.
bool CLObjData::ReadParFixed(_LS_PARATTR& v, int spacingBytes, bool oldBullets, bool dropCap16) {
    return V_GUARD_WSTR({
        uint32_t bytes = 28 + static_cast<uint32_t>(spacingBytes) +
                         (oldBullets ? kOldBulletsBytes : kBulletsBytes) +
                         static_cast<uint32_t>(sizeof(_LS_PAGINATION)) + (dropCap16 ? 16u : 20u);
        uint8_t image[136] = {};
        Read(image, bytes);
        uint32_t count = 0;
        bool more = ReadU32(count);

        const uint8_t* p = image;
        v.set = Get32(p);
        v.alignment = static_cast<_LE_ALIGNMENT>(Get32(p + 4));
        v.firstLineIndent = static_cast<int32_t>(Get32(p + 8));
        v.leftIndent = static_cast<int32_t>(Get32(p + 12));
        v.rightIndent = static_cast<int32_t>(Get32(p + 16));
        v.spaceBefore = static_cast<int32_t>(Get32(p + 20));
        v.spaceAfter = static_cast<int32_t>(Get32(p + 24));
        p += 28;
        std::memcpy(&v.lineSpacing, p, static_cast<size_t>(spacingBytes));
        p += spacingBytes;
        if (oldBullets) {
            GetOldBullets(p, v.bullets);
            p += kOldBulletsBytes;
        } else {
            GetBullets(p, v.bullets);
            p += kBulletsBytes;
        }
        std::memcpy(&v.pagination, p, sizeof(_LS_PAGINATION));
        p += sizeof(_LS_PAGINATION);
        std::memcpy(&v.dropCap, p, dropCap16 ? 16 : 20);

        v.tabs = nullptr;
        v.tabCount = 0;
        if (count == 0) return more;
        CheckEntries(count, sizeof(_LS_TAB), __LINE__);
        std::unique_ptr<_LS_TAB[]> tabs(new _LS_TAB[count]);
        for (uint32_t i = 0; i < count; ++i) more = ReadTab(tabs[i]);
        v.tabs = tabs.release();
        v.tabCount = static_cast<int32_t>(count);
        return more;
    });
}

// The fixed part is 136 bytes here, and the tab count after it brings the form to 140 before the
// tabs.
void CLObjData::WriteParAttr(const _LS_PARATTR& v) { WriteParFixed(v, 12, false, false); }
bool CLObjData::ReadParAttr(_LS_PARATTR& v) { return ReadParFixed(v, 12, false, false); }
// The numbers in these names include the four bytes of the tab count: 28 + 8 + 64 + 12 + 20 + 4 =
// 136.
void CLObjData::WriteParAttr136(const _LS_PARATTR& v) { WriteParFixed(v, 8, false, false); }
bool CLObjData::ReadParAttr136(_LS_PARATTR& v) { return ReadParFixed(v, 8, false, false); }
// With the old bullets: 28 + 12 + 28 + 12 + 20 + 4 = 104. The form below has the 16-byte drop cap
// as well, which makes it 100.
void CLObjData::WriteParAttr104(const _LS_PARATTR& v) { WriteParFixed(v, 12, true, false); }
bool CLObjData::ReadParAttr104(_LS_PARATTR& v) { return ReadParFixed(v, 12, true, false); }
void CLObjData::WriteParAttr100(const _LS_PARATTR& v) { WriteParFixed(v, 12, true, true); }
bool CLObjData::ReadParAttr100(_LS_PARATTR& v) { return ReadParFixed(v, 12, true, true); }

// ---- fonts --------------------------------------------------------------------------------------

void CLObjData::WritePFontLayout(const _LS_PFONT& v, int bytes) {
    V_GUARD_WSTR({
        uint8_t image[56] = {};
        int at = 0;
        for (const PFontField& f : kPFontFields) {
            // A field newer than the layout takes no space at all, so the fields after it move up.
            if (bytes < f.minLayout) continue;
            // For the padding entry nothing is copied, and the zeros of the image are what gets
            // stored.
            if (f.offset >= 0)
                std::memcpy(image + at, reinterpret_cast<const uint8_t*>(&v) + f.offset, f.width);
            at += f.width;
        }
        Append(image, static_cast<uint32_t>(at));
    });
}

// Walks the same table as WritePFontLayout, so both agree on every position. Fields that the
// layout does not hold keep the value v had on entry.
bool CLObjData::ReadPFontLayout(_LS_PFONT& v, int bytes) {
    return V_GUARD_WSTR({
        uint8_t image[56] = {};
        bool more = Read(image, static_cast<uint32_t>(bytes));
        int at = 0;
        for (const PFontField& f : kPFontFields) {
            if (bytes < f.minLayout) continue;
            if (f.offset >= 0) std::memcpy(reinterpret_cast<uint8_t*>(&v) + f.offset, image + at, f.width);
            at += f.width;
        }
        return more;
    });
}

void CLObjData::WritePFont(const _LS_PFONT& v) { WritePFontLayout(v, 56); }
bool CLObjData::ReadPFont(_LS_PFONT& v) { return ReadPFontLayout(v, 56); }
void CLObjData::WritePFont52(const _LS_PFONT& v) { WritePFontLayout(v, 52); }
bool CLObjData::ReadPFont52(_LS_PFONT& v) { return ReadPFontLayout(v, 52); }
void CLObjData::WritePFont48(const _LS_PFONT& v) { WritePFontLayout(v, 48); }
bool CLObjData::ReadPFont48(_LS_PFONT& v) { return ReadPFontLayout(v, 48); }
void CLObjData::WritePFont44(const _LS_PFONT& v) { WritePFontLayout(v, 44); }
bool CLObjData::ReadPFont44(_LS_PFONT& v) { return ReadPFontLayout(v, 44); }

void CLObjData::WriteFontAttr(const _LS_FONTATTR& v) {
    V_GUARD_WSTR({
        WriteU32(static_cast<uint32_t>(v.family));
        WriteU32(static_cast<uint32_t>(v.pitch));
    });
}

// Both words are read at once, so a record that ends after the first one fails before v is
// changed.
bool CLObjData::ReadFontAttr(_LS_FONTATTR& v) {
    return V_GUARD_WSTR({
        uint32_t pair[2] = {};
        bool more = Read(pair, 8);
        v.family = static_cast<_LE_FONTFAMILY>(pair[0]);
        v.pitch = static_cast<_LE_FONTPITCH>(pair[1]);
        return more;
    });
}
