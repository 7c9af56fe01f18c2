// Small helpers the converter's walks share: checked exported calls, value copies from a getter to
// a setter, shapes and strings held across calls, and list walks collected before they are used.
//
// Getters hand back strings, arrays and shape rectangles in the calling thread's result buffer,
// which the next call reuses: everything is copied out before the next call.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "VantuError.h"
#include "VantuRecords.h"
#include "VantuStorage.h"
#include "VantuTypes.h"
#include "convert/LConverter.h"

namespace vantu::convert {

inline RECERR LastCode() { return L_GetLastError(nullptr, nullptr, nullptr, nullptr, nullptr); }

// A refused call ends the conversion; warnings go on.
inline void Ck(RECERR rc) {
    if (rc < 0) throw CallFailed{rc};
}

// The identifier a create function returned; 0 ends the conversion.
inline _LS_OBJID Made(_LS_OBJID id) {
    if (id == 0) throw CallFailed{LastCode()};
    return id;
}

// Gives back the lock a create function left on the new object.
void Release(_LS_OBJID id);

// A shape whose rectangles belong to it.
struct HeldShape {
    _LS_SHAPE shape{};
    std::vector<tagRECT> rects;

    HeldShape() = default;
    explicit HeldShape(const _LS_SHAPE& from) { Take(from); }
    void Take(const _LS_SHAPE& from) {
        shape = from;
        rects.clear();
        if (from.rects && from.count > 0) rects.assign(from.rects, from.rects + from.count);
        shape.rects = rects.empty() ? nullptr : rects.data();
    }
};

inline std::u16string Text(const VWCHAR* text) { return text ? std::u16string(text) : std::u16string(); }

// getter -> setter of one plain value.
template <class T, class U>
void CopyValue(RECERR (*get)(_LS_OBJID, T*), RECERR (*set)(_LS_OBJID, U), _LS_OBJID from, _LS_OBJID to) {
    T value{};
    Ck(get(from, &value));
    Ck(set(to, static_cast<U>(value)));
}

inline void CopyShape(RECERR (*get)(_LS_OBJID, _LS_SHAPE*), RECERR (*set)(_LS_OBJID, _LS_SHAPE),
                      _LS_OBJID from, _LS_OBJID to) {
    _LS_SHAPE shape{};
    Ck(get(from, &shape));
    HeldShape held(shape);
    Ck(set(to, held.shape));
}

inline void CopyText(RECERR (*get)(_LS_OBJID, const VWCHAR**), RECERR (*set)(_LS_OBJID, const VWCHAR*),
                     _LS_OBJID from, _LS_OBJID to) {
    const VWCHAR* text = nullptr;
    Ck(get(from, &text));
    const std::u16string held = Text(text);
    Ck(set(to, held.c_str()));
}

// A link getter -> setter through the identifier map.
inline void CopyLink(const CLOldFormatConverter& c, RECERR (*get)(_LS_OBJID, _LS_OBJID*),
                     RECERR (*set)(_LS_OBJID, _LS_OBJID), _LS_OBJID from, _LS_OBJID to) {
    _LS_OBJID link = 0;
    Ck(get(from, &link));
    Ck(set(to, c.GetNewId(link)));
}

struct Child {
    _LS_OBJID id;
    L_OBJTYPE type;
};

// Walks of the object's own cursor, from the first entry to the null identifier. A bound on the
// number of entries keeps a damaged list from walking for ever.
inline constexpr size_t kMaxEntries = size_t(1) << 24;

template <class FromEnd>
std::vector<Child> TypedList(RECERR (*init)(_LS_OBJID, L_ITERATOR, FromEnd),
                             RECERR (*next)(_LS_OBJID, _LS_OBJID*, L_OBJTYPE*, L_ITERATOR), _LS_OBJID of) {
    std::vector<Child> out;
    Ck(init(of, nullptr, 0));
    for (;;) {
        Child c{0, OBJTYP_NOOBJ};
        Ck(next(of, &c.id, &c.type, nullptr));
        if (c.id == 0 || out.size() >= kMaxEntries) break;
        out.push_back(c);
    }
    return out;
}

template <class FromEnd>
std::vector<_LS_OBJID> IdList(RECERR (*init)(_LS_OBJID, L_ITERATOR, FromEnd),
                              RECERR (*next)(_LS_OBJID, _LS_OBJID*, L_ITERATOR), _LS_OBJID of) {
    std::vector<_LS_OBJID> out;
    Ck(init(of, nullptr, 0));
    for (;;) {
        _LS_OBJID id = 0;
        Ck(next(of, &id, nullptr));
        if (id == 0 || out.size() >= kMaxEntries) break;
        out.push_back(id);
    }
    return out;
}

// For each entry: create its copy on the new parent, copy it, release the create's lock.
template <class Add, class Copy> void CopyChild(_LS_OBJID newParent, Add add, Copy copy) {
    const _LS_OBJID made = Made(add(newParent));
    copy(made);
    Release(made);
}

// The border of one grid slot, as the one-slot range a table setter takes: the inner lines are
// "not set", which leaves the grid lines between slots as they are.
inline _LS_BORDERSTYLE OneSlotBorder(const _LS_BORDER& b) {
    _LS_BORDERSTYLE style{};
    style.top = b.top;
    style.bottom = b.bottom;
    style.left = b.left;
    style.right = b.right;
    style.innerVertical = _LS_LINEATTR{L_LS_NOSET, 0, 0};
    style.innerHorizontal = _LS_LINEATTR{L_LS_NOSET, 0, 0};
    return style;
}

// The grid walk that physical and logical tables share: the slot's own cell, and whether it
// starts a merged area (a neighbour below or to the right holds no cell; the grid edge counts as
// the cell itself).
template <class GetInGrid>
bool StartsMergedArea(GetInGrid cellAt, uint32_t r, uint32_t c, uint32_t rows, uint32_t cols,
                      _LS_OBJID cell) {
    const _LS_OBJID below = r + 1 < rows ? cellAt(r + 1, c) : cell;
    const _LS_OBJID right = c + 1 < cols ? cellAt(r, c + 1) : cell;
    return below == 0 || right == 0;
}

// Fails the conversion with a recorded error (the converter's own refusals).
[[noreturn]] void Refuse(RECERR code, const char* message, _LS_OBJID id = 0);
[[noreturn]] void RefuseW(RECERR code, const std::u16string& message);
// Refuses a nesting deeper than the converter follows.
void CheckDepth(int depth);

} // namespace vantu::convert
