// The output paragraph (type 44): one paragraph of the export layout, a child of a section, box,
// header/footer or cell, which lists it in its content list.
//
// It holds no text of its own. Its textlike list names logical paragraphs (26), text lines (31),
// form groups (56), form fields (57 to 59) and fill graphics (60) of the storage's pages, and the
// constant tab and new line; it names them only: deleting the paragraph leaves them alone, and an
// element that is deleted is dropped from the list when a walk meets it. The add and insert
// operations take any identifier, as passed, unchecked. Its second stored field names one document
// paragraph attribute (type 38) of the output document's file.
//
// Text, runs and formats are worked out at each call (LOPara_Text.cpp, LOPara_Format.cpp):
//   - the text joins the elements' letters in list order; a new line that ends what has been
//     gathered becomes a space when an element with letters follows;
//   - a run's character format: the output document's forced format first, then the run itself,
//     then (when the Is CharStyle switch is off, or the caller asks for it) the document character
//     style that applies to the run;
//   - the paragraph format: the forced paragraph format first, then the paragraph attribute, else
//     the first logical paragraph of the list, else the default paragraph format.
// The forced formats and the switches are read from the output document at every call, so a change
// made through the L_OD setters reaches every paragraph at once.
//
// Objects looked up and kept. The paragraph attribute and the first logical paragraph of the list
// are remembered by identifier, never by pointer, and held only for the length of each call that
// reads them: one that was deleted meanwhile is forgotten (the attribute id is cleared in memory and
// "DParaAttr not exist" logged; the first logical paragraph is chosen again). So the paragraph
// keeps nothing locked between calls, and closing the files in any order finds nothing left open.
//
// Walks. One walk of each kind per paragraph in memory, shared by every caller: the textlike walk,
// the text-run walk, the relative walk and the field-code, cross-reference and word-info walks
// (LOPara_Walks.cpp). A Next before its Init, or after its end, reports the end; the current-run
// getters without a current run are L_ERROR_CALL and write nothing. The walks and the relative walk
// warn "Object Not Opend" when the caller has not opened the paragraph.
//
// Stored record after the base part: the textlike list (u32 count with the spare entries, 8-byte
// identifiers, spare entries as zero identifiers), then the 8-byte attribute id as held. One layout
// for every file version.
//
// Changes refuse a read-only file with L_ERROR_READONLY "Can't Modify object" first and mark the
// paragraph modified afterwards. A required out-pointer that is null is L_ERROR_PARAMETER (the
// set flags may be null). Failures pass on stamped with this unit; anything else becomes
// L_FERROR_INTERNAL with the paragraph's identifier.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "VantuError.h"
#include "VantuRecords.h"
#include "blocks/LTextlikeList.h"
#include "blocks/MaskedFormat.h"
#include "core/VantuObject.h"

class CLDParaAttr;
class CLLPara;

namespace vantu {
class ObjectFactory;

// What the output paragraph needs of form groups (type 56), installed with the paragraph's class
// (the logical layer knows nothing of output): the group's own text and its length (used when the
// group has no letter range of its own) and its field-code (0), cross-reference (1) and word-info
// (2) walks. A walk item's range counts from the first letter of the text line in the group that
// holds it; `lineFirst` gives that letter's place on the page (-1 when unknown), so the paragraph
// can place the item in the group's stretch of its own text. Without services a form group
// contributes no own text and no walk items.
struct OutFormGroupServices {
    void (*getText)(CVantuObject& group, std::u16string& text) = nullptr;
    uint32_t (*getTextLength)(CVantuObject& group) = nullptr;
    void (*initWalk)(CVantuObject& group, int walk) = nullptr;
    void (*nextWalk)(CVantuObject& group, int walk, _LS_COUNTRANGE* range, _LS_OBJID* id,
                     int32_t* lineFirst) = nullptr;
};
// Installs the services and returns the ones replaced.
OutFormGroupServices SetOutFormGroupServices(const OutFormGroupServices& services);
const OutFormGroupServices& GetOutFormGroupServices();

// A walk entry of a textlike list for the length of one operation, rewound, given back on every way
// out (a failure while giving it back is dropped).
class TextlikeEntry {
public:
    explicit TextlikeEntry(CLTextlikeList& list) : m_list(list) {
        m_list.CreateIterator(m_index);
        m_list.ResetTextIterator(m_index);
    }
    ~TextlikeEntry() {
        try {
            m_list.DeleteIterator(m_index);
        } catch (CLError* e) {
            e->Erase();
        } catch (...) {
        }
    }
    TextlikeEntry(const TextlikeEntry&) = delete;
    TextlikeEntry& operator=(const TextlikeEntry&) = delete;
    int32_t Index() const { return m_index; }

private:
    CLTextlikeList& m_list;
    int32_t m_index = -1;
};
} // namespace vantu

