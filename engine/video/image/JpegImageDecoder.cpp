/*
 * Decodes JPEG through libjpeg from an IInputFile, using a source manager that reads fixed-size
 * blocks and treats an early end as an error. readJpeg sets the recovery point before any libjpeg
 * call that can fail, checks the declared size against the bytes left, then decodes every row into
 * one R8G8B8 buffer. Any libjpeg error jumps back to that point, where the decompressor and
 * buffers are freed. decodeJpeg wraps the surviving buffer in an image, and the decoder class
 * forwards to it.
 */
#include "engine/video/image/JpegImageDecoder.h"

#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <jerror.h>

#include "engine/video/image/DecodedImageLimits.h"
#include "engine/video/image/JpegErrorRecovery.h"

namespace {

constexpr int32_t kBlockSize = 4096;
// Upper bound for libjpeg's own working memory (whole-image buffers of progressive files).
constexpr long kMaxLibraryMemory = INT32_MAX;

struct SJpegSource {
    jpeg_source_mgr pub;
    IInputFile* file;
    JOCTET* buffer;
};

// What the decoding touches after the recovery point; nothing here has a destructor.
struct SJpegRead {
    jpeg_decompress_struct info;
    SJpegErrorManager error;
    uint8_t* pixels;
    JSAMPROW* rows;
    int32_t width;
    int32_t height;
};

// Nothing to set up or release: the file stays the caller's, and the buffer belongs to libjpeg's
// pool.
void initSource(j_decompress_ptr) {}
void termSource(j_decompress_ptr) {}

// A file that ends before the image does is damaged: the error stops the decoding at once
// instead of letting libjpeg make up the missing rows.
boolean fillInputBuffer(j_decompress_ptr info) {
    auto* source = reinterpret_cast<SJpegSource*>(info->src);
    const int32_t count = source->file->readBytes(source->buffer, kBlockSize);
    if (count <= 0)
        ERREXIT(info, JERR_INPUT_EOF);
    source->pub.next_input_byte = source->buffer;
    source->pub.bytes_in_buffer = size_t(count);
    return TRUE;
}

// Each refill replaces what was buffered, and a refill at end of file leaves through the error
// jump, so the loop ends. Example: skipping 5000 with 100 buffered drops 100, refills 4096 and
// drops those, then refills and advances 804 bytes into the new block. A non-positive count does
// nothing.
void skipInputData(j_decompress_ptr info, long count) {
    jpeg_source_mgr* source = info->src;
    while (count > long(source->bytes_in_buffer)) {
        count -= long(source->bytes_in_buffer);
        fillInputBuffer(info);
    }
    if (count > 0) {
        source->next_input_byte += count;
        source->bytes_in_buffer -= size_t(count);
    }
}

void useFileSource(j_decompress_ptr info, IInputFile* file) {
    // Both allocations come from libjpeg's permanent pool, so jpeg_destroy_decompress frees the
    // struct and its buffer.
    auto* source = static_cast<SJpegSource*>(
        info->mem->alloc_small(j_common_ptr(info), JPOOL_PERMANENT, sizeof(SJpegSource)));
    source->buffer = static_cast<JOCTET*>(
        info->mem->alloc_small(j_common_ptr(info), JPOOL_PERMANENT, kBlockSize));
    source->file = file;
    source->pub.init_source = initSource;
    source->pub.fill_input_buffer = fillInputBuffer;
    source->pub.skip_input_data = skipInputData;
    source->pub.resync_to_restart = jpeg_resync_to_restart;
    source->pub.term_source = termSource;
    // An empty buffer makes libjpeg call fillInputBuffer for its first bytes.
    source->pub.bytes_in_buffer = 0;
    source->pub.next_input_byte = nullptr;
    info->src = &source->pub;
}

// Can be called whether or not the buffers were allocated, since free ignores null.
void freeRead(SJpegRead* read) {
    std::free(read->rows);
    std::free(read->pixels);
    read->rows = nullptr;
    read->pixels = nullptr;
}

// Leaves the pixels in read->pixels (R8G8B8 rows) on success.
bool readJpeg(SJpegRead* read, IInputFile* file) {
    jpeg_decompress_struct* info = &read->info;
    // Taken before any reading, so it counts the bytes from the current position to the end.
    const int64_t bytesPresent = int64_t(file->getLength()) - file->getPosition();
    info->err = useJpegErrorRecovery(&read->error);
    // Every libjpeg error after this point returns here with setjmp answering 1. The decompressor
    // and any buffers are released, and the read fails.
    if (setjmp(read->error.recovery)) {
        jpeg_destroy_decompress(info);
        freeRead(read);
        return false;
    }
    jpeg_create_decompress(info);
    // Caps libjpeg's own allocations, which progressive files can make image-sized.
    info->mem->max_memory_to_use = kMaxLibraryMemory;
    useFileSource(info, file);
    jpeg_read_header(info, TRUE);
    info->out_color_space = JCS_RGB;
    info->do_fancy_upsampling = FALSE;
    // Checked once the header gives the size but before any pixel memory exists. Example: with
    // 1000 bytes left, up to 8,192,000 pixels pass, so 4096 by 2000 is accepted and 4096 by 2048
    // refused.
    if (!isCredibleImageSize(info->image_width, info->image_height, bytesPresent,
                             kMaxJpegPixelsPerByte)) {
        jpeg_destroy_decompress(info);
        return false;
    }
    jpeg_start_decompress(info);
    read->width = int32_t(info->output_width);
    read->height = int32_t(info->output_height);
    const size_t pitch = size_t(read->width) * 3;
    // One zeroed buffer of 3-byte pixels, with rows packed and no padding.
    read->pixels = static_cast<uint8_t*>(std::calloc(pitch * size_t(read->height) + 1, 1));
    read->rows = static_cast<JSAMPROW*>(std::malloc(sizeof(JSAMPROW) * (read->height + 1u)));
    if (!read->pixels || !read->rows)
        ERREXIT1(info, JERR_OUT_OF_MEMORY, 0);
    // The row table lets libjpeg write each scanline straight into its place in pixels.
    for (int32_t y = 0; y < read->height; ++y)
        read->rows[y] = read->pixels + size_t(y) * pitch;
    while (info->output_scanline < info->output_height) {
        // Zero rows read means the input stopped. Without turning that into an error, the loop
        // would repeat without progress.
        if (jpeg_read_scanlines(info, read->rows + info->output_scanline,
                                info->output_height - info->output_scanline) == 0)
            ERREXIT(info, JERR_INPUT_EOF);
    }
    jpeg_finish_decompress(info);
    jpeg_destroy_decompress(info);
    // Only the row table is freed; pixels stays in read for decodeJpeg.
    std::free(read->rows);
    read->rows = nullptr;
    return true;
}

} // namespace

CRefPointer<CSoftwareImage> decodeJpeg(IInputFile* file, const CContentKey& key) {
    if (!file)
        return nullptr;
    // Zero-initialised, so pixels and rows start null for freeRead.
    SJpegRead read{};
    if (!readJpeg(&read, file))
        return nullptr;
    return CRefPointer<CSoftwareImage>(new CSoftwareImage(key, COLOR_FORMAT_R8G8B8, read.width,
                                                          read.height, read.pixels, true, true));
}

bool CJpegImageDecoder::acceptsExtension(const CStringW& extension) const {
    return extension == u"jpg";
}

bool CJpegImageDecoder::acceptsContent(IInputFile* file) const {
    char head[10];
    // Fewer than ten bytes available counts as not JPEG.
    if (!file || file->readBytes(head, 10) != 10)
        return false;
    return std::memcmp(head + 6, "JFIF", 4) == 0 || std::memcmp(head + 6, "FIFJ", 4) == 0;
}

CRefPointer<CSoftwareImage> CJpegImageDecoder::load(IInputFile* file,
                                                    const CContentKey& key) const {
    return decodeJpeg(file, key);
}
