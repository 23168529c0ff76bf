// Small drawing helpers beside the value scales.
#include "foundation/DrawHelpers.h"

#include "foundation/TWinDIB.h"

#include "platform/paint/CBitmap.h"
#include "platform/paint/CDC.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace
{

// Draws arrows, rectangles and one-colour masks on a device context, places rectangles inside or
// against others, and dithers 8-bit bitmaps for displays of few colours. The functions keep
// nothing between calls and can be used in any order. Arrow and fitting code share one rounding
// rule, RoundDown, which despite its name goes to the nearest whole number.
int RoundDown(double value)
{
    // Halves go up, on both sides of zero: 2.5 gives 3 and -2.5 gives -2. A plain cast would cut
    // towards zero instead.
    return static_cast<int>(std::floor(value + 0.5));
}

/// The 8 x 8 ordered-dither thresholds 0 .. 63.
constexpr std::uint8_t kBayer[8][8] = {
    {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21}};

} // namespace

void DrawArrow2D(CDC& dc, int x, int y, double dx, double dy, double headSize)
{
    const int ix = RoundDown(dx);
    const int iy = RoundDown(dy);
    const CPoint tip(x + ix, y + iy);
    if (ix != 0 || iy != 0)
    {
        dc.MoveTo(x, y);
        dc.LineTo(tip);
    }
    const double length = std::sqrt(dx * dx + dy * dy);
    // Written as negations so that a headSize that is not a number also ends here. The head
    // depends on the unrounded length, so an arrow too short for a shaft can still show its
    // direction.
    if (!(headSize >= 1.0) || !(length > 0.0))
        return;
    const double ux = dx / length;
    const double uy = dy / length;
    const double s = headSize;
    // The head starts at the end of the shaft and reaches headSize beyond it, with a base of 0.66
    // headSize across. For (30, 40) and a size of 10 the corners lie at (3, -2), (6, 8) and (-3,
    // 2) from the tip.
    const CPoint head[3] = {
        {tip.x + RoundDown(s * 0.33 * uy), tip.y + RoundDown(-s * 0.33 * ux)},
        {tip.x + RoundDown(s * ux), tip.y + RoundDown(s * uy)},
        {tip.x + RoundDown(-s * 0.33 * uy), tip.y + RoundDown(s * 0.33 * ux)}};
    dc.Polygon(head, 3);
}

void DrawRectBetweenPoints(CDC& dc, CPoint a, CPoint b)
{
    dc.Rectangle(a.x, a.y, b.x, b.y);
}

void DrawMaskBitmap(CDC& dc, int x, int y, const CBitmap& mask, int hotX, int hotY,
                    COLORREF color, CDC* memory)
{
    const int width = mask.GetWidth();
    const int height = mask.GetHeight();
    if (width <= 0 || height <= 0)
        return;
    // The mask as black and white, whatever its depth, and the ink through it.
    CBitmap andMask;
    CBitmap ink;
    if (!andMask.CreateCompatibleBitmap(nullptr, width, height) ||
        !ink.CreateCompatibleBitmap(nullptr, width, height))
        return;
    // COLORREF keeps red in its lowest byte, the row functions in bits 16 to 23, so red and blue
    // are exchanged: RGB(255, 128, 0) becomes 0xFF8000.
    const std::uint32_t colour = (static_cast<std::uint32_t>(GetRValue(color)) << 16) |
                                 (static_cast<std::uint32_t>(GetGValue(color)) << 8) |
                                 GetBValue(color);
    std::vector<std::uint32_t> row(static_cast<std::size_t>(width));
    std::vector<std::uint32_t> andRow(row.size());
    std::vector<std::uint32_t> inkRow(row.size());
    for (int y0 = 0; y0 < height; ++y0)
    {
        mask.ReadRowRgb(y0, row.data());
        for (std::size_t i = 0; i < row.size(); ++i)
        {
            // Black mask pixels are the ones painted: AND with 0 clears the target and OR then
            // lays the ink. Elsewhere AND with white and OR with 0 leave the target as it was.
            const bool black = (row[i] & 0xFFFFFFu) == 0;
            andRow[i] = black ? 0u : 0xFFFFFFu;
            inkRow[i] = black ? colour : 0u;
        }
        andMask.WriteRowRgb(y0, andRow.data(), nullptr);
        ink.WriteRowRgb(y0, inkRow.data(), nullptr);
    }
    CDC own;
    if (!memory)
    {
        (void)own.CreateCompatibleDC(&dc);
        memory = &own;
    }
    const int left = x - hotX;
    const int top = y - hotY;
    // The previous bitmap is put back at the end, because andMask and ink end with this function
    // and a caller's context must not be left holding one of them.
    CBitmap* old = memory->SelectObject(&andMask);
    (void)dc.BitBlt(left, top, width, height, memory, 0, 0, SRCAND);
    // Black ink ORs nothing onto the cleared pixels.
    if (colour != 0)
    {
        (void)memory->SelectObject(&ink);
        (void)dc.BitBlt(left, top, width, height, memory, 0, 0, SRCPAINT);
    }
    (void)memory->SelectObject(old);
}