class CLOPara : public CVantuObject {
public:
    static constexpr uint32_t kObjType = OBJTYP_OPARA;

    CLOPara(CVantuObjList* table, uint32_t parentLocalId);
    CLOPara(CVantuObjList* table, CLObjData& record);
    ~CLOPara() override;

    void Dump(char* buffer, size_t size) override;
    void Write(CLObjData& buffer) override;

    // ---- life and elements (LOPara.cpp) -----------------------------------------------------------
    int32_t OpenPar();
    int32_t ClosePar();
    void DeletePar();
    void Save();
    // The seven element kinds are one operation: the identifier is listed as passed.
    void AddElement(_LS_OBJID element);
    void InsertElement(_LS_OBJID after, _LS_OBJID element);
    void AddConstTab() { AddElement(kConstTab); }
    void AddConstNewLine() { AddElement(kConstNewLine); }
    void InsertConstTab(_LS_OBJID after) { InsertElement(after, kConstTab); }
    void InsertConstNewLine(_LS_OBJID after) { InsertElement(after, kConstNewLine); }
    void InitTextlikeIterator();
    // `offset` is always 0; the three outputs are 0 at the end (and before any Init).
    void NextTextlikeId(_LS_OBJID* element, L_OBJTYPE* type, uint32_t* offset);
    void ChangeTextlikeOrder(_LS_OBJID first, _LS_OBJID second);
    void GetNumberOfTextlike(uint32_t* count);
    void SetDParaAttrId(_LS_OBJID attr);
    void GetDParaAttrId(_LS_OBJID* attr);

    // ---- text and runs (LOPara_Text.cpp) ------------------------------------------------------------
    void GetText(const VWCHAR** text);
    void GetTextLength(uint32_t* length);
    void InitTextRunIterator();
    void SetEndOfTextRun(uint32_t makeUpBits, uint32_t afterTab);
    void SetEndOfTextRunBeforeMakeUp(uint32_t makeUpBits);
    void NextTextRun(_LS_COUNTRANGE* range, uint32_t* found);
    void GetTextRunText(const VWCHAR** text);
    void GetTextRunMakeUpBits(uint32_t* bits);
    void GetTextRunFirstMakeUpBits(uint32_t* bits);

    // ---- character format of the current run (LOPara_Format.cpp) --------------------------------
    void GetTextRunFontSize(int32_t* value, uint32_t* isSet, uint32_t withStyle);
    void GetTextRunFontStyle(_LE_FONTSTYLE* value, uint32_t* isSet, uint32_t withStyle);
    void GetTextRunUnderline(_LE_UNDERLINE* value, uint32_t* isSet, uint32_t withStyle);
    void GetTextRunStrikethrough(_LE_STRIKETHROUGH* value, uint32_t* isSet, uint32_t withStyle);
    void GetTextRunSubSuperScript(_LE_SUPERSCRIPT* value, uint32_t* isSet, uint32_t withStyle);
    void GetTextRunForegroundColor(uint32_t* value, uint32_t* isSet, uint32_t withStyle);
    void GetTextRunBackgroundColor(uint32_t* value, uint32_t* isSet, uint32_t withStyle);
    void GetTextRunLanguage(LANGUAGES* value, uint32_t* isSet, uint32_t withStyle);
    void GetTextRunCharSpacing(int32_t* value, uint32_t* isSet, uint32_t withStyle);
    void GetTextRunFontScale(int32_t* value, uint32_t* isSet, uint32_t withStyle);
    void GetTextRunTextDirection(_LE_TEXTDIRECTION* value, uint32_t* isSet, uint32_t withStyle);
    void GetTextRunFontVariant(uint32_t* value, uint32_t* isSet, uint32_t withStyle);
    void GetTextRunFormat(_LS_CHARATTR* format, uint32_t withStyle);
    void GetTextRunFontId(_LS_OBJID* font, uint32_t withStyle);
    void GetTextRunCharStyle(_LS_OBJID* style, uint32_t withStyle);

