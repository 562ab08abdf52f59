/*
 * Connects libpng to the engine's logger and file interfaces. onPngError logs the message and
 * jumps to the recovery point set with setjmp. The read and write callbacks move bytes through the
 * IInputFile or IOutputFile stored as libpng's io pointer, and raise png_error on any short
 * transfer.
 */
#include "engine/video/image/PngStreamCallbacks.h"

#include <cstdint>

#include "engine/core/Logger.h"
#include "engine/io/IInputFile.h"
#include "engine/io/IOutputFile.h"

namespace {

// Apart from onPngError, so that the frame which jumps holds no object with a destructor.
void logPngError(png_const_charp message) {
    CLogger::instance()->log(u"PNG FATAL ERROR: " + CStringW(message), CLogger::LevelError);
}

} // namespace

void onPngError(png_structp png, png_const_charp message) {
    logPngError(message);
    // png_longjmp makes the caller's setjmp return 1, so control never comes back here.
    png_longjmp(png, 1);
}

void readPngFromFile(png_structp png, png_bytep data, png_size_t length) {
    auto* file = static_cast<IInputFile*>(png_get_io_ptr(png));
    // The file interface counts in int32_t, so a longer request is treated as a read error.
    if (length > size_t(INT32_MAX) || file->readBytes(data, int32_t(length)) != int32_t(length))
        png_error(png, "Read Error");
}

void writePngToFile(png_structp png, png_bytep data, png_size_t length) {
    auto* file = static_cast<IOutputFile*>(png_get_io_ptr(png));
    if (length > size_t(INT32_MAX) || file->writeBytes(data, int32_t(length)) != int32_t(length))
        png_error(png, "Write Error");
}

void flushPngFile(png_structp) {}
