// CXyPlotViewPlot: the graph view's range, layout, drawing, selection and image export.
#include "viewer/views/xyplot/CXyPlotViewPlot.h"

#include "viewer/dialogs/CXyGraphPanelSettingsDlg.h"

#include "viewer/document/CPlot3DDoc.h"

#include "viewer/xyplotdata/CXyPlotPoint.h"
#include "viewer/xyplotdata/CXyPlotSingleGraph.h"

#include "viewer/settings/CXyPlotViewSettings.h"

#include "viewer/fields/CSVarDescriptor.h"

#include "foundation/CUnitsTable.h"
#include "foundation/DibFiles.h"
#include "foundation/TDIBMem.h"
#include "foundation/TQuantityDef.h"
#include "foundation/TUnitDef.h"
#include "foundation/ValueScale.h"

#include "platform/window/CPaintDC.h"
#include "platform/IUiService.h"
#include "platform/TRegistry.h"

#include "platform/paint/CBitmap.h"
#include "platform/paint/CBrush.h"
#include "platform/paint/CDC.h"
#include "platform/paint/CFont.h"
#include "platform/paint/CPen.h"
#include "platform/window/FrameworkCommandIds.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

// Shows one x-y graph of the document on a zoomable plot and draws the same picture onto a printed
// page or into an image file. Document notices just set m_refresh. The next paint then has the
// graph compute its samples, derives the world range and the margins from them, and hands both to
// the base view before anything is drawn. Samples pass through SampleToWorld (units, logarithm)
// and ToPixel, and the pixel places kept in m_pixels while drawing serve the mouse's point
// picking. One Draw routine covers screen, page and image, steered by the layout's mode and unit.
// Selection runs both ways: a picked sample becomes the document's current object, and a current
// point of the graph becomes the selected sample on refresh.
BEGIN_MESSAGE_MAP(CXyPlotViewPlot, CVirtualView)
    ON_WM_PAINT()
    ON_WM_DESTROY()
    ON_WM_KEYDOWN()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