    // ---- paragraph format (LOPara_Format.cpp) ---------------------------------------------------------
    void GetParFormat(_LS_PARATTR* format, uint32_t withStyle);
    void GetAlignment(_LE_ALIGNMENT* value, uint32_t* isSet, uint32_t withStyle);
    void GetFirstLineIndent(int32_t* value, uint32_t* isSet, uint32_t withStyle);
    void GetLeftIndent(int32_t* value, uint32_t* isSet, uint32_t withStyle);
    void GetRightIndent(int32_t* value, uint32_t* isSet, uint32_t withStyle);
    void GetSpaceBefore(int32_t* value, uint32_t* isSet, uint32_t withStyle);
    void GetSpaceAfter(int32_t* value, uint32_t* isSet, uint32_t withStyle);
    void GetLineSpacing(_LS_LINESPACING* value, uint32_t* isSet, uint32_t withStyle);
    void GetBullets(_LS_BULLETS* value, uint32_t* isSet, uint32_t withStyle);
    void GetPagination(_LS_PAGINATION* value, uint32_t* isSet, uint32_t withStyle);
    void GetDropCap(_LS_DROPCAP* value, uint32_t* isSet, uint32_t withStyle);
    void GetTabs(const _LS_TAB** tabs, uint32_t* count);
    void InitTabIterator();
    void NextTab(_LS_TAB* tab, uint32_t* found);
    void GetParStyle(_LS_OBJID* style);

    // ---- walks (LOPara_Walks.cpp) -------------------------------------------------------------------
    void InitRelativeIterator();
    void NextRelativeId(_LS_OBJID* id);
    void GetNumberOfRelative(uint32_t* count);
    enum class Walk { kFieldCode = 0, kCrossRef = 1, kWordInfo = 2 };
    void InitTextlikeWalk(Walk walk);
    void NextTextlikeWalk(Walk walk, _LS_COUNTRANGE* range, _LS_OBJID* id);
    void IsFormInPara(uint32_t* isForm);

    // For the dumps and tests.
    CLTextlikeList& Textlike() { return m_textlike; }
    _LS_OBJID StoredDParaAttr() const { return m_dParaAttr; }

private:
    static constexpr _LS_OBJID kConstTab = _LS_OBJID{0xFFFFFFFFu} << 32;
    static constexpr _LS_OBJID kConstNewLine = _LS_OBJID{0xFFFFFFFEu} << 32;

    // An object held for the length of one call: its lock is given back on every way out.
    class Hold {
    public:
        Hold() = default;
        Hold(CVantuObjList* table, _LS_OBJID id, CVantuObject* object)
            : m_table(table), m_id(id), m_object(object) {}
        Hold(Hold&& other) noexcept
            : m_table(other.m_table), m_id(other.m_id), m_object(std::exchange(other.m_object, nullptr)) {}
        Hold& operator=(Hold&&) = delete;
        ~Hold();
        explicit operator bool() const { return m_object != nullptr; }
        template <class T> T* As() const { return static_cast<T*>(m_object); }

    private:
        CVantuObjList* m_table = nullptr;
        _LS_OBJID m_id = 0;
        CVantuObject* m_object = nullptr;
    };

    // The output document's settings as they stand now, read with the document held for the
    // length of the read; "Output Document not exist" when the file has none.
    struct Settings {
        _LS_CHARATTR forcedChar{};
        _LS_OBJID forcedFont = 0;
        CLParaFormat forcedPar;
        uint32_t isFieldCode = 0;
        uint32_t isCrossRef = 0;
        uint32_t isWordInfo = 0;
        uint32_t isCharStyle = 0;
        uint32_t isParaStyle = 0;
    };
    Settings ReadSettings();

    // The paragraph attribute, held, when the id names one; nothing otherwise, with the id cleared
    // and the loss logged when it names none.
    Hold Attribute();
    // The first logical paragraph of the list (the one found first, while it exists), held;
    // nothing when the list has none.
    Hold FirstLPara();

    // A walk entry: created anew (the old one given back) by an Init.
    void RenewEntry(int32_t& entry);
    // The current run of the run walk, or L_ERROR_CALL.
    void RequireRun() const;
    bool OnConstant() const;
    // The document character style of the current run (0 outside a storage or when none lists the
    // run's page style), and the one that applies to it (falling back to the attribute's style).
    _LS_OBJID RunDCharStyle();
    _LS_OBJID EffectiveDCharStyle();
    template <class M, class V>
    void GetRunField(const vantu::CharField<M>& field, V* value, uint32_t* isSet, uint32_t withStyle,
                     const Settings& settings);
    // The container whose box list places objects relative to this paragraph, 0 when none.
    template <class Use> void WithRelativeContainer(Use&& use);
    // Starts the current element's own walk of the kind, when it takes part.
    void StartElementWalk(Walk walk);

    CLTextlikeList m_textlike;
    _LS_OBJID m_dParaAttr = 0;
    // Not stored.
    uint32_t m_relativeCursor = 0;
    _LS_OBJID m_firstLPara = 0;
    int32_t m_textlikeIterator = -1;
    int32_t m_runIterator = -1;
    int32_t m_walkIterators[3] = {-1, -1, -1};
    // The run walk stands on a run (the last NextTextRun reported one).
    bool m_onRun = false;
};

// Registers the class of type 44 with the object factory.
void RegisterOutputParaClasses(vantu::ObjectFactory& factory);
