// Fuzz target: picture files as the textures import and read them. The first byte picks the
// reader: our bitmap reader, or the import's decoder (as a TGA file name or another); the rest
// is the file.
#include "tests/fuzz/FuzzSupport.h"

#include "platform/image/BmpFile.h"
#include "platform/image/ImageImport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 || fuzz::IsTooLarge(size))
        return 0;
    TDibImage image;
    switch (data[0] % 3)
    {
    case 0:
        (void)ReadBmp(data + 1, size - 1, image);
        break;
    case 1:
        (void)DecodeImage(data + 1, size - 1, "picture.tga", image);
        break;
    default:
        (void)DecodeImage(data + 1, size - 1, "picture.png", image);
        break;
    }
    // What was decoded is whole: every row of the image is there.
    if (!image.IsEmpty() && image.bits.size() != image.Stride() * static_cast<std::size_t>(image.height))
        __builtin_trap();
    return 0;
}
