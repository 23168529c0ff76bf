// The resource-bitmap table: 32-bit pixel rows per id, guarded for the workers that build
// pictures off the user-interface thread.
#include "ui/ResourceBitmaps.h"

#include "foundation/DibFiles.h"

#include "platform/window/CImageList.h"

#include <cstdio>

#include <map>
#include <mutex>

namespace
{

// Built on first use, so the order in which files initialise their statics does not matter. The
// mutex is not recursive: code that holds it must not call another function of this file that
// takes it.
std::mutex& TableLock()
{
    static std::mutex lock;
    return lock;
}

// The reference stays valid for the whole run, but it and anything found through it may only be
// used while TableLock is held.
std::map<UINT, TRgbPicture>& Table()
{
    static std::map<UINT, TRgbPicture> table;
    return table;
}

} // namespace

void AddResourceBitmap(UINT id, const CBitmap& bitmap)
{
    const std::lock_guard<std::mutex> guard(TableLock());
    if (!bitmap.GetSafeHandle() || bitmap.GetWidth() <= 0 || bitmap.GetHeight() <= 0)
    {
        Table().erase(id);
        return;
    }
    TRgbPicture stored;
    stored.width = bitmap.GetWidth();
    stored.height = bitmap.GetHeight();
    stored.pixels.resize(static_cast<size_t>(stored.width) * stored.height);
    for (int y = 0; y < stored.height; ++y)
        bitmap.ReadRowRgb(y, &stored.pixels[static_cast<size_t>(y) * stored.width]);
    Table()[id] = std::move(stored);
}

bool AddPngResourceBitmap(const char* program, UINT id)
{
    {
        // The inner block releases the lock before the file is decoded and before
        // AddResourceBitmap, which takes the same mutex and would otherwise deadlock.
        const std::lock_guard<std::mutex> guard(TableLock());
        if (Table().count(id))
            return true;
    }
    // The fixed parts and an id of up to ten digits take 19 of the 63 usable characters, leaving
    // 44 for the program name; snprintf cuts off anything longer.
    char path[64];
    std::snprintf(path, sizeof path, "%s/png/%u.png", program, id);
    CBitmap bitmap;
    if (!LoadPictureResource(path, bitmap))
        return false;
    AddResourceBitmap(id, bitmap);
    return true;
}

bool LoadResourceBitmap(UINT id, CBitmap& bitmap)
{
    const std::lock_guard<std::mutex> guard(TableLock());
    const auto found = Table().find(id);
    if (found == Table().end())
        return false;
    const TRgbPicture& stored = found->second;
    if (!bitmap.CreateCompatibleBitmap(nullptr, stored.width, stored.height))
        return false;
    for (int y = 0; y < stored.height; ++y)
        bitmap.WriteRowRgb(y, &stored.pixels[static_cast<size_t>(y) * stored.width], nullptr);
    return true;
}

bool LoadResourcePicture(UINT id, TRgbPicture& picture)
{
    const std::lock_guard<std::mutex> guard(TableLock());
    const auto found = Table().find(id);
    if (found == Table().end())
        return false;
    // A full copy made under the lock, so the caller can go on reading it while another thread
    // replaces or erases the entry.
    picture = found->second;
    return true;
}

CSize GetResourceBitmapSize(UINT id)
{
    const std::lock_guard<std::mutex> guard(TableLock());
    const auto found = Table().find(id);
    return found == Table().end() ? CSize() : CSize(found->second.width, found->second.height);
}

int AddResourceStripImages(CImageList& images, UINT id, int frameWidth, std::uint32_t transparent)
{
    TRgbPicture strip;
    if (frameWidth <= 0 || !LoadResourcePicture(id, strip) || strip.height <= 0)
        return 0;
    int added = 0;
    // Whole frames only: a strip 50 pixels wide cut at 16 gives frames starting at columns 0, 16
    // and 32, and the last two columns are dropped.
    for (int frame = 0; (frame + 1) * frameWidth <= strip.width; ++frame)
    {
        std::vector<std::uint32_t> pixels;
        pixels.reserve(static_cast<std::size_t>(frameWidth) * strip.height);
        for (int y = 0; y < strip.height; ++y)
        {
            for (int x = 0; x < frameWidth; ++x)
            {
                // In a strip 48 wide with 16-pixel frames, pixel (3, 2) of frame 1 is at 2 * 48 +
                // 16 + 3 = 115. The top byte is masked off so that only the colour is compared.
                const std::uint32_t rgb =
                    strip.pixels[static_cast<std::size_t>(y) * strip.width +
                                 static_cast<std::size_t>(frame * frameWidth + x)] &
                    0xFFFFFFu;
                // The key colour becomes 0, with zero alpha; every other pixel gets alpha 255.
                pixels.push_back(rgb == (transparent & 0xFFFFFFu) ? 0u : 0xFF000000u | rgb);
            }
        }
        if (images.Add(frameWidth, strip.height, std::move(pixels)) >= 0)
            ++added;
    }
    return added;
}

int AddResourceStripImagesOnWhite(CImageList& images, UINT id, int frameWidth, int square,
                                  std::uint32_t transparent)
{
    TRgbPicture strip;
    // The strip is loaded here only for its height; the frames are cut from the table again below.
    if (square <= 0 || !LoadResourcePicture(id, strip) || strip.height <= 0)
        return 0;
    CImageList frames;
    frames.Create(frameWidth, strip.height, ILC_COLOR32 | ILC_MASK, 0, 0);
    if (AddResourceStripImages(frames, id, frameWidth, transparent) == 0)
        return 0;
    int added = 0;
    for (int i = 0; i < frames.GetImageCount(); ++i)
    {
        const CImageEntry& frame = frames.GetImage(i);
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(square) * square, 0xFFFFFFFFu);
        // Source row y lands on row y + 1, so row 0 and column 0 stay white. A 16-pixel frame on
        // an 18-pixel square keeps a white edge all round; on a 16-pixel square its last row and
        // column are cut off.
        for (int y = 0; y < frame.height && y + 1 < square; ++y)
        {
            for (int x = 0; x < frame.width && x + 1 < square; ++x)
            {
                const std::uint32_t pixel =
                    frame.pixels[static_cast<std::size_t>(y) * frame.width + x];
                // Alpha is either 0 or 255 here, so a pixel is copied or skipped and never
                // blended.
                if ((pixel >> 24) != 0)
                    pixels[static_cast<std::size_t>(y + 1) * square + x + 1] = pixel;
            }
        }
        if (images.Add(square, square, std::move(pixels)) >= 0)
            ++added;
    }
    return added;
}
