#include "document/DocFormatLinks.h"

#include <atomic>

namespace vantu {

namespace {
std::atomic<DocFormatLinks*> g_links{nullptr};
} // namespace

void SetDocFormatLinks(DocFormatLinks* links) { g_links.store(links); }
DocFormatLinks* GetDocFormatLinks() { return g_links.load(); }

} // namespace vantu
