// Makes a child of the logical document through the document's own add function, so that the
// child stands in the document's list as a caller's child does. Shared by the tests of the
// document's children and by the tests of other families that need document objects.
#pragma once

#include <cstdint>
#include <type_traits>

#include "VantuDocument.h"
#include "VantuTypes.h"
#include "document/LDCharStyle.h"
#include "document/LDCollection.h"
#include "document/LDFont.h"
#include "document/LDGroupAttr.h"
#include "document/LDHdrFooter.h"
#include "document/LDParaAttr.h"
#include "document/LDParaStyle.h"

namespace dtest {

// The new child, listed and held open once, as the add hands it out. For a header or footer
// `kind` 0 asks for a header and 1 for a footer; the other families take no argument.
template <class T, class... Args> _LS_OBJID AddDocChild(_LS_OBJID doc, Args... kind) {
    if constexpr (std::is_same_v<T, CLDHdrFooter>) {
        static_assert(sizeof...(Args) == 1, "a header or a footer");
        return ((kind == 0) && ...) ? L_DDAddHdr(doc) : L_DDAddFooter(doc);
    } else {
        static_assert(sizeof...(Args) == 0, "only headers and footers take a kind");
        if constexpr (std::is_same_v<T, CLDCharStyle>)
            return L_DDAddDCharStyle(doc);
        else if constexpr (std::is_same_v<T, CLDParaStyle>)
            return L_DDAddDParaStyle(doc);
        else if constexpr (std::is_same_v<T, CLDParaAttr>)
            return L_DDAddDParaAttr(doc);
        else if constexpr (std::is_same_v<T, CLDFont>)
            return L_DDAddDFont(doc);
        else if constexpr (std::is_same_v<T, CLDGroupAttr>)
            return L_DDAddDGroupAttr(doc);
        else if constexpr (std::is_same_v<T, CLDCollection>)
            return L_DDAddDCollection(doc);
        else
            static_assert(sizeof(T) == 0, "not a child of the logical document");
    }
}

} // namespace dtest
