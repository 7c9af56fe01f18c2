// The output document (type 43): the root object of an output-document file, the layout a caller
// builds for export.
//
// A storage makes its output document as a file of its own (CLStorageHeader::AddNewOutputDocument);
// the file's table makes the object with the new form below and keeps one lock on it while it is
// open. Identifiers of the file's objects carry the storage's slot and page 0xFFFF.
//
// It holds the ordered list of its sections (type 47), a list of document paragraph attributes
// (type 38) it owns, and the settings of the whole export: the forced character format, the forced
// font (a document font of its own file, type 34), the forced paragraph format with its tabs, the
// default tab, five switches (word infos, cross references, field codes, character styles,
// paragraph styles) and the default code page.
//
// The logical document. Every lock of the output document holds one lock of the storage's logical
// document, which is named by its local id in the storage's table and looked up again at every
// use: the storage may unload it first when it closes, and nothing here keeps a pointer to it. The
// one exception is the lock the table of a new file keeps (see m_awaitingStandingLock). A storage
// without a logical document cannot lock its output document for a caller ("Bad localId"). The
// document's character and paragraph styles are walked through it (LODocStyles.h), gated by the
// character-style and paragraph-style switches.
//
// Formats. A setter ORs the given mask in and copies the flagged fields in bit order; a refused
// value (size or scale below 1, space before or after below 0, a negative tab count, a null tab
// array with a positive count) stops the copy there: the mask stays widened, the fields before it
// are copied, those from it on keep their values, and the change made so far is marked modified so
// that it reaches the file as it stands in memory. The forced tabs are kept sorted by position
// (equal positions keep their given order); the getters hand them out as a copy in the calling
// thread's result buffer.
//
// Stored record after the base part: section list, paragraph-attribute list, i32 default tab, the
// forced character format in the layout of the file's version (52, 48, 44 or 40 bytes; the older
// layouts store the mask without the scale bit, and without the bits of the fields they do not
// hold: direction below 48 bytes, variant below 52; a load clears those bits too), u32 forced font,
// the forced paragraph format in the newest layout whatever the version (tabs included), the five
// switches and the code page as u32.
//
// Changes refuse a read-only file with L_ERROR_READONLY "Can't Modify object" first and mark the
// document modified afterwards. Failures pass on stamped with this unit; anything else becomes
// L_FERROR_INTERNAL.
#pragma once

#include <cstdint>
#include <memory>

#include "VantuRecords.h"
#include "blocks/ChildList.h"
#include "blocks/MaskedFormat.h"
#include "core/LLocalIdList.h"
#include "core/VantuObject.h"
#include "output/LODocStyles.h"

namespace vantu {
class ObjectFactory;
}

class CLOOutputDocument : public CVantuObject {
public:
    static constexpr uint32_t kObjType = OBJTYP_OUTPUTDOCUMENT;
    // The default tab of a new document, in twips, and its code page.
    static constexpr int32_t kDefaultTab = 1440;
    static constexpr uint32_t kDefaultCodePage = 437;
    static constexpr uint32_t kSectionType = 47;

    // A new document: no parent, no local id yet, the default settings.
    explicit CLOOutputDocument(CVantuObjList* table);
    // The load form: the base part (another type fails "Bad object Type"), then the fields.
    CLOOutputDocument(CVantuObjList* table, CLObjData& record);
    ~CLOOutputDocument() override;

    void OnOpen() override;
    void OnClose() override;
    void Dump(char* buffer, size_t size) override;
    // 34: the forced font is cleared when it is that font; 38 and 47: the id leaves its list.
    void RemoveChild(uint32_t childType, uint32_t childLocalId) override;
    void DeleteChildren() override;
    void Write(CLObjData& buffer) override;

    int32_t OpenOutputDoc();
    int32_t CloseOutputDoc();
    void GetVersion(uint32_t* version);

    // ---- lists ----------------------------------------------------------------------------------
    vantu::ChildList Sections() { return vantu::ChildList(*this, m_sections, "LOOutputDocument"); }
    vantu::ChildList ParaAttrs() { return vantu::ChildList(*this, m_paraAttrs, "LOOutputDocument"); }
    // The parked object, which must be a section, right after `after` (first for a null one).
    void InsertThisSection(_LS_OBJID after);
    _LS_OBJID AddDParaAttr();

