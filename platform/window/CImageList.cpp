// CImageList: a plain list of picture sources.
#include "platform/window/CImageList.h"

#include <algorithm>
#include <iterator>
#include <utility>

// Holds pictures in a vector and hands out their positions as image numbers, next to one common
// size and a table of overlay slots that store such positions. Create must succeed before either
// Add accepts a picture. A path entry takes the common size, while a pixel entry brings its own.
BOOL CImageList::Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow)
{
    (void)nFlags;
    (void)nGrow;
    if (cx <= 0 || cy <= 0)
        return FALSE;
    m_size = CSize(cx, cy);
    m_images.clear();
    if (nInitial > 0)
        m_images.reserve(static_cast<size_t>(nInitial));
    m_created = true;
    return TRUE;
}

BOOL CImageList::DeleteImageList()
{
    // The flag is read before it is reset, so a second call still clears everything but returns
    // FALSE.
    const bool was = m_created;
    m_created = false;
    m_images.clear();
    std::fill(std::begin(m_overlays), std::end(m_overlays), -1);
    return was ? TRUE : FALSE;
}

int CImageList::Add(const CString& resourcePath)
{
    if (!m_created)
        return -1;
    CImageEntry entry;
    entry.resource = resourcePath;
    entry.width = m_size.cx;
    entry.height = m_size.cy;
    m_images.push_back(std::move(entry));
    return GetImageCount() - 1;
}

int CImageList::Add(int width, int height, std::vector<std::uint32_t> pixels)
{
    // Both factors are known to be positive before the cast, and multiplying as size_t avoids int
    // overflow. A 16 x 16 picture needs exactly 256 pixels.
    if (!m_created || width <= 0 || height <= 0 ||
        pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
        return -1;
    CImageEntry entry;
    entry.width = width;
    entry.height = height;
    entry.pixels = std::move(pixels);
    m_images.push_back(std::move(entry));
    return GetImageCount() - 1;
}

BOOL CImageList::Remove(int nImage)
{
    if (nImage == -1)
    {
        m_images.clear();
        return TRUE;
    }
    if (nImage < 0 || nImage >= GetImageCount())
        return FALSE;
    m_images.erase(m_images.begin() + nImage);
    return TRUE;
}

BOOL CImageList::SetOverlayImage(int nImage, int nOverlay)
{
    // Slot 0 is refused, so the overlay number indexes the 16-element table directly.
    if (nOverlay < 1 || nOverlay > 15 || nImage < 0 || nImage >= GetImageCount())
        return FALSE;
    m_overlays[nOverlay] = nImage;
    return TRUE;
}

int CImageList::GetOverlayImage(int nOverlay) const
{
    return nOverlay >= 1 && nOverlay <= 15 ? m_overlays[nOverlay] : -1;
}
