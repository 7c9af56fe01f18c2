// The output header/footer (type 42): what an output section prints at the top or the bottom of
// its pages. Which one it is, and for which pages, only the section's slots say; the object holds
// its content list (paragraphs, pictures and tables in reading order) and its box list (boxes and
// rule lines, each with the paragraph it is placed relative to), with the operations every output
// container has (LOContainer.h) and no flow boxes. Only a section makes one (its CreateHdr and
// CreateFooter); deleting it deletes what its lists hold.
//
// Stored record after the base part: the content list, then the box list in its stored form
// (LBoxList.h). A record that ends after the content list, as older files write it, loads with an
// empty box list. No field depends on the file version apart from the box list's entry form.
#pragma once

#include <cstdint>

#include "output/LOContainer.h"

namespace vantu {
class ObjectFactory;
}

class CLOHdrFooter : public CLOContainer {
public:
    static constexpr uint32_t kObjType = 42;

    CLOHdrFooter(CVantuObjList* table, uint32_t parentLocalId);
    CLOHdrFooter(CVantuObjList* table, CLObjData& record);
    ~CLOHdrFooter() override;

    // The box list is not printed.
    void Dump(char* buffer, size_t size) override;
    void Write(CLObjData& buffer) override;

    int32_t OpenHdrFooter();
    int32_t CloseHdrFooter();
    void DeleteHdrFooter();
    void Save();
};

// Registers the class of type 42 with the object factory.
void RegisterHdrFooterClasses(vantu::ObjectFactory& factory);
