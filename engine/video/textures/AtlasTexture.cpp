/*
 * Builds an atlas texture over a page and marks it to be shared when handed out. Its name is split
 * into base name, frame number and extension once, at construction.
 */
#include "engine/video/textures/AtlasTexture.h"

#include <utility>

CAtlasTexture::CAtlasTexture(const CContentKey& key, CRefPointer<CImageTexture> page,
                             const CRect& rect, CVector2d before, CVector2d after)
    : CContent(key), m_page(std::move(page)), m_rect(rect), m_before(before), m_after(after) {
    setHandOutMode(kShared);
    parseName(key.getName());
}

IDriverTexture* CAtlasTexture::getDriverTexture() const {
    return m_page ? m_page->getTexture() : nullptr;
}

void CAtlasTexture::parseName(const CStringW& name) {
    // For "Run7.tga", the dot is at 4 and the extension is ".tga". The digits start at 3, so the
    // base name is "Run" and the frame is 7, while "Run.tga" keeps frame -1.
    const int dot = name.findLast(u'.');
    if (dot < 0)
        return;
    m_extension = name.subString(uint32_t(dot), name.length() - uint32_t(dot));
    uint32_t digitsStart = uint32_t(dot);
    while (digitsStart > 0 && name[digitsStart - 1] >= u'0' && name[digitsStart - 1] <= u'9')
        --digitsStart;
    m_baseName = name.subString(0, digitsStart);
    if (digitsStart == uint32_t(dot))
        return;
    int64_t frame = 0;
    // The loop stops as soon as the value passes INT32_MAX, so the 64-bit sum can't overflow
    // however many digits follow, and the result is then clamped.
    for (uint32_t i = digitsStart; i < uint32_t(dot) && frame <= INT32_MAX; ++i)
        frame = frame * 10 + (name[i] - u'0');
    m_frame = frame > INT32_MAX ? INT32_MAX : int32_t(frame);
}