namespace
{

// The length quantity of the units table.
constexpr int kLengthQuantity = 9;
// Spans this small are widened on each side by as much.
constexpr double kMinSpan = 1e-7;
// These colours are fixed; the background, grid, scale and label colours come from the settings
// instead.
constexpr COLORREF kUserPointFill = RGB(255, 255, 0);
constexpr COLORREF kIntermediateFill = RGB(127, 127, 127);
constexpr COLORREF kSelectionSquare = RGB(255, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
// Logical units per inch of a printed page, and across an exported image.
constexpr int kImageUnitsAcross = 7500;
// A printed layout counts ten units where the screen counts one pixel, so 960 per inch makes one
// such ten 1/96 inch on paper.
constexpr int kPrintUnitsPerInch = 960;
const char* const kFontFace = "Arial";
// The Alt key's virtual code.
constexpr int kAltKey = 0x12;

// The negative height asks for a character height rather than a cell height that includes the
// internal leading. The angles are in tenths of a degree, so 900 turns the text a quarter turn and
// it reads upwards.
std::unique_ptr<CFont> MakeFont(int height, bool rotated)
{
    auto font = std::make_unique<CFont>();
    (void)font->CreateFont(-height, 0, rotated ? 900 : 0, rotated ? 900 : 0, FW_NORMAL, 0, 0, 0,
                           DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                           DEFAULT_QUALITY, DEFAULT_PITCH, kFontFace);
    return font;
}

// Measures the full cell height (ascent plus descent) on the given context. The earlier font is
// selected back, so the measured one is free to be replaced or deleted afterwards.
int FontHeight(CDC& dc, CFont* font)
{
    CFont* old = dc.SelectObject(font);
    TEXTMETRIC metrics{};
    (void)dc.GetTextMetrics(&metrics);
    dc.SelectObject(old);
    return metrics.tmHeight;
}

// Rounds halves upwards on both sides of zero: 2.5 gives 3 and -2.5 gives -2. A bare cast would
// cut towards zero and bunch up the coordinates around it, which matters for places left of or
// above the client's origin.
int Round(double v)
{
    return static_cast<int>(std::floor(v + 0.5));
}

// An unknown quantity or one without a selected unit gives an empty text, never null, so the
// result can go straight to a %s.
const char* UnitName(const CUnitsTable& units, int quantity)
{
    const TQuantityDef* q = units.GetQuantity(quantity);
    const TUnitDef* unit = q ? q->GetSelectedUnit() : nullptr;
    return unit ? static_cast<const char*>(unit->GetName()) : "";
}

/// Moves `a` along the segment a-b onto the line v = limit of coordinate `axis`.
void MoveOnto(double a[2], const double b[2], int axis, double limit)
{
    // The caller must make sure that a and b differ along `axis`, as the difference is the
    // divisor. With a = (0, 10), b = (4, 2) and a y limit of 6, t is (6 - 10) / (2 - 10) = 0.5 and
    // a becomes (2, 6).
    const double t = (limit - a[axis]) / (b[axis] - a[axis]);
    a[1 - axis] += t * (b[1 - axis] - a[1 - axis]);
    a[axis] = limit;
}

} // namespace

XyPlotLayout::XyPlotLayout() = default;
XyPlotLayout::~XyPlotLayout() = default;

CXyPlotViewPlot::CXyPlotViewPlot(CPlot3DDoc& doc, const CXyPlotViewSettings* settings)
    : m_doc(doc), m_settings(settings), m_defaults(std::make_unique<CXyPlotViewSettings>())
{
}

CXyPlotViewPlot::~CXyPlotViewPlot()
{
    // OnDestroy makes the same call, so RemoveView has to accept a view that is no longer
    // registered, or that never was because its window was not created.
    m_doc.RemoveView(this);
}

const CXyPlotViewSettings& CXyPlotViewPlot::Settings() const
{
    // The view may be built without settings; the defaults it owns then stand in, so callers
    // always get a valid reference.
    return m_settings ? *m_settings : *m_defaults;
}

// The view registers with the document only once its window exists, so a failed creation leaves
// nothing registered. It starts without a world range; the m_refresh set at the end makes the
// first paint load the graph.
BOOL CXyPlotViewPlot::CreateView(CWnd* parent, const CRect& rect, UINT id)
{
    if (!CVirtualView::CreateView(parent, rect, id))
        return FALSE;
    m_doc.AddView(this);
    m_selected = -1;
    m_inside = false;
    // The two axes carry unrelated quantities, so each keeps its own zoom.
    SetZoomLock(false);
    SetFreeScrolling(true);
    SetWorldRange(false);
    ApplyScreenLayout();
    m_refresh = true;
    return TRUE;
}

void CXyPlotViewPlot::OnDestroy()
{
    m_doc.RemoveView(this);
}

// Marks the view stale and leaves the work to the next paint, so several notices in a row cost one
// recomputation. The window is repainted for other hints too, just without rereading the graph.
void CXyPlotViewPlot::OnUpdate(IPlotUpdateReceiver* /*sender*/, std::uint32_t hint)
{
    if (hint & (CPlot3DDoc::hintUnits | CPlot3DDoc::hintDocument | CPlot3DDoc::hintCurrentObject |
                CPlot3DDoc::hintXyPlots | CPlot3DDoc::hintXyPlotData |
                CPlot3DDoc::hintCurrentXyPlot | CPlot3DDoc::hintTimeStep))
        m_refresh = true;
    // Mouse and key handlers may run before the next paint and test m_graph, so once the document
    // has no plots it is cleared here instead of waiting for RefreshPlot.
    if ((hint & CPlot3DDoc::hintDocument) && !m_doc.GetXyPlots())
        m_graph = nullptr;
    if (GetSafeHwnd())
        Invalidate(TRUE);
}

void CXyPlotViewPlot::RefreshPlot()
{
    if (!m_refresh)
        return;
    // Cleared before the work, so that a notice arriving during it sets the flag again and is
    // served by a later paint.
    m_refresh = false;
    // A current plot of another kind fails the cast and leaves the view empty, just as having no
    // loaded data does.
    m_graph = m_doc.IsDataLoaded()
                  ? dynamic_cast<CXyPlotSingleGraph*>(m_doc.GetXyPlotPart().GetCurrentXyPlot())
                  : nullptr;
    // The sample index of the document's current point, or -1 when that object is not a point of
    // this graph. Each user point is followed by the intermediate samples, so with 3 of them child
    // 2 is sample 2 * 4 = 8. SelectPoint divides by the same period to get back.
    int wanted = -1;
    if (m_graph)
    {
        (void)m_graph->ComputeSamples();
        m_generation = m_graph->GetComputeCount();
        if (const auto* point = dynamic_cast<const CXyPlotPoint*>(m_doc.GetCurrentObject());
            point && point->GetParent() == m_graph)
            wanted = m_graph->IndexOfChild(point) * (m_graph->GetIntermediateCount() + 1);
    }
    const int count = m_graph ? static_cast<int>(m_graph->GetSamples().size()) : 0;
    // The graph may have fewer samples than before; a selection past the end is dropped, so the
    // index stays usable.
    if (m_selected >= count)
        m_selected = -1;
    // (-1, -1) marks a sample that has no pixel place yet; DrawPoints fills the places in. The
    // size must match the sample count even before that, because Step takes its count from it.
    m_pixels.assign(static_cast<std::size_t>(count), CPoint(-1, -1));
    UpdateRange();
    // With no current point the old selection stands, which keeps a selected intermediate sample:
    // for those the document holds the graph itself. This has to follow UpdateRange, since
    // EnsureVisible scrolls within the new world range.
    if (wanted != m_selected && wanted != -1 && wanted < count)
    {
        // Set directly rather than through SelectPoint, which would report to the document an
        // object that is already its current one.
        m_selected = wanted;
        double x = 0.0;
        double y = 0.0;
        if (SampleToWorld(m_graph->GetSamples()[static_cast<std::size_t>(wanted)], wanted, x, y))
            EnsureVisible(x, y, 10, 10);
    }
    if (GetSafeHwnd())
        Invalidate(TRUE);
}

// Converts a stored value to the user's units. Point numbers and times pass unchanged, and so does
// a variable's value while the graph has no variable. UpdateRange sends the user's axis limits
// through here as well, so they are comparable with the samples.
double CXyPlotViewPlot::ToDisplay(const CXyAxisScale& scale, double value) const
{
    switch (scale.GetType())
    {
    case CXyAxisScale::kCoordinate:
        return m_doc.GetUnitsTable().ToDisplay(kLengthQuantity, value, false);
    case CXyAxisScale::kVariable:
        return m_graph && m_graph->GetVariable()
                   ? m_graph->GetVariable()->ToDisplayUnits(m_doc.GetUnitsTable(), value)
                   : value;
    default:
        return value;
    }
}

// Gives the sample's place in the world the base view scrolls and zooms. The unit conversion comes
// before the logarithm, so a displayed value of 1000 lies at 3 on a logarithmic axis. On false, x
// may already have been written while y was refused, so callers must ignore both.
bool CXyPlotViewPlot::SampleToWorld(const XySample& sample, int index, double& x, double& y) const
{
    if (!m_graph)
        return false;
    for (int axis = 0; axis < 2; ++axis)
    {
        const CXyAxisScale& scale = m_graph->GetAxisScale(axis == 1);
        double v = 0.0;
        switch (scale.GetType())
        {
        case CXyAxisScale::kPointNumber:
            // Samples are numbered from 1, intermediate ones included: with 3 of those between
            // user points, the second user point is number 5.
            v = index + 1;
            break;
        case CXyAxisScale::kCoordinate:
            v = ToDisplay(scale, sample.m_position[scale.GetIndex()]);
            break;
        case CXyAxisScale::kTime:
            v = sample.m_time;
            break;
        default:
            v = ToDisplay(scale, sample.m_value);
            break;
        }
        if (scale.IsLogarithmic())
        {
            // A logarithmic axis has no place for values at or below zero.
            if (!(v > 0.0))
                return false;
            v = std::log10(v);
        }
        (axis == 0 ? x : y) = v;
    }
    return true;
}

void CXyPlotViewPlot::UpdateRange()
{
    if (!m_graph)
    {
        m_hasRange = false;
        SetWorldRange(false);
        ApplyScreenLayout();
        return;
    }
    // Starts inside out, so the first placed sample sets both ends. If no sample has a place, low
    // stays above high, and the test further down recognises the axis as empty.
    double range[4] = {DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX};
    const std::vector<XySample>& samples = m_graph->GetSamples();
    for (std::size_t i = 0; i < samples.size(); ++i)
    {
        double x = 0.0;
        double y = 0.0;
        if (!SampleToWorld(samples[i], static_cast<int>(i), x, y))
            continue;
        range[0] = std::min(range[0], x);
        range[1] = std::min(range[1], y);
        range[2] = std::max(range[2], x);
        range[3] = std::max(range[3], y);
    }
    bool usable = true;
    for (int axis = 0; axis < 2; ++axis)
    {
        const CXyAxisScale& scale = m_graph->GetAxisScale(axis == 1);
        const char* name = m_graph->GetVariableName();
        bool minAuto = true;
        bool maxAuto = true;
        double userMin = 0.0;
        double userMax = 0.0;
        scale.FindUserMin(scale.GetType(), scale.GetIndex(), name, minAuto, userMin);
        scale.FindUserMax(scale.GetType(), scale.GetIndex(), name, maxAuto, userMax);
        userMin = ToDisplay(scale, userMin);
        userMax = ToDisplay(scale, userMax);
        double& low = range[axis];
        double& high = range[axis + 2];
        // A single user limit counts only if it leaves a positive span against the samples' other
        // end. With samples from 2 to 8, a maximum of 5 gives 2 to 5, while a maximum of 1 is
        // ignored. Without samples neither single limit can pass, as low is then DBL_MAX and high
        // -DBL_MAX.
        if (minAuto && !maxAuto)
        {
            if (userMax > low)
                high = userMax;
        }
        else if (!minAuto && maxAuto)
        {
            if (userMin < high)
                low = userMin;
        }
        else if (!minAuto && !maxAuto)
        {
            // Two user limits replace the samples' range outright, so the axis can be shown even
            // without samples. If they are the wrong way round, the low > high test rejects the
            // axis.
            low = userMin;
            high = userMax;
        }
        // No samples and no limits: nothing to show on this axis.
        if (low > high)
        {
            usable = false;
            continue;
        }
        // Samples that all share one value would give a zero span and a division by zero in the
        // mappings. A constant 5 becomes 5 - 1e-7 to 5 + 1e-7, a span equal to the base view's
        // smallest world extent.
        if (high - low <= kMinSpan)
        {
            low -= kMinSpan;
            high += kMinSpan;
        }
    }
    if (!usable)
    {
        m_hasRange = false;
        SetWorldRange(false);
        ApplyScreenLayout();
        return;
    }
    // Compared before m_range is overwritten. An identical range keeps the user's zoom, for
    // instance after a change of the current point; a different one resets it, as the old zoom
    // belonged to another world.
    const bool same = m_hasRange && std::equal(range, range + 4, m_range);
    std::copy(range, range + 4, m_range);
    m_hasRange = true;
    if (same)
        SetWorldRange(true, range[0], range[1], range[2], range[3]);
    else
    {
        SetWorldRange(true, range[0], range[1], range[2], range[3]);
        ResetZoom();
    }
    ApplyScreenLayout();
}

void CXyPlotViewPlot::ApplyScreenLayout()
{
    if (!GetSafeHwnd())
        return;
    // The layout needs font heights but also runs outside painting, so a memory context compatible
    // with the screen serves for the measuring. If it cannot be had, the previous layout and
    // margins stay.
    CDC dc;
    if (!dc.CreateCompatibleDC(nullptr))
        return;
    m_screen.m_mode = 0;
    ComputeLayout(dc, m_screen);
    SetMargins(m_screen.m_margins[0], m_screen.m_margins[1], m_screen.m_margins[2],
               m_screen.m_margins[3]);
    SetMinPlotSize(m_screen.m_minPlotWidth, m_screen.m_minPlotHeight);
}

// Lays out fonts, scales and margins for one target: mode 0 is the screen with a unit of one
// pixel, the other modes use a unit of ten logical units. The fonts are made first because the
// offsets grow from their measured heights. The scale styles point to fonts the layout owns, so
// the layout must outlive any drawing done with those styles.
void CXyPlotViewPlot::ComputeLayout(CDC& dc, XyPlotLayout& layout) const
{
    const int u = layout.m_mode == 0 ? 1 : 10;
    layout.m_unit = u;
    layout.m_verticalTitleFont = MakeFont(13 * u, true);
    layout.m_horizontalTitleFont = MakeFont(15 * u, false);
    layout.m_readoutFont = MakeFont(15 * u, false);
    layout.m_verticalLabelFont = MakeFont(12 * u, true);
    layout.m_horizontalLabelFont = MakeFont(14 * u, false);
    layout.m_verticalTitleHeight = FontHeight(dc, layout.m_verticalTitleFont.get());
    layout.m_horizontalTitleHeight = FontHeight(dc, layout.m_horizontalTitleFont.get());
    // The pointer markers exist on the screen alone; with size 0 they take no room on a page or
    // image, and DrawCursorMarkers returns at once.
    layout.m_markerWidth = layout.m_mode == 0 ? 5 : 0;
    layout.m_markerHeight = layout.m_mode == 0 ? 5 : 0;
    const CXyPlotViewSettings& settings = Settings();
    for (TScaleStyle* style : {&layout.m_horizontalStyle, &layout.m_verticalStyle})
    {
        *style = TScaleStyle();
        style->lineWidth = 1;
        style->minorLength = 5;
        style->minorWidth = 1;
        style->majorLength = 10;
        style->majorWidth = 1;
        style->flags = SCALE_TICKS_DOWN | SCALE_ENDS_DOWN | SCALE_LABELS;
        style->digits = 4;
        style->lineColour = settings.m_scalesColor;
        style->textColour = settings.m_labelsColor;
        if (layout.m_mode != 0)
        {
            style->lineWidth *= 10;
            style->minorLength *= 10;
            style->minorWidth *= 10;
            style->majorLength *= 10;
            style->majorWidth *= 10;
        }
    }
    layout.m_horizontalStyle.flags |= SCALE_END_LABELS_INSIDE;
    layout.m_horizontalStyle.font = layout.m_horizontalLabelFont.get();
    // The end labels stand inside both scales: one beyond the top end would be cut by the
    // margin, which is narrower than a label is long.
    layout.m_verticalStyle.flags |= SCALE_LABELS_ALONG | SCALE_END_LABELS_INSIDE;
    layout.m_verticalStyle.font = layout.m_verticalLabelFont.get();
    layout.m_clearance = 7 * u;
    layout.m_titleGap = 6 * u;
    // Each scale reaches its major ticks and a row of labels away from its line.
    const int horizontalExtent = layout.m_horizontalStyle.majorLength +
                                 FontHeight(dc, layout.m_horizontalLabelFont.get()) + 2 * u;
    const int verticalExtent = layout.m_verticalStyle.majorLength +
                               FontHeight(dc, layout.m_verticalLabelFont.get()) + 2 * u;
    layout.m_horizontalScaleOffset = layout.m_clearance + layout.m_markerHeight;
    layout.m_verticalScaleOffset = layout.m_markerWidth + layout.m_clearance;
    // From the plot's edge outwards come the clearance, the marker strip, the gap, the scale's
    // extent and one more unit. On the screen with a label font 16 high the extent is 10 + 16 + 2
    // = 28, and the title starts 7 + 5 + 6 + 28 + 1 = 47 pixels below the plot.
    layout.m_horizontalTitleOffset =
        layout.m_clearance + layout.m_markerHeight + layout.m_titleGap + horizontalExtent + 1;
    layout.m_verticalTitleOffset =
        layout.m_titleGap + layout.m_markerWidth + layout.m_clearance + verticalExtent + 1;
    // The title's text extends outwards from its offset by its own height, so the margin adds that
    // height and leaves 10 units to the window's edge.
    layout.m_margins[0] = layout.m_verticalTitleOffset + 10 * u + layout.m_verticalTitleHeight;
    layout.m_margins[1] = 11 * u;
    layout.m_margins[2] = 11 * u;
    layout.m_margins[3] = layout.m_horizontalTitleOffset + 10 * u + layout.m_horizontalTitleHeight;
    layout.m_minPlotWidth = 100 * u;
    layout.m_minPlotHeight = 50 * u;
}

void CXyPlotViewPlot::OnPaint()
{
    // Must come before the paint context is made. The refresh can change the margins and
    // invalidates the window; beginning the paint then takes that whole area into this paint,
    // whereas invalidating afterwards would bring a second one.
    RefreshPlot();
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    const bool ready = m_doc.IsDataLoaded() && m_graph && IsEnabled();
    Draw(dc, client, GetPlotRect(), GetVisibleRange(), m_screen);
    (void)ready;
}

// Serves the base view's drawing hook with the same painter. It does not refresh, so it shows the
// graph as the last RefreshPlot left it.
void CXyPlotViewPlot::DrawPlot(CDC& dc, const CRect& plot, const double range[4])
{
    CRect client;
    if (GetSafeHwnd())
        GetClientRect(&client);
    Draw(dc, client, plot, range, m_screen);
}

// Maps the range's ends onto the first and last pixel inside the plot; right and bottom are
// exclusive, hence the - 1. With left 100, a width of 201 and a range of 0 to 10, x = 5 gives 100
// + 0.5 * 200 = 200. The y axis is turned over, as pixels count downwards. The range must have a
// non-zero extent on both axes.
CPoint CXyPlotViewPlot::ToPixel(double x, double y, const CRect& plot, const double range[4]) const
{
    return CPoint(plot.left + Round((x - range[0]) / (range[2] - range[0]) * (plot.Width() - 1)),
                  plot.top + Round((range[3] - y) / (range[3] - range[1]) * (plot.Height() - 1)));
}

// Paints from back to front: background, frame, scales, titles, markers, then grid, line, points
// and read-out. Without a graph the background and the frame still appear. Whatever depends on the
// pointer or the focus is limited to mode 0, so it stays out of prints and images.
void CXyPlotViewPlot::Draw(CDC& dc, const CRect& client, const CRect& plot, const double range[4],
                           const XyPlotLayout& layout)
{
    const CXyPlotViewSettings& settings = Settings();
    const int u = layout.m_unit;
    dc.FillSolidRect(client, settings.m_backgroundColor);
    {
        CPen pen(PS_SOLID, u, settings.m_gridColor);
        CPen* oldPen = dc.SelectObject(&pen);
        CGdiObject* oldBrush = dc.SelectStockObject(NULL_BRUSH);
        // Puts the frame just outside the plot, so it hides no plot pixel. Rectangle excludes its
        // right and bottom coordinates: with u = 1 the lines fall on left - 1 and on right, the
        // first pixel past the plot.
        dc.Rectangle(plot.left - (u + 1) / 2, plot.top - (u + 1) / 2, plot.right + u / 2 + 1,
                     plot.bottom + u / 2 + 1);
        dc.SelectObject(oldPen);
        dc.SelectObject(oldBrush);
    }
    if (layout.m_mode == 0 && GetSafeHwnd() && CWnd::GetFocus() == this)
        DrawFocusPicture(dc, client);
    if (!m_doc.IsDataLoaded() || !m_graph || !IsEnabled() || plot.IsRectEmpty())
        return;
    DrawScales(dc, plot, range, layout);
    DrawTitles(dc, plot, layout);
    if (layout.m_mode == 0 && m_inside && !IsDragging() && !GetDragger())
        DrawCursorMarkers(dc, plot, layout);
    // The clip holds for the grid and the line alone. The line is deliberately drawn past the
    // plot's edges and needs cutting, while a point near an edge is drawn as a whole circle after
    // the restore.
    const int saved = dc.SaveDC();
    dc.IntersectClipRect(plot);
    if (settings.m_bShowGrid)
        DrawGrid(dc, plot, range, layout);
    DrawGraphLine(dc, plot, range, layout);
    dc.RestoreDC(saved);
    DrawPoints(dc, plot, range, layout);
    if (layout.m_mode == 0 && m_inside && settings.m_bShowCoordinates && !IsDragging() &&
        !GetDragger())
        DrawCursorReadout(dc, plot, layout);
}

void CXyPlotViewPlot::DrawScales(CDC& dc, const CRect& plot, const double range[4],
                                 const XyPlotLayout& layout)
{
    const int spacing = 5 * layout.m_unit;
    const auto stepOf =
        [&](const CXyAxisScale& scale, double first, double last, int length, int& period)
    {
        // Point numbers are whole, so that axis has a tick and a label for each number. On the
        // other axes one tick in ten is a major one, which makes the labels step * 10 apart.
        if (scale.GetType() == CXyAxisScale::kPointNumber)
        {
            period = 1;
            return 1.0;
        }
        period = 10;
        return NiceScaleStep(first, last, length, spacing);
    };
    int period = 10;
    const double xStep =
        stepOf(m_graph->GetAxisScale(false), range[0], range[2], plot.Width(), period);
    // A copy, because the number of digits depends on the visible range and changes with the zoom,
    // while the layout is reused from paint to paint.
    TScaleStyle horizontal = layout.m_horizontalStyle;
    horizontal.digits = XyScaleLabelDigits(range[0], range[2], xStep * period, horizontal.digits);
    DrawHorzScale(dc, plot.left, plot.right - 1, plot.bottom + layout.m_horizontalScaleOffset,
                  range[0], range[2], xStep, period, horizontal);
    const double yStep =
        stepOf(m_graph->GetAxisScale(true), range[1], range[3], plot.Height(), period);
    TScaleStyle vertical = layout.m_verticalStyle;
    vertical.digits = XyScaleLabelDigits(range[1], range[3], yStep * period, vertical.digits);
    // Runs from the bottom pixel to the top one, so that values grow upwards as in ToPixel.
    DrawVertScale(dc, plot.bottom - 1, plot.top, plot.left - layout.m_verticalScaleOffset - 1,
                  range[1], range[3], yStep, period, vertical);
}

unsigned CXyPlotViewPlot::XyScaleLabelDigits(double first, double last, double labelStep,
                                             unsigned least)
{
    // Labels a step apart must read apart: 294.06 and 294.08 both read 294.1 with four
    // digits. As many digits as the largest label has above the step's, one more for the
    // step's own digit.
    const double largest = std::max(std::fabs(first), std::fabs(last));
    if (!(labelStep > 0) || !(largest > 0) || !std::isfinite(largest) || !std::isfinite(labelStep))
        return least;
    // For labels 0.02 apart up to 294.1 this is 2 - (-2) + 1 = 5 digits, enough for 294.06. The
    // 1e-9 guards steps that are powers of ten: a logarithm landing a hair below -3 would
    // otherwise floor to -4 and add a digit. The upper bound of 15 is as many decimal digits as a
    // double holds reliably.
    const double needed =
        std::floor(std::log10(largest)) - std::floor(std::log10(labelStep) + 1e-9) + 1;
    return static_cast<unsigned>(std::clamp(needed, static_cast<double>(least), 15.0));
}

// The caller must have checked m_graph. Units are looked up at each call, so a new unit choice
// shows on the next paint. A variable axis without a variable gets an empty title.
CString CXyPlotViewPlot::GetAxisTitle(bool vertical) const
{
    const CXyAxisScale& scale = m_graph->GetAxisScale(vertical);
    CString title;
    switch (scale.GetType())
    {
    case CXyAxisScale::kPointNumber:
        title = "Point Number";
        break;
    case CXyAxisScale::kCoordinate:
        title.Format("%s (%s)", CPlot3DDoc::AxisLetter(scale.GetIndex()),
                     UnitName(m_doc.GetUnitsTable(), kLengthQuantity));
        break;
    case CXyAxisScale::kTime:
        title = "Time (sec)";
        break;
    default:
        if (const CSVarDescriptor* variable = m_graph->GetVariable())
            title.Format("%s (%s)", static_cast<const char*>(variable->m_title),
                         UnitName(m_doc.GetUnitsTable(), variable->m_unitKind));
        break;
    }
    return title;
}

void CXyPlotViewPlot::DrawTitles(CDC& dc, const CRect& plot, const XyPlotLayout& layout)
{
    dc.SetTextColor(Settings().m_labelsColor);
    dc.SetBkMode(TRANSPARENT);
    // With centred alignment the given x is the middle of the text, so no width has to be
    // measured. The old alignment is put back at the end, as the other text drawing positions by
    // the top left corner.
    const UINT align = dc.SetTextAlign(TA_CENTER | TA_TOP);
    CFont* old = dc.SelectObject(layout.m_horizontalTitleFont.get());
    dc.TextOut((plot.left + plot.right) / 2, plot.bottom + layout.m_horizontalTitleOffset,
               GetAxisTitle(false));
    dc.SelectObject(layout.m_verticalTitleFont.get());
    // The turned text's bottom edge lies left of its baseline start.
    dc.SetTextAlign(TA_CENTER | TA_BOTTOM);
    // The text runs upwards, so centring acts along y and the plot's middle height is the
    // reference.
    dc.TextOut(plot.left - layout.m_verticalTitleOffset, (plot.top + plot.bottom) / 2,
               GetAxisTitle(true));
    dc.SelectObject(old);
    dc.SetTextAlign(align);
}

void CXyPlotViewPlot::DrawGrid(CDC& dc, const CRect& plot, const double range[4],
                               const XyPlotLayout& layout)
{
    CPen pen(PS_SOLID, layout.m_unit, Settings().m_gridColor);
    CPen* old = dc.SelectObject(&pen);
    const int spacing = 5 * layout.m_unit;
    for (int axis = 0; axis < 2; ++axis)
    {
        const double first = range[axis];
        const double last = range[axis + 2];
        const int length = axis == 0 ? plot.Width() : plot.Height();
        const double step = NiceScaleStep(first, last, length, spacing);
        TScaleLayout ticks;
        if (axis == 0)
            LayoutScaleTicks(plot.left, plot.right - 1, first, last, step, 10, ticks);
        else
            LayoutScaleTicks(plot.bottom - 1, plot.top, first, last, step, 10, ticks);
        // Counts ticks since the last major one, and only major ticks get a line. With an interval
        // of 10 and a starting phase of 7, ticks 3, 13, 23 and so on are drawn; the loop's
        // increment takes the 0 set there to 1 for the next tick.
        int phase = ticks.majorPhase;
        for (int i = 0; i < ticks.count; ++i, ++phase)
        {
            if (phase < ticks.majorInterval)
                continue;
            phase = 0;
            // Computed afresh from the tick's index rather than summed up, so rounding errors do
            // not build up across the plot.
            const int p = Round(ticks.firstPixel + i * ticks.pixelStep);
            if (axis == 0)
            {
                dc.MoveTo(p, plot.top);
                // LineTo leaves out its end point, so the last pixel drawn is the plot's last row.
                dc.LineTo(p, plot.bottom);
            }
            else
            {
                dc.MoveTo(plot.left, p);
                dc.LineTo(plot.right, p);
            }
        }
    }
    dc.SelectObject(old);
}

void CXyPlotViewPlot::DrawGraphLine(CDC& dc, const CRect& plot, const double range[4],
                                    const XyPlotLayout& layout)
{
    const CXyLineStyle& line = m_graph->GetLineStyle();
    const int penStyle = XyLineStyleToPenStyle(line.m_style);
    if (penStyle == PS_NULL)
        return;
    CPen pen(penStyle, layout.m_unit * line.m_width, line.m_colour);
    CPen* old = dc.SelectObject(&pen);
    // Segments are cut to a box a tenth of the visible range larger on each side. The cut ends
    // thus lie outside the plot, where the clip region hides them, and coordinates stay small
    // enough for int pixels even when a large zoom puts the samples far away.
    const double wx = 0.1 * (range[2] - range[0]);
    const double wy = 0.1 * (range[3] - range[1]);
    const double box[4] = {range[0] - wx, range[1] - wy, range[2] + wx, range[3] + wy};
    const auto inside = [&](const double p[2])
    { return p[0] >= box[0] && p[0] <= box[2] && p[1] >= box[1] && p[1] <= box[3]; };
    const std::vector<XySample>& samples = m_graph->GetSamples();
    bool havePrevious = false;
    double previous[2] = {0.0, 0.0};
    for (std::size_t i = 0; i < samples.size(); ++i)
    {
        double p[2];
        if (!SampleToWorld(samples[i], static_cast<int>(i), p[0], p[1]))
        {
            // A sample without a place, such as a zero on a logarithmic axis, breaks the line; its
            // neighbours are not joined across the gap.
            havePrevious = false;
            continue;
        }
        if (havePrevious)
        {
            double a[2] = {previous[0], previous[1]};
            double b[2] = {p[0], p[1]};
            bool skip = false;
            if (!inside(a) || !inside(b))
            {
                // Clipped in world coordinates: first against the widened y limits, then x.
                for (int axis : {1, 0})
                {
                    const double low = box[axis];
                    const double high = box[axis + 2];
                    // Both ends beyond the same limit means nothing of the segment can show. This
                    // test also makes sure MoveOnto never divides by zero: an end outside a limit
                    // always has its partner on the other side of it or on it.
                    if ((a[axis] < low && b[axis] < low) || (a[axis] > high && b[axis] > high))
                    {
                        skip = true;
                        break;
                    }
                    // With a visible range of 0 to 10 the box is -1 to 11. The segment from (2,
                    // 21) to (10, 1) has its first end moved to y = 11 with t = 0.5, giving (6,
                    // 11). The second end may use the moved first one, since that still lies on
                    // the same line. The x pass then works on the ends the y pass left.
                    for (double* end : {a, b})
                    {
                        const double* other = end == a ? b : a;
                        if (end[axis] < low)
                            MoveOnto(end, other, axis, low);
                        else if (end[axis] > high)
                            MoveOnto(end, other, axis, high);
                    }
                }
            }
            if (!skip)
            {
                dc.MoveTo(ToPixel(a[0], a[1], plot, range));
                dc.LineTo(ToPixel(b[0], b[1], plot, range));
            }
        }
        // The sample itself is kept, not its clipped copy, so the next segment starts from the
        // true point and keeps its slope.
        previous[0] = p[0];
        previous[1] = p[1];
        havePrevious = true;
    }
    dc.SelectObject(old);
}

// Draws the points and at the same time refills m_pixels, which OnLButtonDown searches. Samples
// without a place keep (-1, -1).
void CXyPlotViewPlot::DrawPoints(CDC& dc, const CRect& plot, const double range[4],
                                 const XyPlotLayout& layout)
{
    const int u = layout.m_unit;
    const int r = 4 * u;
    const std::vector<XySample>& samples = m_graph->GetSamples();
    m_pixels.assign(samples.size(), CPoint(-1, -1));
    const int period = m_graph->GetIntermediateCount() + 1;
    CPen outline(PS_SOLID, u, kBlack);
    CBrush user(kUserPointFill);
    CBrush intermediate(kIntermediateFill);
    CPen* oldPen = dc.SelectObject(&outline);
    CBrush* oldBrush = dc.SelectObject(&user);
    for (std::size_t i = 0; i < samples.size(); ++i)
    {
        double x = 0.0;
        double y = 0.0;
        if (!SampleToWorld(samples[i], static_cast<int>(i), x, y))
            continue;
        const CPoint p = ToPixel(x, y, plot, range);
        // Recorded before the visibility test, so a sample outside the plot has its place noted
        // too.
        m_pixels[i] = p;
        if (!plot.PtInRect(p))
            continue;
        if (static_cast<int>(i) == m_selected)
        {
            // The selection is a 13 pixel square at u = 1, under a white disc of 11 and the
            // point's own disc of 9. The extra 1 on the right and bottom makes up for the
            // exclusive edges and keeps all three centred on the sample.
            dc.FillSolidRect(CRect(p.x - 7 * u + 1, p.y - 7 * u + 1, p.x + 7 * u, p.y + 7 * u),
                             kSelectionSquare);
            CPen ringPen(PS_SOLID, u, kWhite);
            CBrush ringFill(kWhite);
            dc.SelectObject(&ringPen);
            dc.SelectObject(&ringFill);
            dc.Ellipse(p.x - r - u, p.y - r - u, p.x + r + u + 1, p.y + r + u + 1);
            dc.SelectObject(&outline);
        }
        // User points sit at multiples of the period: with 3 intermediate samples, 0, 4 and 8 are
        // yellow and the ones between them grey.
        dc.SelectObject(static_cast<int>(i) % period == 0 ? &user : &intermediate);
        dc.Ellipse(p.x - r, p.y - r, p.x + r + 1, p.y + r + 1);
    }
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
}

void CXyPlotViewPlot::DrawCursorMarkers(CDC& dc, const CRect& plot, const XyPlotLayout& layout)
{
    // The markers are 5 x 7 (left strip, pointing right at the plot) and 7 x 5 (lower strip,
    // pointing up at it), each centred on the pointer's coordinate along its scale.
    const int w = layout.m_markerWidth;
    const int h = layout.m_markerHeight;
    if (w <= 0 || h <= 0)
        return;
    const int c = layout.m_clearance;
    const COLORREF background = Settings().m_backgroundColor;
    const COLORREF ink = Settings().m_scalesColor;
    constexpr int kLong = 7;
    // Both strips reach 4 pixels past the plot's ends, because a marker centred on an edge pixel
    // extends 3 pixels beyond it.
    dc.FillSolidRect(CRect(plot.left - c - w, plot.top - (kLong + 1) / 2, plot.left - c,
                           plot.bottom + (kLong + 1) / 2),
                     background);
    dc.FillSolidRect(CRect(plot.left - (kLong + 1) / 2, plot.bottom + c,
                           plot.right + (kLong + 1) / 2, plot.bottom + c + h),
                     background);
    CPen pen(PS_SOLID, 1, ink);
    CBrush brush(ink);
    CPen* oldPen = dc.SelectObject(&pen);
    CBrush* oldBrush = dc.SelectObject(&brush);
    const int y = m_mouse.y;
    // The tip ends a clearance away from the plot and the base lies 4 pixels further out, within
    // the strip the layout reserves between the plot and the scale.
    const CPoint left[3] = {CPoint(plot.left - c - w, y - kLong / 2), CPoint(plot.left - c - 1, y),
                            CPoint(plot.left - c - w, y + kLong / 2)};
    dc.Polygon(left, 3);
    const int x = m_mouse.x;
    const CPoint below[3] = {CPoint(x - kLong / 2, plot.bottom + c + h - 1),
                             CPoint(x, plot.bottom + c),
                             CPoint(x + kLong / 2, plot.bottom + c + h - 1)};
    dc.Polygon(below, 3);
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
}

// Sits 5 pixels from the lower left corner and is drawn while the view has the keyboard focus.
// Seven keys of 2 pixels, 4 apart, span 3 to 29 and so leave 3 pixels on either side of the 32
// wide box; the bar from 9 to 23 is centred likewise.
void CXyPlotViewPlot::DrawFocusPicture(CDC& dc, const CRect& client)
{
    // A small keyboard, 32 x 14: a frame and two rows of keys over a space bar.
    const CRect box(5, client.Height() - 14 - 5, 5 + 32, client.Height() - 5);
    const COLORREF ink = Settings().m_scalesColor;
    dc.FillSolidRect(box, Settings().m_backgroundColor);
    CBrush frame(ink);
    dc.FrameRect(box, &frame);
    for (int row = 0; row < 2; ++row)
        for (int key = 0; key < 7; ++key)
            dc.FillSolidRect(box.left + 3 + key * 4, box.top + 3 + row * 3, 2, 2, ink);
    dc.FillSolidRect(box.left + 9, box.top + 10, 14, 2, ink);
}

void CXyPlotViewPlot::DrawCursorReadout(CDC& dc, const CRect& plot, const XyPlotLayout& layout)
{
    const CXyPlotViewSettings& settings = Settings();
    const int u = layout.m_unit;
    CFont* oldFont = dc.SelectObject(layout.m_readoutFont.get());
    CPen pen(PS_SOLID, u, settings.m_labelsColor);
    CPen* oldPen = dc.SelectObject(&pen);
    dc.SetTextColor(settings.m_labelsColor);
    dc.SetBkColor(settings.m_backgroundColor);
    dc.SetBkMode(OPAQUE);
    char text[64];
    // The blanks around the number are padding: the opaque text background covers the graph there
    // too. Six significant digits fit the buffer for any double.
    std::snprintf(text, sizeof(text), " %.6g ", m_mouseWorld[0]);
    CSize size = dc.GetTextExtent(text);
    CRect box(plot.right - size.cx, plot.bottom - size.cy, plot.right, plot.bottom);
    dc.TextOut(box.left, box.top, text);
    // A hollow brush, as the frames are drawn after the text and a filled rectangle would wipe it
    // out.
    CGdiObject* oldBrush = dc.SelectStockObject(NULL_BRUSH);
    dc.Rectangle(box.left - 1, box.top - 1, box.right + 1, box.bottom + 1);
    std::snprintf(text, sizeof(text), " %.6g ", m_mouseWorld[1]);
    size = dc.GetTextExtent(text);
    box = CRect(plot.left, plot.top, plot.left + size.cx, plot.top + size.cy);
    dc.TextOut(box.left, box.top, text);
    dc.Rectangle(box.left - 1, box.top - 1, box.right + 1, box.bottom + 1);
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
    dc.SelectObject(oldFont);
}

void CXyPlotViewPlot::OnViewChanged(bool rectChanged, const CRect& plot, bool rangeChanged,
                                    const double* /*range*/)
{
    if (rectChanged)
    {
        // Keeps the remembered pointer inside the resized plot. The inner max matters for an empty
        // plot, where right - 1 is less than left and std::clamp would have no valid interval.
        m_mouse.x = std::clamp<int>(m_mouse.x, plot.left, std::max(plot.left, plot.right - 1));
        m_mouse.y = std::clamp<int>(m_mouse.y, plot.top, std::max(plot.top, plot.bottom - 1));
    }
    // Scrolling or zooming moves the world under a resting pointer, so its world position is
    // worked out again without a mouse move.
    if ((rectChanged || rangeChanged) && m_graph)
        PixelToWorld(m_mouse, m_mouseWorld[0], m_mouseWorld[1]);
}

// Selects a sample and carries the choice to the document, the scroll position and the listener.
// An index out of range means no selection. An unchanged index returns early, so repeated clicks
// on one point send no notices.
void CXyPlotViewPlot::SelectPoint(int index)
{
    if (!m_graph)
        return;
    const int count = static_cast<int>(m_graph->GetSamples().size());
    if (index < 0 || index >= count)
        index = -1;
    if (index == m_selected)
        return;
    m_selected = index;
    const int period = m_graph->GetIntermediateCount() + 1;
    // Only user points are objects of the document; for an intermediate sample, or none, the graph
    // itself becomes current. With a period of 4, sample 8 makes point 2 current, while sample 9
    // makes the graph current.
    if (index < 0 || index % period != 0)
        m_doc.SetCurrentObject(m_graph);
    else if (CXyPlotPoint* point = m_graph->GetPoint(index / period))
    {
        m_graph->ModifyFlags(CObjManNode::kCollapsed, 0);
        m_doc.SetCurrentObject(point);
    }
    if (index >= 0)
    {
        double x = 0.0;
        double y = 0.0;
        if (SampleToWorld(m_graph->GetSamples()[static_cast<std::size_t>(index)], index, x, y))
            EnsureVisible(x, y, 10, 10);
    }
    // The document's notice re-reads the graph; the selection made here stands.
    m_refresh = false;
    // The index goes whole, not packed into half a word.
    if (m_onSelect)
        m_onSelect(index);
    if (GetSafeHwnd())
        Invalidate(TRUE);
}

void CXyPlotViewPlot::Step(bool forward)
{
    const int count = static_cast<int>(m_pixels.size());
    if (count == 0)
    {
        SelectPoint(-1);
        return;
    }
    // Steps wrap round at both ends; without a selection, forward starts at the first sample and
    // backward at the last. Adding count before the remainder avoids a negative index: from 0 of
    // 5, (0 + 5 - 1) % 5 is 4.
    int next = 0;
    if (forward)
        next = m_selected < 0 ? 0 : (m_selected + 1) % count;
    else
        next = m_selected < 0 ? count - 1 : (m_selected + count - 1) % count;
    SelectPoint(next);
}

void CXyPlotViewPlot::OnKeyDown(UINT key, UINT /*repeat*/, UINT /*flags*/)
{
    // A negative key state means the key is down. Combinations with Ctrl or Alt are left alone,
    // and so are all keys while a pan or zoom tool is active.
    if (!m_graph || GetKeyState(VK_CONTROL) < 0 || GetKeyState(kAltKey) < 0 || GetDragger())
        return;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    switch (key)
    {
    case VK_TAB:
        // Tab is the one key here that uses Shift, to turn its direction; the others do nothing
        // while Shift is held.
        Step(!shift);
        break;
    case VK_RIGHT:
    case VK_DOWN:
        if (!shift)
            Step(true);
        break;
    case VK_LEFT:
    case VK_UP:
        if (!shift)
            Step(false);
        break;
    case VK_RETURN:
    case VK_INSERT:
        // Posted rather than sent, so the parent acts after this handler has returned and may
        // change the graph or the selection freely.
        if (!shift && GetParent())
            GetParent()->PostMessage(WM_COMMAND, 33099, 0);
        break;
    case VK_DELETE:
        if (!shift && GetParent())
            GetParent()->PostMessage(WM_COMMAND, 33103, 0);
        break;
    default:
        break;
    }
}

void CXyPlotViewPlot::OnLButtonDown(UINT flags, CPoint point)
{
    if (!GetDragger() && m_graph && GetPlotRect().PtInRect(point))
    {
        const int reach = 5 * m_screen.m_unit;
        int best = -1;
        // Distances are compared squared. The first candidate may lie exactly on the limit (3
        // across and 4 down give 25 with a reach of 5); later ones must be strictly nearer, so of
        // two equally near samples the lower index wins.
        long bestDistance = static_cast<long>(reach) * reach;
        for (std::size_t i = 0; i < m_pixels.size(); ++i)
        {
            const long dx = m_pixels[i].x - point.x;
            const long dy = m_pixels[i].y - point.y;
            const long d = dx * dx + dy * dy;
            if (m_pixels[i].x >= 0 && d <= bestDistance && (best < 0 || d < bestDistance))
            {
                best = static_cast<int>(i);
                bestDistance = d;
            }
        }
        // A click in the plot that is near no sample passes -1 and so clears the selection.
        SelectPoint(best);
    }
    // The base gets every press, as it runs the active dragger.
    CVirtualView::OnLButtonDown(flags, point);
}

// The area left of the plot down to its lower edge belongs to the vertical axis, and the area
// below it from its left edge on to the horizontal one. The lower left corner, the plot itself and
// the rest give -1.
int CXyPlotViewPlot::GetOptionsPageAt(CPoint point) const
{
    CRect client;
    if (!m_graph || !GetSafeHwnd())
        return -1;
    GetClientRect(&client);
    if (!client.PtInRect(point))
        return -1;
    const CRect& plot = GetPlotRect();
    if (point.x < plot.left && point.y < plot.bottom)
        return CXyGraphPanelSettingsDlg::kVerticalPage;
    if (point.y >= plot.bottom && point.x >= plot.left)
        return CXyGraphPanelSettingsDlg::kHorizontalPage;
    return -1;
}

void CXyPlotViewPlot::OnLButtonDblClk(UINT /*flags*/, CPoint point)
{
    if (const int page = GetOptionsPageAt(point); page >= 0)
        (void)RunXyPlotOptions(m_doc, page, m_customColors, this);
}

void CXyPlotViewPlot::OnMouseMove(UINT flags, CPoint point)
{
    // Remembered so that leaving the plot still causes one repaint, which removes the markers and
    // the read-out. While outside, m_mouse keeps the last place inside.
    const bool wasInside = m_inside;
    m_inside = m_graph && GetPlotRect().PtInRect(point);
    if (m_inside)
    {
        m_mouse = point;
        PixelToWorld(point, m_mouseWorld[0], m_mouseWorld[1]);
    }
    // The markers and the read-out are drawn over the plot on the next paint.
    if ((m_inside || wasInside) && GetSafeHwnd())
        Invalidate(FALSE);
    CVirtualView::OnMouseMove(flags, point);
}

void CXyPlotViewPlot::OnSetFocus(CWnd* /*old*/)
{
    if (m_onFocus)
        m_onFocus();
    // The repaint shows the keyboard picture. No erasing is needed, as Draw fills the whole client
    // area itself.
    Invalidate(FALSE);
}

void CXyPlotViewPlot::OnKillFocus(CWnd* /*next*/)
{
    Invalidate(FALSE);
}

bool CXyPlotViewPlot::RunCommand(unsigned int id)
{
    bool enabled = false;
    bool checked = false;
    // Uses the same test as the menu state, so a command that would show as disabled cannot be
    // run. False tells the caller that nothing was done.
    if (!GetCommandState(id, enabled, checked) || !enabled)
        return false;
    switch (id)
    {
    case kXyViewDefaultCommand:
        ResetZoom();
        return true;
    case kXyPanCommand:
        return SetDragger(GetPanDragger());
    case kXyZoomCommand:
        return SetDragger(GetZoomDragger());
    case kXySelectCommand:
        // Having no dragger is the selection mode: clicks pick points and keys step through them
        // only then.
        return SetDragger(nullptr);
    case ID_FILE_PRINT:
    case ID_FILE_PRINT_DIRECT:
    case ID_FILE_PRINT_PREVIEW:
        return TRegistry<IWindowHost>::Get().PrintPage(
            "XY Plot", [this](CDC& dc, const TPrintPage& page) { OnPrint(dc, page); },
            id == ID_FILE_PRINT_PREVIEW, GetPeer());
    default:
        return false;
    }
}

bool CXyPlotViewPlot::GetCommandState(unsigned int id, bool& enabled, bool& checked) const
{
    // False means the id is not one of this view's commands; `enabled` and `checked` are then left
    // as they were.
    if (id != kXyViewDefaultCommand && id != kXyPanCommand && id != kXyZoomCommand &&
        id != kXySelectCommand && id != ID_FILE_PRINT && id != ID_FILE_PRINT_DIRECT &&
        id != ID_FILE_PRINT_PREVIEW)
        return false;
    enabled = m_graph != nullptr && IsEnabled();
    const CVirtualView::IDragger* dragger = GetDragger();
    // The const_cast serves just to call the non-const getters; the addresses are compared and
    // nothing is changed.
    checked =
        (id == kXyPanCommand && dragger == const_cast<CXyPlotViewPlot*>(this)->GetPanDragger()) ||
        (id == kXyZoomCommand && dragger == const_cast<CXyPlotViewPlot*>(this)->GetZoomDragger()) ||
        (id == kXySelectCommand && !dragger);
    return true;
}

// Draws the currently visible range, so a zoomed view comes out zoomed. It needs a laid out screen
// plot for its shape and returns false without one. The layout is local and owns its own fonts, so
// the screen's layout stays untouched.
bool CXyPlotViewPlot::DrawForOutput(CDC& dc, const CRect& area, int mode)
{
    const CRect screen = GetPlotRect();
    if (screen.IsRectEmpty() || !m_graph || !IsEnabled())
        return false;
    XyPlotLayout layout;
    layout.m_mode = mode;
    ComputeLayout(dc, layout);
    CRect plot(area.left + layout.m_margins[0], area.top + layout.m_margins[1],
               area.right - layout.m_margins[2], area.bottom - layout.m_margins[3]);
    if (plot.IsRectEmpty())
        return false;
    // The page keeps the screen plot's shape.
    const double ratio = static_cast<double>(screen.Width()) / screen.Height();
    // Shrinks whichever side is too long, with the top left corner fixed. For a free area of 6000
    // x 4000 (1.5), a square screen plot gives 4000 x 4000, and one twice as wide as high gives
    // 6000 x 3000.
    if (ratio < static_cast<double>(plot.Width()) / plot.Height())
        plot.right = plot.left + static_cast<int>(plot.Height() * ratio);
    else
        plot.bottom = plot.top + static_cast<int>(plot.Width() / ratio);
    if (plot.IsRectEmpty())
        return false;
    Draw(dc, area, plot, GetVisibleRange(), layout);
    return true;
}

void CXyPlotViewPlot::OnPrint(CDC& dc, const TPrintPage& page)
{
    if (page.width <= 0 || page.height <= 0 || page.dpiX <= 0 || page.dpiY <= 0)
        return;
    // Multiplied first so the division loses less: 4800 pixels at 600 dpi are 8 inches, or 7680
    // units. The product fits an int up to about 2.2 million pixels.
    const int across = page.width * kPrintUnitsPerInch / page.dpiX;
    const int down = page.height * kPrintUnitsPerInch / page.dpiY;
    // The mode must be set before the extents, because MM_TEXT ignores them. The whole page then
    // maps to 960 units per inch, whatever the printer's resolution.
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetViewportOrg(0, 0);
    dc.SetViewportExt(page.width, page.height);
    dc.SetWindowExt(across, down);
    (void)DrawForOutput(dc, CRect(0, 0, across, down), 1);
    dc.SetMapMode(MM_TEXT);
}

bool CXyPlotViewPlot::SaveImage(const char* path, CSize size)
{
    // A width below 50 would make the integer division size.cx / 50 further down give zero, and
    // that is a divisor.
    if (size.cx <= 0 || size.cy <= 0 || size.cx < 50)
        return false;
    CDC dc;
    CBitmap bitmap;
    if (!dc.CreateCompatibleDC(nullptr) || !bitmap.CreateCompatibleBitmap(&dc, size.cx, size.cy))
        return false;
    CBitmap* old = dc.SelectObject(&bitmap);
    dc.FillSolidRect(CRect(0, 0, size.cx, size.cy), kWhite);
    // 7500 logical units across, as many per pixel down.
    const int across = static_cast<int>(150.0 * size.cx / (size.cx / 50));
    // Both directions share the divisor size.cx / 50, so a unit is equally long across and down.
    // For 1000 x 600 it is 20, which gives 7500 x 4500 units.
    const int down = static_cast<int>(150.0 * size.cy / (size.cx / 50));
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetViewportExt(size.cx, size.cy);
    dc.SetWindowExt(across, down);
    const bool drawn = DrawForOutput(dc, CRect(0, 0, across, down), 2);
    (void)kImageUnitsAcross;
    dc.SetMapMode(MM_TEXT);
    // The bitmap leaves the context before the result is looked at, so failure and success take
    // the same way out. It is destroyed before the context and must not be selected in it then.
    dc.SelectObject(old);
    if (!drawn)
        return false;
    TDIBMem dib;
    if (!dib.Create(size.cx, size.cy, 24, 0))
        return false;
    const TWinDIBInfo& info = dib.GetInfo();
    std::vector<std::uint32_t> row(static_cast<std::size_t>(size.cx));
    for (int y = 0; y < size.cy; ++y)
    {
        bitmap.ReadRowRgb(y, row.data());
        // The bitmap's rows are stored upside down in the DIB: with 3 rows, row 0 goes to place 2.
        // The stride is used instead of 3 * width because DIB rows are padded to a multiple of
        // four bytes.
        auto* out =
            static_cast<std::uint8_t*>(info.bits) +
            static_cast<std::size_t>(info.stride) * static_cast<std::size_t>(size.cy - 1 - y);
        for (int x = 0; x < size.cx; ++x)
        {
            const std::uint32_t rgb = row[static_cast<std::size_t>(x)];
            // A 24-bit DIB pixel is stored as blue, green, red, so the low byte goes first:
            // 0x112233 is written as 33, 22, 11.
            out[3 * x] = static_cast<std::uint8_t>(rgb & 0xFF);
            out[3 * x + 1] = static_cast<std::uint8_t>((rgb >> 8) & 0xFF);
            out[3 * x + 2] = static_cast<std::uint8_t>((rgb >> 16) & 0xFF);
        }
    }
    if (!SaveDibImageFile(path, dib))
    {
        // Only a failed write shows a message; the earlier failures just return false, so the
        // caller has to check the result.
        AfxMessageBox(kSaveImageFailed, MB_OK);
        return false;
    }
    return true;
}
