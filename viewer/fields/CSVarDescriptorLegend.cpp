// CSVarDescriptor: the colour legend drawn beside pictures of a scalar variable.
#include "viewer/fields/CSVarDescriptor.h"

#include "foundation/CUnitsTable.h"
#include "foundation/TQuantityDef.h"
#include "foundation/TUnitDef.h"
#include "foundation/ValueScale.h"

#include "platform/paint/BitmapInfo.h"
#include "platform/paint/CBrush.h"
#include "platform/paint/CDC.h"
#include "platform/paint/CFont.h"
#include "platform/paint/CGdiObject.h"
#include "platform/paint/CPen.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{

/// The context's state, restored when the legend is done.
class TLegendDCState
{
public:
    // The returned level identifies this save, so the destructor goes back to exactly this state
    // even if further saves were made on top of it.
    explicit TLegendDCState(CDC& dc) : m_dc(dc), m_level(dc.SaveDC()) {}
    ~TLegendDCState() { m_dc.RestoreDC(m_level); }
    // A copy would restore the same level a second time, hence no copying.
    TLegendDCState(const TLegendDCState&) = delete;
    TLegendDCState& operator=(const TLegendDCState&) = delete;

private:
    CDC& m_dc;
    int m_level;
};

// Gives an empty string when there is no units table, quantity or selected unit, so the caption
// then shows only the name and the two separating spaces.
CString LegendUnitName(const CUnitsTable* units, int quantity)
{
    const TQuantityDef* q = units && quantity >= 0 ? units->GetQuantity(quantity) : nullptr;
    const TUnitDef* unit = q ? q->GetSelectedUnit() : nullptr;
    return unit ? unit->GetName() : CString();
}

} // namespace

