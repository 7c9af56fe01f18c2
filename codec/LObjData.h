// The object data buffer: the in-memory form of one object record between an object and its file.
//
// Saving: the holder sets the three header words (type, its own local id, its parent's local id)
// and appends its fields in order; the file writer stores the header words and the data bytes.
// Loading: the file reader fills a buffer from a record (Reset, the header words, SetData) and the
// holder's load constructor reads the fields back with the same primitives, in the same order.
//
// The data bytes are little-endian images of the fields with no alignment and no separators. The
// bytes from the length up to the capacity are always zero, and the read position never passes
// the length. Every reader takes its bytes from what is left and fails cleanly instead of reading
// past the end:
//   - a read of more bytes than remain: L_FERROR_INTERNAL "Object Data Length", nothing copied,
//     the read position unchanged;
//   - a count with no data after it, or a count whose entries cannot be in what remains: the
//     error of the short read it stands for; nothing is allocated from an unchecked count.
// Every reader returns true while data remains after what it read, false when the data is used up
// exactly: holders use the flag to detect records that end before optional trailing fields.
//
// The buffer also carries the file version the record is written or read at (GetVersion). The
// typed primitives read and write exactly the layout they name; choosing the layout by version is
// the holder's business (VersionAtLeast, and the record helpers of TextFormat.h).
//
// A buffer belongs to one save or one load on one thread; it has no locking of its own.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "VantuError.h"
#include "VantuRecords.h"
#include "VantuTypes.h"
#include "codec/ErrorUtil.h"

// True when a layout that exists from `threshold` on applies to a file of `version`. The version
// 0xFFFFFFFF counts as older than every threshold.
inline constexpr bool VersionAtLeast(uint32_t version, uint32_t threshold) {
    return version != 0xFFFFFFFFu && version >= threshold;
}

// Where spare (all-zero) entries may stand in a stored list.
enum class SpareOrder {
    Anywhere, // identifier lists: zero entries may be mixed with the others
    Last,     // the other lists: a non-zero entry after a zero one is a damaged record
};

namespace vantu {
inline constexpr const char kObjDataUnit[] = "LObjData";

// ---- what one record can hold ------------------------------------------------------------------
// A record's length word is 32 bits and counts the two id words ahead of the data, so no record
// carries more data bytes than this; a list a caller sizes past it could never be saved. Every
// object's data begins with its user-defined list and its references: a count word each, empty.
inline constexpr uint64_t kRecordDataMax = 0xFFFFFFFFu - 8;
inline constexpr uint64_t kRecordBaseBytes = 8;

// The most entries of `entryBytes` each that one record holds beside `fixedBytes` of other fields.
constexpr uint64_t RecordEntriesMax(uint64_t fixedBytes, uint64_t entryBytes) {
    return fixedBytes >= kRecordDataMax ? 0 : (kRecordDataMax - fixedBytes) / entryBytes;
}

[[noreturn]] void RaiseNoRecordRoom(uint64_t limit, const char* what, _LS_OBJID id, const char* unit,
                                    int line);

// Refuses a count that sizes what would be built past what its record holds, before anything is:
// L_ERROR_PARAMETER "too many <what> for one record (at most <limit>)".
inline void RequireRecordRoom(uint64_t count, uint64_t limit, const char* what, _LS_OBJID id,
                              const char* unit, int line) {
    if (count > limit) RaiseNoRecordRoom(limit, what, id, unit, line);
}
} // namespace vantu

#define V_REQUIRE_RECORD_ROOM(count, limit, what, id)                                                        \
    ::vantu::RequireRecordRoom((count), (limit), (what), (_LS_OBJID)(id), VANTU_UNIT, __LINE__)

// The entry sink of a record's check: the load form's reader runs with it and keeps nothing.
struct KeepNothing {
    template <class Entry> void operator()(const Entry&) const {}
};

// The fixed-width entries of a stored list once the list's count has been checked against what
// remains: every entry is known to be there, so the codec's own Read takes its fields from this
// cursor, which checks no bounds again. Its readers give the data-remains flag as the buffer's do.
class CLPreCheckedData {
public:
    CLPreCheckedData(const uint8_t* at, const uint8_t* end) : m_at(at), m_end(end) {}
    const uint8_t* At() const { return m_at; }

    bool ReadU32(uint32_t& v) { return Take(&v, 4); }
    bool ReadLocalId(uint32_t& v) { return ReadU32(v); }
    bool ReadOffsetId(uint32_t& v) { return ReadU32(v); }
    bool ReadRangeId(uint32_t& v) { return ReadU32(v); }
    bool ReadObjId(_LS_OBJID& id) { return Take(&id, 8); }
    bool ReadCountRange(_LS_COUNTRANGE& v) { return Take(&v, sizeof v); }

private:
    bool Take(void* to, uint32_t n) {
        std::memcpy(to, m_at, n);
        m_at += n;
        return m_at < m_end;
    }
    const uint8_t* m_at;
    const uint8_t* m_end;
};

