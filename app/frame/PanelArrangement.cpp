// The layouts' panel counts and integer formulas, and the tables of the panel types.
#include "app/frame/PanelArrangement.h"

namespace
{
// Divides the client area among the panels and looks up the string and command ids of a panel
// type. ArrangePanels and PanelCountOfLayout switch on the same layout ids, so a new layout has to
// be added to both. Right and bottom edges are exclusive, as usual for Windows rectangles, so a
// panel that starts one past its neighbour's edge leaves a one-pixel gap. No state is kept between
// calls.
struct TPanelTypeRow
{
    unsigned int captionId;
    unsigned int nameId;
    unsigned int command;
};

// Indexed directly by EPanelType, so the rows must keep that enum's order.
constexpr TPanelTypeRow kPanelTypes[kPanelTypeCount] = {
    {689, 940, 32888}, // front
    {692, 943, 32893}, // rear
    {698, 945, 32895}, // top
    {688, 937, 32887}, // bottom
    {690, 941, 32889}, // left
    {693, 944, 32894}, // right
    {691, 942, 32892}, // perspective
};

// The one range check for the three id getters, which turn its null into 0.
const TPanelTypeRow* RowOf(int type)
{
    return type >= 0 && type < kPanelTypeCount ? &kPanelTypes[type] : nullptr;
}
} // namespace

int PanelCountOfLayout(int layoutId)
{
    switch (layoutId)
    {
    case 0:
    case 1:
    case 2:
        return 4;
    case 3:
    case 4:
        return 2;
    default:
        return 1;
    }
}

bool ArrangePanels(int layoutId, const CRect& client, TPanelRects& rects)
{
    const int L = client.left;
    const int T = client.top;
    const int R = client.right;
    const int B = client.bottom;
    switch (layoutId)
    {
    case 0:
    {
        // 2 x 2 around a one-pixel cross.
        const int x0 = L + (R - L - 1) / 2;
        // The gap is taken off before halving, and an odd pixel goes to the lower panels: a height
        // of 100 gives 99 / 2 = 49 rows above, the gap at row 49 and 50 rows below.
        const int y0 = T + (B - T - 1) / 2;
        rects[0] = CRect(L, T, x0, y0);
        rects[1] = CRect(x0 + 1, T, R, y0);
        rects[2] = CRect(L, y0 + 1, x0, B);
        rects[3] = CRect(x0 + 1, y0 + 1, R, B);
        return true;
    }
    case 1:
    {
        // Panel 0 large on the right, the others stacked on the left.
        const int w = (R - L) * 2 / 3;
        const int h = (B - T) / 3;
        // For a width of 300, w is 200 and xs is 100: the stack covers 0 to 100 and panel 0 covers
        // 101 to 300.
        const int xs = R - w;
        rects[0] = CRect(xs + 1, T, R, B);
        rects[1] = CRect(L, T, xs, T + h);
        rects[2] = CRect(L, T + h + 1, xs, T + 2 * h);
        // Ends at B rather than T + 3 * h, so the remainder of the division is not left uncovered:
        // a height of 200 has h = 66, and 3 * 66 is only 198.
        rects[3] = CRect(L, T + 2 * h + 1, xs, B);
        return true;
    }
    case 2:
    {
        // Panel 0 large at the bottom, the others side by side on top.
        const int h = (B - T) * 2 / 3;
        const int w = (R - L) / 3;
        const int ys = B - h;
        rects[0] = CRect(L, ys + 1, R, B);
        rects[1] = CRect(L, T, L + w, ys);
        rects[2] = CRect(L + w + 1, T, L + 2 * w, ys);
        rects[3] = CRect(L + 2 * w + 1, T, R, ys);
        return true;
    }
    case 3:
    {
        // Here the gap comes out of the second panel: a width of 100 gives 50 and 49.
        const int xm = L + (R - L) / 2;
        rects[0] = CRect(L, T, xm, B);
        rects[1] = CRect(xm + 1, T, R, B);
        return true;
    }
    case 4:
    {
        const int ym = T + (B - T) / 2;
        rects[0] = CRect(L, T, R, ym);
        rects[1] = CRect(L, ym + 1, R, B);
        return true;
    }
    default:
        return false;
    }
}

void ArrangeMaximised(const CRect& client, int barHeight, CRect& bar, TPanelRects& rects)
{
    bar = CRect(client.left, client.top, client.right, client.top + barHeight);
    const CRect below(client.left, client.top + barHeight, client.right, client.bottom);
    // All four panels share the rectangle, so whichever one is shown fills the area under the bar.
    rects.fill(below);
}

unsigned int PanelCaptionId(int type)
{
    const TPanelTypeRow* row = RowOf(type);
    return row ? row->captionId : 0;
}

unsigned int PanelNameId(int type)
{
    const TPanelTypeRow* row = RowOf(type);
    return row ? row->nameId : 0;
}

unsigned int PanelTypeCommand(int type)
{
    const TPanelTypeRow* row = RowOf(type);
    return row ? row->command : 0;
}
