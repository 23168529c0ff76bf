// CImageList: the pictures of list and tree views, each an SVG resource (drawn at the list's
// size) or straight RGBA pixels. The back ends turn it into the toolkit's image list.
#pragma once

#include "platform/CString.h"
#include "platform/window/WinTypes.h"

#include <cstdint>
#include <vector>

inline constexpr UINT ILC_MASK = 0x0001;
inline constexpr UINT ILC_COLOR32 = 0x0020;

struct CImageEntry
{
    /// Path of an SVG file below resources/; empty for pixel images.
    CString resource;
    int width = 0;
    int height = 0;
    /// width x height pixels, 0xAARRGGBB, row by row; empty for resources.
    std::vector<std::uint32_t> pixels;
};

class CImageList
{
public:
    BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow);
    BOOL DeleteImageList();
    /// Adds an SVG resource; returns its index, or -1 when the list was not created.
    int Add(const CString& resourcePath);
    /// Adds an image of RGBA pixels (0xAARRGGBB); -1 when the size does not match the data.
    int Add(int width, int height, std::vector<std::uint32_t> pixels);
    BOOL Remove(int nImage);
    int GetImageCount() const { return static_cast<int>(m_images.size()); }
    CSize GetImageSize() const { return m_size; }
    const CImageEntry& GetImage(int index) const { return m_images.at(static_cast<size_t>(index)); }
    bool IsCreated() const { return m_created; }
    /// Registers an image as overlay 1 to 15, which tree items lay over their own image.
    BOOL SetOverlayImage(int nImage, int nOverlay);
    /// The image of an overlay; -1 when none is registered under it.
    int GetOverlayImage(int nOverlay) const;

private:
    int m_overlays[16] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    bool m_created = false;
    CSize m_size;
    std::vector<CImageEntry> m_images;
};