class CLObjData {
public:
    // The size of a fresh block and the least step of growth.
    static constexpr uint32_t kBlockStep = 256;

    CLObjData();
    ~CLObjData();
    CLObjData(const CLObjData&) = delete;
    CLObjData& operator=(const CLObjData&) = delete;

    // Empties the buffer: type and local id 0, no data, a fresh zeroed block of 256 bytes. The
    // parent word and the version keep their values.
    void Reset();
    // Empties the buffer as Reset does, but keeps its block for the records written next: only the
    // bytes of a fresh block's size are zeroed again, and a record that needs more takes them from
    // the kept block without a fresh allocation or a zeroing of the bytes it writes over (a large
    // record saved again and again costs no new memory from the system each time).
    void ResetKeepingRoom();

    // ---- header words and version ---------------------------------------------------------------
    uint32_t GetType() const { return m_type; }
    void SetType(uint32_t type) { m_type = type; }
    uint32_t GetLocalId() const { return m_localId; }
    void SetLocalId(uint32_t localId) { m_localId = localId; }
    uint32_t GetParentId() const { return m_parentId; }
    void SetParentId(uint32_t parentId) { m_parentId = parentId; }

    // The version of the file the record belongs to; a fresh buffer has the version of new files.
    uint32_t GetVersion() const { return m_version; }
    void SetVersion(uint32_t version) { m_version = version; }
    bool AtLeast(uint32_t threshold) const { return VersionAtLeast(m_version, threshold); }

    // ---- raw data -------------------------------------------------------------------------------
    const uint8_t* GetData() const { return m_data; }
    uint32_t GetLength() const { return m_length; }
    uint32_t GetCapacity() const { return m_capacity; }
    uint32_t GetReadPos() const { return m_readPos; }
    uint32_t GetRemaining() const { return m_length - m_readPos; }

    // Replaces the data with a copy of n bytes and rewinds the read position; the header words and
    // the version stay. On failure the buffer is unchanged.
    void SetData(const void* bytes, uint32_t n);
    // Replaces the data with n bytes that fill(uint8_t* to) writes straight into the buffer's own
    // block (a record read from its file lands there, with no copy and no zeroing before), and
    // rewinds the read position. When fill fails the buffer is left empty and the failure passes on.
    template <class Fill> void FillData(uint32_t n, Fill&& fill) {
        uint8_t* to = TakeRoom(n);
        try {
            fill(to);
        } catch (...) {
            // What was read so far goes: the bytes past the length are zero again.
            std::memset(to, 0, n);
            m_length = 0;
            throw;
        }
    }
    // The buffer's own block handed to shared owners, who keep it alive and unchanged for as long
    // as they hold a share (a large record's letters are kept where the file read them). The buffer
    // keeps a share too and goes on reading the bytes as borrowed ones; its first change leaves
    // them to the other shares. A buffer that holds borrowed bytes or no data gives null.
    std::shared_ptr<uint8_t> ShareData();
    // Reads n bytes that stay valid and unchanged for as long as the buffer reads them, without a
    // copy; the first change of the buffer (Reset, SetData, an append) leaves them alone.
    void Borrow(const void* bytes, uint32_t n) {
        // The common case inline: a buffer that lends bytes already takes the next ones (the
        // opening's scan lends it every record of a page).
        if (n != 0 && bytes && m_borrowed && !m_share) {
            m_data = static_cast<uint8_t*>(const_cast<void*>(bytes));
            m_capacity = n;
            m_room = n;
            m_length = n;
            m_readPos = 0;
            return;
        }
        BorrowAny(bytes, n);
    }
    // The data is borrowed bytes (Borrow) that no change has replaced yet.
    bool IsBorrowed() const { return m_borrowed; }

    // Appends n bytes at the write position, growing the block by at least 256 bytes when needed.
    void Append(const void* bytes, uint32_t n) {
        // The common case inline: bytes that fit in the block (a save appends thousands of fields).
        if (n != 0 && bytes && n <= m_capacity - m_length) {
            std::memcpy(m_data + m_length, bytes, n);
            m_length += n;
            return;
        }
        AppendGrow(bytes, n);
    }
    // Copies the next n bytes to `destination` and advances; returns the data-remains flag.
    bool Read(void* destination, uint32_t n);
    // Passes over the next n bytes as Read does, without copying them. Inline: a record's check
    // passes over most of its fields.
    bool Skip(uint32_t n) {
        if (n > m_length - m_readPos) Fail(L_FERROR_INTERNAL, "Object Data Length", __LINE__);
        m_readPos += n;
        return m_readPos < m_length;
    }

