// Names of enumeration values, result codes, object types, code pages, page-state bits and
// languages, for printing what the library hands back.
//
// Every function here works without an initialised library, takes no lock and never fails: a
// value it has no name for gives "Unknown Type" ("Unknown" for the style state). The returned text
// is constant and lives as long as the library; the caller never frees it. The one exception is
// the text L_GetLanguageName formats for a language without a name: it lies in a buffer of the
// calling thread and is overwritten by that thread's next such call.
//
// The arguments are plain 32-bit values, so an enumerator, a stored u32 field or any other number
// may be passed. A dense set is looked up by index, compared as unsigned, so negative values are
// out of range.
#pragma once

#include "VantuEnums.h"
#include "VantuTypes.h"

extern "C" {

// Dense sets: the name of a value of the enumeration given on the right, which counts from 0
// unless it says otherwise; "Unknown Type" past its end.
VANTU_API const char* L_GetLineStyleName(uint32_t lineStyle);             // _LE_LINESTYLE
VANTU_API const char* L_GetFontStyleName(uint32_t fontStyle);             // _LE_FONTSTYLE
VANTU_API const char* L_GetUnderlineName(uint32_t underline);             // _LE_UNDERLINE
VANTU_API const char* L_GetStrikethroughName(uint32_t strikethrough);     // _LE_STRIKETHROUGH
VANTU_API const char* L_GetSuperScriptName(uint32_t superScript);         // _LE_SUPERSCRIPT, from 1
VANTU_API const char* L_GetTextDirectionName(uint32_t textDirection);     // _LE_TEXTDIRECTION
VANTU_API const char* L_GetFlowTypeName(uint32_t flowType);               // _LE_FLOWTYPE
VANTU_API const char* L_GetAlignmentName(uint32_t alignment);             // _LE_ALIGNMENT
VANTU_API const char* L_GetLineSpacingTypeName(uint32_t lineSpacingType); // _LE_LINESPACINGTYPE
VANTU_API const char* L_GetBulletsTypeName(uint32_t bulletsType);         // _LE_BULLETSTYPE
VANTU_API const char* L_GetBulletsSpaceName(uint32_t bulletsSpace);       // _LE_BULLETSSPACE
VANTU_API const char* L_GetBulletsChrName(uint32_t bulletsChr);           // _LE_BULLETSCHR
VANTU_API const char* L_GetBulletsFormatName(uint32_t bulletsFormat);     // _LE_BULLETSFORMAT
VANTU_API const char* L_GetStartParName(uint32_t startPar);               // _LE_STARTPAR
VANTU_API const char* L_GetLeadingCharName(uint32_t leadingChar);         // _LE_LEADINGCHAR
VANTU_API const char* L_GetDropCapTypeName(uint32_t dropCapType);         // _LE_DROPCAPTYPE
VANTU_API const char* L_GetRelativeName(uint32_t relative);               // _LE_RELATIVE
VANTU_API const char* L_GetFontFamilyName(uint32_t fontFamily);           // _LE_FONTFAMILY
VANTU_API const char* L_GetFontPitchName(uint32_t fontPitch);             // _LE_FONTPITCH
VANTU_API const char* L_GetRectCornerName(uint32_t rectCorner);           // _LE_RECTCORNER, one bit
VANTU_API const char* L_GetPatternTypeName(uint32_t patternType);         // _LE_PATTERNTYPE
VANTU_API const char* L_GetZoneTypeName(uint32_t zoneType);               // _LE_ZONETYPE
VANTU_API const char* L_GetZoneOriginName(uint32_t zoneOrigin);           // _LE_ZONEORIGIN
VANTU_API const char* L_GetDirectionName(uint32_t direction);             // _LE_DIRECTION
VANTU_API const char* L_GetAreaTypeName(uint32_t areaType);               // _LE_AREATYPE
VANTU_API const char* L_GetColletionTypeName(uint32_t collectionType);    // _LE_COLLECTIONTYPE
VANTU_API const char* L_GetFieldCodeTypeName(uint32_t fieldCodeType);     // _LE_FIELDCODETYPE
VANTU_API const char* L_GetPicTypeName(uint32_t picType);                 // _LE_PICTYPE
VANTU_API const char* L_GetGroupTypeName(uint32_t groupType);             // _LE_GROUPTYPE
VANTU_API const char* L_GetCellTypeName(uint32_t cellType);               // _LE_CELLTYPE
VANTU_API const char* L_GetStyleStateName(uint32_t styleState);           // _LE_STYLESTATE; "Unknown"
VANTU_API const char* L_GetHdrFooterTypeName(uint32_t hdrFooterType);     // _LE_HDRFOOTERTYPE
VANTU_API const char* L_GetWhereVisibleTypeName(uint32_t whereVisible);   // _LE_WHEREVISIBLETYPE, from 1
VANTU_API const char* L_GetRenderTableTypeName(uint32_t renderTableType); // _LE_RENDERTABLETYPE
VANTU_API const char* L_GetWrappingModeName(uint32_t wrappingMode);       // _LE_WRAPPINGMODE
VANTU_API const char* L_GetSectionStartName(uint32_t sectionStart);       // _LE_SECTIONSTART
VANTU_API const char* L_GetVertAlignmentName(uint32_t vertAlignment);     // _LE_VERTALIGNMENT
VANTU_API const char* L_GetTableTypeName(uint32_t tableType);             // _LE_TABLETYPE
VANTU_API const char* L_GetFrameTypeName(uint32_t frameType);             // _LE_FRAMETYPE
VANTU_API const char* L_GetRotationName(uint32_t rotation);               // _LE_ROTATION
VANTU_API const char* L_GetFormTypeName(uint32_t formType);               // _LE_FORMTYPE
VANTU_API const char* L_GetLangGroupName(uint32_t langGroup);             // _LE_LANGGROUP
VANTU_API const char* L_GetObjTypeName(uint32_t objType);                 // L_OBJTYPE

// Sparse sets: only the listed values have names.
VANTU_API const char* L_GetErrorName(RECERR code);
VANTU_API const char* L_GetCodePageName(uint32_t codePage);         // _LE_CODEPAGE
VANTU_API const char* L_GetPageStateName(uint32_t pageStateBit);    // _LE_PAGESTATE: one bit, not a set
VANTU_API const char* L_GetFontPropertyName(uint32_t fontProperty); // _LE_FONTPROPERTY

// The engine's name for ids 0 to 126 that have one, "LANG_NO" and "LANG_AUTO" for the two fixed
// ids, else "Unknown Type (0x%08x)" formatted into the calling thread's buffer.
VANTU_API const char* L_GetLanguageName(LANGUAGES id);

} // extern "C"