void CSVarDescriptor::DrawLegend(CDC& dc, const CRect& rect, const TLegendContext& context,
                                 bool currentPalette, bool useDomainRange, int scale,
                                 const TLegendLayout& layout) const
{
    TLegendDCState saved(dc);
    // Converts per mille to a factor, so 1500 becomes 1.5; the layout lengths below are multiplied
    // by it and truncated toward zero.
    const double s = scale / 1000.0;

    // Fonts: the program's shared ones, or an upright and a turned one of our own.
    CFont ownUpright;
    CFont ownTurned;
    CFont* upright = context.labelFont;
    CFont* turned = context.verticalFont;
    if (!layout.sharedFonts)
    {
        // A negative height asks GDI for the character height instead of the cell height: 14 at
        // scale 1500 gives -21.
        const int height = -static_cast<int>(layout.fontHeight * s);
        ownUpright.CreateFont(height, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
        // Escapement and orientation are in tenths of a degree, so 900 turns the text by 90
        // degrees.
        ownTurned.CreateFont(height, 0, 900, 900, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
        upright = &ownUpright;
        turned = &ownTurned;
    }

    // The value range in display units.
    double low = useDomainRange ? m_domainMin : m_paletteMin;
    double high = useDomainRange ? m_domainMax : m_paletteMax;
    if (context.units)
    {
        // Must come before the step is chosen, since the ticks are laid out in display units.
        low = ToDisplayUnits(*context.units, low);
        high = ToDisplayUnits(*context.units, high);
    }

    // The height is negative when the rectangle's bottom is less than its top; the step and the
    // bitmap need a positive size.
    const int height = std::abs(rect.Height());
    const double step =
        NiceScaleStep(low, high, height, static_cast<int>(layout.minTickSpacing * s));
    TScaleStyle style;
    // Truncation can reduce a thin line to 0: width 1 at scale 500 gives 0.
    style.lineWidth = static_cast<unsigned>(layout.styleLengths[0] * s);
    style.minorLength = static_cast<int>(layout.styleLengths[1] * s);
    style.minorWidth = static_cast<unsigned>(layout.styleLengths[2] * s);
    style.majorLength = static_cast<int>(layout.styleLengths[3] * s);
    style.majorWidth = static_cast<int>(layout.styleLengths[4] * s);
    style.flags = SCALE_TICKS_DOWN | SCALE_ENDS_DOWN | SCALE_LABELS | SCALE_END_LABELS_INSIDE |
                  SCALE_LABELS_ALONG;
    style.lineColour = 0;
    style.textColour = 0;
    style.font = turned;
    style.digits = 4;
    // Places the scale to the left of the bar. The scaled layout at 1000 gives right - (11 + 24),
    // which is 11 units left of the bar's left edge.
    const int scaleX =
        rect.right - static_cast<int>((layout.scaleOffset * 0.5 + layout.barWidth) * s);
    DrawVertScale(dc, rect.bottom, rect.top, scaleX, low, high, step, layout.majorInterval, style);

    // The colour bar: palette index r * 255 / (h - 1) on row r from the bottom.
    const int left = rect.right - static_cast<int>(layout.barWidth * s);
    const int barWidth = std::abs(rect.right - left);
    const RGBQUAD* palette = currentPalette ? context.currentPalette : context.greyPalette;
    // An empty rectangle or a missing palette leaves out only the colours; the frame and caption
    // are still drawn.
    if (barWidth > 0 && height > 0 && palette)
    {
        // BITMAPINFO declares a single colour entry, so the header and its 256 colours need a
        // buffer of their own.
        std::vector<std::uint8_t> header(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
        auto* info = reinterpret_cast<BITMAPINFO*>(header.data());
        info->bmiHeader = BITMAPINFOHEADER();
        info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info->bmiHeader.biWidth = barWidth;
        // A positive height means a bottom-up bitmap: row 0 is the lowest, which puts palette
        // entry 0 at the low end of the scale.
        info->bmiHeader.biHeight = height;
        info->bmiHeader.biPlanes = 1;
        info->bmiHeader.biBitCount = 8;
        info->bmiHeader.biCompression = BI_RGB;
        info->bmiHeader.biClrUsed = 256;
        std::memcpy(info->bmiColors, palette, 256 * sizeof(RGBQUAD));
        // Bitmap rows are padded to multiples of 4 bytes, so a bar 10 wide takes 12 bytes per row.
        const std::size_t stride = (static_cast<std::size_t>(barWidth) + 3) & ~std::size_t(3);
        std::vector<std::uint8_t> bits(stride * static_cast<std::size_t>(height));
        for (int r = 0; r < height; ++r)
        {
            // With height 101, row 50 gets index 127 and row 100 gets 255. A height of 1 is
            // handled apart to avoid dividing by zero.
            const int index = height > 1 ? r * 255 / (height - 1) : 0;
            std::memset(bits.data() + stride * static_cast<std::size_t>(r), index,
                        static_cast<std::size_t>(barWidth));
        }
        dc.StretchDIBits(left, rect.top, rect.right - left, rect.bottom - rect.top, 0, 0,
                         barWidth, height, bits.data(), info, DIB_RGB_COLORS, SRCCOPY);
    }

    // The frame.
    dc.SelectStockObject(HOLLOW_BRUSH);
    dc.SelectStockObject(BLACK_PEN);
    // The hollow brush selected above limits this to the outline; a filled one would paint over
    // the bar.
    dc.Rectangle(left, rect.top, rect.right, rect.bottom);

    // The caption under the bar.
    if (upright)
        dc.SelectObject(upright);
    dc.SetBkMode(TRANSPARENT);
    // With centred alignment the x passed to TextOut is the middle of the text, hence the bar's
    // midpoint below.
    dc.SetTextAlign(TA_CENTER | TA_TOP);
    dc.SetTextColor(0);
    CString caption;
    caption.Format("%s  %s", static_cast<const char*>(m_name),
                   static_cast<const char*>(LegendUnitName(context.units, m_unitKind)));
    dc.TextOut((left + rect.right) / 2, rect.bottom + static_cast<int>(layout.labelGap * s),
               caption);
}