    // ---- plain integers and identifiers ---------------------------------------------------------
    void WriteU32(uint32_t v) {
        // The common case inline: room left in the block (a save writes thousands of them).
        if (m_capacity - m_length >= 4) {
            std::memcpy(m_data + m_length, &v, 4);
            m_length += 4;
            return;
        }
        WriteU32Grow(v);
    }
    bool ReadU32(uint32_t& v) {
        // The common case inline: four bytes that are there (a load reads thousands of them).
        if (m_length - m_readPos >= 4) {
            std::memcpy(&v, m_data + m_readPos, 4);
            m_readPos += 4;
            return m_readPos < m_length;
        }
        return ReadU32Short(v);
    }
    void WriteI32(int32_t v) { WriteU32(static_cast<uint32_t>(v)); }
    bool ReadI32(int32_t& v);
    void WriteU16(uint16_t v);
    bool ReadU16(uint16_t& v);
    // 8 bytes in the identifier's own bit layout (slot, page, local id), stored as the holder keeps it.
    void WriteObjId(_LS_OBJID id);
    bool ReadObjId(_LS_OBJID& id);

    // ---- strings --------------------------------------------------------------------------------
    // u32 count of units up to the first zero unit, then those units. A null text is empty.
    void WriteWString(const VWCHAR* text);
    void WriteWString(const std::u16string& text);
    void WriteWString(std::u16string_view text);
    // The result is cut at the first zero unit.
    bool ReadWString(std::u16string& text);
    // Passes over a stored 16-bit string with every check ReadWString makes, keeping nothing.
    // Inline: a word info's check passes over one to three of them.
    [[gnu::always_inline]] bool PassWString() {
        return ::vantu::Guard(::vantu::kObjDataUnit, __LINE__, 0, ::vantu::kWStringFailure, [&]() -> bool {
            uint32_t count = 0;
            const uint8_t* units = nullptr;
            return TakeWString(count, units);
        });
    }
    // u32 count of bytes up to the first zero byte, then those bytes (UTF-8 where they carry names).
    void WriteString(const char* text);
    void WriteString(const std::string& text);
    bool ReadString(std::string& text);

    // ---- stored lists ---------------------------------------------------------------------------
    // The spare-entry form: u32 count = live + spare, the live entries in list order, then `spare`
    // all-zero entries. A Codec describes one entry (see LocalIdCodec below):
    //     using Entry = ...;
    //     uint32_t Width() const;                        bytes of one stored entry
    //     void Write(CLObjData&, const Entry&) const;    appends one entry
    //     bool Read(CLObjData&, Entry&) const;           reads one entry, returns the flag
    //     bool IsSpare(const Entry&) const;              true for the all-zero entry
    //
    // Writing: `walk(emit)` must call emit(entry) once per live entry in list order; a walk that
    // yields another number than liveCount fails with L_FERROR_INTERNAL `mismatchMessage`.
    template <class Codec, class Walk>
    void WriteSpareList(const Codec& codec, uint32_t liveCount, uint32_t spareCount, Walk&& walk,
                        const char* mismatchMessage = "objectId list");
    // Reading: add(entry) is called for every non-zero entry in stored order and `spareCount` is
    // set to the number of zero entries. A stored count of 0 that ends the record returns false and
    // leaves `spareCount` as it was; a count of 0 followed by more data sets it to 0. With `add` a
    // KeepNothing (a record's check), the entries of a list whose zero entries may stand anywhere
    // are passed over at once: the count's check was all their reading could fail.
    template <class Codec, class Add, class Int>
    bool ReadSpareList(const Codec& codec, Int& spareCount, Add&& add,
                       SpareOrder order = SpareOrder::Anywhere);

    // String lists: u32 count, then each string as a 16-bit string; no spare entries. `walk(emit)`
    // calls emit(text) once per string, with a std::u16string or a std::u16string_view;
    // add(std::u16string&&) receives every string read, empty ones included.
    template <class Walk> void WriteStringList(uint32_t count, Walk&& walk);
    template <class Add> bool ReadStringList(Add&& add);
    // The same; `expect(count)` is called first with the number of strings that can follow (the
    // stored count, bounded by what remains), so that the holder can make room once.
    template <class Expect, class Add> bool ReadStringList(Expect&& expect, Add&& add);
    // Passes over a string list with every check ReadStringList makes, keeping nothing.
    bool PassStringList();

