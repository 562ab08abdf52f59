/*
 * Decodes the jpga container into an A8R8G8B8 image by cutting the file into two JPEG slices and
 * merging them. acceptsContent compares the first four bytes with kJpgaMagic. load reads the
 * 12-byte header and decodes the colour JPEG that lies between the header and the alpha offset. It
 * then decodes the alpha JPEG from that offset to the end of the file. Finally it writes one byte
 * per alpha pixel into the alpha byte of an A8R8G8B8 copy of the colour image.
 */
#include "engine/video/image/JpgaImageDecoder.h"

#include "engine/io/FileSlice.h"
#include "engine/io/LittleEndian.h"
#include "engine/video/image/JpegImageDecoder.h"

namespace {

constexpr uint32_t kJpgaMagic = 0x4A504741;
constexpr uint32_t kJpgaVersion = 256;
constexpr int32_t kHeaderSize = 12;

// Views size bytes of file, starting at offset, as a named input and decodes them as JPEG. The
// part gets an empty key, because only the final copy carries the caller's key.
CRefPointer<CSoftwareImage> decodePart(IInputFile* file, const char16_t* name, int32_t offset,
                                       int32_t size) {
    const CRefPointer<IInputFile> part = createFileSlice(CStringW(name), file, offset, size);
    return decodeJpeg(part.get(), CContentKey());
}

} // namespace

bool CJpgaImageDecoder::acceptsExtension(const CStringW& extension) const {
    return extension == u"jpga";
}

bool CJpgaImageDecoder::acceptsContent(IInputFile* file) const {
    uint8_t magic[4];
    return file && file->readBytes(magic, 4) == 4 && readU32(magic) == kJpgaMagic;
}

CRefPointer<CSoftwareImage> CJpgaImageDecoder::load(IInputFile* file,
                                                    const CContentKey& key) const {
    uint8_t header[kHeaderSize];
    if (!file || file->readBytes(header, kHeaderSize) != kHeaderSize ||
        readU32(header + 4) != kJpgaVersion)
        return nullptr;
    const int32_t length = file->getLength();
    const uint32_t alphaOffset = readU32(header + 8);
    // The alpha offset must lie between the end of the header and the end of the file. Example: a
    // 1000-byte file with offset 600 gives a colour slice of bytes 12 to 599 (588 bytes) and an
    // alpha slice of bytes 600 to 999. An offset of 1000 leaves an empty alpha slice.
    if (alphaOffset < uint32_t(kHeaderSize) || alphaOffset > uint32_t(length))
        return nullptr;
    const int32_t split = int32_t(alphaOffset);
    const CRefPointer<CSoftwareImage> color =
        decodePart(file, u"rgb.jpga", kHeaderSize, split - kHeaderSize);
    if (!color)
        return nullptr;
    const CRefPointer<CSoftwareImage> alpha =
        decodePart(file, u"alpha.jpga", split, length - split);
    // The loop below reads alpha rows using the colour image's width and height, so an alpha image
    // smaller than the colour image is refused.
    if (!alpha || alpha->getWidth() < color->getWidth() || alpha->getHeight() < color->getHeight())
        return nullptr;
    CRefPointer<CSoftwareImage> image =
        CSoftwareImage::createCopy(key, COLOR_FORMAT_A8R8G8B8, color.get());
    if (!image)
        return nullptr;
    for (int32_t y = 0; y < image->getHeight(); ++y) {
        // Byte 3 of each four-byte A8R8G8B8 pixel is its alpha. The alpha image is stepped three
        // bytes per pixel, and the first byte of each pixel is copied.
        uint8_t* to = image->getData() + size_t(y) * image->getPitch() + 3;
        const uint8_t* red = alpha->getData() + size_t(y) * alpha->getPitch();
        for (int32_t x = 0; x < image->getWidth(); ++x, to += 4, red += 3)
            *to = *red;
    }
    return image;
}
