#define VANTU_UNIT "Defaults"

#include "blocks/Defaults.h"

namespace vantu {

_LS_CHARATTR DefaultCharFormat() {
    _LS_CHARATTR a{};
    a.set = 0;
    a.size = 1000;
    a.style = L_FS_NONE;
    a.under = L_UL_NONE;
    a.strike = L_ST_NONE;
    a.subSuper = L_SU_NONE;
    a.fColor = kColorDefaultFore;
    a.bColor = kColorDefaultBack;
    a.lang = LANG_NO;
    a.spacing = 0;
    a.scale = 1000;
    a.direction = L_TD_DEFAULT;
    a.variant = 0;
    return a;
}

_LS_PARATTR DefaultParaFormat() {
    _LS_PARATTR p{};
    p.set = 0;
    p.alignment = L_ALIGN_LEFT;
    p.firstLineIndent = 720;
    p.leftIndent = 720;
    p.rightIndent = 720;
    p.spaceBefore = 720;
    p.spaceAfter = 720;
    p.lineSpacing = {L_LST_SINGLE, 0, 0};
    p.bullets.character = 0x2022;
    p.bullets.type = L_BULT_NONE;
    p.bullets.space = L_BULS_NONE;
    p.pagination = {L_SP_CONTINUE, 0, 0};
    p.dropCap = {L_DROP_NONE, 2, 144, 0, 1000};
    p.tabs = nullptr;
    p.tabCount = 0;
    return p;
}

_LS_MARGIN DefaultMargin() { return _LS_MARGIN{0, 0, 0, 0}; }

_LS_LINEATTR DefaultLineAttr() { return _LS_LINEATTR{L_LS_NOSET, 20, kColorDefaultFore}; }

_LS_PAGESIZE DefaultPageSize() { return _LS_PAGESIZE{12240, 15840}; }

_LS_LETTER DefaultLetter() {
    _LS_LETTER l{};
    l.code = 32;
    return l;
}

_LS_PFONT DefaultPFont() { return _LS_PFONT{}; }

_LS_LINENUMBERINGATTR DefaultLineNumberingAttr() { return _LS_LINENUMBERINGATTR{-1, 0, 0}; }

_LS_OLINENUMBERINGATTR DefaultOLineNumberingAttr() { return _LS_OLINENUMBERINGATTR{}; }

} // namespace vantu