    // ---- typed fields: 4-byte values ------------------------------------------------------------
    void WriteZoneType(_LE_ZONETYPE v) { Write4(v); }
    bool ReadZoneType(_LE_ZONETYPE& v) { return Read4(v); }
    void WriteZoneOrigin(_LE_ZONEORIGIN v) { Write4(v); }
    bool ReadZoneOrigin(_LE_ZONEORIGIN& v) { return Read4(v); }
    // A zone's character filter in its form before 0x1030 (see ConvertOldFilter).
    void WriteOldFilter(uint32_t v) { Write4(v); }
    bool ReadOldFilter(uint32_t& v) { return Read4(v); }
    void WriteDirection(_LE_DIRECTION v) { Write4(v); }
    bool ReadDirection(_LE_DIRECTION& v) { return Read4(v); }
    void WriteColor(uint32_t v) { Write4(v); }
    bool ReadColor(uint32_t& v) { return Read4(v); }
    void WriteOffsetId(uint32_t v) { Write4(v); }
    bool ReadOffsetId(uint32_t& v) { return Read4(v); }
    void WriteLocalId(uint32_t v) { Write4(v); }
    bool ReadLocalId(uint32_t& v) { return Read4(v); }
    void WriteRangeId(uint32_t v) { Write4(v); }
    bool ReadRangeId(uint32_t& v) { return Read4(v); }
    void WriteLanguage(LANGUAGES v) { Write4(v); }
    bool ReadLanguage(LANGUAGES& v) { return Read4(v); }
    void WriteAreaType(_LE_AREATYPE v) { Write4(v); }
    bool ReadAreaType(_LE_AREATYPE& v) { return Read4(v); }
    void WriteCollectionType(_LE_COLLECTIONTYPE v) { Write4(v); }
    bool ReadCollectionType(_LE_COLLECTIONTYPE& v) { return Read4(v); }
    void WriteFieldCodeType(_LE_FIELDCODETYPE v) { Write4(v); }
    bool ReadFieldCodeType(_LE_FIELDCODETYPE& v) { return Read4(v); }
    // Stored as 0 or 1; any stored value other than 0 reads as true.
    void WriteBool(bool v);
    bool ReadBool(bool& v);
    void WriteGroupType(_LE_GROUPTYPE v) { Write4(v); }
    bool ReadGroupType(_LE_GROUPTYPE& v) { return Read4(v); }
    void WritePicType(_LE_PICTYPE v) { Write4(v); }
    bool ReadPicType(_LE_PICTYPE& v) { return Read4(v); }
    void WriteHdrFooterType(_LE_HDRFOOTERTYPE v) { Write4(v); }
    bool ReadHdrFooterType(_LE_HDRFOOTERTYPE& v) { return Read4(v); }
    void WriteRenderTableType(_LE_RENDERTABLETYPE v) { Write4(v); }
    bool ReadRenderTableType(_LE_RENDERTABLETYPE& v) { return Read4(v); }
    void WriteWrappingMode(_LE_WRAPPINGMODE v) { Write4(v); }
    bool ReadWrappingMode(_LE_WRAPPINGMODE& v) { return Read4(v); }
    void WriteSectionStart(_LE_SECTIONSTART v) { Write4(v); }
    bool ReadSectionStart(_LE_SECTIONSTART& v) { return Read4(v); }
    void WriteVertAlignment(_LE_VERTALIGNMENT v) { Write4(v); }
    bool ReadVertAlignment(_LE_VERTALIGNMENT& v) { return Read4(v); }
    void WriteAlignment(_LE_ALIGNMENT v) { Write4(v); }
    bool ReadAlignment(_LE_ALIGNMENT& v) { return Read4(v); }
    void WriteLeadingChar(_LE_LEADINGCHAR v) { Write4(v); }
    bool ReadLeadingChar(_LE_LEADINGCHAR& v) { return Read4(v); }
    void WriteCellType(_LE_CELLTYPE v) { Write4(v); }
    bool ReadCellType(_LE_CELLTYPE& v) { return Read4(v); }
    void WriteTableType(_LE_TABLETYPE v) { Write4(v); }
    bool ReadTableType(_LE_TABLETYPE& v) { return Read4(v); }
    void WriteCodePage(_LE_CODEPAGE v) { Write4(v); }
    bool ReadCodePage(_LE_CODEPAGE& v) { return Read4(v); }
    void WriteAppId(uint32_t v) { Write4(v); }
    bool ReadAppId(uint32_t& v) { return Read4(v); }
    void WriteFrameType(_LE_FRAMETYPE v) { Write4(v); }
    bool ReadFrameType(_LE_FRAMETYPE& v) { return Read4(v); }
    void WriteRotation(_LE_ROTATION v) { Write4(v); }
    bool ReadRotation(_LE_ROTATION& v) { return Read4(v); }
    void WriteFormType(_LE_FORMTYPE v) { Write4(v); }
    bool ReadFormType(_LE_FORMTYPE& v) { return Read4(v); }
    void WriteTextDirection(_LE_TEXTDIRECTION v) { Write4(v); }
    bool ReadTextDirection(_LE_TEXTDIRECTION& v) { return Read4(v); }
    // The recognition engine's values of a zone, carried as they are.
    void WriteFillingMethod(uint32_t v) { Write4(v); }
    bool ReadFillingMethod(uint32_t& v) { return Read4(v); }
    void WriteRecognitionModule(uint32_t v) { Write4(v); }
    bool ReadRecognitionModule(uint32_t& v) { return Read4(v); }

