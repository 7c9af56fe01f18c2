// The space before and after a block (a table, a picture): stored as given, never negative.
//
// A class's .cpp defines the four calls with one line:
//
//     V_SPACE_FIELDS(CLLTable, m_spaceBefore, m_spaceAfter)
//
// SetSpaceBefore / SetSpaceAfter refuse a read-only file first, then a negative space
// (L_ERROR_PARAMETER "negative space befor" / "negative space after"), and store the value like a
// plain field; GetSpaceBefore / GetSpaceAfter are the plain getters.
#pragma once

#include "core/PlainField.h"

#define V_SPACE_SETTER(Class, Name, member, message)                                                         \
    void Class::Set##Name(int32_t space) {                                                                   \
        V_GUARD(GetObjId(), {                                                                                \
            CheckWritable();                                                                                 \
            if (space < 0) V_RAISE(L_ERROR_PARAMETER, message, GetObjId());                                  \
            ::vantu::SetField(*this, member, space);                                                         \
        });                                                                                                  \
    }

#define V_SPACE_FIELDS(Class, before, after)                                                                 \
    V_SPACE_SETTER(Class, SpaceBefore, before, "negative space befor")                                       \
    V_GETTER(Class, SpaceBefore, int32_t, before)                                                            \
    V_SPACE_SETTER(Class, SpaceAfter, after, "negative space after")                                         \
    V_GETTER(Class, SpaceAfter, int32_t, after)
