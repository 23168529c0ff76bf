// C3DView: pictures drawn off-screen into a framebuffer object in the view's own context
// (so no display list is built again), for printing and for the project pictures.
#include "views/model3d/C3DView.h"

#include "views/CViewUndoState.h"

#include "foundation/UpdateHints.h"

#include "platform/CFileReplacement.h"
#include "platform/gl/CGLFramebuffer.h"
#include "platform/image/PcxFile.h"
#include "platform/image/TDibImage.h"
#include "platform/paint/BitmapInfo.h"
#include "platform/paint/CDC.h"
#include "platform/paint/CGdiObject.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace
{
// The picture's drawing area is 230 pixels of 2/3 mm.
constexpr double kPictureMmPerPixel = 2.0 / 3.0;

/// Sets the flag for the scope.
class CFlagScope
{
public:
    // The constructor raises the flag and the destructor drops it to 0, not to its earlier value.
    // Two scopes on one flag must therefore not nest, or the inner one ends the outer one early.
    explicit CFlagScope(int& flag) : m_flag(flag) { m_flag = 1; }
    ~CFlagScope() { m_flag = 0; }
    CFlagScope(const CFlagScope&) = delete;
    CFlagScope& operator=(const CFlagScope&) = delete;

private:
    // Held by reference, so the flag must outlive the scope object.
    int& m_flag;
};
} // namespace

// Finds the smallest whole divisor c for which a 24-bit picture of width / c by height / c stays
// within kMaxOffscreenBytes. Dividing both sides by c cuts the bytes by c * c: at five times the
// limit, c = 1 and 2 fail (5 > 1, 5 > 4) and 3 is returned.
int C3DView::GetOffscreenDivisor(long long width, long long height)
{
    long long c = 1;
    while (3 * width * height > kMaxOffscreenBytes * c * c)
        ++c;
    return static_cast<int>(c);
}

bool C3DView::RenderOffscreen(int width, int height, double mmPerPixelX, double mmPerPixelY,
                              TDibImage& image)
{
    // Emptied first, so a caller never finds an older picture after a failure.
    image = TDibImage();
    if (width <= 0 || height <= 0 || !HasContext() || !MakeCurrent())
        return false;
    CGLFramebuffer target;
    if (!target.Create(width, height))
        return false;
    // The window's metrics are kept because UpdateProjection below replaces them with those of the
    // picture.
    const TGLDeviceMetrics window = GetMetrics();
    target.Bind();
    {
        // The flag covers the projection and the drawing alone; it is down again before the
        // window's projection is put back.
        CFlagScope offscreen(m_bOffscreen);
        TGLDeviceMetrics metrics;
        metrics.width = width;
        metrics.height = height;
        metrics.mmPerPixelX = mmPerPixelX;
        metrics.mmPerPixelY = mmPerPixelY;
        UpdateProjection(metrics);
        DrawFrame();
        glFinish();
    }
    const std::vector<std::uint32_t> pixels = target.ReadPixels();
    target.Unbind();
    target.Destroy();
    // Done before the size check, so the window gets its projection back even when the pixels
    // could not be read.
    UpdateProjection(window);
    if (pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return false;
    image.Allocate(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const std::uint32_t p =
                pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                       static_cast<std::size_t>(x)];
            std::uint8_t* out = image.PixelFromTop(x, y);
            // The packed pixel is split with bits 16 to 23 first, the blue, green, red order of a
            // 24-bit DIB: 0x00FF8040 gives FF, 80, 40.
            out[0] = static_cast<std::uint8_t>((p >> 16) & 0xFF);
            out[1] = static_cast<std::uint8_t>((p >> 8) & 0xFF);
            out[2] = static_cast<std::uint8_t>(p & 0xFF);
        }
    return true;
}

// Draws the view at the device's own resolution where memory allows, then stretches it over the
// rectangle. The frame at the end is drawn even when no picture could be made.
void C3DView::RenderToDC(CDC& dc, const CRect& rect, double mmPerPixelX, double mmPerPixelY)
{
    CRect target = rect;
    target.NormalizeRect();
    CPoint corners[2] = {target.TopLeft(), target.BottomRight()};
    dc.LPtoDP(&corners[0]);
    dc.LPtoDP(&corners[1]);
    // Absolute values, because the mapping mode may turn an axis round.
    const int a = std::abs(corners[1].x - corners[0].x);
    const int b = std::abs(corners[1].y - corners[0].y);
    if (a > 0 && b > 0 && mmPerPixelX > 0 && mmPerPixelY > 0)
    {
        const int c = GetOffscreenDivisor(a, b);
        TDibImage image;
        // Fewer pixels must cover the same millimetres, so the pixel size grows by the divisor:
        // with c = 2, 6000 pixels become 3000 of twice the size.
        if (RenderOffscreen(a / c, b / c, c * mmPerPixelX, c * mmPerPixelY, image))
        {
            m_nLastOffscreenPixels = static_cast<long long>(image.width) * image.height;
            BITMAPINFO info{};
            info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
            info.bmiHeader.biWidth = image.width;
            info.bmiHeader.biHeight = image.height;
            info.bmiHeader.biPlanes = 1;
            info.bmiHeader.biBitCount = 24;
            dc.StretchDIBits(target.left, target.top, target.Width(), target.Height(), 0, 0,
                             image.width, image.height, image.bits.data(), &info,
                             DIB_RGB_COLORS, SRCCOPY);
        }
    }
    if (!m_bPicture)
    {
        // The null brush keeps the rectangle from painting over the picture just drawn.
        CGdiObject* brush = dc.SelectStockObject(NULL_BRUSH);
        CGdiObject* pen = dc.SelectStockObject(BLACK_PEN);
        dc.Rectangle(target);
        dc.SelectObject(pen);
        dc.SelectObject(brush);
    }
}

bool C3DView::RenderPicture(TDibImage& image)
{
    CFlagScope picture(m_bPicture);
    const int inner = kPictureSize - 2 * kPictureBorder;
    TDibImage drawn;
    if (!RenderOffscreen(inner, inner, kPictureMmPerPixel, kPictureMmPerPixel, drawn))
        return false;
    // Allocated only after the drawing succeeded, so on failure the caller's image is left as it
    // was.
    image.Allocate(kPictureSize, kPictureSize);
    std::fill(image.bits.begin(), image.bits.end(), std::uint8_t(255));
    // Copies row by row, three bytes a pixel, shifted by the border on both axes; the white fill
    // stays visible around it.
    for (int y = 0; y < inner; ++y)
        std::copy_n(drawn.PixelFromTop(0, y), static_cast<std::size_t>(inner) * 3,
                    image.PixelFromTop(kPictureBorder, y + kPictureBorder));
    return true;
}

// Switches the view to its picture state, saves, and restores the user's view whether or not the
// file was written.
bool C3DView::WritePicture(const CString& path)
{
    CViewUndoState saved;
    SaveViewState(saved);
    OnUpdate(nullptr, kHintPicture, nullptr);
    const bool written = SavePicture(path);
    RestoreViewState(saved);
    return written;
}

bool C3DView::SavePicture(const CString& path)
{
    TDibImage image;
    if (!RenderPicture(image))
        return false;
    const std::string bytes = WritePcx24(image);
    std::string cause;
    return !bytes.empty() && WriteFileReplacing(path.str(), bytes, cause);
}