    // ---- typed fields: records (byte copies of one layout each) ---------------------------------
    void WriteRect(const tagRECT& v);
    bool ReadRect(tagRECT& v);
    void WriteSize(const tagSIZE& v);
    bool ReadSize(tagSIZE& v);
    // Bound, u32 count, then count rectangles (20 bytes when count < 1). The reader sets rects to
    // none and, when count >= 1, allocates the array with new[]; the holder owns it (delete[]).
    void WriteShape(const _LS_SHAPE& v);
    bool ReadShape(_LS_SHAPE& v);
    // Passes over a shape with every check ReadShape makes, keeping nothing. Inline: every word
    // info's check passes over one.
    bool PassShape() {
        _LS_SHAPE passed;
        return ReadShapeAs<false>(passed);
    }
    void WritePageSize(const _LS_PAGESIZE& v);
    bool ReadPageSize(_LS_PAGESIZE& v);
    void WriteMargin(const _LS_MARGIN& v);
    bool ReadMargin(_LS_MARGIN& v);
    void WritePosition(const _LS_POSITION& v);
    bool ReadPosition(_LS_POSITION& v);
    void WriteCountRange(const _LS_COUNTRANGE& v);
    bool ReadCountRange(_LS_COUNTRANGE& v);
    void WriteColumnSize(const _LS_COLUMNSIZE& v);
    bool ReadColumnSize(_LS_COLUMNSIZE& v);
    void WriteRelativeTo(const _LS_RELATIVETO& v);
    bool ReadRelativeTo(_LS_RELATIVETO& v);
    // Type, then the identifier as the holder keeps it (12 bytes).
    void WriteAnchor(const _LS_ANCHOR& v);
    bool ReadAnchor(_LS_ANCHOR& v);
    void WriteLineAttr(const _LS_LINEATTR& v);
    bool ReadLineAttr(_LS_LINEATTR& v);
    void WriteShadow(const _LS_SHADOW& v);
    bool ReadShadow(_LS_SHADOW& v);
    void WritePattern(const _LS_PATTERN& v);
    bool ReadPattern(_LS_PATTERN& v);
    void WriteRoundCorner(const _LS_ROUNDCORNER& v);
    bool ReadRoundCorner(_LS_ROUNDCORNER& v);

    // Character formats: the first 13, 12, 11 or 10 fields, copied as they are (the mask too). The
    // readers fill only the fields of their layout; LoadCharAttr completes the rest.
    void WriteCharAttr(const _LS_CHARATTR& v);
    bool ReadCharAttr(_LS_CHARATTR& v);
    void WriteCharAttr48(const _LS_CHARATTR& v);
    bool ReadCharAttr48(_LS_CHARATTR& v);
    void WriteCharAttr44(const _LS_CHARATTR& v);
    bool ReadCharAttr44(_LS_CHARATTR& v);
    void WriteCharAttr40(const _LS_CHARATTR& v);
    bool ReadCharAttr40(_LS_CHARATTR& v);

    // Paragraph formats: the fixed part of the layout, u32 tab count, then the tabs. The 136-byte
    // layout stores line spacing without value2; the 104- and 100-byte layouts store the bullets in
    // their old 28-byte form, the 100-byte one a drop cap without FontSize. The readers set tabs to
    // none and, when the count is at least 1, allocate them with new[] (the holder owns them);
    // fields a layout does not hold are left alone (LoadParAttr completes them).
    void WriteParAttr(const _LS_PARATTR& v);
    bool ReadParAttr(_LS_PARATTR& v);
    void WriteParAttr136(const _LS_PARATTR& v);
    bool ReadParAttr136(_LS_PARATTR& v);
    void WriteParAttr104(const _LS_PARATTR& v);
    bool ReadParAttr104(_LS_PARATTR& v);
    void WriteParAttr100(const _LS_PARATTR& v);
    bool ReadParAttr100(_LS_PARATTR& v);
    void WriteDropCap(const _LS_DROPCAP& v);
    bool ReadDropCap(_LS_DROPCAP& v);
    // The oldest drop cap: without FontSize (16 bytes).
    void WriteDropCap16(const _LS_DROPCAP& v);
    bool ReadDropCap16(_LS_DROPCAP& v);
    void WriteTab(const _LS_TAB& v);
    bool ReadTab(_LS_TAB& v);

