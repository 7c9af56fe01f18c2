// What the parts of the interface walk share (ApiWalk.cpp, ApiWalk_Pages.cpp, ApiWalk_Documents.cpp):
// the walker that reads every answer, its bounds, and each family's visitor for the table of
// families. No other file includes this; callers include ApiWalk.h.
#pragma once

#include <cstdint>
#include <set>
#include <tuple>
#include <type_traits>
#include <vector>

#include "VantuObjects.h"
#include "support/ApiWalk.h"

namespace vtest::walk {


// Bounds that keep one walk short whatever the file claims.
constexpr int kMaxObjects = 400;    // objects visited per walk
constexpr int kMaxSteps = 2000;     // steps of one iterator
constexpr int kMaxDepth = 24;       // nesting of child lists followed
constexpr size_t kDumpSize = 16384; // buffer of one text dump

class Walker;
using Visitor = void (*)(Walker&, _LS_OBJID);

// What the walk reads of every answer: each byte handed back goes into the checksum, so that an
// array with a wrong length is read past its end (which the sanitizers report).
class Walker {
public:
    explicit Walker(const WalkOptions& options) : m_options(options) {}

    bool Touch() const { return m_options.touch; }
    uint64_t Sum() const { return m_sum; }

    template <class T> void Take(const T& value) { Bytes(&value, sizeof value); }
    void Bytes(const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        for (size_t i = 0; i < n; ++i) m_sum = m_sum * 131 + b[i];
    }
    void Text(const VWCHAR* text) {
        for (int i = 0; text && text[i] && i < (1 << 20); ++i) Take(text[i]);
    }
    template <class T> void Array(const T* items, uint64_t count) {
        if (items) Bytes(items, count * sizeof(T));
    }
    void Shape(const _LS_SHAPE& shape) {
        Take(shape.bound);
        if (shape.count > 0) Array(shape.rects, static_cast<uint64_t>(shape.count));
    }
    RECERR Code(RECERR rc) {
        Take(rc);
        return rc;
    }

    // Visits the object once (and the objects its family's getters name).
    void Visit(_LS_OBJID id);
    // Deletes every object visited whose family can delete one.
    void DeleteFound();
    const std::vector<_LS_OBJID>& Found() const { return m_found; }

    // Walks an identifier list through its iterator calls: a created handle forwards, the list's
    // own cursor backwards; each identifier found is visited.
    template <class Create, class Delete, class Init, class Next, class Prev>
    void List(Create create, Delete destroy, Init init, Next next, Prev prev) {
        L_ITERATOR handle = nullptr;
        if (Code(create(&handle)) == L_OK) {
            Steps(init(handle, 0), [&](_LS_OBJID* id) { return next(id, handle); });
            Code(destroy(handle));
        }
        Steps(init(nullptr, 1), [&](_LS_OBJID* id) { return prev(id, nullptr); });
    }

    // Calls a getter whose arguments after the object are all out-pointers and reads what it gave:
    // texts to their end, shapes with their rectangles, identifiers visited, anything else as bytes.
    template <class... Out> void Get(RECERR (*getter)(_LS_OBJID, Out*...), _LS_OBJID id) {
        std::tuple<Out...> values{};
        const RECERR rc = std::apply([&](auto&... out) { return getter(id, &out...); }, values);
        if (Code(rc) == L_OK) std::apply([&](const auto&... out) { (Read(out), ...); }, values);
    }

    // Walks a child list through its five iterator calls, whatever the shape of its steps: the
    // identifier alone, with its type, or with its range (field codes, cross references); a
    // box-list walk starts over every entry.
    template <class Create, class Delete, class Init, class Next, class Prev>
    void Iterate(_LS_OBJID id, Create create, Delete destroy, Init init, Next next, Prev prev) {
        List([&](L_ITERATOR* h) { return create(id, h); }, [&](L_ITERATOR h) { return destroy(id, h); },
             [&](L_ITERATOR h, int32_t fromEnd) {
                 if constexpr (std::is_invocable_v<Init, _LS_OBJID, L_ITERATOR, int32_t>)
                     return init(id, h, fromEnd);
                 else
                     return init(id, _LS_OBJID{0}, h, fromEnd);
             },
             [&](_LS_OBJID* child, L_ITERATOR h) { return NextStep(next, id, child, h); },
             [&](_LS_OBJID* child, L_ITERATOR h) { return NextStep(prev, id, child, h); });
    }

private:
    void Read(const VWCHAR* text) { Text(text); }
    void Read(const _LS_SHAPE& shape) { Shape(shape); }
    void Read(_LS_OBJID id) {
        Take(id);
        Visit(id);
    }
    template <class T> void Read(const T& value) { Take(value); }

