#define VANTU_UNIT "LPWordInfo"

#include "physical/LPWordInfo.h"

#include <cstring>
#include <string>

#include "VantuDump.h"
#include "blocks/Fields.h"
#include "codec/ErrorUtil.h"
#include "codec/LObjData.h"
#include "core/VantuObjList.h"
#include "physical/LPPhysicalPage.h"

CLPWordInfo::CLPWordInfo(CVantuObjList* table, uint32_t parentLocalId)
    : CVantuObject(table, OBJTYP_PWORDINFO, parentLocalId) {}

namespace {

// The fields behind the base part, in their stored order. The load form reads them into the word
// info; the opening's check reads them through sinks that keep nothing, so both make the very
// same checks and cannot drift apart.
template <class Shape, class Words>
void ReadFields(CLObjData& record, Shape& shape, Words& words, vantu::AnchorPair& anchors, uint32_t& flags) {
    shape.Read(record);
    words.Read(record);
    record.ReadOffsetId(anchors.begin);
    record.ReadOffsetId(anchors.end);
    record.ReadU32(flags);
}

struct PassedWords {
    bool Read(CLObjData& record) { return record.PassStringList(); }
};

} // namespace

CLPWordInfo::CLPWordInfo(CVantuObjList* table, CLObjData& record)
    : CVantuObject(table, OBJTYP_PWORDINFO, record) {
    V_GUARD(GetObjId(), { ReadFields(record, m_shape, m_words, m_anchors, m_flags); });
}

void CLPWordInfo::CheckRecord(CVantuObjList& table, CLObjData& record) {
    // A page holds hundreds of word infos and a read seldom asks for them: the opening checks each
    // record without building it.
    CheckStored(VANTU_UNIT, __LINE__, table, kObjType, record, [&] {
        vantu::PassedShape shape;
        PassedWords words;
        vantu::AnchorPair anchors;
        uint32_t flags = 0;
        ReadFields(record, shape, words, anchors, flags);
    });
}

CLPWordInfo::~CLPWordInfo() = default;

int32_t CLPWordInfo::OpenPWordInfo() {
    return V_GUARD(GetObjId(), { return vantu::OpenObject(*this); });
}

int32_t CLPWordInfo::ClosePWordInfo() {
    return V_GUARD(GetObjId(), { return vantu::CloseObject(*this); });
}

void CLPWordInfo::DeletePWordInfo() {
    V_GUARD(GetObjId(), {
        m_anchors.RemoveOn(*this, vantu::AnchorPair::kParent);
        // The word info is destroyed here: nothing of it is touched afterwards.
        Delete();
    });
}

void CLPWordInfo::SetShape(_LS_SHAPE shape) {
    V_GUARD_SELF({
        CheckWritable();
        m_shape.Set(shape, GetObjId());
        MarkModified();
    });
}

void CLPWordInfo::GetShape(_LS_SHAPE* shape) {
    V_GUARD(GetObjId(), { m_shape.Get(shape, GetObjId()); });
}

void CLPWordInfo::AddAlternativeWord(const VWCHAR* word) {
    V_GUARD_SELF({
        CheckWritable();
        // The identifier is made only for the failure that names it.
        if (!word) vantu::RequireArg(word, GetObjId());
        m_words.Add(word);
        MarkModified();
    });
}

void CLPWordInfo::InitAlternativeWordIterator() {
    V_GUARD(GetObjId(), {
        WarnIfNotOpened();
        m_words.InitIterator();
    });
}

void CLPWordInfo::NextAlternativeWord(const VWCHAR** word) {
    V_GUARD(GetObjId(), {
        WarnIfNotOpened();
        vantu::RequireArg(word, GetObjId());
        std::u16string text;
        if (m_words.Next(text) == 0) {
            *word = nullptr;
            return;
        }
        vantu::NameToResultBuffer(text, word, GetObjId());
    });
}

uint32_t CLPWordInfo::GetNumberOfAlternativeWord(uint32_t* count) {
    return V_GUARD(GetObjId(), {
        vantu::RequireArg(count, GetObjId());
        *count = m_words.GetCount();
        return *count;
    });
}

void CLPWordInfo::DeleteAlternativeWord(const VWCHAR* word) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        vantu::RequireArg(word, GetObjId());
        m_words.Remove(word);
        MarkModified();
    });
}

void CLPWordInfo::DeleteAllAlternativeWord() {
    V_GUARD(GetObjId(), {
        CheckWritable();
        m_words.Clear();
        MarkModified();
    });
}

void CLPWordInfo::SetRange(_LS_COUNTRANGE range) {
    V_GUARD_SELF({
        vantu::PageHold page;
        page.OpenParent(*this);
        // The page's list learns the new keys before the old anchors go, so that a refusal there
        // leaves list, anchors and word as they were.
        m_anchors.Replace(*page, range, m_localId);
        MarkModified();
        page.Release();
    });
}

void CLPWordInfo::GetRange(_LS_COUNTRANGE* range) {
    V_GUARD(GetObjId(), { m_anchors.ReadOn(*this, vantu::AnchorPair::kParent, range); });
}

V_FIELD(CLPWordInfo, Flags, uint32_t, m_flags)

void CLPWordInfo::Write(CLObjData& buffer) {
    V_GUARD_SELF({
        WriteBase(buffer);
        m_shape.Write(buffer);
        m_words.Write(buffer);
        buffer.WriteOffsetId(m_anchors.begin);
        buffer.WriteOffsetId(m_anchors.end);
        buffer.WriteU32(m_flags);
    });
}

void CLPWordInfo::Dump(char* buffer, size_t size) {
    vantu::DumpOut out(buffer, size);
    if (!out.Ok()) return;
    try {
        out.Banner("CLPWordInfo").UInt("LocalId: ", m_localId);
        out.Shape(vantu::kShapeDumpLabel, m_shape.View());
        out.Text("Alternative Word List: \n{");
        // The dump walks the words with the word info's own walk.
        m_words.InitIterator();
        std::u16string word;
        while (m_words.Next(word) != 0) {
            L_AddWString(out.Buffer(), word, out.Remaining());
            out.Text(", ");
        }
        out.Text("}\n")
            .UInt("beginOffsetId: ", m_anchors.begin)
            .UInt("endOffsetId: ", m_anchors.end)
            .UInt("Status: ", m_flags);
    } catch (CLError* e) {
        e->Erase();
    } catch (...) {
    }
}
