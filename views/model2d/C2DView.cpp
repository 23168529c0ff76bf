// C2DView: construction, layout and rulers, the double-buffered paint and the render of each
// tree with its overlays, the wheel zoom, tool tips and status texts, view states and the
// update hints. The mode rows' handlers live in C2DViewModes.cpp, aligning in C2DViewAlign.cpp.
#include "views/model2d/C2DView.h"

#include "views/CDrawContext2D.h"
#include "views/model2d/C2DDrawList.h"
#include "views/model2d/C2DGridDraw.h"

#include "views/CViewUndoState.h"
#include "views/base/CRulerWnd.h"
#include "views/base/CViewUndoQueue.h"
#include "views/base/IProjViewHost.h"
#include "views/base/TViewModeRow.h"

#include "check/CPreprocGrid.h"
#include "check/CPreprocModelData.h"

#include "grid/edit/CGridUi.h"

#include "document/CProjectSettings.h"
#include "document/CRefPoints.h"
#include "document/CSorvikDoc.h"
#include "document/CViewModeState.h"

#include "ui/CSelectionFrame.h"

#include "common/looks/IColorLookupTable.h"
#include "model/parametric/SizeAxisRule.h"
#include "model/props/CModelProps.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/CNodeObj.h"
#include "model/tree/CPackageObj.h"
#include "model/tree/NodeFlags.h"
#include "model/tree/NodeTree.h"
#include "model/tree/RoomObjectIds.h"

#include "foundation/CUnitsTable.h"
#include "foundation/UpdateHints.h"

#include "platform/paint/CBitmap.h"
#include "platform/paint/CBrush.h"
#include "platform/paint/CDC.h"
#include "platform/paint/CPen.h"
#include "platform/window/CPaintDC.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
constexpr int kLengthQuantity = 9;
/// Hints that change what the draw list shows or where the current object is.
constexpr std::uint64_t kRefreshHints = kHintProjectLoaded | kHintModeChanged | kHintTreeChanged |
                                        kHintGeometryChanged | kHintMoving | kHintCurrentObject |
                                        kHintShownRoot;
// These hints rebuild the draw list without touching the selection frame's state, unlike
// kRefreshHints.
constexpr std::uint64_t kSolverElementHints = kHintAppearance | kHintCurrentData;
constexpr std::uint64_t kLayoutHints = kHintViewOptions | kHintProjectLoaded;
constexpr std::uint64_t kWorldBoxHints = kHintViewOptions | kHintUnits | kHintResetViews |
                                         kHintProjectLoaded | kHintModeChanged | kHintTreeChanged |
                                         kHintGeometryChanged | kHintShownRoot;
// These hints throw away the user's zoom and pan and clear the view's undo queue, so they belong
// to events after which the old view position means nothing.
constexpr std::uint64_t kFitHints = kHintResetViews | kHintProjectLoaded;
constexpr std::uint64_t kModeRowHints = kHintViewMode | kHintProjectLoaded | kHintModeChanged;
/// The whole model with 5 % of the fitted size free on each side.
constexpr double kFitZoom = 1.1;
constexpr UINT kShortcutDesign = 0;
/// Above this many dots the snap grid would only grey the view.
constexpr long long kMaxSnapDots = 400000;

/// The side handles that a per-axis size rule (a component's or a parametric object's) leaves: the
/// horizontal pair goes when the own axis shown horizontally may not be edited, the vertical pair
/// likewise.
int SizeRuleHandles(const CNodeObj& node, const CTransform& toView)
{
    // Without a rule the result has all bits set, so the caller's AND leaves its handle mask as it
    // was.
    bool editable[3] = {true, true, true};
    if (!GetSizeAxisRule(node, editable))
        return ~0;
    int handles = ~0;
    for (int axis = 0; axis < 3; ++axis)
    {
        if (editable[axis])
            continue;
        // Turning a unit vector along the object's own axis into the view shows on which screen
        // axis its size is seen.
        TPoint3D unit;
        unit[axis] = 1;
        TPoint3D shown;
        toView.GetOrientation().Apply(unit, shown);
        // 0xA0 is the horizontal pair 0x20 and 0x80, and 0x50 the vertical pair 0x10 and 0x40. If
        // the locked axis is shown vertically, a mask of 0xF0 shrinks to 0xA0. An axis seen end on
        // clears neither pair.
        if (shown.x != 0)
            handles &= ~0xA0;
        if (shown.y != 0)
            handles &= ~0x50;
    }
    return handles;
}

// The mask keeps the three colour bytes of the COLORREF and drops whatever the table stores in the
// top byte.
COLORREF AppColor(int id)
{
    return TRegistry<const IColorLookupTable>::Get().GetColor(id) & 0xFFFFFF;
}

CUnitsTable* UnitsOf(CSorvikDoc* doc)
{
    return doc ? &doc->GetUnitsTable() : nullptr;
}

double ToDisplayLength(CSorvikDoc* doc, double value)
{
    CUnitsTable* units = UnitsOf(doc);
    return units ? units->ToDisplay(kLengthQuantity, value, false) : value;
}

// The question mark stands in for an axis outside 0 to 2, so a line reference without an axis
// never indexes past the table.
const char* AxisName(int axis)
{
    static const char* const names[] = {"X", "Y", "Z"};
    return axis >= 0 && axis < 3 ? names[axis] : "?";
}

// The format must take exactly three doubles. Longer text is cut to 159 characters, because
// snprintf keeps the terminator inside the buffer.
CString Format(const char* format, double a, double b, double c)
{
    char text[160];
    std::snprintf(text, sizeof(text), format, a, b, c);
    return CString(text);
}
} // namespace

// ---- Construction ---------------------------------------------------------------------------