    static RECERR NextStep(RECERR (*f)(_LS_OBJID, _LS_OBJID*, L_ITERATOR), _LS_OBJID o, _LS_OBJID* c,
                           L_ITERATOR h) {
        return f(o, c, h);
    }
    static RECERR NextStep(RECERR (*f)(_LS_OBJID, _LS_OBJID*, L_OBJTYPE*, L_ITERATOR), _LS_OBJID o,
                           _LS_OBJID* c, L_ITERATOR h) {
        L_OBJTYPE type{};
        return f(o, c, &type, h);
    }
    static RECERR NextStep(RECERR (*f)(_LS_OBJID, _LS_COUNTRANGE*, _LS_OBJID*, L_ITERATOR), _LS_OBJID o,
                           _LS_OBJID* c, L_ITERATOR h) {
        _LS_COUNTRANGE range{};
        return f(o, &range, c, h);
    }

    template <class Step> void Steps(RECERR init, Step step) {
        if (Code(init) != L_OK) return;
        for (int i = 0; i < kMaxSteps; ++i) {
            _LS_OBJID id = 0;
            if (Code(step(&id)) != L_OK || id == 0) return;
            Visit(id);
        }
    }

    const WalkOptions& m_options;
    uint64_t m_sum = 0;
    std::set<_LS_OBJID> m_seen;
    std::vector<_LS_OBJID> m_found;
    int m_depth = 0;
};

// The families' visitors: the page and storage headers and the physical and logical pages in
// ApiWalk_Pages.cpp, the logical page's objects, the document and the output document in
// ApiWalk_Documents.cpp.
void VisitPageHeader(Walker& w, _LS_OBJID page);
void VisitStorageHeader(Walker& w, _LS_OBJID storage);
void VisitPhysicalPage(Walker& w, _LS_OBJID page);
void VisitZone(Walker& w, _LS_OBJID zone);
void VisitTable(Walker& w, _LS_OBJID table);
void VisitCell(Walker& w, _LS_OBJID cell);
void VisitWordInfo(Walker& w, _LS_OBJID word);
void VisitImage(Walker& w, _LS_OBJID image);
void VisitRuleLine(Walker& w, _LS_OBJID line);
void VisitOutPicture(Walker& w, _LS_OBJID picture);
void VisitOutRuleLine(Walker& w, _LS_OBJID line);
void VisitFont(Walker& w, _LS_OBJID font);
void VisitFrame(Walker& w, _LS_OBJID frame);
void VisitLogicalPage(Walker& w, _LS_OBJID page);
void VisitUserDefined(Walker& w, _LS_OBJID data);

void VisitLArea(Walker& w, _LS_OBJID id);
void VisitLArticle(Walker& w, _LS_OBJID id);
void VisitLCell(Walker& w, _LS_OBJID id);
void VisitLCharStyle(Walker& w, _LS_OBJID id);
void VisitLCollection(Walker& w, _LS_OBJID id);
void VisitLColumn(Walker& w, _LS_OBJID id);
void VisitLCrossRef(Walker& w, _LS_OBJID id);
void VisitLFieldCode(Walker& w, _LS_OBJID id);
void VisitLFont(Walker& w, _LS_OBJID id);
void VisitLFramed(Walker& w, _LS_OBJID id);
void VisitLGroup(Walker& w, _LS_OBJID id);
void VisitLMultiColumn(Walker& w, _LS_OBJID id);
void VisitLPara(Walker& w, _LS_OBJID id);
void VisitLParaStyle(Walker& w, _LS_OBJID id);
void VisitLPicture(Walker& w, _LS_OBJID id);
void VisitLRuleLine(Walker& w, _LS_OBJID id);
void VisitLTable(Walker& w, _LS_OBJID id);
void VisitLTextLine(Walker& w, _LS_OBJID id);
void VisitDCharStyle(Walker& w, _LS_OBJID id);
void VisitDCollection(Walker& w, _LS_OBJID id);
void VisitDFont(Walker& w, _LS_OBJID id);
void VisitDGroupAttr(Walker& w, _LS_OBJID id);
void VisitDHdrFooter(Walker& w, _LS_OBJID id);
void VisitDLogicalDocument(Walker& w, _LS_OBJID id);
void VisitDParaAttr(Walker& w, _LS_OBJID id);
void VisitDParaStyle(Walker& w, _LS_OBJID id);
void VisitLCheckBox(Walker& w, _LS_OBJID id);
void VisitLCircleText(Walker& w, _LS_OBJID id);
void VisitLInputLine(Walker& w, _LS_OBJID id);
void VisitLFillGraphics(Walker& w, _LS_OBJID id);
void VisitOutputDoc(Walker& w, _LS_OBJID id);
void VisitOutSection(Walker& w, _LS_OBJID id);
void VisitFormGroup(Walker& w, _LS_OBJID group);
void VisitOutTable(Walker& w, _LS_OBJID table);
void VisitOutCell(Walker& w, _LS_OBJID cell);
void VisitBox(Walker& w, _LS_OBJID box);
void VisitHdrFooter(Walker& w, _LS_OBJID hf);
void VisitOutputPara(Walker& w, _LS_OBJID para);

} // namespace vtest::walk
