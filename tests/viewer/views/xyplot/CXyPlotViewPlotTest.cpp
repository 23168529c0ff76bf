// Tests of the XY graph view in a headless window over a real document: the data range with
// user limits and logarithmic axes, the point-number axis, the line's pixels along a known
// linear profile, markers at the user points, selection by keys and mouse, and image export
// read back by an independent decoder.
#include "viewer/views/xyplot/CXyPlotViewPlot.h"

#include "viewer/dialogs/CXyGraphPanelSettingsDlg.h"

#include "tests/viewer/xyplotdata/XyPlotTestSupport.h"

#include "viewer/settings/CXyPlotViewSettings.h"

#include "foundation/CUnitsTable.h"

#include "platform/paint/CBitmap.h"
#include "platform/paint/CDC.h"
#include "platform/window/CDialog.h"
#include "platform/window/CDialogTemplate.h"
#include "platform/window/CHeadlessHost.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

using namespace xyplot_test;

namespace
{

constexpr UINT kPlotParentTemplate = 64438;
constexpr int kWidth = 500;
constexpr int kHeight = 360;

class CTestPlot : public CXyPlotViewPlot
{
public:
    using CXyPlotViewPlot::CXyPlotViewPlot;
    using CXyPlotViewPlot::DrawPlot;
};

class CXyPlotViewPlotTest : public CXyPlotFixture
{
protected:
    static void SetUpTestSuite()
    {
        CXyPlotFixture::SetUpTestSuite();
        CDialogTemplate::Register(CDialogTemplate::Parse(
            R"({"id": )" + std::to_string(kPlotParentTemplate) + R"(, "controls": []})",
            "xy-plot-parent"));
    }
    void SetUp() override
    {
        CXyPlotFixture::SetUp();
        m_host.Install();
        ASSERT_TRUE(m_parent.Create(kPlotParentTemplate));
        ASSERT_TRUE(Open(m_doc, LinearModel({1.0f, 2.0f})));
        m_settings.m_backgroundColor = RGB(255, 255, 255);
        m_settings.m_gridColor = RGB(200, 200, 200);
        m_settings.m_scalesColor = RGB(0, 0, 0);
        m_settings.m_labelsColor = RGB(0, 0, 0);
        m_settings.m_bShowGrid = 0;
        m_view = std::make_unique<CTestPlot>(m_doc, &m_settings);
        ASSERT_TRUE(m_view->CreateView(&m_parent, CRect(0, 0, kWidth, kHeight), 1));
        m_graph = m_doc.GetXyPlotPart().CreateXyPlot(nullptr, nullptr, true);
        ASSERT_NE(m_graph, nullptr);
    }
    void TearDown() override
    {
        m_view->DestroyWindow();
        m_view.reset();
        m_parent.DestroyWindow();
        m_host.Uninstall();
        CXyPlotFixture::TearDown();
    }

    /// Points at the loaded step's time along x, at y 1 and z 1.5.
    void Place(const std::vector<double>& xs, int subdivisions)
    {
        const double now = m_doc.GetXyStepTime(m_doc.GetCurrentTimeStep());
        std::vector<CXyPlotSingleGraph::TPointData> points;
        for (double x : xs)
            points.push_back({{x, 1.0, 1.5}, now, "P"});
        bool clamped = false;
        ASSERT_TRUE(m_graph->ReplacePoints(points, clamped));
        m_graph->SetIntermediateCount(subdivisions);
        m_doc.NotifyViews(nullptr, CPlot3DDoc::hintXyPlotData);
        m_view->RefreshPlot();
    }
    /// Draws the view as its window would into a bitmap of the client's size.
    void Render()
    {
        m_bitmap = std::make_unique<CBitmap>();
        CDC dc;
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        ASSERT_TRUE(m_bitmap->CreateCompatibleBitmap(&dc, kWidth, kHeight));
        CBitmap* old = dc.SelectObject(m_bitmap.get());
        m_view->DrawPlot(dc, m_view->GetPlotRect(), m_view->GetVisibleRange());
        dc.SelectObject(old);
    }
    COLORREF Pixel(int x, int y) const { return m_bitmap->GetPixelColor(x, y); }
    bool IsRed(COLORREF c) const
    {
        return GetRValue(c) > 200 && GetGValue(c) < 80 && GetBValue(c) < 80;
    }

