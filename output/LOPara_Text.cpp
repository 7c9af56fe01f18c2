#define VANTU_UNIT "LOPara"

// The running text of an output paragraph, its length and the walk over its text runs.

#include <string>

#include "blocks/Fields.h"
#include "codec/ErrorUtil.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList.h"
#include "logical/LLLogicalPage.h"
#include "output/LOPara.h"
#include "physical/LPPhysicalPage.h"
#include "tesmo/tesmo.h"

namespace {

constexpr char16_t kTab = 9;
constexpr char16_t kNewLine = 10;
constexpr char16_t kSpace = 32;
constexpr char16_t kUnreadable = 0xFFFD;

bool HasLetters(uint32_t type) {
    return type == OBJTYP_LPARA || type == OBJTYP_LTEXTLINE || type == OBJTYP_LFORMGROUP ||
           type == OBJTYP_LCHECKBOX || type == OBJTYP_LCIRCLETEXT || type == OBJTYP_LINPUTLINE;
}

void ReplaceUnreadable(char16_t* text) {
    const char16_t rejected = ChrGetRejected();
    for (; *text; ++text)
        if (*text == kUnreadable) *text = rejected;
}

// What one opened element gives the text: the units to append (letters) or its own text (a form
// group without a range of its own). Returns false for elements that give nothing.
struct Piece {
    bool letters = false;
    _LS_COUNTRANGE range{-1, -1};
};

Piece PieceOf(CLTextlikeList& list, int32_t entry, uint32_t type) {
    Piece p;
    if (!HasLetters(type)) return p;
    list.GetRange(p.range, entry);
    p.letters = p.range.first != -1 && p.range.last != -1;
    return p;
}

// The one place that knows how a form group without a letter range of its own contributes.
void FormGroupText(CVantuObject* group, std::u16string& text) {
    const vantu::OutFormGroupServices& fg = vantu::GetOutFormGroupServices();
    if (group && fg.getText) {
        std::u16string own;
        fg.getText(*group, own);
        text += own;
    }
}
uint32_t FormGroupTextLength(CVantuObject* group) {
    const vantu::OutFormGroupServices& fg = vantu::GetOutFormGroupServices();
    return group && fg.getTextLength ? fg.getTextLength(*group) : 0;
}

} // namespace

void CLOPara::GetText(const VWCHAR** text) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(text, GetObjId());
        vantu::TextlikeEntry entry(m_textlike);
        const int32_t e = entry.Index();
        std::u16string gathered;
        while (m_textlike.OpenNextTextlike(e)) {
            const uint32_t type = m_textlike.GetObjType(e);
            if (type == OBJTYP_CONST_TAB) {
                gathered += kTab;
                continue;
            }
            if (type == OBJTYP_CONST_NEWLINE) {
                gathered += kNewLine;
                continue;
            }
            const Piece p = PieceOf(m_textlike, e, type);
            if (!p.letters) {
                if (type == OBJTYP_LFORMGROUP) FormGroupText(m_textlike.GetTextlike(e), gathered);
                continue;
            }
            // A new line that ends what has been gathered runs on into the letters that follow.
            if (!gathered.empty() && gathered.back() == kNewLine) gathered.back() = kSpace;
            if (p.range.last > p.range.first) {
                auto* page = static_cast<CLPPhysicalPage*>(m_textlike.GetPhysicalPage(e));
                if (!page) V_RAISE(L_ERROR_OBJID, "Parent PhysicalPage not exist", GetObjId());
                gathered += page->GetText(p.range);
            }
        }
        ReplaceUnreadable(gathered.data());
        CVantuManager& m = *g_pVantuManager;
        m.ResetResultBuffer();
        *text = m.AppendWStringToResultBuffer(gathered.c_str());
    });
}

void CLOPara::GetTextLength(uint32_t* length) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(length, GetObjId());
        vantu::TextlikeEntry entry(m_textlike);
        const int32_t e = entry.Index();
        uint64_t sum = 0;
        while (m_textlike.OpenNextTextlike(e)) {
            const uint32_t type = m_textlike.GetObjType(e);
            if (type == OBJTYP_CONST_TAB || type == OBJTYP_CONST_NEWLINE) {
                ++sum;
                continue;
            }
            const Piece p = PieceOf(m_textlike, e, type);
            if (p.letters) {
                if (p.range.last > p.range.first) sum += static_cast<uint64_t>(p.range.last - p.range.first);
            } else if (type == OBJTYP_LFORMGROUP) {
                sum += FormGroupTextLength(m_textlike.GetTextlike(e));
            }
        }
        *length = static_cast<uint32_t>(sum);
    });
}

// ---- the run walk ----------------------------------------------------------------------------------------

