// The text dumps of records and lists. Every exported function wraps the caller's buffer in one
// DumpText (core/DumpText.h); the text and scalar pieces and identifiers are the core's
// (core/DumpText.cpp), which its own headers' dumps use.
#define VANTU_UNIT "VantuDump"

#include "VantuDump.h"

#include "VantuNames.h"
#include "blocks/LBoxList.h"
#include "blocks/LTextlikeList.h"
#include "core/DumpText.h"
#include "core/LLocalIdList.h"
#include "core/LObjIdList.h"
#include "korvi/korvi.h"

namespace {

using vantu::DumpText;

// ---- records, each as the exported function of the same name prints it ----------------------------

using AsHex = DumpText::AsHex;
using AsBool = DumpText::AsBool;

// Shared by L_AddRectStr, the origRect part of Bullets and each rectangle of L_AddShapeStr, so a
// change of separator or field order here changes all three dumps.
void Rect(DumpText& out, const tagRECT& r) { out.Fields(",", r.left, r.top, r.right, r.bottom); }

// The common form for positions, count ranges, column sizes and tagSIZE values; what the two
// numbers mean is settled by the caller alone.
void Pair(DumpText& out, int32_t first, int32_t second) { out.Fields(",", first, second); }

void LineSpacing(DumpText& out, const _LS_LINESPACING& s) {
    out.Fields(",", L_GetLineSpacingTypeName(s.type), s.value1, s.value2);
}

// The AsBool wrapper picks the boolean form for the two flags, which would otherwise go to Fields
// as whatever type the record holds them in.
void Pagination(DumpText& out, const _LS_PAGINATION& p) {
    out.Fields(",", L_GetStartParName(p.start), AsBool{p.flag1}, AsBool{p.flag2});
}

// Prints a fixed legend group first and the values second, so the legend must keep the order of
// the pieces below. For sizes 2, 10, 1 and 300 the text is the legend, a comma, then "(", the type
// name and ",2,10,1,300)".
void DropCap(DumpText& out, const _LS_DROPCAP& d) {
    out.Piece("(Type,SizeInLine,Distance,CharNumber,FontSize),(");
    out.Piece(L_GetDropCapTypeName(d.Type));
    out.Piece(",");
    out.Int(d.SizeInLine);
    out.Piece(",");
    out.Int(d.Distance);
    out.Piece(",");
    out.Int(d.CharNumber);
    out.Piece(",");
    out.Int(d.FontSize);
    out.Piece(")");
}

void Tab(DumpText& out, const _LS_TAB& t) {
    out.Fields(",", t.position, L_GetAlignmentName(t.alignment), L_GetLeadingCharName(t.leader));
}

// A bullet text field has room for three units and a terminator that a caller's record may lack:
// read up to the first 0 unit, never past the third.
void BulletText(DumpText& out, const VWCHAR (&field)[4]) {
    // Zero-filled and one unit longer than the loop can write, so text[3] stays 0 and the copy is
    // terminated even when the field is not. A field holding a, b, c, d prints as "abc"; one that
    // starts with 0 prints as an empty pair of quotes.
    VWCHAR text[4] = {};
    for (size_t i = 0; i < 3 && field[i] != 0; ++i) text[i] = field[i];
    out.Piece("\"");
    out.Utf8(text);
    out.Piece("\"");
    // The comma is part of this piece, which is why Bullets puts none of its own between the three
    // texts or before the space name.
    out.Piece(",");
}

// Called both for the standalone bullets dump and from inside ParAttr, so the outer parentheses
// written here also delimit the group within a paragraph dump.
void Bullets(DumpText& out, const _LS_BULLETS& b) {
    out.Piece("(");
    out.Piece("0x");
    out.Hex(b.character);
    out.Piece(",");
    out.Piece(L_GetBulletsTypeName(b.type));
    out.Piece(",");
    BulletText(out, b.prefix);
    BulletText(out, b.suffix);
    BulletText(out, b.separator);
    out.Piece(L_GetBulletsSpaceName(b.space));
    out.Piece(",");
    out.Int(b.level);
    out.Piece(",");
    out.Int(b.number);
    out.Piece(",");
    // The label runs straight into the rectangle's own text, with no separator between them.
    out.Piece("origRect");
    Rect(out, b.origRect);
    out.Piece(",");
    out.Int(b.extra);
    out.Piece(")");
}

// A star before a field whose mask bit is set.
void Star(DumpText& out, uint32_t set, uint32_t bit) {
    if (set & bit) out.Piece("*");
}

// Prints the mask first and then every listed field whether its bit is set or not; the star alone
// tells which ones the mask selects. With a.set equal to 0x21 the stars stand before size and
// fColor only. The bits double from field to field in print order, so a field added in the middle
// needs its own bit and must not shift the others.
void CharAttr(DumpText& out, const _LS_CHARATTR& a) {
    out.Piece("(");
    out.Hex(a.set);
    out.Piece(",");
    Star(out, a.set, 0x1);
    out.Int(a.size);
    out.Piece(",");
    Star(out, a.set, 0x2);
    out.Piece(L_GetFontStyleName(a.style));
    out.Piece(",");
    Star(out, a.set, 0x4);
    out.Piece(L_GetUnderlineName(a.under));
    out.Piece(",");
    Star(out, a.set, 0x8);
    out.Piece(L_GetStrikethroughName(a.strike));
    out.Piece(",");
    Star(out, a.set, 0x10);
    out.Piece(L_GetSuperScriptName(a.subSuper));
    out.Piece(",");
    Star(out, a.set, 0x20);
    out.Hex(a.fColor);
    out.Piece(",");
    Star(out, a.set, 0x40);
    out.Hex(a.bColor);
    out.Piece(",");
    Star(out, a.set, 0x80);
    out.Piece(L_GetLanguageName(a.lang));
    out.Piece(",");
    Star(out, a.set, 0x100);
    out.Int(a.spacing);
    out.Piece(",");
    Star(out, a.set, 0x200);
    out.Int(a.scale);
    out.Piece(",");
    Star(out, a.set, 0x400);
    out.Piece(L_GetTextDirectionName(a.direction));
    out.Piece(")"); // the variant is not printed
}

// Follows the same mask-and-star scheme as CharAttr, but some fields are whole records printed by
// the helpers above. One star then covers the entire group, since the mask has no bit for a single
// value inside it.
void ParAttr(DumpText& out, const _LS_PARATTR& a) {
    constexpr uint32_t kAnchorBit = 0x800;
    out.Piece("(");
    out.Hex(a.set);
    out.Piece(",");
    Star(out, a.set, 0x1);
    out.Piece(L_GetAlignmentName(a.alignment));
    out.Piece(",");
    Star(out, a.set, 0x2);
    out.Int(a.firstLineIndent);
    out.Piece(",");
    Star(out, a.set, 0x4);
    out.Int(a.leftIndent);
    out.Piece(",");
    Star(out, a.set, 0x8);
    out.Int(a.rightIndent);
    out.Piece(",");
    Star(out, a.set, 0x10);
    out.Int(a.spaceBefore);
    out.Piece(",");
    Star(out, a.set, 0x20);
    out.Int(a.spaceAfter);
    out.Piece(",");
    Star(out, a.set, 0x40);
    LineSpacing(out, a.lineSpacing);
    out.Piece(",");
    Star(out, a.set, 0x80);
    Bullets(out, a.bullets);
    out.Piece(",");
    Star(out, a.set, 0x100);
    Pagination(out, a.pagination);
    out.Piece(",");
    Star(out, a.set, 0x200);
    DropCap(out, a.dropCap);
    out.Piece(",");
    Star(out, a.set, 0x400);
    // The number is the record's own count and may differ from what follows: a count of 3 with a
    // null array prints as "3:[],". A zero or negative count also leaves the brackets empty.
    out.Int(a.tabCount);
    out.Piece(":[");
    // The count is printed as held; the tabs only when there is an array to read them from.
    if (a.tabs)
        for (int32_t i = 0; i < a.tabCount; ++i) {
            // When tabs is not null it must point to at least tabCount entries, because nothing
            // else bounds this read.
            Tab(out, a.tabs[i]);
            // Written after the last tab too, so two tabs give both entries each followed by " , "
            // before the closing bracket.
            out.Piece(" , ");
        }
    out.Piece("],");
    // One bit stands for both names: a clear bit leaves only the comma between them.
    if (a.set & kAnchorBit) out.Piece("L_PS_ANCHOR");
    // Written in either case, so the tail is "L_PS_ANCHOR,L_PS_FLOWING_PUSHED)" with the bit set
    // and ",)" with it clear. A reader can thus count on the same number of separators.
    out.Piece(",");
    if (a.set & kAnchorBit) out.Piece("L_PS_FLOWING_PUSHED");
    out.Piece(")");
}

// "{" each identifier and a comma "}".
template <class List> void ObjIds(DumpText& out, const List& list) {
    // Works for any list whose ForEach hands over an _LS_OBJID, which lets the object id list and
    // the textlike list share it. An empty list prints as "{}".
    out.Piece("{");
    list.ForEach([&](_LS_OBJID id) {
        vantu::DumpObjId(out, id);
        // The comma follows each identifier, the last included: two identifiers print as
        // "{first,second,}".
        out.Piece(",");
    });
    out.Piece("}");
}

} // namespace

