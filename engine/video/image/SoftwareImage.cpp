/*
 * Implements CSoftwareImage's storage and pixel copying. Every constructor first calls setLayout,
 * which falls back to 0 x 0 when fits rejects the size, then allocates a zeroed buffer or adopts
 * the caller's. Any failure leaves a 0 x 0 image with no buffer, and create and createCopy detect
 * this by comparing sizes. pixelAt, fill and the copy methods walk the packed rows through
 * m_pitch. convertPixels or blitImage change the format where source and target differ.
 */
#include "engine/video/image/SoftwareImage.h"

#include <cstdlib>
#include <cstring>

namespace {

struct SFormatMasks {
    uint32_t alpha, red, green, blue;
};

// Channel masks of a pixel read as one integer. Formats without alpha have an alpha mask of 0, and
// an unknown format gets all-zero masks.
SFormatMasks masksOf(int32_t format) {
    switch (format) {
    case COLOR_FORMAT_A1R5G5B5:
        return {0x8000, 0x7C00, 0x03E0, 0x001F};
    case COLOR_FORMAT_A4R4G4B4:
        return {0xF000, 0x0F00, 0x00F0, 0x000F};
    case COLOR_FORMAT_R5G6B5:
        return {0, 0xF800, 0x07E0, 0x001F};
    case COLOR_FORMAT_R8G8B8:
        return {0, 0xFF0000, 0x00FF00, 0x0000FF};
    case COLOR_FORMAT_A8R8G8B8:
        return {0xFF000000, 0xFF0000, 0x00FF00, 0x0000FF};
    default:
        return {0, 0, 0, 0};
    }
}

// The pitch of a caller's buffer: 0 means rows of width pixels without a gap. None (0) when a
// row does not fit in it.
int32_t bufferPitch(int32_t pitch, int32_t width, int32_t bytesPerPixel) {
    // Example: at width 10 and 4 bytes per pixel, a pitch of 0 becomes 40, a pitch of 48 is kept
    // and a pitch of 32 gives 0. The comparison is done in 64 bits.
    if (pitch == 0)
        pitch = width * bytesPerPixel;
    return int64_t{pitch} < int64_t{width} * bytesPerPixel ? 0 : pitch;
}

} // namespace

bool CSoftwareImage::fits(int32_t format, int32_t width, int32_t height) {
    // Divides instead of multiplying so the check cannot overflow, and a height of 0 counts as 1.
    // Example: A8R8G8B8 at 40000 x 20000 needs 160000 bytes per row, which is above INT32_MAX /
    // 20000 = 107374, so it does not fit.
    const int64_t bytes = bytesPerPixelOf(format);
    return bytes > 0 && width >= 0 && height >= 0 &&
           bytes * width <= kMaxBufferBytes / (height > 0 ? height : 1);
}

CSoftwareImage::CSoftwareImage(const CContentKey& key, int32_t format, int32_t width,
                               int32_t height)
    : CContent(key) {
    setHandOutMode(kShared);
    setLayout(format, width, height);
    allocateZeroed();
}

CSoftwareImage::CSoftwareImage(const CContentKey& key, int32_t format, int32_t width,
                               int32_t height, void* data, bool adopt, bool ownsBuffer)
    : CContent(key) {
    setHandOutMode(kShared);
    setLayout(format, width, height);
    if (!adopt) {
        // A buffer the image made itself is always its own, whatever the caller says.
        allocateZeroed();
        // Without data the copy is skipped and the image stays zeroed.
        if (m_data && data)
            std::memcpy(m_data, data, getBufferSize());
        return;
    }
    // Adopting nothing, or a layout that is empty or was shrunk by setLayout, gives a 0 x 0 image.
    // An owned buffer is freed at once because the image will not keep it.
    if (!data || m_width == 0 || m_height == 0) {
        if (ownsBuffer)
            std::free(data);
        setLayout(format, 0, 0);
        return;
    }
    m_data = static_cast<uint8_t*>(data);
    // Only here can m_data be set while m_ownsBuffer is false. The destructor then leaves the
    // buffer to the caller.
    m_ownsBuffer = ownsBuffer;
}

CSoftwareImage::CSoftwareImage(const CContentKey& key, int32_t format, const CSoftwareImage* source)
    : CContent(key) {
    setHandOutMode(kShared);
    setLayout(format, source ? source->m_width : 0, source ? source->m_height : 0);
    allocateZeroed();
    if (!source || !m_data)
        return;
    // The footer flag is copied only when the pixels are copied too.
    m_footerFlag = source->m_footerFlag;
    blitImage(BLIT_COPY, source, nullptr, this, nullptr, nullptr, CColor());
}

CSoftwareImage::~CSoftwareImage() {
    if (m_ownsBuffer)
        std::free(m_data);
}

CRefPointer<CSoftwareImage> CSoftwareImage::create(const CContentKey& key, int32_t format,
                                                   int32_t width, int32_t height) {
    if (!fits(format, width, height))
        return nullptr;
    CRefPointer<CSoftwareImage> image(new CSoftwareImage(key, format, width, height));
    // The constructor reports a failed allocation only by shrinking to 0 x 0, so a size mismatch
    // means none. A requested 0 x 0 image passes, with no buffer.
    if (image->m_width != width || image->m_height != height)
        return nullptr;
    return image;
}

CRefPointer<CSoftwareImage> CSoftwareImage::createCopy(const CContentKey& key, int32_t format,
                                                       const CSoftwareImage* source) {
    if (!source || !fits(format, source->m_width, source->m_height))
        return nullptr;
    CRefPointer<CSoftwareImage> copy(new CSoftwareImage(key, format, source));
    if (copy->m_width != source->m_width || copy->m_height != source->m_height)
        return nullptr;
    return copy;
}