    // Physical fonts: the 56-byte record, or the 52-, 48- and 44-byte layouts that leave out aux4;
    // aux1, aux2 and aux4; aux1, aux2, aux4 and aux6. Left-out fields are left alone on read.
    void WritePFont(const _LS_PFONT& v);
    bool ReadPFont(_LS_PFONT& v);
    void WritePFont52(const _LS_PFONT& v);
    bool ReadPFont52(_LS_PFONT& v);
    void WritePFont48(const _LS_PFONT& v);
    bool ReadPFont48(_LS_PFONT& v);
    void WritePFont44(const _LS_PFONT& v);
    bool ReadPFont44(_LS_PFONT& v);
    // Family and pitch only; the name is a 16-bit string stored before them.
    void WriteFontAttr(const _LS_FONTATTR& v);
    bool ReadFontAttr(_LS_FONTATTR& v);

    void WriteLineNumberingAttr(const _LS_LINENUMBERINGATTR& v);
    bool ReadLineNumberingAttr(_LS_LINENUMBERINGATTR& v);
    // 68 bytes; the character format always in its 52-byte form.
    void WriteOLineNumberingAttr(const _LS_OLINENUMBERINGATTR& v);
    bool ReadOLineNumberingAttr(_LS_OLINENUMBERINGATTR& v);

    // Raises a failure stamped with this buffer's source unit (used by the list templates).
    [[noreturn]] static void Fail(RECERR code, const char* message, int line);

private:
    template <class T> void Write4(T v) {
        static_assert(sizeof(T) == 4);
        WriteU32(static_cast<uint32_t>(v));
    }
    template <class T> bool Read4(T& v) {
        static_assert(sizeof(T) == 4);
        uint32_t raw = 0;
        bool more = ReadU32(raw);
        v = static_cast<T>(raw);
        return more;
    }
    // The checks of a stored 16-bit string, without a copy: `units` comes back at the first of its
    // `count` units (unaligned), the read position behind them. Inline: a word info's check reads
    // one to three of them.
    bool TakeWString(uint32_t& count, const uint8_t*& units) {
        count = 0;
        units = nullptr;
        if (!ReadU32(count)) {
            if (count == 0) return false;
            Fail(L_FERROR_FILEFORMAT, "Data Length Error", __LINE__);
        }
        CheckEntries(count, 2, __LINE__);
        units = m_data + m_readPos;
        m_readPos += count * 2;
        return m_readPos < m_length;
    }
    // ReadShape, or (Keep false) PassShape, which leaves `v` alone.
    template <bool Keep> bool ReadShapeAs(_LS_SHAPE& v);
    // ReadStringList's walk: `take(text)` reads one string into a Text and returns the flag.
    template <class Text, class Take, class Expect, class Add>
    bool ReadStringListOf(Take&& take, Expect&& expect, Add&& add);
    // ReadU32 when fewer than four bytes remain: the short read's error.
    bool ReadU32Short(uint32_t& v);
    // WriteU32 when the block is full: it grows first.
    void WriteU32Grow(uint32_t v);
    // Append of what the inline path leaves: nothing, a null pointer, or bytes that need growth.
    void AppendGrow(const void* bytes, uint32_t n);
    // Makes the block hold at least `need` bytes, growing it as an append of n bytes does; the
    // bytes from the old capacity on are left for the caller to set. On failure nothing changes.
    void Grow(uint64_t need, uint64_t n);
    // Appends n zero bytes.
    void AppendZeros(uint64_t n) {
        // The common case inline: the zeros fit in the block, whose bytes past the length are zero
        // already (a save appends the spare entries of every identifier list).
        if (n <= m_capacity - m_length && !m_borrowed) {
            m_length += static_cast<uint32_t>(n);
            return;
        }
        AppendZerosGrow(n);
    }
    // AppendZeros of zeros that need a grown (or an owned) block.
    void AppendZerosGrow(uint64_t n);
    // Fails with "Object Data Length" unless `count` entries of `width` bytes can be in what remains.
    void CheckEntries(uint64_t count, uint64_t width, int line) const {
        if (count * width > GetRemaining()) Fail(L_FERROR_INTERNAL, "Object Data Length", line);
    }
    void WriteParFixed(const _LS_PARATTR& v, int spacingBytes, bool oldBullets, bool dropCap16);
    bool ReadParFixed(_LS_PARATTR& v, int spacingBytes, bool oldBullets, bool dropCap16);
    void WriteCharWords(const _LS_CHARATTR& v, int words);
    bool ReadCharWords(_LS_CHARATTR& v, int words);
    void WritePFontLayout(const _LS_PFONT& v, int bytes);
    bool ReadPFontLayout(_LS_PFONT& v, int bytes);

