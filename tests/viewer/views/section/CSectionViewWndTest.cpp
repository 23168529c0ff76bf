// Tests of the section view's window on a document of a file of the shared writer: the pointer
// moves the cross over the cached picture, Insert Probe adds a document probe at the cursor,
// and a screen area goes to the clipboard as a picture of the window's pixels.
#include "viewer/views/section/CSectionViewWnd.h"

#include "tests/platform/TempFolder.h"
#include "tests/viewer/reader/PlotFileSamples.h"

#include "viewer/document/CPlot3DDoc.h"
#include "viewer/document/IRangeView.h"

#include "viewer/treenodes/CObjManSection.h"
#include "viewer/treenodes/ObjManRootGroups.h"

#include "viewer/fields/CPlotSection.h"
#include "viewer/fields/CProbe.h"
#include "viewer/fields/CSVarDescriptor.h"
#include "viewer/settings/CPaletteTable.h"
#include "viewer/settings/CSectionViewSettings.h"

#include "external/plotfile/CPlotFileWriter.h"

#include "platform/CScriptedUiService.h"
#include "platform/CStringTable.h"
#include "platform/TRegistry.h"
#include "platform/paint/CBitmap.h"
#include "platform/window/CDialog.h"
#include "platform/window/CDialogTemplate.h"
#include "platform/window/CHeadlessHost.h"
#include "platform/window/Clipboard.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace plotfile_test;

namespace
{

constexpr UINT kParentTemplate = 64108;

class CSectionViewWndTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        SetCurrentStringTable("quenvale");
        CDialogTemplate::Register(CDialogTemplate::Parse(
            R"({"id": )" + std::to_string(kParentTemplate) + R"(, "controls": []})",
            "section-view-parent"));
    }
    void SetUp() override
    {
        m_host.Install();
        ASSERT_TRUE(m_parent.Create(kParentTemplate));
        m_folder = m_temp.Path();
        const std::string path = (m_folder / "case.plt").string();
        std::string cause;
        ASSERT_TRUE(CPlotFileWriter::Write(path, SmallModel(), cause)) << cause;
        ASSERT_TRUE(m_doc.OpenDocumentFile(path.c_str()));
        ASSERT_NE(m_doc.GetCurrentSection(), nullptr);
        m_view = std::make_unique<CSectionViewWnd>(m_doc, &m_settings);
        ASSERT_TRUE(m_view->CreateView(&m_parent, CRect(0, 0, 480, 360), 1));
        // A light grey ramp: black marks and the cross stand out on it.
        TPaletteEntry palette[256];
        for (int i = 0; i < 256; ++i)
        {
            const auto level = static_cast<std::uint8_t>(128 + i / 2);
            palette[i] = {level, level, level, 0};
        }
        m_view->SetPalette(palette);
        ASSERT_TRUE(m_view->GetView().HasImage());
    }
    void TearDown() override
    {
        if (m_view)
            m_view->DestroyWindow();
        m_view.reset();
        m_parent.DestroyWindow();
        m_host.Uninstall();
    }

    void Render(CBitmap& picture)
    {
        picture.DeleteObject();
        EXPECT_TRUE(CHeadlessHost::RenderWindow(*m_view, picture, RGB(255, 0, 255)));
    }

    CHeadlessHost m_host;
    CDialog m_parent;
    TempFolder m_temp{"section-wnd"};
    std::filesystem::path m_folder;
    CPlot3DDoc m_doc;
    CSectionViewSettings m_settings;
    std::unique_ptr<CSectionViewWnd> m_view;
};