// ---- geometry and decoration ---------------------------------------------------------------------------

void L_AddPageSizeStr(char* dst, _LS_PAGESIZE size, size_t* remaining) {
    // The literal format puts spaces inside the parentheses: a width of 5 and a height of 7 give
    // "( 5, 7 )". The dumps that go through Pair do not use this format.
    DumpText(dst, remaining).Printf("( %d, %d )", size.width, size.height);
}

void L_AddMarginStr(char* dst, _LS_MARGIN margin, size_t* remaining) {
    DumpText(dst, remaining)
        .Printf("( %d, %d, %d, %d )", margin.left, margin.top, margin.right, margin.bottom);
}

void L_AddRectStr(char* dst, tagRECT rect, size_t* remaining) {
    DumpText out(dst, remaining);
    Rect(out, rect);
}

void L_AddPositionStr(char* dst, _LS_POSITION position, size_t* remaining) {
    DumpText out(dst, remaining);
    Pair(out, position.x, position.y);
}

void L_AddCountRangeStr(char* dst, _LS_COUNTRANGE range, size_t* remaining) {
    DumpText out(dst, remaining);
    Pair(out, range.first, range.last);
}

void L_AddColumnSizeStr(char* dst, _LS_COLUMNSIZE size, size_t* remaining) {
    DumpText out(dst, remaining);
    // The second number is the space after the column, not a height, although the pair looks like
    // the one L_AddSize prints.
    Pair(out, size.width, size.spaceAfter);
}