    uint32_t m_type = 0;
    uint32_t m_localId = 0;
    uint32_t m_parentId = 0;
    uint32_t m_length = 0;
    uint32_t m_capacity = 0;
    // The bytes of the block (at least the capacity): the block grows ahead of the capacity, whose
    // steps follow the growth rule; the bytes past the capacity are not part of the data block.
    uint32_t m_room = 0;
    uint32_t m_readPos = 0;
    uint8_t* m_data = nullptr;
    uint32_t m_version = L_VANTU_VERSION;
    bool m_borrowed = false; // m_data belongs to someone else (Borrow): never written or freed here
    std::shared_ptr<uint8_t> m_share; // the block handed out by ShareData, while the buffer reads it

    // Makes the data n bytes of the buffer's own block, of the size SetData gives it, whose content
    // is left to the caller; the bytes after them are zero and the read position is rewound.
    uint8_t* TakeRoom(uint32_t n);
    // A borrowed buffer takes a copy of its bytes as its own block.
    void Own();
    // A borrowed buffer forgets its bytes (and has no block).
    void Unborrow() noexcept;
    // Borrow of what the inline path leaves: no bytes, or a buffer that holds its own block or a share.
    void BorrowAny(const void* bytes, uint32_t n);
};

// ---- entry codecs of the identifier lists -------------------------------------------------------

// Local identifiers: 4 bytes.
struct LocalIdCodec {
    using Entry = uint32_t;
    uint32_t Width() const { return 4; }
    void Write(CLObjData& buf, const Entry& e) const { buf.WriteU32(e); }
    template <class Data> bool Read(Data& buf, Entry& e) const { return buf.ReadU32(e); }
    bool IsSpare(const Entry& e) const { return e == 0; }
};

// Object identifiers: 8 bytes. The stored slot means nothing in a file; when writing, a non-null
// identifier gets the slot of the list owner's table.
struct ObjIdCodec {
    using Entry = _LS_OBJID;
    uint16_t ownerSlot = 0;
    uint32_t Width() const { return 8; }
    void Write(CLObjData& buf, const Entry& e) const {
        buf.WriteObjId(e == 0 ? e : ((e & ~static_cast<_LS_OBJID>(0xFFFF)) | ownerSlot));
    }
    template <class Data> bool Read(Data& buf, Entry& e) const { return buf.ReadObjId(e); }
    bool IsSpare(const Entry& e) const { return e == 0; }
};

// ---- template bodies ----------------------------------------------------------------------------

template <class Codec, class Walk>
void CLObjData::WriteSpareList(const Codec& codec, uint32_t liveCount, uint32_t spareCount, Walk&& walk,
                               const char* mismatchMessage) {
    ::vantu::Guard(::vantu::kObjDataUnit, __LINE__, 0, "objectId list", [&]() {
        uint64_t total = static_cast<uint64_t>(liveCount) + spareCount;
        if (total > 0xFFFFFFFFu) Fail(L_FERROR_INTERNAL, mismatchMessage, __LINE__);
        WriteU32(static_cast<uint32_t>(total));
        uint32_t written = 0;
        walk([&](const typename Codec::Entry& entry) {
            codec.Write(*this, entry);
            ++written;
        });
        if (written != liveCount) Fail(L_FERROR_INTERNAL, mismatchMessage, __LINE__);
        AppendZeros(static_cast<uint64_t>(spareCount) * codec.Width());
    });
}

template <class Codec, class Add, class Int>
bool CLObjData::ReadSpareList(const Codec& codec, Int& spareCount, Add&& add, SpareOrder order) {
    return ::vantu::Guard(::vantu::kObjDataUnit, __LINE__, 0, "ObjectId list", [&]() -> bool {
        uint32_t n = 0;
        if (!ReadU32(n)) {
            if (n == 0) return false;
            Fail(L_FERROR_FILEFORMAT, "Data Length", __LINE__);
        }
        if (n == 0) {
            spareCount = 0;
            return true;
        }
        // A count whose entries cannot be in the record fails as the short read would.
        uint64_t width = codec.Width();
        uint64_t remaining = GetRemaining();
        if (static_cast<uint64_t>(n) * width > remaining) {
            if (width != 0 && remaining % width == 0) Fail(L_FERROR_FILEFORMAT, "Data Length", __LINE__);
            Fail(L_FERROR_INTERNAL, "Object Data Length", __LINE__);
        }
        if constexpr (std::is_same_v<std::decay_t<Add>, KeepNothing>) {
            if (order == SpareOrder::Anywhere) {
                m_readPos += static_cast<uint32_t>(n * width);
                return m_readPos < m_length;
            }
        }
        uint32_t zeros = 0;
        if constexpr (requires(CLPreCheckedData& data, typename Codec::Entry& entry) { codec.Read(data, entry); }) {
            // Every entry is in the record (the count's check above): no read of the loop can come
            // short, so the codec reads them from a cursor that checks no bounds again.
            CLPreCheckedData data(m_data + m_readPos, m_data + m_length);
            for (uint32_t i = 0; i < n; ++i) {
                typename Codec::Entry entry{};
                codec.Read(data, entry);
                if (codec.IsSpare(entry)) {
                    ++zeros;
                } else {
                    if (order == SpareOrder::Last && zeros != 0) {
                        m_readPos = static_cast<uint32_t>(data.At() - m_data);
                        Fail(L_FERROR_FILEFORMAT, "Empty Item is in the list.", __LINE__);
                    }
                    add(entry);
                }
            }
            m_readPos += static_cast<uint32_t>(n * width);
            spareCount = static_cast<Int>(zeros);
            return m_readPos < m_length;
        }
        bool more = true;
        for (uint32_t i = 0; i < n; ++i) {
            typename Codec::Entry entry{};
            more = codec.Read(*this, entry);
            if (!more && i + 1 < n) Fail(L_FERROR_FILEFORMAT, "Data Length", __LINE__);
            if (codec.IsSpare(entry)) {
                ++zeros;
            } else {
                if (order == SpareOrder::Last && zeros != 0)
                    Fail(L_FERROR_FILEFORMAT, "Empty Item is in the list.", __LINE__);
                add(entry);
            }
        }
        spareCount = static_cast<Int>(zeros);
        return more;
    });
}

