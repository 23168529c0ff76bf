// The built-in pictures, drawn here rather than read from files: the placeholder is a
// checker of magenta and grey that no real texture is mistaken for; the second, the look of
// an overheated part, is deep red crossed by orange-yellow diagonal bands.
#include "common/textures/CTextureResource.h"

CTextureResource::CTextureResource(unsigned resourceId) : m_nResourceId(resourceId)
{
}

TDibImage CTextureResource::MakeImage(unsigned resourceId)
{
    TDibImage image;
    if (resourceId == kPlaceholderId)
    {
        // 8 x 8 in four colours, as a 16-colour bitmap would hold it.
        image.Allocate(8, 8);
        for (int y = 0; y < 8; ++y)
        {
            for (int x = 0; x < 8; ++x)
            {
                const bool dark = ((x / 4) + (y / 4)) % 2 != 0;
                std::uint8_t* const p = image.PixelFromTop(x, y);
                p[0] = dark ? 0x80 : 0xFF; // blue
                p[1] = dark ? 0x80 : 0x00; // green
                p[2] = dark ? 0x80 : 0xFF; // red
            }
        }
    }
    else if (resourceId == kSecondId)
    {
        image.Allocate(50, 50);
        for (int y = 0; y < 50; ++y)
        {
            for (int x = 0; x < 50; ++x)
            {
                // Bands three pixels wide every ten, so that the picture repeats seamlessly.
                const bool band = (x + y) % 10 < 3;
                std::uint8_t* const p = image.PixelFromTop(x, y);
                p[0] = band ? 0x20 : 0x10; // blue
                p[1] = band ? 0xC0 : 0x18; // green
                p[2] = band ? 0xFF : 0xB0; // red
            }
        }
    }
    return image;
}

std::unique_ptr<TDibImage> CTextureResource::CreateBitmap()
{
    auto image = std::make_unique<TDibImage>(MakeImage(m_nResourceId));
    if (image->IsEmpty())
        return nullptr;
    return image;
}
