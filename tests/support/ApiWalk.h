// A walk over everything a caller of the exported interface can reach in one open file: every
// object through the raw stream functions and its text dump, and, from the file's header object,
// the objects its getters and child lists name, each with every getter of its family. It is the
// shared body of the file fuzzer and of the tests that open damaged files: a file's bytes are
// untrusted, so whatever they hold, each call must give a clean answer.
//
// The walk checks nothing but what the interface promises of every answer (arrays handed back are
// read in full, so a wrong length shows under the sanitizers); a failed call is a clean answer.
// It is bounded: each object is visited once, lists and walks stop after a fixed number of steps.
//
// Families: each object type the walk knows has one visitor in the table of ApiWalk.cpp. A family
// that lands later adds its visitor there (and the objects its children's lists name are reached
// through it); every other object still gets the walk's common part (the calls that take any
// object), so a new family is walked from the start.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "VantuTypes.h"

namespace vtest {

struct WalkOptions {
    // Opening with write access: each object visited is also given back a value it holds, so the
    // save writes its record anew.
    bool touch = false;
    // After the walk, every object found whose family can delete one is deleted, the last found
    // first (needs write access).
    bool erase = false;
    // When given, receives the identifier of every object visited, in the order they were visited.
    std::vector<_LS_OBJID>* found = nullptr;
};

// Walks the file open in the identifier's slot (the header's identifier, as an open gives it).
// Returns a checksum of what was read, so that nothing read is optimised away.
uint64_t WalkOpenFile(_LS_OBJID header, const WalkOptions& options = {});

// Opens the file at `path` as a raw stream and walks its blocks, their dumps and its index.
uint64_t WalkStream(const std::u16string& path);

// Which rounds WalkUntrustedBytes makes besides the raw stream and the writable opens.
struct Rounds {
    bool readOnly = true;     // the read-only opens
    bool walkReopened = true; // the walk of a file opened again after its save (or made anew)
    bool erase = true;        // a writable open that deletes every object it can (WalkOptions::erase)
    // The bytes also as the output document a sound storage names (read-only, then writable and
    // saved, closed and opened again): the output document's families are reached only that way.
    bool asOutputDocument = false;
    // The bytes also as the old file of the converters (page and storage); what they make is closed,
    // and walked first with walkReopened.
    bool convert = false;
    // The raw stream, the writable round that touches every object, and the two kinds the bytes
    // are opened as: a caller that takes one way in at a time turns the others off.
    bool stream = true;
    bool writable = true;
    bool asPage = true;
    bool asStorage = true;
};

// The whole round of bytes an untrusted source gave, written to "input.qzt" in `folder`: the raw
// stream, then the file opened as a page and as a storage, read-only, writable, and writable to
// delete its objects; each that opens is walked and closed, a writable one saved, closed and opened
// again (and walked once more).
// Returns false when a file that was saved and closed without a failure cannot be opened again: a
// lost file. Each writable round starts from the bytes given.
bool WalkUntrustedBytes(const std::string& bytes, const std::string& folder, const Rounds& rounds = {});

// The number of session slots that hold an open file: 0 after a round that closed what it opened.
int OpenFileCount();

} // namespace vtest
