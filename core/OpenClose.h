// The open and close exports that every kind of object has, written as one line a pair on top of
// the exported-call protocol (core/Protocol.h):
//
//     V_OPEN_CLOSE(CLPZone, PZ, PZone)
//         // RECERR L_PZOpenPZone(_LS_OBJID)  calls o.OpenPZone()
//         // RECERR L_PZClosePZone(_LS_OBJID) calls o.ClosePZone()
//     V_OPEN_CLOSE_WITH(CheckBox, LCB, LCheckBox, OpenForm, CloseForm)
//         // the same pair on methods named otherwise
//
// The open is an object function (V_OBJ): it holds the object, calls the method once and returns
// L_OK, dropping whatever the method gives back. The close is a close function (V_CLOSE): it calls
// the method only while the object is held at least twice (the caller's open and the call's own
// lock). Both trace and report under their own exported names. Write the line inside the export
// file's extern "C" block, after the file's VANTU_UNIT and the class's header.
#pragma once

#include "core/Protocol.h"

#define V_OPEN_CLOSE_WITH(T, Prefix, Name, OpenMethod, CloseMethod)                                          \
    RECERR L_##Prefix##Open##Name(_LS_OBJID id) { return V_OBJ(T, id, (void)o.OpenMethod()); }               \
    RECERR L_##Prefix##Close##Name(_LS_OBJID id) { return V_CLOSE(T, id, (void)o.CloseMethod()); }

#define V_OPEN_CLOSE(T, Prefix, Name) V_OPEN_CLOSE_WITH(T, Prefix, Name, Open##Name, Close##Name)