    // ---- the logical document's styles ----------------------------------------------------------
    using StyleKind = vantu::DocumentStyleLists::Kind;
    void CreateStyleIterator(StyleKind kind, L_ITERATOR* handle);
    void DeleteStyleIterator(StyleKind kind, L_ITERATOR handle);
    void InitStyleIterator(StyleKind kind, L_ITERATOR handle, int32_t fromEnd);
    void NextStyleId(StyleKind kind, _LS_OBJID* id, L_ITERATOR handle);
    void PrevStyleId(StyleKind kind, _LS_OBJID* id, L_ITERATOR handle);
    void GetNumberOfStyle(StyleKind kind, uint32_t* count);

    // ---- forced formats -------------------------------------------------------------------------
    void SetForcedCharFormat(const _LS_CHARATTR& format);
    void ClearCharFormatSetBits(uint32_t bits);
    void GetForcedCharFormat(_LS_CHARATTR* format);
    _LS_OBJID NewForcedFontId();
    void GetForcedFontId(_LS_OBJID* font);
    void SetForcedParFormat(const _LS_PARATTR& format);
    void SetForcedTabs(const _LS_TAB* tabs, int32_t count);
    void ClearParFormatSetBits(uint32_t bits);
    void GetForcedParFormat(_LS_PARATTR* format);
    void GetForcedTabs(_LS_TAB** tabs, int32_t* count);
    void SetForcedDropCap(const _LS_DROPCAP& dropCap);
    void GetForcedDropCap(_LS_DROPCAP* dropCap, uint32_t* isSet);

    // ---- plain settings ---------------------------------------------------------------------------
    void SetDefaultTab(int32_t value);
    void GetDefaultTab(int32_t* value);
    void SetIsWordInfo(uint32_t value);
    void GetIsWordInfo(uint32_t* value);
    void SetIsCrossRef(uint32_t value);
    void GetIsCrossRef(uint32_t* value);
    void SetIsFieldCode(uint32_t value);
    void GetIsFieldCode(uint32_t* value);
    void SetIsCharStyle(uint32_t value);
    void GetIsCharStyle(uint32_t* value);
    void SetIsParaStyle(uint32_t value);
    void GetIsParaStyle(uint32_t* value);
    void SetDefCodePage(_LE_CODEPAGE value);
    void GetDefCodePage(_LE_CODEPAGE* value);

    // For the output content, which reads the settings in place.
    const _LS_CHARATTR& ForcedCharFormat() const { return m_forcedChar; }
    const CLParaFormat& ForcedParFormat() const { return m_forcedPar; }
    uint32_t ForcedFontLocalId() const { return m_forcedFont; }
    int32_t DefaultTab() const { return m_defaultTab; }
    // The logical document this one holds (0 before the first lock).
    uint32_t LogicalDocumentLocalId() const { return m_logicalDoc; }

private:
    // The storage's table, where the logical document lives; null for a file opened by itself.
    CVantuObjList* StorageTable() const;
    vantu::DocumentStyleLists& Styles();
    bool StyleSwitch(StyleKind kind) const {
        return (kind == StyleKind::kChar ? m_isCharStyle : m_isParaStyle) != 0;
    }

    CLLocalIdList m_sections;
    CLLocalIdList m_paraAttrs;
    int32_t m_defaultTab = kDefaultTab;
    _LS_CHARATTR m_forcedChar;
    uint32_t m_forcedFont = 0;
    CLParaFormat m_forcedPar;
    uint32_t m_isWordInfo = 1;
    uint32_t m_isCrossRef = 1;
    uint32_t m_isFieldCode = 1;
    uint32_t m_isCharStyle = 1;
    uint32_t m_isParaStyle = 1;
    uint32_t m_codePage = kDefaultCodePage;
    // Not stored: the logical document's local id in the storage table, and how many of its locks
    // this object holds (one per own lock).
    uint32_t m_logicalDoc = 0;
    int32_t m_heldDocLocks = 0;
    // A new document's table takes one lock on it when it creates the file and keeps it while the
    // file is open. That lock holds no lock of the logical document: the storage would otherwise
    // always find an object left open when it closes, and a storage may make its output document
    // before its logical document. Every lock a caller takes (a call, L_ODOpenOutputDoc) holds one.
    bool m_awaitingStandingLock = false;
    std::unique_ptr<vantu::DocumentStyleLists> m_styles;
};

// Registers the class of type 43 (load and new forms) with the object factory.
void RegisterOutputClasses(vantu::ObjectFactory& factory);