template <bool Keep> bool CLObjData::ReadShapeAs(_LS_SHAPE& v) {
    return ::vantu::Guard(::vantu::kObjDataUnit, __LINE__, 0, ::vantu::kWStringFailure, [&]() -> bool {
        tagRECT bound{};
        // The check passes over the bound as the read copies it (the same bounds check).
        if constexpr (Keep)
            Read(&bound, sizeof(tagRECT));
        else
            Skip(sizeof(tagRECT));
        uint32_t count = 0;
        bool more = ReadU32(count);
        if constexpr (Keep) {
            v.bound = bound;
            v.count = 0;
            v.rects = nullptr;
        }
        // A count below 1 holds no rectangles and is kept as it was stored.
        if (static_cast<int32_t>(count) < 1) {
            if constexpr (Keep) v.count = static_cast<int32_t>(count);
            return more;
        }
        CheckEntries(count, sizeof(tagRECT), __LINE__);
        const uint32_t bytes = count * static_cast<uint32_t>(sizeof(tagRECT));
        if constexpr (!Keep) {
            return Skip(bytes);
        } else {
            std::unique_ptr<tagRECT[]> rects(new tagRECT[count]);
            more = Read(rects.get(), bytes);
            v.count = static_cast<int32_t>(count);
            v.rects = rects.release();
            return more;
        }
    });
}

template <class Walk> void CLObjData::WriteStringList(uint32_t count, Walk&& walk) {
    ::vantu::Guard(::vantu::kObjDataUnit, __LINE__, 0, "objectId list", [&]() {
        WriteU32(count);
        uint32_t written = 0;
        walk([&](const auto& text) {
            WriteWString(text);
            ++written;
        });
        if (written != count) Fail(L_FERROR_INTERNAL, "String list", __LINE__);
    });
}

template <class Add> bool CLObjData::ReadStringList(Add&& add) {
    return ReadStringList([](uint32_t) {}, std::forward<Add>(add));
}

template <class Expect, class Add> bool CLObjData::ReadStringList(Expect&& expect, Add&& add) {
    return ReadStringListOf<std::u16string>([this](std::u16string& text) { return ReadWString(text); },
                                            std::forward<Expect>(expect), std::forward<Add>(add));
}

inline bool CLObjData::PassStringList() {
    struct Passed {};
    return ReadStringListOf<Passed>([this](Passed&) { return PassWString(); }, [](uint32_t) {}, [](Passed&&) {});
}

template <class Text, class Take, class Expect, class Add>
bool CLObjData::ReadStringListOf(Take&& take, Expect&& expect, Add&& add) {
    return ::vantu::Guard(::vantu::kObjDataUnit, __LINE__, 0, "Str list", [&]() -> bool {
        uint32_t n = 0;
        if (!ReadU32(n)) {
            if (n == 0) return false;
            Fail(L_FERROR_FILEFORMAT, "Data Length", __LINE__);
        }
        expect(std::min<uint32_t>(n, GetRemaining() / 4));
        // Every string takes at least its 4-byte count, so the loop is bounded by the data.
        bool more = true;
        for (uint32_t i = 0; i < n; ++i) {
            Text text;
            more = take(text);
            if (!more && i + 1 < n) Fail(L_FERROR_FILEFORMAT, "Data Length", __LINE__);
            add(std::move(text));
        }
        return more;
    });
}
