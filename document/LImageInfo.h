// An image description of a page entry in the document info (see document/LDocument.h): its name
// and the image's size, resolution and layout.
#pragma once

#include <string>

#include "VantuIDocument.h"

class CLDLogicalDocument;
class CLObjData;
class CLPageInfo;

class CLImageInfo final : public Vantu::IImageInfo {
public:
    CLImageInfo(CLDLogicalDocument* document, CLPageInfo* page) : m_document(document), m_page(page) {}

    uint32_t Lock() override;
    uint32_t Unlock() override;
    void SetName(const VWCHAR* name) override;
    void GetName(const VWCHAR** name) override;
    void SetInfo(IMG_INFO info) override;
    void GetInfo(IMG_INFO* info) override;

    void Load(CLObjData& record);
    void Save(CLObjData& buffer) const;

    const std::u16string& Name() const { return m_name; }
    const IMG_INFO& Info() const { return m_info; }

private:
    std::u16string m_name;
    IMG_INFO m_info{};
    CLDLogicalDocument* m_document;
    CLPageInfo* m_page;
};