    CHeadlessHost m_host;
    CDialog m_parent;
    CPlot3DDoc m_doc;
    CXyPlotViewSettings m_settings;
    std::unique_ptr<CTestPlot> m_view;
    CXyPlotSingleGraph* m_graph = nullptr;
    std::unique_ptr<CBitmap> m_bitmap;
};

TEST_F(CXyPlotViewPlotTest, ThePointNumberAxisAndALinearProfileGiveAStraightLine)
{
    Place({0.0, 1.0}, 3);
    ASSERT_EQ(m_view->GetShownGraph(), m_graph);
    ASSERT_EQ(m_graph->GetSamples().size(), 5u);
    const double* range = m_view->GetDataRange();
    const double now = m_doc.GetXyStepTime(m_doc.GetCurrentTimeStep());
    EXPECT_EQ(range[0], 1.0);
    EXPECT_EQ(range[2], 5.0);
    EXPECT_NEAR(range[1], LinearT(0.0, 1.0, 1.5, now), 1e-3);
    EXPECT_NEAR(range[3], LinearT(1.0, 1.0, 1.5, now), 1e-3);
    Render();
    const std::vector<CPoint>& pixels = m_view->GetSamplePixels();
    ASSERT_EQ(pixels.size(), 5u);
    const CRect plot = m_view->GetPlotRect();
    EXPECT_EQ(pixels.front(), CPoint(plot.left, plot.bottom - 1));
    EXPECT_EQ(pixels.back(), CPoint(plot.right - 1, plot.top));
    // T is linear along the line: the samples lie on the diagonal, evenly spaced.
    for (std::size_t i = 1; i < pixels.size(); ++i)
    {
        EXPECT_NEAR(pixels[i].x - pixels[i - 1].x, (plot.Width() - 1) / 4.0, 1.0);
        EXPECT_NEAR(pixels[i].y - pixels[i - 1].y, -(plot.Height() - 1) / 4.0, 1.0);
    }
    // Between two markers the line is drawn in the graph's colour (red).
    const CPoint a = pixels[1];
    const CPoint b = pixels[2];
    int red = 0;
    for (int k = 1; k < 8; ++k)
    {
        const double f = 0.3 + 0.05 * k;
        red += IsRed(Pixel(a.x + static_cast<int>(f * (b.x - a.x)),
                           a.y + static_cast<int>(f * (b.y - a.y))));
    }
    EXPECT_GE(red, 6);
    // Markers: the user points yellow, the ones between grey, at their centres.
    EXPECT_EQ(Pixel(pixels[0].x + 1, pixels[0].y - 1), RGB(255, 255, 0));
    EXPECT_EQ(Pixel(pixels[4].x - 1, pixels[4].y + 1), RGB(255, 255, 0));
    EXPECT_EQ(Pixel(pixels[2].x + 2, pixels[2].y), RGB(127, 127, 127));
}

TEST_F(CXyPlotViewPlotTest, UserLimitsAndLogarithmicAxesShapeTheRange)
{
    Place({0.0, 1.0}, 0);
    const double now = m_doc.GetXyStepTime(m_doc.GetCurrentTimeStep());
    const double low = LinearT(0.0, 1.0, 1.5, now);
    const double high = LinearT(1.0, 1.0, 1.5, now);
    CXyAxisScale& vertical = m_graph->GetAxisScale(true);
    struct TCase
    {
        const char* what;
        bool minAuto, maxAuto;
        double min, max;
        double expectedLow, expectedHigh;
    };
    const TCase cases[] = {
        {"automatic", true, true, 0, 0, low, high},
        {"a maximum above the data", true, false, 0, 1000, low, 1000},
        {"a maximum at the data minimum is ignored", true, false, 0, low, low, high},
        {"a minimum below the data", false, true, 100, 0, 100, high},
        {"a minimum above the data maximum is ignored", false, true, 2000, 0, low, high},
        {"both given", false, false, 50, 60, 50, 60},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        (void)vertical.SetUserMin(c.minAuto, c.min, "T");
        (void)vertical.SetUserMax(c.maxAuto, c.max, "T");
        m_doc.NotifyViews(nullptr, CPlot3DDoc::hintXyPlotData);
        m_view->RefreshPlot();
        EXPECT_NEAR(m_view->GetDataRange()[1], c.expectedLow, 1e-6);
        EXPECT_NEAR(m_view->GetDataRange()[3], c.expectedHigh, 1e-6);
    }
    vertical.ClearUserLimits();
    // A logarithmic x axis over X (in display units) from 0: the sample at 0 has no place
    // and is skipped.
    m_graph->GetAxisScale(false).SetMode(CXyAxisScale::kCoordinate, 0, 1);
    Place({0.0, 0.1, 1.0}, 0);
    const CUnitsTable& units = m_doc.GetUnitsTable();
    EXPECT_NEAR(m_view->GetDataRange()[0], std::log10(units.ToDisplay(9, 0.1, false)), 1e-9);
    EXPECT_NEAR(m_view->GetDataRange()[2], std::log10(units.ToDisplay(9, 1.0, false)), 1e-9);
    Render();
    EXPECT_EQ(m_view->GetSamplePixels()[0], CPoint(-1, -1));
    EXPECT_EQ(m_view->GetSamplePixels()[1].x, m_view->GetPlotRect().left);
    // Equal values on an axis get a span of 2e-7 about them.
    m_graph->GetAxisScale(false).SetMode(CXyAxisScale::kCoordinate, 1, 0);
    Place({0.0, 1.0}, 0);
    EXPECT_NEAR(m_view->GetDataRange()[2] - m_view->GetDataRange()[0], 2e-7, 1e-12);
}

TEST_F(CXyPlotViewPlotTest, AGraphWithoutSamplesOrLimitsShowsAnEmptyPlot)
{
    ASSERT_TRUE(m_graph->SetVariable(nullptr));
    m_graph->Invalidate();
    m_doc.NotifyViews(nullptr, CPlot3DDoc::hintXyPlotData);
    m_view->RefreshPlot();
    ASSERT_TRUE(m_graph->GetSamples().empty());
    EXPECT_FALSE(m_view->IsEnabled());
    bool enabled = true;
    bool checked = false;
    ASSERT_TRUE(m_view->GetCommandState(kXyZoomCommand, enabled, checked));
    EXPECT_FALSE(enabled);
    Render();
    EXPECT_EQ(Pixel(kWidth / 2, kHeight / 2), RGB(255, 255, 255));
}

TEST_F(CXyPlotViewPlotTest, KeysAndClicksSelectSamplesAndTheMatchingNode)
{
    Place({0.1, 0.5, 0.9}, 4);
    ASSERT_EQ(m_graph->GetSamples().size(), 11u);
    Render();
    std::vector<int> heard;
    m_view->SetSelectionListener([&](int index) { heard.push_back(index); });
    m_view->SetFocus();
    struct TStep
    {
        const char* what;
        UINT key;
        UINT modifiers;
        int expected;
    };
    const TStep steps[] = {
        {"Tab from none: the first", VK_TAB, 0, 0},
        {"Left wraps to the last", VK_LEFT, 0, 10},
        {"Tab from the last wraps to the first", VK_TAB, 0, 0},
        {"Shift+Tab goes back", VK_TAB, MK_SHIFT, 10},
        {"Shift+Right does nothing", VK_RIGHT, MK_SHIFT, 10},
        {"Down steps on", VK_DOWN, 0, 0},
        {"Right to an intermediate sample", VK_RIGHT, 0, 1},
    };
    for (const TStep& s : steps)
    {
        SCOPED_TRACE(s.what);
        m_host.SetMouseKeyFlags(s.modifiers);
        EXPECT_TRUE(m_host.KeyDown(s.key));
        m_host.SetMouseKeyFlags(0);
        EXPECT_EQ(m_view->GetSelectedPoint(), s.expected);
    }
    EXPECT_EQ(heard, (std::vector<int>{0, 10, 0, 10, 0, 1}));
    // An intermediate sample makes the graph current; a user point its node.
    EXPECT_EQ(m_doc.GetCurrentObject(), m_graph);
    Render();
    const CPoint userPoint = m_view->GetSamplePixels()[5];
    CHeadlessHost::MouseDown(*m_view, {userPoint.x + 3, userPoint.y - 2});
    CHeadlessHost::MouseUp(*m_view, {userPoint.x + 3, userPoint.y - 2});
    EXPECT_EQ(m_view->GetSelectedPoint(), 5);
    EXPECT_EQ(m_doc.GetCurrentObject(), m_graph->GetPoint(1));
    // The selection is drawn: a red square around the sample.
    Render();
    EXPECT_TRUE(IsRed(Pixel(userPoint.x - 6, userPoint.y - 6)));
    // Out of range is none.
    m_view->SelectPoint(40);
    EXPECT_EQ(m_view->GetSelectedPoint(), -1);
}

TEST_F(CXyPlotViewPlotTest, ThePointerIsMarkedOnBothScalesAndTheFocusShowsTheKeyboard)
{
    Place({0.1, 0.5, 0.9}, 0);
    const CRect plot = m_view->GetPlotRect();
    const auto inkIn = [this](const CRect& area)
    {
        int dark = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                dark += Pixel(x, y) == RGB(0, 0, 0);
        return dark;
    };
    // The strips between the plot and its scales, 7 pixels clear of the plot.
    const auto leftStrip = [&](int y)
    { return CRect(plot.left - 12, y - 3, plot.left - 7, y + 4); };
    const auto lowerStrip = [&](int x)
    { return CRect(x - 3, plot.bottom + 7, x + 4, plot.bottom + 12); };
    const CPoint pointer(plot.left + plot.Width() / 3, plot.top + plot.Height() / 4);
    Render();
    EXPECT_EQ(inkIn(leftStrip(pointer.y)), 0);
    EXPECT_EQ(inkIn(lowerStrip(pointer.x)), 0);
    int focusListened = 0;
    m_view->SetFocusListener([&] { ++focusListened; });

    CHeadlessHost::MouseMove(*m_view, pointer);
    Render();
    EXPECT_GE(inkIn(leftStrip(pointer.y)), 10);
    EXPECT_GE(inkIn(lowerStrip(pointer.x)), 10);
    // Only at the pointer: the strips elsewhere stay clear.
    EXPECT_EQ(inkIn(leftStrip(pointer.y + 40)), 0);
    EXPECT_EQ(inkIn(lowerStrip(pointer.x + 40)), 0);

    // Out of the plot, the markers go.
    CHeadlessHost::MouseMove(*m_view, CPoint(2, 2));
    Render();
    EXPECT_EQ(inkIn(leftStrip(pointer.y)), 0);
    EXPECT_EQ(inkIn(lowerStrip(pointer.x)), 0);

    // The keyboard picture in the lower-left corner only while the view has the focus.
    const CRect corner(5, kHeight - 19, 37, kHeight - 5);
    EXPECT_EQ(inkIn(corner), 0);
    m_view->SetFocus();
    EXPECT_EQ(focusListened, 1);
    Render();
    EXPECT_GT(inkIn(corner), 30);
}

TEST_F(CXyPlotViewPlotTest, AnExportedPictureHoldsTheGraphAndAFailureSaysSo)
{
    Place({0.0, 1.0}, 1);
    const std::string path = (m_folder / "graph.png").string();
    ASSERT_TRUE(m_view->SaveImage(path.c_str(), CSize(900, 600)));
    // Read back by Debian's Python imaging library: the size, a white page and red line
    // pixels inside it.
    const std::string out = (m_folder / "pixels.txt").string();
    const std::string script =
        "import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1]).convert('RGB')\n"
        "w, h = im.size\npx = im.load()\n"
        "red = sum(1 for x in range(w) for y in range(h) if px[x, y][0] > 200 and px[x, y][1] "
        "< 80 and px[x, y][2] < 80)\n"
        "open(sys.argv[2], 'w').write('%d %d %s %d' % (w, h, px[2, 2], red))\n";
    const std::string scriptPath = (m_folder / "read.py").string();
    std::ofstream(scriptPath) << script;
    ASSERT_EQ(std::system(("/usr/bin/python3 " + scriptPath + " " + path + " " + out).c_str()), 0);
    std::ifstream in(out);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int w = 0, h = 0, red = 0, r = 0, g = 0, b = 0;
    ASSERT_EQ(std::sscanf(text.c_str(), "%d %d (%d, %d, %d) %d", &w, &h, &r, &g, &b, &red), 6)
        << text;
    EXPECT_EQ(w, 900);
    EXPECT_EQ(h, 600);
    EXPECT_EQ(r + g + b, 3 * 255);
    EXPECT_GT(red, 300) << "a line of several pixels' width across the picture";

    const std::string bad = (m_folder / "missing" / "graph.png").string();
    EXPECT_FALSE(m_view->SaveImage(bad.c_str(), CSize(900, 600)));
    ASSERT_FALSE(m_host.GetMessageBoxes().empty());
    EXPECT_EQ(m_host.GetMessageBoxes().back().text, "Unable to save image file");
}

// The vertical scale's end labels stand inside its span: the top one, written upwards from the
// top end, was cut by the narrow top margin ("471.5" read "4").
TEST_F(CXyPlotViewPlotTest, TheVerticalScalesTopLabelIsNotCutByTheMargin)
{
    Place({0.0, 1.0}, 1);
    const std::string path = (m_folder / "top.png").string();
    ASSERT_TRUE(m_view->SaveImage(path.c_str(), CSize(900, 600)));
    // Dark pixels in the top rows left of the plot, where nothing but a cut label can stand.
    const std::string out = (m_folder / "top.txt").string();
    const std::string script =
        "import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1]).convert('RGB')\n"
        "px = im.load()\n"
        "dark = sum(1 for x in range(0, 150) for y in range(0, 6) if sum(px[x, y]) < 300)\n"
        "open(sys.argv[2], 'w').write('%d' % dark)\n";
    const std::string scriptPath = (m_folder / "top.py").string();
    std::ofstream(scriptPath) << script;
    ASSERT_EQ(std::system(("/usr/bin/python3 " + scriptPath + " " + path + " " + out).c_str()), 0);
    int dark = -1;
    std::ifstream(out) >> dark;
    EXPECT_EQ(dark, 0);
}

TEST_F(CXyPlotViewPlotTest, APrintedPageHoldsTheGraphWithTheScreenPlotsShape)
{
    Place({0.0, 1.0}, 0);
    const CRect screen = m_view->GetPlotRect();
    ASSERT_FALSE(screen.IsRectEmpty());
    // An A4 portrait page at 72 points per inch, composed into a PDF and rendered back.
    const std::string pdf = (m_folder / "page.pdf").string();
    const TPrintPage page{595, 842, 72, 72};
    cairo_surface_t* surface = cairo_pdf_surface_create(pdf.c_str(), page.width, page.height);
    cairo_t* cr = cairo_create(surface);
    {
        CDC dc;
        ASSERT_TRUE(dc.AttachContext(cr, CRect(0, 0, page.width, page.height)));
        m_view->OnPrint(dc, page);
        dc.DetachContext();
    }
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    ASSERT_EQ(cairo_surface_status(surface), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(surface);
    const std::string ppm = (m_folder / "page").string();
    ASSERT_EQ(std::system(("pdftoppm -r 72 -singlefile " + pdf + " " + ppm).c_str()), 0);
    std::ifstream in(ppm + ".ppm", std::ios::binary);
    std::string magic;
    int w = 0, h = 0, maxValue = 0;
    in >> magic >> w >> h >> maxValue;
    in.get();
    ASSERT_EQ(magic, "P6");
    ASSERT_EQ(w, 595);
    ASSERT_EQ(h, 842);
    std::vector<unsigned char> rgb(static_cast<std::size_t>(w) * h * 3);
    in.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
    // The red line runs from the plot's lower-left corner to its upper-right one: its box is
    // the page plot, which keeps the screen plot's width to height.
    int left = w, right = -1, top = h, bottom = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const unsigned char* p = &rgb[(static_cast<std::size_t>(y) * w + x) * 3];
            if (p[0] > 200 && p[1] < 80 && p[2] < 80)
            {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    ASSERT_GT(right, left);
    ASSERT_GT(bottom, top);
    EXPECT_GT(left, 0);
    EXPECT_LT(right, w - 1);
    const double printed = static_cast<double>(right - left) / (bottom - top);
    const double shown = static_cast<double>(screen.Width()) / screen.Height();
    EXPECT_NEAR(printed, shown, 0.05 * shown);
    EXPECT_GT(right - left, w / 2) << "the graph fills the page's width";
}

} // namespace

TEST_F(CXyPlotViewPlotTest, DoubleClicksBesideTheAxesOpenTheirOptionsPages)
{
    Place({0.0, 1.0}, 0);
    const CRect plot = m_view->GetPlotRect();
    ASSERT_GT(plot.left, 0);
    ASSERT_LT(plot.bottom, kHeight);
    struct TCase
    {
        CPoint point;
        int page;
    };
    const TCase cases[] = {
        {{plot.left - 1, plot.top + 5}, 2},    // left of the plot
        {{plot.left - 1, plot.bottom - 1}, 2}, // left, just above the bottom edge
        {{plot.left, plot.bottom}, 1},         // on the bottom edge
        {{plot.right + 2, kHeight - 2}, 1},    // under the plot, right of it
        {{plot.left - 1, plot.bottom}, -1},    // the corner under the left scale
        {{plot.left + 10, plot.top + 10}, -1}, // inside the plot
        {{kWidth + 5, plot.bottom + 5}, -1},   // outside the window
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
        EXPECT_EQ(m_view->GetOptionsPageAt(c.point), c.page);
        int opened = -1;
        m_host.OnModal(
            [&](CDialog& d)
            {
                opened = CXyGraphPanelSettingsDlg::GetFirstPage();
                CHeadlessHost::Click(d, IDCANCEL);
            });
        m_view->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(c.point.x, c.point.y));
        EXPECT_EQ(opened, c.page);
        EXPECT_EQ(m_host.GetModalDepth(), 0);
    }
}

namespace
{

// The labels of a scale read apart however narrow its range: a temperature that varies by a
// tenth of a kelvin is not labelled "294.1" at every tick. Wide ranges keep four digits.
TEST(CXyPlotViewPlotLabels, NeighbouringScaleLabelsReadApart)
{
    struct TCase
    {
        double first, last, labelStep;
        unsigned digits;
    };
    const TCase cases[] = {
        {294.05, 294.15, 0.02, 5}, {0.0, 100.0, 10.0, 4},         {-3.0, 3.0, 1.0, 4},
        {99990, 100010, 5.0, 6},   {1e-3, 2e-3, 1e-4, 4},         {-294.15, -294.05, 0.01, 5},
        {0.0, 0.0, 0.0, 4},        {300.0, 300.000002, 2e-7, 10},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.first << " .. " << c.last << " by " << c.labelStep);
        const unsigned digits =
            CXyPlotViewPlot::XyScaleLabelDigits(c.first, c.last, c.labelStep, 4);
        EXPECT_EQ(digits, c.digits);
        if (!(c.labelStep > 0))
            continue;
        std::set<std::string> labels;
        int count = 0;
        for (double v = std::ceil(c.first / c.labelStep) * c.labelStep; v <= c.last + 1e-12;
             v += c.labelStep, ++count)
        {
            char text[64];
            std::snprintf(text, sizeof text, "%.*g", static_cast<int>(digits), v);
            labels.insert(text);
        }
        EXPECT_EQ(static_cast<int>(labels.size()), count);
    }
}

} // namespace