void L_AddSize(char* dst, tagSIZE size, size_t* remaining) {
    DumpText out(dst, remaining);
    Pair(out, size.cx, size.cy);
}

void L_AddRoundCornerStr(char* dst, _LS_ROUNDCORNER corner, size_t* remaining) {
    // The cast passes the corners as a plain 32-bit number, so they are printed numerically,
    // whereas L_AddShadowStr prints its corner by name.
    DumpText(dst, remaining).Fields(", ", static_cast<uint32_t>(corner.corners), corner.radius);
}

void L_AddShadowStr(char* dst, _LS_SHADOW shadow, size_t* remaining) {
    DumpText(dst, remaining).Fields(", ", L_GetRectCornerName(shadow.corner), shadow.size);
}

void L_AddPatternStr(char* dst, _LS_PATTERN pattern, size_t* remaining) {
    // AsHex makes Fields print the color in hexadecimal; L_AddLineAttrStr does the same for the
    // line color.
    DumpText(dst, remaining).Fields(", ", L_GetPatternTypeName(pattern.type), AsHex{pattern.color});
}

void L_AddLineAttrStr(char* dst, _LS_LINEATTR line, size_t* remaining) {
    DumpText(dst, remaining).Fields(",", L_GetLineStyleName(line.style), line.width, AsHex{line.color});
}

