// Stored forms of the records whose layout depends on the file version, and of the shared records
// that are stored in more than one piece.
//
// Every holder stores and loads these records through the helpers here, never through the typed
// primitives of CLObjData directly: the helpers pick the layout by the buffer's file version
// (CLObjData::GetVersion) and make the changes an older layout needs, so that all holders of one
// record agree on its bytes. A load from an older layout completes the fields that layout does not
// hold; a save into an older layout drops what it cannot hold.
//
// The version rule: a layout from threshold T applies when VersionAtLeast(version, T); the version
// 0xFFFFFFFF selects the oldest layout.
#pragma once

#include <cstdint>
#include <string>

#include "VantuRecords.h"
#include "codec/LObjData.h"

namespace vantu {

// ---- version thresholds -------------------------------------------------------------------------
inline constexpr uint32_t kVersionCharAttr52 = 0x2001;
inline constexpr uint32_t kVersionCharAttr48 = 0x1010;
inline constexpr uint32_t kVersionCharAttr44 = 0x1002;
inline constexpr uint32_t kVersionParAttr140 = 0x1010;
inline constexpr uint32_t kVersionParAttr136 = 0x1003;
inline constexpr uint32_t kVersionParAttr104 = 0x1001;
inline constexpr uint32_t kVersionPFont56 = 0x2005;
inline constexpr uint32_t kVersionPFont52 = 0x2002;
inline constexpr uint32_t kVersionPFont48 = 0x1030;
// A zone's character filter is stored as it is from this version on, in its old form before.
inline constexpr uint32_t kVersionZoneFilter = 0x1030;

// ---- set-mask bits ------------------------------------------------------------------------------
// Bit i of a format's mask says that field i after the mask carries a value.
inline constexpr uint32_t kCharSize = 0x1;
inline constexpr uint32_t kCharStyle = 0x2;
inline constexpr uint32_t kCharUnder = 0x4;
inline constexpr uint32_t kCharStrike = 0x8;
inline constexpr uint32_t kCharSubSuper = 0x10;
inline constexpr uint32_t kCharFColor = 0x20;
inline constexpr uint32_t kCharBColor = 0x40;
inline constexpr uint32_t kCharLang = 0x80;
inline constexpr uint32_t kCharSpacing = 0x100;
inline constexpr uint32_t kCharScale = 0x200;
inline constexpr uint32_t kCharDirection = 0x400;
inline constexpr uint32_t kCharVariant = 0x800;

inline constexpr uint32_t kParAlignment = 0x1;
inline constexpr uint32_t kParFirstLineIndent = 0x2;
inline constexpr uint32_t kParLeftIndent = 0x4;
inline constexpr uint32_t kParRightIndent = 0x8;
inline constexpr uint32_t kParSpaceBefore = 0x10;
inline constexpr uint32_t kParSpaceAfter = 0x20;
inline constexpr uint32_t kParLineSpacing = 0x40;
inline constexpr uint32_t kParBullets = 0x80;
inline constexpr uint32_t kParPagination = 0x100;
inline constexpr uint32_t kParDropCap = 0x200;
inline constexpr uint32_t kParTabs = 0x400;
// A flag with no field of its own; it travels and is stored with the mask.
inline constexpr uint32_t kParFlag = 0x800;

// ---- layout sizes -------------------------------------------------------------------------------
// Bytes of the character format at a version: 52, 48, 44 or 40.
uint32_t CharAttrBytes(uint32_t version);
// Bytes of the paragraph format before its tabs at a version (tab count included): 140, 136, 104, 100.
uint32_t ParAttrFixedBytes(uint32_t version);
// Bytes of the physical font at a version: 56, 52, 48 or 44.
uint32_t PFontBytes(uint32_t version);

// ---- text formats -------------------------------------------------------------------------------
// The older layouts store the mask without the scale bit (the scale value itself stays where the
// layout holds it). A load takes the mask as stored; missing fields become variant 0, direction 0
// and, from the 40-byte layout, scale 1000.
void StoreCharAttr(CLObjData& buf, const _LS_CHARATTR& attr);
// The mask bits whose fields the character layout of a version holds: all in the 52-byte layout,
// all but the variant in the 48-byte one, neither variant nor direction in the 44-byte one, and
// not the scale either in the 40-byte one. A holder that must not keep a bit set for a value its
// file cannot hold masks with these on both sides.
uint32_t CharBitsHeld(uint32_t version);
bool LoadCharAttr(CLObjData& buf, _LS_CHARATTR& attr);
// The form a page character style stores (loaded with LoadCharAttr): the older layouts store the
// mask without the direction bit, and the 40-byte one, which holds no scale, also without the
// scale bit; the variant bit is kept in every layout although only the 52-byte one holds the
// variant.
void StoreStyleCharAttr(CLObjData& buf, const _LS_CHARATTR& attr);

// A load sets attr.tabs to a new[] array the caller owns (none when there are no tabs), whatever
// attr.tabs held before. From the 136-byte layout value2 of the line spacing becomes 0; from the
// 100-byte layout the drop cap's FontSize becomes 100; the old bullets are converted.
void StoreParAttr(CLObjData& buf, const _LS_PARATTR& attr);
bool LoadParAttr(CLObjData& buf, _LS_PARATTR& attr);

// A load from an older layout sets the fields it does not hold: aux1, aux2 and aux4 to 0, and aux6
// to 0xFFFFFFFF when the layout lacks it.
void StorePFont(CLObjData& buf, const _LS_PFONT& font);
bool LoadPFont(CLObjData& buf, _LS_PFONT& font);

// The face name as a 16-bit string, then family and pitch. attr.name is not used by either side:
// the holder keeps the name and points attr.name at it when handing the record out.
void StoreFontAttr(CLObjData& buf, const std::u16string& name, const _LS_FONTATTR& attr);
bool LoadFontAttr(CLObjData& buf, std::u16string& name, _LS_FONTATTR& attr);

// ---- shared records -----------------------------------------------------------------------------
// The four line attributes one after the other: top, bottom, left, right.
void StoreBorder(CLObjData& buf, const _LS_BORDER& border);
bool LoadBorder(CLObjData& buf, _LS_BORDER& border);

// A zone's character filter from its old form: 0 becomes 33, 1 and 2 become 0; any other old value
// leaves `filter` as it was.
void ConvertOldFilter(uint32_t oldForm, uint32_t& filter);
// The old form of a filter: 33 becomes 0, 0 becomes 1. Other filters have no old form and are
// stored as they are.
uint32_t ConvertToOldFilter(uint32_t filter);
// The filter as it is from kVersionZoneFilter on, in its old form before.
void StoreZoneFilter(CLObjData& buf, uint32_t filter);
bool LoadZoneFilter(CLObjData& buf, uint32_t& filter);

} // namespace vantu