TEST_F(CSectionViewWndTest, PointerMovesDrawTheCrossOverTheCachedPictureAndLeavingHidesIt)
{
    CPlot3DViewSection& view = m_view->GetView();
    ASSERT_EQ(view.GetMode(), CPlot3DViewSection::kModeMove);
    CBitmap plain;
    Render(plain);
    const int composed = m_view->GetCompositionCount();
    const CRect image = view.GetImageRect();
    const CPoint at(image.left + image.Width() / 3, image.top + image.Height() / 2);
    ASSERT_TRUE(CHeadlessHost::MouseMove(*m_view, at));
    EXPECT_TRUE(view.IsCursorCrossShown());
    CBitmap crossed;
    Render(crossed);
    EXPECT_EQ(m_view->GetCompositionCount(), composed) << "a pointer move composed anew";
    // The cross is black across the image's row and column; elsewhere the picture stays.
    EXPECT_EQ(crossed.GetPixelColor(image.left + 1, at.y), RGB(0, 0, 0));
    EXPECT_EQ(crossed.GetPixelColor(at.x, image.bottom - 2), RGB(0, 0, 0));
    const CPoint away(image.right - 3, image.top + 2);
    EXPECT_EQ(crossed.GetPixelColor(away.x, away.y), plain.GetPixelColor(away.x, away.y));
    // The value under the pointer is the field's there.
    double xyz[3];
    m_doc.GetCurrentSection()->ToWorld(view.GetCursorPoint(), xyz);
    EXPECT_NEAR(view.GetCursorValue(), 300.0 + 2.0 * xyz[0] + 10.0 * xyz[1] + 100.0 * xyz[2], 1e-3);

    m_view->SendMessage(WM_MOUSELEAVE);
    EXPECT_FALSE(view.IsCursorCrossShown());
    CBitmap left;
    Render(left);
    EXPECT_EQ(left.GetPixelColor(image.left + 1, at.y), plain.GetPixelColor(image.left + 1, at.y));
}

TEST_F(CSectionViewWndTest, InsertProbePutsADocumentProbeAtTheCursorAndShowsIt)
{
    CPlot3DViewSection& view = m_view->GetView();
    const CRect image = view.GetImageRect();
    const CPoint at(image.left + image.Width() / 4, image.top + image.Height() / 4);
    ASSERT_TRUE(CHeadlessHost::MouseMove(*m_view, at));
    ASSERT_TRUE(m_view->RunCommand(kInsertProbeCommand));
    ASSERT_EQ(m_doc.GetProbes()->GetChildCount(), 1);
    auto* node = dynamic_cast<CObjManProbe*>(m_doc.GetProbes()->GetChild(0));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(m_doc.GetCurrentObject(), node);
    double xyz[3];
    m_doc.GetCurrentSection()->ToWorld(view.GetCursorPoint(), xyz);
    EXPECT_NEAR(node->GetProbe()->GetPosition().x, xyz[0], 1e-12);
    EXPECT_NEAR(node->GetProbe()->GetPosition().y, xyz[1], 1e-12);
    EXPECT_NEAR(node->GetProbe()->GetPosition().z, xyz[2], 1e-12);
    // Its mark, a filled diamond in the labels' colour, is drawn where the pointer was.
    ASSERT_TRUE(CHeadlessHost::MouseMove(*m_view, CPoint(2, 2)));
    CBitmap shown;
    Render(shown);
    EXPECT_EQ(shown.GetPixelColor(at.x + 1, at.y + 2), RGB(0, 0, 0)) << "no probe mark";

    // A click elsewhere clears the current object; on the mark it selects the probe again;
    // Delete removes it.
    ASSERT_TRUE(CHeadlessHost::MouseDown(*m_view, CPoint(image.right - 3, image.bottom - 3)));
    ASSERT_TRUE(CHeadlessHost::MouseUp(*m_view, CPoint(image.right - 3, image.bottom - 3)));
    EXPECT_NE(m_doc.GetCurrentObject(), node);
    ASSERT_TRUE(CHeadlessHost::MouseDown(*m_view, CPoint(at.x + 1, at.y + 1)));
    ASSERT_TRUE(CHeadlessHost::MouseUp(*m_view, CPoint(at.x + 1, at.y + 1)));
    EXPECT_EQ(m_doc.GetCurrentObject(), node);
    m_view->SetFocus();
    ASSERT_TRUE(m_host.KeyDown(VK_DELETE));
    EXPECT_EQ(m_doc.GetProbes()->GetChildCount(), 0);
}