void CLOPara::InitTextRunIterator() {
    V_GUARD(GetObjId(), {
        WarnIfNotOpened();
        m_onRun = false;
        RenewEntry(m_runIterator);
        m_textlike.InitTextRunIterator(m_runIterator);
    });
}

void CLOPara::SetEndOfTextRun(uint32_t makeUpBits, uint32_t afterTab) {
    V_GUARD(GetObjId(), {
        WarnIfNotOpened();
        m_textlike.SetEndOfTextRun(makeUpBits, afterTab);
    });
}

void CLOPara::SetEndOfTextRunBeforeMakeUp(uint32_t makeUpBits) {
    V_GUARD(GetObjId(), {
        WarnIfNotOpened();
        m_textlike.SetEndOfTextRunBeforeMakeUp(makeUpBits);
    });
}

void CLOPara::NextTextRun(_LS_COUNTRANGE* range, uint32_t* found) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(range, GetObjId());
        vantu::RequireArg(found, GetObjId());
        WarnIfNotOpened();
        // Before any Init there is no walk: it reports the end, the range untouched.
        *found = 0;
        if (m_runIterator < 0) return;
        const bool pageOpen = m_textlike.GetLogicalPage(m_runIterator) != nullptr;
        m_onRun = false;
        uint32_t f = 0;
        m_textlike.NextTextRun(*range, f, m_runIterator);
        *found = f;
        m_onRun = f != 0;
        // The end of the walk over a logical page reads as the page answers it.
        if (!f && pageOpen) *range = {-1, -1};
    });
}

void CLOPara::RequireRun() const {
    if (!m_onRun || m_runIterator < 0) V_RAISE(L_ERROR_CALL, "No current text run", GetObjId());
}

bool CLOPara::OnConstant() const {
    const uint32_t type = m_textlike.GetObjType(m_runIterator);
    return type == OBJTYP_CONST_TAB || type == OBJTYP_CONST_NEWLINE;
}

void CLOPara::GetTextRunText(const VWCHAR** text) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(text, GetObjId());
        RequireRun();
        CVantuManager& m = *g_pVantuManager;
        const uint32_t type = m_textlike.GetObjType(m_runIterator);
        if (type == OBJTYP_CONST_TAB || type == OBJTYP_CONST_NEWLINE) {
            const VWCHAR one[2] = {type == OBJTYP_CONST_TAB ? kTab : kNewLine, 0};
            m.ResetResultBuffer();
            *text = m.AppendWStringToResultBuffer(one);
            return;
        }
        auto* page = static_cast<CLLLogicalPage*>(m_textlike.GetLogicalPage(m_runIterator));
        if (!page) V_RAISE(L_ERROR_CALL, "No current text run", GetObjId());
        const VWCHAR* run = nullptr;
        page->GetTextRunText(&run, m_textlike.GetTextRunIterator(m_runIterator));
        if (!run) V_RAISE(L_ERROR_CALL, "No current text run", GetObjId());
        // The text is the result buffer's own copy; it is edited in place.
        auto* units = const_cast<VWCHAR*>(run);
        size_t n = 0;
        while (units[n]) ++n;
        if (n > 0 && units[n - 1] == kNewLine && !m_textlike.IsLastTextlike(m_runIterator) &&
            m_textlike.IsAtTextlikeEnd(m_runIterator))
            units[n - 1] = kSpace;
        ReplaceUnreadable(units);
        *text = run;
    });
}

void CLOPara::GetTextRunMakeUpBits(uint32_t* bits) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(bits, GetObjId());
        RequireRun();
        const uint32_t type = m_textlike.GetObjType(m_runIterator);
        if (type == OBJTYP_CONST_TAB || type == OBJTYP_CONST_NEWLINE) {
            *bits = type == OBJTYP_CONST_TAB ? 0 : 2;
            return;
        }
        auto* page = static_cast<CLLLogicalPage*>(m_textlike.GetLogicalPage(m_runIterator));
        if (!page) V_RAISE(L_ERROR_CALL, "No current text run", GetObjId());
        page->GetTextRunMakeUpBits(bits, m_textlike.GetTextRunIterator(m_runIterator));
    });
}

void CLOPara::GetTextRunFirstMakeUpBits(uint32_t* bits) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(bits, GetObjId());
        RequireRun();
        if (OnConstant()) {
            *bits = 0;
            return;
        }
        auto* page = static_cast<CLLLogicalPage*>(m_textlike.GetLogicalPage(m_runIterator));
        if (!page) V_RAISE(L_ERROR_CALL, "No current text run", GetObjId());
        page->GetTextRunFirstMakeUpBits(bits, m_textlike.GetTextRunIterator(m_runIterator));
    });
}