C2DView::C2DView(int viewKind)
    : CProjView(viewKind, false), m_pRulerH(std::make_unique<CRulerWnd>(CRulerWnd::kHorizontal)),
      m_pRulerV(std::make_unique<CRulerWnd>(CRulerWnd::kVertical)),
      m_viewTransform(MakeSideTransform(viewKind)), m_pCtx(std::make_unique<CDrawContext2D>()),
      m_pSelectionFrame(std::make_unique<CSelectionFrame>()),
      m_pBackBuffer(std::make_unique<CBitmap>())
{
    m_pDrawList = std::make_unique<C2DDrawList>(this);
    m_pSelectionFrame->SetStyle(kFrameStyle, kFrameBand, kFrameHandle);
    m_pSelectionFrame->SetVisible(FALSE);
    m_bReverseWheel = TRegistry<IProjViewHost>::Get().GetProfileViewOption() != 0;
}

C2DView::~C2DView()
{
    // A manipulation still open is ended in the document first, while the view is whole, so that
    // the document does not go on with one whose view is gone.
    if (m_pManipulator && GetDocument())
        GetDocument()->EndManipulation(m_pManipulator, false);
    m_pManipulator = nullptr;
    // The window is destroyed in the destructor's body because the members still exist here.
    // Messages sent during the destruction can still reach the rulers and the context through
    // WindowProc.
    if (GetSafeHwnd())
        DestroyWindow();
}

CTransform C2DView::MakeSideTransform(int viewKind)
{
    struct TTurn
    {
        int axis;
        int quarterTurns;
    };
    // Front, rear, top, bottom, left, right.
    constexpr TTurn kTurns[] = {{0, 0}, {1, 2}, {0, 1}, {0, 3}, {1, 1}, {1, 3}};
    CTransform view;
    // The view kind is the index into the table. Kinds below 0 act as the front view and those
    // above 5 as the right one; kind 2, the top view, is one quarter turn about axis 0.
    const TTurn& turn = kTurns[std::clamp(viewKind, 0, 5)];
    view.RotateQuarterTurns(turn.axis, turn.quarterTurns);
    return view;
}

// Entry 0 describes the model axis shown horizontally and entry 1 the one shown vertically. A sign
// of -1 means that model coordinates grow against the view axis.
void C2DView::GetScreenAxes(int& hAxis, int& hSign, int& vAxis, int& vSign) const
{
    const TAxesOrientation& o = m_viewTransform.GetOrientation();
    hAxis = o.entry[0].axis;
    hSign = o.entry[0].sign;
    vAxis = o.entry[1].axis;
    vSign = o.entry[1].sign;
}

BOOL C2DView::Create(const char* className, const char* windowName, DWORD style, const CRect& rect,
                     CWnd* parent, UINT id)
{
    if (!CProjView::Create(className, windowName, style, rect, parent, id))
        return FALSE;
    // The grid drawing keeps a pointer to m_viewTransform, so it must not outlive the view.
    // GetGridDraw makes the same object on demand if it is asked for earlier.
    m_pGridDraw = std::make_unique<C2DGridDraw>(GetDocument(), &m_viewTransform);
    OnCreateRulers();
    return TRUE;
}

void C2DView::OnCreateRulers()
{
    const CRect none(0, 0, kCaptionSize, kCaptionSize);
    // If the horizontal ruler fails, the vertical one is not tried. The flag then stays false, and
    // the layout, cursor line and range code leaves both rulers alone.
    m_bRulersCreated =
        m_pRulerH->Create(*this, kRulerHId, none) && m_pRulerV->Create(*this, kRulerVId, none);
    if (!m_bRulersCreated)
        return;
    const int show = TRegistry<IProjViewHost>::Get().IsShowRulers() ? SW_SHOW : SW_HIDE;
    m_pRulerH->ShowWindow(show);
    m_pRulerV->ShowWindow(show);
    UpdateLayout();
}

C2DGridDraw& C2DView::GetGridDraw()
{
    if (!m_pGridDraw)
        m_pGridDraw = std::make_unique<C2DGridDraw>(GetDocument(), &m_viewTransform);
    return *m_pGridDraw;
}

// A view without a mode state behaves as if it were selecting, so status texts and the rubber band
// still work.
int C2DView::InteractionMode() const
{
    return GetModeState() ? GetModeState()->GetMode() : CViewModeState::kSelect;
}

CGridUi* C2DView::GridUi() const
{
    return GetDocument() ? dynamic_cast<CGridUi*>(GetDocument()->GetGridUi()) : nullptr;
}

bool C2DView::IsDistanceMeasureActive() const
{
    return GetDocument() && GetDocument()->GetWindows().IsMeasureActive();
}

std::vector<CMenuItemInfo> C2DView::GetContextMenu(CPoint)
{
    return TRegistry<IProjViewHost>::Get().GetShortcutPopup(kShortcutDesign);
}

// ---- Layout and rulers ----------------------------------------------------------------------

void C2DView::UpdateLayout()
{
    if (!GetSafeHwnd())
        return;
    CRect client;
    GetClientRect(&client);
    CRect draw = client;
    // Hidden rulers are still moved below, so they have the right place when shown, but they take
    // no room from the drawing area.
    const bool rulers = m_bRulersCreated && TRegistry<IProjViewHost>::Get().IsShowRulers();
    if (m_bRulersCreated)
    {
        m_pRulerH->MoveWindow(kCaptionSize, 0, std::max(0, client.Width() - kCaptionSize),
                              kCaptionSize, FALSE);
        m_pRulerV->MoveWindow(0, kCaptionSize, kCaptionSize,
                              std::max(0, client.Height() - kCaptionSize), FALSE);
    }
    if (rulers)
    {
        draw.left = client.left + kCaptionSize;
        draw.top = client.top + kCaptionSize;
    }
    // A tiny panel still maps the model into a usable square.
    if (draw.Width() < kMinDrawSize)
        draw.right = draw.left + kMinDrawSize;
    // The enlarged rectangle may reach past the client area, where the window clips it. What
    // matters is that the mapping never gets a zero or negative size.
    if (draw.Height() < kMinDrawSize)
        draw.bottom = draw.top + kMinDrawSize;
    // The pointer tests use m_rcDraw and the mapping uses the context's rectangle, so both are set
    // together. The rulers follow last because they read the visible box.
    m_rcDraw = draw;
    m_pCtx->SetDeviceRect(draw);
    UpdateRulers();
}