TEST_F(CSectionViewWndTest, ACopiedAreaReachesTheClipboardAsThePicturesPixels)
{
    ASSERT_TRUE(m_view->RunCommand(kScreenshotModeCommand));
    CPlot3DViewSection& view = m_view->GetView();
    const CRect image = view.GetImageRect();
    const CRect area(image.left + 10, image.top + 12, image.left + 10 + 57, image.top + 12 + 31);
    // The area drawn with the mouse.
    ASSERT_TRUE(CHeadlessHost::MouseDown(*m_view, area.TopLeft()));
    ASSERT_TRUE(CHeadlessHost::MouseMove(*m_view, area.BottomRight(), MK_LBUTTON));
    ASSERT_TRUE(CHeadlessHost::MouseUp(*m_view, area.BottomRight()));
    ASSERT_EQ(view.GetAreaSelection().state, TAreaSelection::kDefined);
    CRect chosen = view.GetAreaSelection().GetRect();
    chosen.NormalizeRect();

    // Without the area's outline: what the window shows under the area.
    view.SetMode(CPlot3DViewSection::kModeMove);
    m_view->InvalidateComposition();
    CBitmap screen;
    Render(screen);
    view.SetMode(CPlot3DViewSection::kModeArea);

    ASSERT_TRUE(m_view->CopyAreaToClipboard());
    CBitmap copied;
    ASSERT_TRUE(GetClipboardBitmap(copied));
    ASSERT_EQ(copied.GetWidth(), chosen.Width());
    ASSERT_EQ(copied.GetHeight(), chosen.Height());
    for (int y = 0; y < chosen.Height(); y += 3)
        for (int x = 0; x < chosen.Width(); x += 5)
            ASSERT_EQ(copied.GetPixelColor(x, y),
                      screen.GetPixelColor(chosen.left + x, chosen.top + y))
                << x << ", " << y;
    // The view goes on in move mode with the area kept; the notice was shown.
    EXPECT_EQ(view.GetMode(), CPlot3DViewSection::kModeMove);
    EXPECT_EQ(view.GetAreaSelection().state, TAreaSelection::kDefined);
    ASSERT_FALSE(m_host.GetMessageBoxes().empty());
    EXPECT_EQ(m_host.GetMessageBoxes().back().text,
              CString("Selected area has been copied to clipboard as a picture."));
}

TEST_F(CSectionViewWndTest, CommandsSwitchModesAndTurnTheViewWithTheirCheckMarks)
{
    CPlot3DViewSection& view = m_view->GetView();
    struct TCase
    {
        UINT command;
        int mode;
    };
    const TCase modes[] = {{kZoomModeCommand, CPlot3DViewSection::kModeZoom},
                           {kScreenshotModeCommand, CPlot3DViewSection::kModeArea},
                           {kMoveModeCommand, CPlot3DViewSection::kModeMove}};
    for (const TCase& c : modes)
    {
        ASSERT_TRUE(m_view->RunCommand(c.command));
        EXPECT_EQ(view.GetMode(), c.mode);
        for (const TCase& other : modes)
        {
            TSectionCommandState state;
            ASSERT_TRUE(m_view->GetCommandState(other.command, state));
            EXPECT_TRUE(state.enabled);
            EXPECT_EQ(state.checked, other.command == c.command) << other.command;
        }
    }
    TSectionCommandState rotate;
    ASSERT_TRUE(m_view->GetCommandState(kRotateModeCommand, rotate));
    EXPECT_FALSE(rotate.enabled);
    TSectionCommandState foreign;
    EXPECT_FALSE(m_view->GetCommandState(33035, foreign)) << "not the view's command";
    EXPECT_FALSE(m_view->RunCommand(33035));

    // The orientation commands turn and flip; Previous View goes back one step.
    ASSERT_TRUE(m_view->RunCommand(kRotateClockwiseCommand));
    SectionOrientation expected;
    expected.RotateClockwise();
    EXPECT_EQ(view.GetCurrentOrientation(), expected);
    ASSERT_TRUE(m_view->RunCommand(kFlipHorizontalCommand));
    expected.FlipHorizontal();
    EXPECT_EQ(view.GetCurrentOrientation(), expected);
    ASSERT_TRUE(m_view->RunCommand(kPreviousViewCommand));
    expected.FlipHorizontal();
    EXPECT_EQ(view.GetCurrentOrientation(), expected);
}

