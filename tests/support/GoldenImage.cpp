/*
 * Compares a rendered picture with a PNG golden kept in the source tree's tests/golden folder and
 * reports the outcome as a gtest assertion result. matchesGolden rewrites the golden when an
 * environment variable is set; otherwise it calls matchesGoldenOf with zero pixels allowed beyond
 * the tolerance. matchesGoldenOf measures every channel of every pixel, builds a difference
 * picture and counts the pixels over the tolerance. On failure, the drawn picture (and the
 * difference picture, when the sizes matched) is written into golden-output under the working
 * directory, and the message names the files.
 */
#include "support/GoldenImage.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "engine/core/Utf.h"
#include "engine/io/DiskInputFile.h"
#include "engine/io/DiskOutputFile.h"
#include "engine/video/image/PngImageDecoder.h"
#include "engine/video/image/PngImageEncoder.h"
#include "engine/video/image/SoftwareImage.h"

namespace {

std::filesystem::path goldenPath(const std::string& name) {
    // The path is built from the source directory macro, so it does not depend on the working
    // directory.
    return std::filesystem::path(VANTOR_SOURCE_DIR) / "tests" / "golden" / (name + ".png");
}

CStringW wide(const std::filesystem::path& path) {
    return utf8ToUtf16(path.string().c_str());
}

bool writePng(const CSoftwareImage& image, const std::filesystem::path& path) {
    // Missing folders are created first so that the output file can be opened.
    std::filesystem::create_directories(path.parent_path());
    CRefPointer<IOutputFile> file = createDiskOutputFile(wide(path), false);
    // If the file cannot be opened, the result is false and nothing is encoded.
    return file && CPngImageEncoder().write(file.get(), &image, 0);
}

CRefPointer<CSoftwareImage> readPng(const std::filesystem::path& path) {
    CRefPointer<IInputFile> file = createDiskInputFile(wide(path));
    // A missing or unopenable file yields null, which the caller reports as a missing golden.
    return file ? decodePng(file.get(), CContentKey()) : nullptr;
}

int channelDifference(uint32_t a, uint32_t b, int shift) {
    // Takes the byte at the given shift from each colour; for example, shift 16 on 0xFFE04040 and
    // 0xFFD04040 gives |0xE0 - 0xD0| = 16.
    return std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
}

::testing::AssertionResult failWithPictures(const CSoftwareImage& actual,
                                            const CSoftwareImage* diff, const std::string& name,
                                            const std::string& reason) {
    // absolute resolves the folder against the working directory at the moment of failure.
    const std::filesystem::path folder = std::filesystem::absolute("golden-output");
    const std::filesystem::path actualPath = folder / (name + ".actual.png");
    std::ostringstream message;
    // A failed write shows as (not written) in place of a path, and the assertion fails all the
    // same.
    message << name << ": " << reason << "; the picture drawn is "
            << (writePng(actual, actualPath) ? actualPath.string() : "(not written)");
    if (diff) {
        const std::filesystem::path diffPath = folder / (name + ".diff.png");
        message << ", the difference "
                << (writePng(*diff, diffPath) ? diffPath.string() : "(not written)");
    }
    return ::testing::AssertionFailure() << message.str();
}

} // namespace

::testing::AssertionResult matchesGolden(const CSoftwareImage& actual, const std::string& name,
                                         int tolerance) {
    // If the variable is set to any value, the picture becomes the new golden and no comparison is
    // made.
    if (std::getenv("VANTOR_UPDATE_GOLDENS")) {
        if (writePng(actual, goldenPath(name)))
            return ::testing::AssertionSuccess() << "rewrote " << goldenPath(name);
        return ::testing::AssertionFailure() << "could not write " << goldenPath(name);
    }
    return matchesGoldenOf(actual, name, name, tolerance, 0);
}

::testing::AssertionResult matchesGoldenOf(const CSoftwareImage& actual,
                                           const std::string& goldenName, const std::string& name,
                                           int tolerance, int64_t allowedPixels) {
    const CRefPointer<CSoftwareImage> golden = readPng(goldenPath(goldenName));
    if (!golden)
        return failWithPictures(actual, nullptr, name,
                                "no golden " + goldenPath(goldenName).string());
    // Pictures of different sizes are not compared, so no difference picture is made.
    if (golden->getWidth() != actual.getWidth() || golden->getHeight() != actual.getHeight())
        return failWithPictures(actual, nullptr, name, "the golden has another size");
    CRefPointer<CSoftwareImage> diff = CSoftwareImage::create(
        CContentKey(), COLOR_FORMAT_R8G8B8, actual.getWidth(), actual.getHeight());
    int worst = 0;
    int worstX = 0;
    int worstY = 0;
    int64_t outside = 0;
    for (int32_t y = 0; y < actual.getHeight(); ++y) {
        for (int32_t x = 0; x < actual.getWidth(); ++x) {
            const uint32_t a = actual.pixelAt(x, y).value;
            const uint32_t g = golden->pixelAt(x, y).value;
            int largest = 0;
            // Each channel difference is multiplied by 8 and capped at 255 so that small errors
            // show: a difference of 20 shows as 160, and 32 or more shows as 255.
            uint32_t scaled = 0xFF000000u;
            // The loop covers all four bytes, so an alpha difference also counts toward the
            // tolerance.
            for (int shift = 0; shift < 32; shift += 8) {
                const int difference = channelDifference(a, g, shift);
                largest = std::max(largest, difference);
                scaled |= uint32_t(std::min(difference * 8, 255)) << shift;
            }
            rgbBytesFromArgb(scaled, diff->getData() + size_t(y) * size_t(diff->getPitch()) +
                                         size_t(x) * 3);
            // A difference equal to the tolerance still passes; only a larger one counts as
            // outside.
            if (largest > tolerance)
                ++outside;
            // Only a strictly larger difference replaces the worst, so on a tie the first pixel
            // found is reported.
            if (largest > worst) {
                worst = largest;
                worstX = x;
                worstY = y;
            }
        }
    }
    // Success still reports how many pixels went over the tolerance.
    if (outside <= allowedPixels)
        return ::testing::AssertionSuccess() << outside << " pixels differ";
    std::ostringstream reason;
    reason << outside << " pixels differ by more than " << tolerance << ", the most by " << worst
           << " at (" << worstX << ", " << worstY << ")";
    if (allowedPixels > 0)
        reason << ", " << allowedPixels << " may";
    return failWithPictures(actual, diff.get(), name, reason.str());
}