void C2DView::UpdateRulers()
{
    if (!m_bRulersCreated)
        return;
    const TAxesOrientation& o = m_viewTransform.GetOrientation();
    // The visible box is in view coordinates, and the sign turns it back into model values. With a
    // sign of -1, a box from 0 to 4 gives a ruler running from 0 to -4.
    const double s0 = o.entry[0].sign;
    const double s1 = o.entry[1].sign;
    const TBox2D& box = m_pCtx->visibleBox;
    CSorvikDoc* doc = GetDocument();
    m_pRulerH->SetRange(ToDisplayLength(doc, s0 * box.min.x), ToDisplayLength(doc, s0 * box.max.x),
                        false);
    m_pRulerV->SetRange(ToDisplayLength(doc, s1 * box.min.y), ToDisplayLength(doc, s1 * box.max.y),
                        false);
}

void C2DView::SyncScrollBars()
{
    // This carries zoom and pan over to the scroll bars, the opposite way of OnScrollPosChanged.
    // It is needed after a change made directly in the context, such as the wheel zoom.
    const auto [pageX, pageY] = m_pCtx->GetZoomRatio();
    SetPageSize(pageX, pageY, false);
    SetScrollPosition(m_pCtx->panX, m_pCtx->panY, true);
}

void C2DView::OnScrollPosChanged(int, double)
{
    // Both positions are read back from the base class, so the arguments telling which bar moved
    // are not needed.
    m_pCtx->SetPan(GetScrollX(), GetScrollY());
    UpdateRulers();
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

void C2DView::AutoScroll(int edges)
{
    // Top, bottom, left, right: the arrow keys toward those edges.
    constexpr struct
    {
        int bit;
        UINT key;
    } kEdges[] = {{4, VK_UP}, {8, VK_DOWN}, {1, VK_LEFT}, {2, VK_RIGHT}};
    // The edge bits can be combined: 5 is the upper left corner and sends the up key and then the
    // left key, which scrolls diagonally.
    for (const auto& edge : kEdges)
        if (edges & edge.bit)
            OnNavigationKey(edge.key);
}

void C2DView::OnIdle()
{
    if (!GetSafeHwnd() || !m_bRulersCreated)
        return;
    CPoint point;
    // Mouse moves stop arriving once the pointer leaves the window, so the ruler marks are cleared
    // here by asking for the pointer's position.
    GetCursorPos(&point);
    ScreenToClient(&point);
    if (!m_rcDraw.PtInRect(point))
    {
        m_pRulerH->SetCursorLine(-1);
        m_pRulerV->SetCursorLine(-1);
    }
}

// ---- Painting -------------------------------------------------------------------------------

void C2DView::OnPaint()
{
    // The paint DC is made even if nothing gets drawn, because its construction and destruction
    // validate the window's update region. Without it WM_PAINT would keep coming back.
    CPaintDC dc(this);
    PaintInto(dc, dc.m_ps.rcPaint);
}

void C2DView::PaintInto(CDC& dc, const CRect& paintRect)
{
    const int width = paintRect.Width();
    const int height = paintRect.Height();
    if (width <= 0 || height <= 0)
        return;
    CDC memory;
    if (!memory.CreateCompatibleDC(&dc))
        return;
    // The off-screen picture is kept while the paint rectangle keeps its size: a fresh one of
    // a full-screen view costs a third of the render in allocation alone.
    CBitmap& bitmap = *m_pBackBuffer;
    if (bitmap.GetWidth() != width || bitmap.GetHeight() != height)
    {
        bitmap.DeleteObject();
        if (!bitmap.CreateCompatibleBitmap(nullptr, width, height))
            return;
    }
    CBitmap* oldBitmap = memory.SelectObject(&bitmap);
    // The kept bitmap still holds the previous picture, so the background is filled anew each
    // time. It is also what remains visible when Render returns early.
    memory.FillSolidRect(0, 0, width, height, AppColor(0));
    // Drawing stays in client coordinates. For a paint rectangle starting at (100, 40), the client
    // point (100, 40) lands on the bitmap's pixel (0, 0).
    memory.SetViewportOrg(-paintRect.left, -paintRect.top);
    m_pCtx->hdc = &memory;
    Render(*m_pCtx);
    // The memory DC is a local, so the context must not keep its address after the render.
    m_pCtx->hdc = nullptr;
    // The origin goes back to zero, since the copy below addresses its source from the bitmap's
    // corner.
    memory.SetViewportOrg(0, 0);
    dc.BitBlt(paintRect.left, paintRect.top, width, height, &memory, 0, 0, SRCCOPY);
    // A bitmap can be selected into one DC at a time, so the back buffer has to be released here
    // for the next paint to select it.
    memory.SelectObject(oldBitmap);
}

void C2DView::Render(CDrawContext2D& ctx)
{
    CSorvikDoc* doc = GetDocument();
    // While the document is being set up or a batch is open, its tree may be half changed, so
    // nothing of it is read or drawn.
    if (!doc || !ctx.hdc || doc->IsSettingUp() || doc->GetOpenBatchLevels() > 0)
        return;
    if (doc->GetMode() == kModeGrid)
    {
        const int subMode = GetModeState() ? GetModeState()->GetGridMode() : 0;
        m_pDrawList->Draw(ctx, true, true, false);
        // The two grid passes alternate with two draws of the model. The editable lines and the
        // selected line's mark thus come after both model draws and stay visible, and the first
        // pass leaves the outer box that the mark needs.
        GetGridDraw().Draw(ctx, false, true);
        m_pDrawList->Draw(ctx, true, true, true);
        GetGridDraw().Draw(ctx, true, !C2DGridDraw::ShowsSelectedLine(subMode));
        DrawSelectionFrame(ctx, false);
        return;
    }
    // From here on the order is from back to front: anchor lines lie beneath the model, while
    // dots, reference lines, measuring line and frame lie over it.
    IProjViewHost& host = TRegistry<IProjViewHost>::Get();
    if (host.IsShowAnchorLines())
        DrawAnchorLines(ctx);
    m_pDrawList->Draw(ctx, false, false, false);
    if (host.IsShowSnapGrid())
        DrawSnapGrid(ctx);
    if (host.IsShowReferencePoint())
        DrawReferencePoint(ctx);
    const bool measuring = IsDistanceMeasureActive();
    if (measuring)
        DrawMeasureLine(ctx);
    DrawSelectionFrame(ctx, true);
    // The rubber band shows while selecting in package mode. During a distance measurement it
    // stays away.
    if (doc->GetMode() == kModePackage && InteractionMode() == CViewModeState::kSelect &&
        !measuring)
        DrawRubberBand(ctx);
}

void C2DView::DrawAnchorLines(CDrawContext2D& ctx)
{
    CSorvikDoc* doc = GetDocument();
    const auto* data = dynamic_cast<const CPreprocModelData*>(doc->GetCurrentPreprocData());
    // Without preprocessor data, or with data of another type, there are no anchors to draw.
    if (!data)
        return;
    ctx.ResetClip();
    CPen pen(PS_SOLID, 0, AppColor(13));
    CPen* oldPen = ctx.hdc->SelectObject(&pen);
    // A model coordinate c appears at sign * c + shift in the view. With a sign of -1 and a shift
    // of 0, an anchor at 2 is drawn at -2.
    const TAxesOrientation& o = m_viewTransform.GetOrientation();
    const TPoint3D& shift = m_viewTransform.GetTranslation();
    std::vector<double> coordinates;
    // In component mode the lines cross the whole drawing area. Otherwise a zone's lines end at
    // that zone's box, so anchors of one zone do not run through another.
    if (doc->GetMode() == kModeComponents)
    {
        data->GetAnchorCoordinates(o.entry[0].axis, coordinates);
        for (const double c : coordinates)
            ctx.VertLine(o.entry[0].sign * c + shift.x);
        data->GetAnchorCoordinates(o.entry[1].axis, coordinates);
        for (const double c : coordinates)
            ctx.HorzLine(o.entry[1].sign * c + shift.y);
    }
    else
    {
        const auto& zones = data->GetZones();
        // The loop begins at zone 1, so zone 0 gets no lines. An empty list and a list of one zone
        // both draw nothing.
        for (std::size_t i = 1; i < zones.size(); ++i)
        {
            const CPreprocGrid& zone = *zones[i];
            TBox3D box;
            m_viewTransform.TransformBox(zone.m_box, box);
            data->GetRegionAnchorCoordinates(o.entry[0].axis, coordinates, zone);
            for (const double c : coordinates)
                ctx.VertLineInBox(o.entry[0].sign * c + shift.x, box);
            data->GetRegionAnchorCoordinates(o.entry[1].axis, coordinates, zone);
            for (const double c : coordinates)
                ctx.HorzLineInBox(o.entry[1].sign * c + shift.y, box);
        }
    }
    ctx.hdc->SelectObject(oldPen);
}

// Grows the step by a power of ten until it reaches the minimum, then takes half if that is still
// enough. A step of 1 with a minimum of 30 grows to 100 and gives 50; with a minimum of 80 it
// stays 100.
double C2DView::SnapGridSpacing(double step, double minimum)
{
    // Written as negated comparisons, the test also catches NaN, which would otherwise reach the
    // logarithm. A step that is wide enough comes back unchanged.
    if (!(step > 0) || !(minimum > 0) || step >= minimum)
        return step;
    const double grown = std::pow(10.0, std::ceil(std::log10(minimum / step))) * step;
    return grown / 2 >= minimum ? grown / 2 : grown;
}

void C2DView::DrawSnapGrid(CDrawContext2D& ctx)
{
    const CProjectSettings* settings = GetDocument()->GetProjectSettings();
    if (!settings)
        return;
    const double* steps = settings->m_fSnapStep;
    // All three steps must be positive, because the turned view can use any two of them and both
    // spacings are divisors below.
    if (!(steps[0] > 0 && steps[1] > 0 && steps[2] > 0))
        return;
    TPoint3D turned;
    m_viewTransform.GetOrientation().Apply(TPoint3D{steps[0], steps[1], steps[2]}, turned);
    // This is the model length of eight pixels at the present zoom, so neighbouring dots never
    // come closer than about that.
    const double minimum = std::abs(ctx.ToWorldX(8) - ctx.ToWorldX(0));
    const double h = SnapGridSpacing(std::abs(turned.x), minimum);
    const double v = SnapGridSpacing(std::abs(turned.y), minimum);
    const TPoint3D origin = m_viewTransform.TransformPoint(TPoint3D{0, 0, 0});
    const TBox2D& box = ctx.visibleBox;
    // Finds the first dot at or after the visible edge, counted from the model's origin so that
    // dots stay on the same model positions while panning. With the origin at 0, an edge at 2.3
    // and a spacing of 0.5, it is 2.5.
    const double firstX = origin.x + std::ceil((box.min.x - origin.x) / h) * h;
    const double firstY = origin.y + std::ceil((box.min.y - origin.y) / v) * v;
    const double countX = std::ceil((box.max.x - firstX) / h);
    const double countY = std::ceil((box.max.y - firstY) / v);
    // The counts are compared as doubles before they are cast, so a huge or undefined count ends
    // here instead of overflowing an integer or running the loops endlessly.
    if (!(countX > 0 && countY > 0) || countX * countY > kMaxSnapDots)
        return;
    const COLORREF color = AppColor(12);
    for (long long i = 0; i < static_cast<long long>(countX); ++i)
    {
        // Multiplying the index avoids the rounding error that repeated adding would pile up over
        // many dots. The check after it stops a dot that rounding has pushed onto the far edge.
        const double x = firstX + static_cast<double>(i) * h;
        if (x >= box.max.x)
            break;
        for (long long j = 0; j < static_cast<long long>(countY); ++j)
        {
            const double y = firstY + static_cast<double>(j) * v;
            if (y >= box.max.y)
                break;
            ctx.SetPixel(TPoint3D{x, y, 0}, color);
        }
    }
}

void C2DView::DrawReferencePoint(CDrawContext2D& ctx)
{
    const CRefPoints* points = GetDocument()->GetRefPoints();
    if (!points)
        return;
    const TPoint3D at = m_viewTransform.TransformPoint(points->m_refPoint);
    CPen pen(PS_SOLID, 0, AppColor(14));
    CPen* oldPen = ctx.hdc->SelectObject(&pen);
    ctx.VertLine(at.x);
    ctx.HorzLine(at.y);
    ctx.hdc->SelectObject(oldPen);
}

void C2DView::DrawMeasureLine(CDrawContext2D& ctx)
{
    const CRefPoints* points = GetDocument()->GetRefPoints();
    if (!points)
        return;
    const TPoint3D a = m_viewTransform.TransformPoint(points->m_measureStart);
    const TPoint3D b = m_viewTransform.TransformPoint(points->m_measureEnd);
    CPen dotted(PS_DOT, 1, RGB(0, 0, 0));
    CPen* oldPen = ctx.hdc->SelectObject(&dotted);
    ctx.MoveTo(a);
    ctx.LineTo(b);
    // Multiplying before dividing keeps the half in this radius of 1.5 mm, which integer division
    // of 3 / 2 would lose.
    const int rx = C2DDrawList::kPixelsPerMm * 3 / 2;
    const int ry = C2DDrawList::kPixelsPerMm * 3 / 2;
    const auto dot = [&](const TPoint3D& p, COLORREF color)
    {
        CPen pen(PS_SOLID, 1, color);
        CBrush brush(color);
        ctx.hdc->SelectObject(&pen);
        CBrush* oldBrush = ctx.hdc->SelectObject(&brush);
        const int x = ctx.ToDeviceX(p.x);
        const int y = ctx.ToDeviceY(p.y);
        ctx.hdc->Ellipse(x - rx, y - ry, x + rx, y + ry);
        ctx.hdc->SelectObject(oldBrush);
        // The dotted pen goes back in before the lambda's own pen goes out of scope, so the DC
        // never holds a destroyed pen.
        ctx.hdc->SelectObject(&dotted);
    };
    // The end is drawn first, so that the red start dot lies on top when both points coincide.
    dot(b, RGB(0, 0, 255));
    dot(a, RGB(255, 0, 0));
    ctx.hdc->SelectObject(oldPen);
}

bool C2DView::IsObjectGridGroup(const CNodeObj* node) const
{
    const CGroupObj* group = node ? node->AsGroupObj() : nullptr;
    // The package root is left out even if it has an object grid, so it gets the ordinary frame
    // and resize kind.
    return group && group != GetDocument()->GetPackageRoot() && group->GetObjectGrid();
}

CRect C2DView::SelectionFrameRect(const CDrawContext2D& ctx) const
{
    CSorvikDoc* doc = GetDocument();
    CNodeObj* current = doc->GetCurrentObject();
    // The draw list's box is the starting value. For a group with an object grid the matching
    // zone's box replaces it, and it stays in use when no zone belongs to the group.
    TBox3D box = m_pDrawList->GetCurrentBox();
    if (IsObjectGridGroup(current))
    {
        const auto* data = dynamic_cast<const CPreprocModelData*>(doc->GetCurrentPreprocData());
        if (data)
            for (const auto& zone : data->GetZones())
                if (zone->GetGroup() == current)
                {
                    m_viewTransform.TransformBox(zone->m_box, box);
                    break;
                }
    }
    return box.IsEmpty() ? CRect() : ctx.ToDeviceRect(box);
}

void C2DView::DrawSelectionFrame(CDrawContext2D& ctx, bool withHandles)
{
    CSorvikDoc* doc = GetDocument();
    // The document is not tested here: Render, which calls this, has already returned without one.
    if (!m_bFrameEnabled || !doc->GetCurrentObject() || m_pDrawList->GetCurrentBox().IsEmpty())
        return;
    CBrush band(AppColor(5));
    CBrush handle(AppColor(6));
    CPen black;
    (void)black.CreateStockObject(BLACK_PEN);
    const TPoint3D origin = m_pDrawList->GetCurrentToView().GetTranslation();
    const int x = ctx.ToDeviceX(origin.x);
    const int y = ctx.ToDeviceY(origin.y);
    CBrush* oldBrush = ctx.hdc->SelectObject(&band);
    // Marks the object's origin with a 7 by 7 square from x - 3 to x + 3. The 5 by 5 square put
    // over it leaves a border one pixel wide.
    ctx.hdc->PatBlt(x - 3, y - 3, 7, 7, PATCOPY);
    ctx.hdc->SelectObject(&handle);
    ctx.hdc->PatBlt(x - 2, y - 2, 5, 5, PATCOPY);
    ctx.hdc->SelectObject(oldBrush);
    m_pSelectionFrame->SetRect(SelectionFrameRect(ctx));
    m_pSelectionFrame->SetBrushes(&band, &handle, &black);
    m_pSelectionFrame->Draw(ctx.hdc, withHandles ? TRUE : FALSE);
    // The brushes and the pen are locals, so the frame has to give them up before this method
    // ends.
    m_pSelectionFrame->SetBrushes(nullptr, nullptr, nullptr);
}

void C2DView::DrawRubberBand(CDrawContext2D& ctx)
{
    CRect band = GetRubberBand();
    if (band.IsRectNull())
        return;
    // A band dragged upward or to the left has its corners swapped. Normalizing turns left 80 and
    // right 30 into left 30 and right 80.
    band.NormalizeRect();
    CPen dotted(PS_DOT, 1, RGB(0, 0, 0));
    CBrush none;
    (void)none.CreateStockObject(NULL_BRUSH);
    CPen* oldPen = ctx.hdc->SelectObject(&dotted);
    CBrush* oldBrush = ctx.hdc->SelectObject(&none);
    ctx.hdc->Rectangle(band);
    ctx.hdc->SelectObject(oldBrush);
    ctx.hdc->SelectObject(oldPen);
}

void C2DView::UpdateSelectionFrameState()
{
    CSorvikDoc* doc = GetDocument();
    CSelectionFrame& frame = *m_pSelectionFrame;
    CNodeObj* node = doc ? doc->GetCurrentObject() : nullptr;
    const std::uint32_t flags = node ? node->GetFlags() : 0;
    // An object that can be neither moved nor resized gets no frame at all. Clearing the flag also
    // keeps DrawSelectionFrame and the status text from using the old rectangle.
    if (!node || ((flags & NODE_POS_LOCKED) && (flags & NODE_SIZE_LOCKED)))
    {
        m_bFrameEnabled = false;
        frame.SetVisible(FALSE);
        return;
    }
    m_bFrameEnabled = true;
    frame.SetVisible(TRUE);
    const bool locked = (flags & NODE_POS_LOCKED) != 0;
    frame.EnableBorderHit(locked ? FALSE : TRUE);
    frame.EnableInsideHit(locked ? FALSE : TRUE);
    // Kind 3 is for a group with an object grid in package mode. Such a group keeps its handles
    // below even when its size is locked.
    m_nResizeKind = IsObjectGridGroup(node) && doc->GetMode() == kModePackage ? 3 : 1;
    int mask = 0;
    if (!(flags & NODE_SIZE_LOCKED) || m_nResizeKind == 3)
    {
        TPoint3D axes;
        // Turning (1, 1, 1) into the view gives the direction of the object's own axes on the
        // screen. A planar object has 0 for its third axis, so the screen direction showing that
        // axis gets no side handles.
        m_pDrawList->GetCurrentToView().GetOrientation().Apply(
            TPoint3D{1.0, 1.0, node->IsPlanar() ? 0.0 : 1.0}, axes);
        if (node == doc->GetShownRoot() || locked)
        {
            // Only the side the object's own axis points to: its origin stays put.
            mask |= axes.x > 0 ? 0x20 : axes.x < 0 ? 0x80 : 0;
            // For example, axes.x = 1 and axes.y = -1 give 0x20 and 0x40, together 0x60, and the
            // corner step below adds 4.
            mask |= axes.y > 0 ? 0x10 : axes.y < 0 ? 0x40 : 0;
        }
        else
        {
            // An object that is free to move can grow on both sides, so an axis that is visible
            // gives both handles of its pair.
            mask |= axes.x != 0 ? 0xA0 : 0;
            mask |= axes.y != 0 ? 0x50 : 0;
        }
        // The size rule is applied before the corners are worked out, because a corner is offered
        // only where both of its sides are left. A full 0xF0 becomes 0xFF, while 0xA0 gets no
        // corners.
        mask &= SizeRuleHandles(*node, m_pDrawList->GetCurrentToView());
        if ((mask & 0x10) && (mask & 0x80))
            mask |= 1;
        if ((mask & 0x10) && (mask & 0x20))
            mask |= 2;
        if ((mask & 0x20) && (mask & 0x40))
            mask |= 4;
        if ((mask & 0x40) && (mask & 0x80))
            mask |= 8;
    }
    frame.SetHandleMask(mask);
    // The pointer's hit tests need the rectangle before the next paint draws it.
    frame.SetRect(SelectionFrameRect(*m_pCtx));
}

// ---- Printing and pictures ------------------------------------------------------------------

void C2DView::RenderToDC(CDC& dc, const CRect& rect, double mmPerPixelX, double mmPerPixelY)
{
    // The rectangle comes in 0.1 mm; a context that still counts in pixels gets it in pixels.
    CRect target = rect;
    // For a length of 1000, which is 100 mm, and 0.25 mm per pixel, the result is 400 pixels. The
    // size test also prevents a division by zero.
    if (dc.GetMapMode() == MM_TEXT && mmPerPixelX > 0 && mmPerPixelY > 0)
    {
        const auto toX = [&](int v)
        { return static_cast<int>(std::lround(v * 0.1 / mmPerPixelX)); };
        const auto toY = [&](int v)
        { return static_cast<int>(std::lround(v * 0.1 / mmPerPixelY)); };
        target = CRect(toX(rect.left), toY(rect.top), toX(rect.right), toY(rect.bottom));
    }
    // Working on a copy leaves the window's own mapping and zoom as they are while the picture is
    // drawn into another rectangle.
    CDrawContext2D copy = *m_pCtx;
    copy.SetDeviceRect(target);
    copy.hdc = &dc;
    // The frame keeps the window's rectangle for the pointer's hit tests.
    const CRect frameRect = m_pSelectionFrame->GetRect();
    Render(copy);
    // DrawSelectionFrame has just stored the printed rectangle in the shared frame, so the saved
    // one is put back.
    m_pSelectionFrame->SetRect(frameRect);
    CBrush none;
    (void)none.CreateStockObject(NULL_BRUSH);
    CPen black;
    (void)black.CreateStockObject(BLACK_PEN);
    CBrush* oldBrush = dc.SelectObject(&none);
    CPen* oldPen = dc.SelectObject(&black);
    dc.Rectangle(target);
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
}

// ---- Wheel, tool tips and status --------------------------------------------------------------

bool C2DView::OnMouseWheel(UINT, short delta, CPoint screenPoint)
{
    CPoint point = screenPoint;
    ScreenToClient(&point);
    if (!m_rcDraw.PtInRect(point))
        return false;
    const int turned = m_bReverseWheel ? -delta : delta;
    // The division drops partial notches: a delta of 60 gives 0 and changes nothing, though the
    // message still counts as handled, and -240 gives -2.
    const int notches = turned / 120;
    if (notches == 0)
        return true;
    // The model point under the pointer is taken before the zoom changes. KeepWorldPointAt then
    // moves the pan so that the same point stays under the pointer.
    const TPoint3D world{m_pCtx->ToWorldX(point.x), m_pCtx->ToWorldY(point.y), 0};
    // A smaller zoom value shows less of the model, and so a larger picture. A notch multiplies it
    // by about 0.93, so ten positive notches halve it.
    m_pCtx->SetZoom(m_pCtx->zoom * std::pow(2.0, -0.1 * notches));
    m_pCtx->KeepWorldPointAt(world, point);
    SyncScrollBars();
    UpdateRulers();
    // The state is stored after the pan and the scroll bars have settled, because SaveViewState
    // reads both.
    PushViewState();
    Invalidate(FALSE);
    return true;
}

CString C2DView::FloorTileLabel(long long column, long long row)
{
    // Columns as a spreadsheet names them: A..Z, AA..ZZ, AAA.. (never two columns alike).
    std::string letters;
    // Letters come out last first and are put in front. Since there is no zero digit, 1 is
    // subtracted in every round: column 0 gives A, 25 gives Z, 26 gives AA and 701 gives ZZ.
    for (long long n = column + 1; n > 0; n = (n - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
    return CString((letters + std::to_string(row)).c_str());
}

CString C2DView::GetToolTipText(CPoint point)
{
    CSorvikDoc* doc = GetDocument();
    if (!doc || doc->GetMode() == kModeGrid)
        return CString();
    CNodeObj* node = m_pDrawList->HitTest(*m_pCtx, point);
    if (!node)
        return CString();
    const int depthAxis = m_viewTransform.GetOrientation().entry[2].axis;
    // Tile names make sense when the room floor is seen along model axis 1, from above or below.
    // Seen from the side it gets the ordinary object text.
    if (depthAxis == 1 && node->GetGuid() == kRoomFloorId)
    {
        const double tile = doc->GetRoomTileSize();
        // No tiles without a positive size: an empty tip rather than a division by zero.
        if (!(tile > 0) || !std::isfinite(tile))
            return CString();
        // Tiles are counted outward from the origin on both sides. With a tile of 0.5, the point
        // (-1.3, 2.1) gives 2.6 and 4.2, hence column 2 and row 5, which reads C5.
        const double across = std::abs(m_pCtx->ToWorldX(point.x)) / tile;
        const double up = std::abs(m_pCtx->ToWorldY(point.y)) / tile;
        // The bound keeps the casts to an integer within range, and being negated it also refuses
        // NaN.
        if (!(across < 1e15 && up < 1e15))
            return CString();
        return FloorTileLabel(static_cast<long long>(across), static_cast<long long>(up) + 1);
    }
    return GetToolTipObjectText(node);
}

bool C2DView::UpdateStatusInfo(CPoint point, T2DStatusInfo& info)
{
    CSorvikDoc* doc = GetDocument();
    // False tells ShowStatusInfo to leave the panes alone. The later returns give true even when
    // nothing was found, so that the reset texts replace old ones.
    if (!doc || InteractionMode() != CViewModeState::kSelect)
        return false;
    info = T2DStatusInfo();
    if (doc->GetMode() == kModeGrid)
    {
        CGridUi* grid = GridUi();
        if (!grid)
            return true;
        info.showGridSize = true;
        (void)grid->GetCellCounts(info.cells);
        TGridLineRef line;
        TGridLineRef cellH;
        TGridLineRef cellV;
        if (!GetGridDraw().HitTestGridLine(*m_pCtx, point, &line, cellH, cellV))
            return true;
        const int subMode = GetModeState() ? GetModeState()->GetGridMode() : 0;
        char text[96];
        // Sub-modes 2 and 4 name the cell along the vertical axis, 3 and 5 the one along the
        // horizontal axis. In the others a line near the pointer takes precedence over the pair of
        // cells.
        if (subMode == 2 || subMode == 4)
            std::snprintf(text, sizeof(text), "Cell %s[%d]", AxisName(cellV.axis), cellV.index);
        else if (subMode == 3 || subMode == 5)
            std::snprintf(text, sizeof(text), "Cell %s[%d]", AxisName(cellH.axis), cellH.index);
        else if (!line.IsNone())
            std::snprintf(text, sizeof(text), "Line %s[%d]", AxisName(line.axis), line.index);
        else
            std::snprintf(text, sizeof(text), "Cell %s[%d],%s[%d]", AxisName(cellH.axis),
                          cellH.index, AxisName(cellV.axis), cellV.index);
        info.panes[1] = CString(text);
        return true;
    }
    CNodeObj* under = m_pDrawList->HitTest(*m_pCtx, point);
    CNodeObj* node = nullptr;
    // The current object's frame goes before whatever lies under the pointer, so pointing at a
    // handle over a neighbour still reports the framed object.
    if (m_bFrameEnabled && doc->GetCurrentObject() &&
        m_pSelectionFrame->HitTest(point.x, point.y) != CSelectionFrame::kHitNothing)
        node = doc->GetCurrentObject();
    else if (under)
        node = doc->GetSelectableAncestor(under);
    CNodeObj* root = doc->GetShownRoot();
    if (!node || !root)
        return true;
    CTransform toRoot;
    // The box is reported in the coordinates of the shown root. If no relation between the two
    // nodes can be found, the panes stay empty.
    if (!GetRelativeTransform(toRoot, node, root))
        return true;
    TBox3D box;
    node->GetBoundingBox(box, toRoot);
    // A node without extent reports its origin as both minimum and maximum rather than the limits
    // of an empty box.
    if (box.IsEmpty())
        box = TBox3D(toRoot.GetTranslation(), toRoot.GetTranslation());
    CUnitsTable* units = UnitsOf(doc);
    const TPoint3D low = units ? units->ToDisplay(kLengthQuantity, box.min) : box.min;
    const TPoint3D high = units ? units->ToDisplay(kLengthQuantity, box.max) : box.max;
    info.panes[0] = Format("Min{%g; %g; %g}", low.x, low.y, low.z);
    info.panes[1] = Format("Max{%g; %g; %g}", high.x, high.y, high.z);
    // The path names the very object under the pointer, while the limits above may belong to a
    // selectable ancestor or to the framed current object.
    if (under)
        info.panes[2] = GetNodePath(under, root, true);
    return true;
}

void C2DView::ShowStatusInfo(CPoint point)
{
    T2DStatusInfo info;
    if (!UpdateStatusInfo(point, info))
        return;
    IProjViewHost& host = TRegistry<IProjViewHost>::Get();
    if (info.showGridSize)
        host.ShowStatusGridSize(*this, info.cells[0], info.cells[1], info.cells[2]);
    // With the grid size shown the loop starts at pane 1, so the first text, which stays empty in
    // grid mode, is not sent.
    for (int pane = info.showGridSize ? 1 : 0; pane < 3; ++pane)
        host.ShowStatusPane(*this, pane, info.panes[pane]);
}

// ---- View states ----------------------------------------------------------------------------

void C2DView::SaveViewState(CViewUndoState& state)
{
    state.m_nViewKind = GetViewKind();
    state.m_scroll2D[0] = GetScrollX();
    state.m_scroll2D[1] = GetScrollY();
    state.m_pan2D[0] = m_pCtx->panX;
    state.m_pan2D[1] = m_pCtx->panY;
    state.m_dZoom2D = m_pCtx->zoom;
}

void C2DView::RestoreViewState(const CViewUndoState& state)
{
    // A state saved by another kind of view has coordinates of other axes, so it is ignored.
    if (state.m_nViewKind != GetViewKind())
        return;
    m_pCtx->SetPan(state.m_pan2D[0], state.m_pan2D[1]);
    m_pCtx->SetZoom(state.m_dZoom2D);
    // The page size follows from the restored zoom, so pan and zoom have to be set first. The
    // scroll position comes last, once the pages fit it.
    const auto [pageX, pageY] = m_pCtx->GetZoomRatio();
    SetPageSize(pageX, pageY, false);
    SetScrollPosition(state.m_scroll2D[0], state.m_scroll2D[1], true);
    UpdateRulers();
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

// ---- Updates --------------------------------------------------------------------------------

void C2DView::OnUpdate(const void* sender, std::uint64_t hint, CObject* object)
{
    CSorvikDoc* doc = GetDocument();
    IProjViewHost& host = TRegistry<IProjViewHost>::Get();
    // With large model rendering, a view that is not itself manipulating skips every update until
    // the manipulation is over, including the base class's share.
    if (host.IsLargeModelRendering() && doc && doc->IsManipulating() && !m_pManipulator)
        return;
    // The mode row is chosen before the window test, so it is right even for a view without a
    // window or one that sent the update itself.
    if (hint & kModeRowHints)
        SelectModeRow();
    if (!GetSafeHwnd() || sender == this)
        return;
    m_pDrawList->SetLargeModelRendering(host.IsLargeModelRendering());
    if (hint & kRefreshHints)
    {
        m_pDrawList->Refresh();
        // The frame state reads the current object's box and transform from the draw list, so the
        // list must be refreshed first.
        UpdateSelectionFrameState();
    }
    if (hint & kSolverElementHints)
    {
        if (doc)
            doc->RefreshSolverElementDrawing();
        m_pDrawList->Refresh();
    }
    if (hint & kLayoutHints)
    {
        m_bReverseWheel = host.GetProfileViewOption() != 0;
        if (m_bRulersCreated)
        {
            const int show = host.IsShowRulers() ? SW_SHOW : SW_HIDE;
            m_pRulerH->ShowWindow(show);
            m_pRulerV->ShowWindow(show);
        }
        UpdateScrollBarsAndFrame();
        UpdateLayout();
    }
    if (hint & kWorldBoxHints)
    {
        const TBox3D& box = m_pDrawList->GetModelBox();
        // An empty model keeps the last world box, since a box without extent would leave nothing
        // to scale the view by.
        if (!box.IsEmpty())
            m_pCtx->SetWorldBox(
                TBox2D(TPoint2D{box.min.x, box.min.y}, TPoint2D{box.max.x, box.max.y}));
        UpdateRulers();
    }
    // Fitting comes after the world box is set, because the zoom is relative to it. The queue is
    // cleared and then given the fitted state, which becomes its first entry.
    if (hint & kFitHints)
    {
        m_pCtx->SetZoom(kFitZoom);
        m_pCtx->SetPan(0, 0);
        ResetScroll(false);
        UpdateRulers();
        GetUndoQueue().Clear();
        PushViewState();
    }
    CProjView::OnUpdate(sender, hint, object);
    Invalidate(TRUE);
}

// ---- Window messages ------------------------------------------------------------------------

// The paint goes through the message map: the toolkit's back end paints a window through the
// layer only when its map takes WM_PAINT.
BEGIN_MESSAGE_MAP(C2DView, CProjView)
    ON_WM_PAINT()
END_MESSAGE_MAP()

LRESULT C2DView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_SIZE:
    {
        const LRESULT result = CProjView::WindowProc(message, wParam, lParam);
        // A minimized window reports a size of zero, and laying out for that would squeeze the
        // rulers and drawing area for nothing.
        if (LOWORD(static_cast<std::uintptr_t>(lParam)) != 0 &&
            HIWORD(static_cast<std::uintptr_t>(lParam)) != 0)
            UpdateLayout();
        return result;
    }
    case WM_MOUSEMOVE:
    {
        const LRESULT result = CProjView::WindowProc(message, wParam, lParam);
        // The casts to short keep the sign. With the mouse captured, a pointer left of the window
        // arrives as 65531 and has to become -5.
        const CPoint point(static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam))),
                           static_cast<short>(HIWORD(static_cast<std::uintptr_t>(lParam))));
        if (m_bRulersCreated)
        {
            // The rulers begin at the drawing area's edge, so its offset is taken off: with the
            // area starting at 20, a pointer at 120 marks position 100.
            m_pRulerH->SetCursorLine(point.x - m_rcDraw.left);
            m_pRulerV->SetCursorLine(point.y - m_rcDraw.top);
        }
        ShowStatusInfo(point);
        return result;
    }
    default:
        break;
    }
    return CProjView::WindowProc(message, wParam, lParam);
}