void CSoftwareImage::setLayout(int32_t format, int32_t width, int32_t height) {
    if (!fits(format, width, height)) {
        width = 0;
        height = 0;
    }
    const SFormatMasks masks = masksOf(format);
    m_format = format;
    m_width = width;
    m_height = height;
    m_bitsPerPixel = uint8_t(bitsPerPixelOf(format));
    // Pitch is exactly width times bytes per pixel, with no row padding.
    m_bytesPerPixel = m_bitsPerPixel / 8;
    m_pitch = width * m_bytesPerPixel;
    m_alphaMask = masks.alpha;
    m_redMask = masks.red;
    m_greenMask = masks.green;
    m_blueMask = masks.blue;
}

void CSoftwareImage::allocateZeroed() {
    const size_t bytes = getBufferSize();
    // calloc leaves fresh pages untouched until written, so a large image that a damaged file
    // only declares costs no memory.
    m_data = bytes ? static_cast<uint8_t*>(std::calloc(bytes, 1)) : nullptr;
    // An empty buffer leaves m_data null and unowned. A failed calloc shrinks the layout to 0 x 0,
    // so getBufferSize returns 0 to match the null data.
    m_ownsBuffer = m_data != nullptr;
    if (bytes && !m_data)
        setLayout(m_format, 0, 0);
}

CColor CSoftwareImage::pixelAt(int32_t x, int32_t y) const {
    // Casting to unsigned turns negative coordinates into huge values, so one comparison per axis
    // rejects both sides.
    if (uint32_t(x) >= uint32_t(m_width) || uint32_t(y) >= uint32_t(m_height))
        return CColor();
    return CColor(
        argbFromPixel(m_data + size_t(y) * m_pitch + size_t(x) * m_bytesPerPixel, m_format));
}

void CSoftwareImage::fill(CColor color) {
    if (!m_data)
        return;
    uint8_t pixel[4];
    pixelFromArgb(color.value, pixel, m_format);
    // The first row is built pixel by pixel and then copied whole into each later row.
    for (int32_t x = 0; x < m_width; ++x)
        std::memcpy(m_data + size_t(x) * m_bytesPerPixel, pixel, m_bytesPerPixel);
    for (int32_t y = 1; y < m_height; ++y)
        std::memcpy(m_data + size_t(y) * m_pitch, m_data, m_pitch);
}

bool CSoftwareImage::copyTo(CSoftwareImage* target, const CPixelPoint* position) const {
    return target && blitImage(BLIT_COPY, this, nullptr, target, nullptr, position, CColor());
}

void CSoftwareImage::copyToBuffer(void* buffer, int32_t width, int32_t height, int32_t format,
                                  int32_t pitch) const {
    const int32_t bytes = bytesPerPixelOf(format);
    // The buffer must be at least as large as the image. Columns and rows beyond the image are
    // left untouched.
    if (!buffer || width <= 0 || height <= 0 || width < m_width || height < m_height ||
        bytes == 0 || !m_data)
        return;
    pitch = bufferPitch(pitch, width, bytes);
    if (pitch == 0)
        return;
    auto* to = static_cast<uint8_t*>(buffer);
    // When format and pitch are identical, one copy moves the whole buffer.
    if (format == m_format && pitch == m_pitch) {
        std::memcpy(to, m_data, getBufferSize());
        return;
    }
    for (int32_t y = 0; y < m_height; ++y)
        convertPixels(m_data + size_t(y) * m_pitch, m_format, m_width, to + size_t(y) * pitch,
                      format);
}

void CSoftwareImage::copyScaledToBuffer(void* buffer, int32_t width, int32_t height, int32_t format,
                                        int32_t pitch) const {
    const int32_t bytes = bytesPerPixelOf(format);
    if (!buffer || width <= 0 || height <= 0 || bytes == 0 || !m_data)
        return;
    pitch = bufferPitch(pitch, width, bytes);
    if (pitch == 0)
        return;
    auto* to = static_cast<uint8_t*>(buffer);
    const size_t rowBytes = size_t(width) * bytes;
    // With the same size and format, rows are copied unscaled. When the buffer pitch is wider,
    // each row's padding is zeroed.
    if (format == m_format && width == m_width && height == m_height) {
        if (pitch == m_pitch) {
            std::memcpy(to, m_data, getBufferSize());
            return;
        }
        for (int32_t y = 0; y < height; ++y) {
            std::memcpy(to + size_t(y) * pitch, m_data + size_t(y) * m_pitch, rowBytes);
            std::memset(to + size_t(y) * pitch + rowBytes, 0, size_t(pitch) - rowBytes);
        }
        return;
    }
    // Nearest neighbour by stepping a float source position. Example: 4 source columns into 3
    // gives a step of 1.333 and columns 0, 1 and 2; 2 columns into 4 gives a step of 0.5 and
    // columns 0, 0, 1 and 1.
    const float stepX = float(m_width) / float(width);
    const float stepY = float(m_height) / float(height);
    float sourceY = 0;
    for (int32_t y = 0; y < height; ++y, sourceY += stepY) {
        // Float steps can round past the last row or column; the index is clamped.
        const int32_t row = int32_t(sourceY) < m_height ? int32_t(sourceY) : m_height - 1;
        const uint8_t* sourceRow = m_data + size_t(row) * m_pitch;
        uint8_t* out = to + size_t(y) * pitch;
        float sourceX = 0;
        for (int32_t x = 0; x < width; ++x, sourceX += stepX, out += bytes) {
            const int32_t column = int32_t(sourceX) < m_width ? int32_t(sourceX) : m_width - 1;
            convertPixels(sourceRow + size_t(column) * m_bytesPerPixel, m_format, 1, out, format);
        }
    }
}
