// Small real files of each kind, written through the exported functions at any file version the
// table's version seam can write: the starting points of the fuzzers' corpus and of the tests that
// damage files byte by byte. The library must be initialised; a failure throws std::runtime_error
// with the library's last error.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "VantuTypes.h"

namespace vtest {

// Every file version whose layout differs from its neighbours' (0xFFFFFFFF counts as the oldest).
const std::vector<uint32_t>& SeedVersions();

// Makes `header` (a fresh page file's header) a page of the letters of `text` with an object of each
// family the page holds: zones (one with a table of cells), images, rule lines, fonts, nested frames,
// word infos with alternatives, user-defined data and object references, and a logical page whose
// runs format the first word.
void FillRichPage(_LS_OBJID header, const std::u16string& text);

// A new page file at `path` written at `version` and filled by FillRichPage.
void WriteRichPage(const std::u16string& path, uint32_t version, const std::u16string& text);

// A new storage file at `path` written at `version` with a logical document, an output document
// and a virtual page (files of their own next to it, named "<stem>-out.qzt" and "<stem>-vp.qzt").
void WriteStorage(const std::u16string& path, uint32_t version);

// A storage as WriteStorage makes it whose output document holds `sections` sections, each with a
// picture, a rule line, a table with merged cells, a box chained to a flow box, a header with a box
// of its own and a footer.
void WriteOutputStorage(const std::u16string& path, uint32_t version, int sections = 2);

// Creates a page (L_NewVantuPage) or storage (L_NewVantuStorage) file and sets the version its
// records are written at before anything is written; returns its header's identifier.
_LS_OBJID NewPageAt(const std::u16string& path, uint32_t version);
_LS_OBJID NewStorageAt(const std::u16string& path, uint32_t version);

} // namespace vtest
