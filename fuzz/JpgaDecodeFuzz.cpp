// Feeds arbitrary bytes to the jpga decoder: every input must give an image or none, without
// a fault.
#include <cstddef>
#include <cstdint>

#include "engine/video/image/JpgaImageDecoder.h"
#include "fuzz/DecodeFuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzzImageDecoder<CJpgaImageDecoder>(data, size, u"input.jpga");
}