void L_AddRelativeToStr(char* dst, _LS_RELATIVETO relative, size_t* remaining) {
    DumpText(dst, remaining)
        .Fields(",", L_GetRelativeName(relative.first), L_GetRelativeName(relative.second));
}

void L_AddAnchorStr(char* dst, _LS_ANCHOR anchor, size_t* remaining) {
    DumpText out(dst, remaining);
    out.Piece("(");
    out.Piece(L_GetFlowTypeName(anchor.type));
    out.Piece(",");
    // The object goes through the core's identifier dump rather than Int, so it reads the same
    // here as in the identifier lists.
    vantu::DumpObjId(out, anchor.object);
    out.Piece(")");
}

// Takes remaining before the record, while many neighbours take it last. The order differs from
// function to function, so check the signature at each call.
void L_AddShapeStr(char* dst, size_t* remaining, _LS_SHAPE shape) {
    DumpText out(dst, remaining);
    out.Piece("(");
    Rect(out, shape.bound);
    out.Piece(",");
    out.Int(shape.count);
    // The count is printed as held; the rectangles only when there is an array to read them from.
    if (shape.rects)
        for (int32_t i = 0; i < shape.count; ++i) Rect(out, shape.rects[i]);
    out.Piece(")");
}

// ---- format records --------------------------------------------------------------------------------------

void L_AddLineSpaceingStr(char* dst, _LS_LINESPACING spacing, size_t* remaining) {
    DumpText out(dst, remaining);
    LineSpacing(out, spacing);
}

void L_AddPaginationStr(char* dst, _LS_PAGINATION pagination, size_t* remaining) {
    DumpText out(dst, remaining);
    Pagination(out, pagination);
}

void L_AddDropCap(char* dst, size_t* remaining, _LS_DROPCAP dropCap) {
    DumpText out(dst, remaining);
    DropCap(out, dropCap);
}

void L_AddTabStr(char* dst, _LS_TAB tab, size_t* remaining) {
    DumpText out(dst, remaining);
    Tab(out, tab);
}

void L_AddFontAttrStr(char* dst, _LS_FONTATTR font, size_t* remaining) {
    DumpText out(dst, remaining);
    out.Piece("(");
    out.Piece(L_GetFontFamilyName(font.family));
    out.Piece(", ");
    out.Piece(L_GetFontPitchName(font.pitch));
    out.Piece(", ");
    out.Utf8(font.name);
    out.Piece(")");
}

void L_AddBulletsStr(char* dst, size_t* remaining, _LS_BULLETS bullets) {
    DumpText out(dst, remaining);
    Bullets(out, bullets);
}

void L_AddPFontStr(char* dst, size_t* remaining, _LS_PFONT font) {
    DumpText out(dst, remaining);
    // The longest form of this piece is 82 characters: the reserve rule cuts it to fit.
    out.Printf("( %d, 0x%x, %d, %d, %d; %d, %d, 0x%x, 0x%x, %d, %d ", font.smallCaps, font.style,
               font.highCount, font.highSize, font.lowCount, font.lowSize, font.aux3, font.bColor,
               font.fColor, font.slant, font.boldness);
    // The format above ends in a space without a comma, so only that space separates boldness from
    // the underline flag; the later pieces bring their own ", ".
    out.Bool(font.underline);
    out.Piece(", ");
    out.Bool(font.strikethrough);
    out.Piece(", ");
    out.Piece(L_GetSuperScriptName(font.subSuper));
    out.Piece(", ");
    out.Bool(font.auxFlag);
    out.Piece(")");
}