// Only the size of `bitmap` is used, not its pixels; the hot spot lands on (x, y).
void FillBitmapRect(CDC& dc, int x, int y, const CBitmap& bitmap, int hotX, int hotY, DWORD rop)
{
    dc.PatBlt(x - hotX, y - hotY, bitmap.GetWidth(), bitmap.GetHeight(), rop);
}

CRect FitAspectRect(const CRect& rect, int aspectWidth, int aspectHeight)
{
    if (aspectWidth <= 0 || aspectHeight <= 0 || rect.IsRectEmpty())
        return CRect();
    // The smaller scale lets both sides fit. A 4:3 shape in 200 by 100 gets min(50, 33.33), so 133
    // by 100, with 33 pixels free on the left and 34 on the right.
    const double scale = std::min(static_cast<double>(rect.Width()) / aspectWidth,
                                  static_cast<double>(rect.Height()) / aspectHeight);
    const int width = std::min(rect.Width(), RoundDown(aspectWidth * scale));
    const int height = std::min(rect.Height(), RoundDown(aspectHeight * scale));
    const int left = rect.left + (rect.Width() - width) / 2;
    const int top = rect.top + (rect.Height() - height) / 2;
    return CRect(left, top, left + width, top + height);
}

void AlignRect(CRect& rect, const CRect& reference, unsigned flags)
{
    // Left wins over right and right over centre when several flags are set. A direction without a
    // flag keeps its offset of 0, and the size does not change.
    int dx = 0;
    int dy = 0;
    if (flags & kAlignLeft)
        dx = reference.left - rect.left;
    else if (flags & kAlignRight)
        dx = reference.right - rect.right;
    else if (flags & kAlignCentreHorizontally)
        dx = (reference.left + reference.right - rect.left - rect.right) / 2;
    if (flags & kAlignTop)
        dy = reference.top - rect.top;
    rect.OffsetRect(dx, dy);
}

void DitherDibToDisplay(TWinDIB& dib, int displayBitsPerPixel)
{
    const TWinDIBInfo& info = dib.GetInfo();
    if ((displayBitsPerPixel != 8 && displayBitsPerPixel != 16) || !info.bits || !info.header ||
        info.header->bmiHeader.biBitCount != 8 || info.width <= 0 || info.height <= 0)
        return;
    // The gap between the levels kept: 8 leaves five bits of each value, 32 leaves three. Indexes
    // are treated as brightness levels and the colour table is not looked at, so it should be an
    // even ramp.
    const int step = displayBitsPerPixel == 16 ? 8 : 32;
    auto* bytes = static_cast<std::uint8_t*>(info.bits);
    for (int row = 0; row < info.height; ++row)
    {
        std::uint8_t* p = bytes + static_cast<std::ptrdiff_t>(row) * info.stride;
        for (int column = 0; column < info.width; ++column)
        {
            const int index = p[column];
            const int low = index / step * step;
            // Capped because 224 + 32 = 256 would wrap to 0 in a byte.
            const int high = std::min(low + step, 255);
            // The share of the upper entry against the threshold of this pixel.
            const int share = (index - low) * 64 / step;
            // Index 100 with a step of 32 lies between 96 and 128 with a share of 8, so 8 of each
            // 64 pixels become 128 and the average stays 100. An index already on a level has
            // share 0 and is unchanged.
            p[column] = static_cast<std::uint8_t>(share > kBayer[row & 7][column & 7] ? high : low);
        }
    }
}
