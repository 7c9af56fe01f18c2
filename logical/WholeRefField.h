// The getter and setter pair of a whole reference that a logical object keeps (an article's or a
// group's previous and next, a group's document group attribute), defined in the family's .cpp
// with one line each:
//
//     V_WHOLE_FIELD(CLLGroup, NextLGroup, m_next)   // SetNextLGroup(_LS_OBJID), GetNextLGroup(_LS_OBJID*)
//
// The setter refuses a read-only file and stores the identifier exactly as given, page part
// included, with no check of its type, page or existence; the getter hands it back in the session
// slot of the holder's file (null stays null; vantu::ReadWhole), a null out-pointer being
// L_ERROR_PARAMETER. Both run under the family's unit.
#pragma once

#include "blocks/Fields.h"

#define V_WHOLE_FIELD(Class, Name, member)                                                                   \
    void Class::Set##Name(_LS_OBJID value) {                                                                 \
        V_GUARD(GetObjId(), { ::vantu::SetField(*this, member, value); });                                   \
    }                                                                                                        \
    void Class::Get##Name(_LS_OBJID* out) {                                                                  \
        V_GUARD(GetObjId(), {                                                                                \
            ::vantu::RequireArg(out, GetObjId());                                                            \
            *out = ::vantu::ReadWhole(*this, member);                                                        \
        });                                                                                                  \
    }