void L_AddCharAttrStr(char* dst, size_t* remaining, _LS_CHARATTR attr) {
    DumpText out(dst, remaining);
    CharAttr(out, attr);
}

void L_AddParAttrStr(char* dst, size_t* remaining, _LS_PARATTR attr) {
    DumpText out(dst, remaining);
    ParAttr(out, attr);
}

void L_AddLetterStr(char* dst, size_t* remaining, _LS_LETTER letter) {
    // The code appears as a decimal number and as the character of its low byte only: 0x4E2D
    // prints as 20013 and '-', from 0x2D. L_AddLetterStrIdx shows the real character instead.
    DumpText(dst, remaining)
        .Printf("( %d='%c', %d, %d, ( %d, %d; %d, %d ), %d, %d, 0x%x, %d )", letter.code, letter.code & 0xFF,
                letter.aux8b, static_cast<int32_t>(letter.aux32a), letter.rect.left, letter.rect.top,
                letter.rect.right, letter.rect.bottom, letter.baseline, letter.aux8a, letter.makeUp,
                static_cast<int32_t>(letter.aux32b));
}

void L_AddLetterStrIdx(char* dst, size_t* remaining, int32_t index, _LS_LETTER letter) {
    // The second unit terminates the string for the conversion; a code of 0 therefore converts to
    // empty text.
    const VWCHAR code[2] = {letter.code, 0};
    // Kept in a named local because c_str() is read by the Printf below and must stay valid until
    // that call is done.
    const Utf8Str utf8 = Utf8Str::ctorwide(code); // at most 3 bytes: no allocation
    // The minimum widths line the letters up in columns and the format ends the line itself, so
    // repeated calls build a table with one row per letter. Larger values widen their column
    // rather than being cut.
    DumpText(dst, remaining)
        .Printf("%4d: '%s', 0x%04x, %3d, 0x%04x, (%5d, %5d; %5d, %5d), %5d, %3d, 0x%02x, %3d\n", index,
                utf8.c_str(), letter.code, letter.aux8b, letter.aux32a, letter.rect.left, letter.rect.top,
                letter.rect.right, letter.rect.bottom, letter.baseline, letter.aux8a, letter.makeUp,
                static_cast<int32_t>(letter.aux32b));
}

// ---- identifier lists ------------------------------------------------------------------------------------

void L_AddLocalIdListStr(char* dst, const CLLocalIdList& list, size_t* remaining) {
    DumpText out(dst, remaining);
    out.Piece("{");
    list.ForEach([&](uint32_t id) {
        // Local identifiers are printed as plain integers, unlike the object identifiers of the
        // next two functions, which go through ObjIds.
        out.Int(id);
        out.Piece(",");
    });
    out.Piece("}");
}

void L_AddObjIdListStr(char* dst, const CLObjIdList& list, size_t* remaining) {
    DumpText out(dst, remaining);
    ObjIds(out, list);
}

void L_AddTextlikeListStr(char* dst, const CLTextlikeList& list, size_t* remaining) {
    DumpText out(dst, remaining);
    ObjIds(out, list);
}

void L_AddBoxListStr(char* dst, const CLBoxList& list, size_t* remaining) {
    DumpText out(dst, remaining);
    out.Piece("{");
    // The first callback argument is left unnamed because the dump uses only the entry.
    list.ForEach([&](uint32_t, const CLBoxList::BoxEntry& e) {
        out.Fields(",", e.boxId, e.reserved1, e.reserved2, e.relParId);
        // Follows each entry, so a list that is not empty ends in ",}" like the other list dumps.
        out.Piece(",");
    });
    out.Piece("}");
}