// A choice in the context menu: the view's own commands act on the view (before, every choice
// went to a main window the viewer never names and came back to nothing); the others go to
// the main frame.
TEST_F(CSectionViewWndTest, TheContextMenusChoicesReachTheirHandlers)
{
    std::vector<UINT> posted;
    m_view->m_postMainCommand = [&posted](UINT command) { posted.push_back(command); };
    const auto choose = [&](UINT command)
    {
        posted.clear();
        m_host.ClearPopupMenus();
        m_host.OnPopupMenu([command](const std::vector<CMenuItemInfo>&) { return command; });
        EXPECT_TRUE(CHeadlessHost::RightDown(*m_view, CPoint(100, 100)));
        EXPECT_TRUE(CHeadlessHost::RightUp(*m_view, CPoint(100, 100)));
        EXPECT_EQ(m_host.GetPopupMenus().size(), 1u);
    };
    SectionOrientation expected;
    choose(kFlipHorizontalCommand);
    expected.FlipHorizontal();
    EXPECT_EQ(m_view->GetView().GetCurrentOrientation(), expected);
    EXPECT_TRUE(posted.empty());
    choose(kRotateClockwiseCommand);
    expected.RotateClockwise();
    EXPECT_EQ(m_view->GetView().GetCurrentOrientation(), expected);
    EXPECT_TRUE(posted.empty());
    // Viewing Options... and Save Image As are the main frame's.
    for (const UINT command : {33072u, 33015u})
    {
        choose(command);
        EXPECT_EQ(posted, std::vector<UINT>{command});
    }
}

TEST_F(CSectionViewWndTest, ThePointerAndTheDocumentsUpdatesDriveTheProbeBar)
{
    struct TTrack
    {
        double uv[2];
        bool refresh;
    };
    std::vector<TTrack> tracks;
    int selections = 0;
    TSectionViewActions& actions = m_view->GetView().m_actions;
    actions.trackSectionPoint = [&](CPlotSection* section, const double uv[2], bool refresh)
    {
        EXPECT_EQ(section, m_doc.GetCurrentSection());
        tracks.push_back({{uv[0], uv[1]}, refresh});
    };
    actions.updateProbeBar = [&] { ++selections; };
    const CRect image = m_view->GetView().GetImageRect();
    ASSERT_TRUE(CHeadlessHost::MouseMove(*m_view, image.CenterPoint()));
    ASSERT_EQ(tracks.size(), 1u);
    EXPECT_FALSE(tracks[0].refresh);
    EXPECT_EQ(tracks[0].uv[0], m_view->GetView().GetCursorPoint()[0]);
    EXPECT_EQ(selections, 0);

    struct Case
    {
        std::uint32_t hint;
        std::size_t tracks;
        int selections;
    };
    // Plane moved (0x2), variables (0x20), units (0x1000), time step (0x20000): the same
    // point again with its new values, then the subject; the current object (0x10000): only
    // the subject; anything else: nothing.
    const Case cases[] = {{0x2, 1, 1},     {0x20, 1, 1},    {0x1000, 1, 1},
                          {0x20000, 1, 1}, {0x10000, 0, 1}, {0x400, 0, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.hint);
        tracks.clear();
        selections = 0;
        m_view->OnUpdate(nullptr, c.hint);
        ASSERT_EQ(tracks.size(), c.tracks);
        if (c.tracks)
        {
            EXPECT_TRUE(tracks[0].refresh);
        }
        EXPECT_EQ(selections, c.selections);
    }
}

/// The palette window as the document reaches it: the variable shown and the marked values.
class CMarkingRangeWindow : public IRangeView
{
public:
    void OnUpdate(IPlotUpdateReceiver*, std::uint32_t) override {}
    CSVarDescriptor* GetCurrentVariable() const override { return variable; }
    void SetVariable(CSVarDescriptor* shown) override { variable = shown; }
    void SetMarkerValue(double value) override { marks.push_back(value); }
    CSVarDescriptor* variable = nullptr;
    std::vector<double> marks;
};

TEST_F(CSectionViewWndTest, TheFocusedViewMarksTheValueUnderThePointerOnThePalette)
{
    CMarkingRangeWindow range;
    m_doc.SetRangeView(&range);
    CPlot3DViewSection& view = m_view->GetView();
    ASSERT_NE(view.GetScalarVariable(), nullptr);
    const CRect image = view.GetImageRect();
    const CPoint at(image.left + image.Width() / 3, image.top + image.Height() / 2);

    // Without the focus the palette is left alone.
    view.SetFocused(false);
    ASSERT_TRUE(CHeadlessHost::MouseMove(*m_view, at));
    EXPECT_TRUE(range.marks.empty());
    EXPECT_EQ(range.variable, nullptr);

    view.SetFocused(true);
    const CPoint next(at.x + 7, at.y + 5);
    ASSERT_TRUE(CHeadlessHost::MouseMove(*m_view, next));
    ASSERT_EQ(range.marks.size(), 1u);
    EXPECT_EQ(range.marks[0], view.GetCursorValue());
    EXPECT_EQ(range.variable, view.GetScalarVariable());
    m_doc.SetRangeView(nullptr);
}
} // namespace
