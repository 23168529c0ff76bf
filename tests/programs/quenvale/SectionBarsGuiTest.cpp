// The bars beside a section frame in the real program: the probe bar follows the pointer over
// the section and its Add inserts a probe, Copy All reaches the X clipboard where another
// program reads it, and dragging the section bar's slider moves the section in the 3-D frame.
// The program's windows (and the GL headers under them) come before X11's, whose macros
// clash with their names.
#include "CAppObj.h"
#include "CWxFloatingFrame.h"
#include "CWxMainFrame.h"

#include "tests/platform/wx/CPointerWatch.h"
#include "tests/programs/quenvale/ViewerGuiSupport.h"

#include "viewer/commands/ViewerCommandIds.h"
#include "viewer/views/scene3d/CPlot3DViewScene.h"
#include "viewer/views/section/CSectionViewWnd.h"

#include "viewer/mainframe/CFloatingFrame.h"
#include "viewer/mainframe/CMainFrame.h"
#include "viewer/mainframe/bars/CProbeWnd.h"
#include "viewer/mainframe/bars/CSectionInfoBar.h"

#include "viewer/document/CPlot3DDoc.h"

#include "viewer/treenodes/CObjManSection.h"
#include "viewer/treenodes/ObjManRootGroups.h"

#include "viewer/fields/CPlotSection.h"
#include "viewer/fields/CProbe.h"

#include "viewer/settings/CFrameLayout.h"

#include "foundation/CUnitsTable.h"
#include "foundation/dialogs/ClipboardUtils.h"

#include "platform/wx/CWxPeer.h"

#include <gtest/gtest.h>

#include <wx/display.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>
#include <vector>

using namespace quenvale_gui;

namespace
{

/// The text another program reads from the X clipboard (xclip), while this one serves it.
std::string ReadXClipboard()
{
    std::future<std::string> reading =
        std::async(std::launch::async,
                   []
                   {
                       std::string text;
                       if (FILE* pipe = ::popen("xclip -o -selection clipboard 2>/dev/null", "r"))
                       {
                           char buffer[4096];
                           std::size_t n = 0;
                           while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
                               text.append(buffer, n);
                           ::pclose(pipe);
                       }
                       return text;
                   });
    // The clipboard's owner answers the request from its event loop.
    WaitFor(
        [&]
        {
            wxYield();
            return reading.wait_for(std::chrono::milliseconds(10)) == std::future_status::ready;
        },
        10);
    return reading.get();
}

/// The toolkit's window of a control.
wxWindow* ToolkitWindow(CWnd& control)
{
    auto* peer = dynamic_cast<CWxPeer*>(control.GetPeer());
    return peer ? peer->GetWindow() : nullptr;
}

/// Clicks a control until `done` says the click arrived (a click the display delivers before
/// the window takes input is lost; buttons report no motion that would tell when it does).
template <class Done> bool ClickUntil(wxUIActionSimulator& input, CWnd& control, Done done)
{
    wxWindow* window = ToolkitWindow(control);
    if (!window)
        return false;
    const wxPoint centre =
        window->GetScreenPosition() + wxPoint(window->GetSize().x / 2, window->GetSize().y / 2);
    for (int attempt = 0; attempt < 5; ++attempt)
    {
        input.MouseMove(centre);
        WaitFor(
            [&]
            {
                wxYield();
                return wxGetMousePosition() == centre;
            },
            5);
        input.MouseClick();
        if (WaitFor(
                [&]
                {
                    wxYield();
                    return done();
                },
                3))
            return true;
    }
    return false;
}

/// The middle of a control on the screen, as the toolkit places it.
wxPoint ScreenCentre(CWnd& control)
{
    auto* peer = dynamic_cast<CWxPeer*>(control.GetPeer());
    if (!peer || !peer->GetWindow())
        return wxPoint(-1, -1);
    const wxWindow& window = *peer->GetWindow();
    return window.GetScreenPosition() + wxPoint(window.GetSize().x / 2, window.GetSize().y / 2);
}

class CSectionBarsGuiTest : public CViewerGuiTest
{
protected:
    quenvale::CWxFloatingFrame* Window(EFloatingFrameKind kind)
    {
        for (CFloatingFrame* f : m_frame->GetFrame().GetFrames().GetCreationOrder())
            if (f->GetKind() == kind)
                return dynamic_cast<quenvale::CWxFloatingFrame*>(f->GetWindow());
        return nullptr;
    }
    /// The middle half of a window's picture.
    std::vector<std::uint32_t> Middle(wxWindow& window)
    {
        window.Refresh();
        window.Update();
        wxYield();
        const wxSize size = window.GetSize();
        return GrabScreen(wxRect(window.GetScreenPosition() + wxPoint(size.x / 4, size.y / 4),
                                 wxSize(size.x / 2, size.y / 2)));
    }
};

TEST_F(CSectionBarsGuiTest, TheProbeBarFollowsThePointerAndTheSliderMovesTheSection)
{
    ASSERT_NO_FATAL_FAILURE(StartOn(BlockModel()));
    CPlot3DDoc* doc = m_viewer->GetDocument();
    ASSERT_TRUE(doc);
    ASSERT_TRUE(m_frame->RunCommand(kCreateSectionCommand));
    CPlotSection* section = doc->GetCurrentSection();
    ASSERT_TRUE(section);
    // Normal to x near the domain's low side; the section bar works on the current object's
    // section.
    doc->GetSectionPart().SetSectionPlane(2, 0.5, section);
    doc->SetCurrentObject(doc->GetSectionPart().GetCurrentSectionNode());
    doc->NotifyViews(nullptr, 0x10000);

    ASSERT_TRUE(m_frame->GetFrame().CreateModelFrame());
    quenvale::CWxFloatingFrame* model3d = Window(EFloatingFrameKind::Model);
    ASSERT_TRUE(model3d && model3d->GetSceneView());
    wxWindow* canvas = model3d->GetChildren().empty() ? nullptr : model3d->GetChildren().front();
    ASSERT_TRUE(canvas);
    ASSERT_TRUE(m_frame->RunCommand(kSectionWindowCommand));
    quenvale::CWxFloatingFrame* sectionFrame = Window(EFloatingFrameKind::Section);
    ASSERT_TRUE(sectionFrame && sectionFrame->GetSectionView());
    CSectionViewWnd* view = sectionFrame->GetSectionView();
    wxWindow* area = sectionFrame->GetChildren().front();
    CProbeWnd* probeBar = m_frame->GetProbeBar();
    CSectionInfoBar* sectionBar = m_frame->GetSectionBar();
    ASSERT_TRUE(probeBar && sectionBar);
    ASSERT_TRUE(WaitFor(
        [&]
        {
            wxYield();
            return area->IsShownOnScreen() && view->GetView().HasImage() &&
                   canvas->IsShownOnScreen() && model3d->GetSceneView()->HasScene() &&
                   probeBar->IsWindowVisible() && sectionBar->IsWindowVisible();
        },
        10));
    ASSERT_EQ(sectionBar->GetSection(), section);
    // Without the palette window the bars are not set beside it: the probe bar is put where
    // nothing covers it, under the section's picture.
    probeBar->SetWindowPos(nullptr, 500, 600, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    if (wxWindow* window = ToolkitWindow(*probeBar))
        window->Raise();
    WaitFor(
        [&]
        {
            wxYield();
            CRect rect;
            probeBar->GetWindowRect(&rect);
            return rect.left == 500;
        },
        5);

    // A move the toolkit reports, as it reports the user's, is kept at once; the bar goes
    // back to where the rest of the test expects it.
    CWndPlacement* kept = m_viewer->GetSettings().frameLayout->GetProbeWindowPlacement();
    ASSERT_TRUE(kept);
    if (wxWindow* window = ToolkitWindow(*probeBar))
        window->Move(520, 610);
    EXPECT_TRUE(WaitFor(
        [&]
        {
            wxYield();
            return kept->m_left == 520 && kept->m_top == 610;
        },
        5))
        << kept->m_left << "," << kept->m_top;
    probeBar->SetWindowPos(nullptr, 500, 600, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(CPoint(kept->m_left, kept->m_top), CPoint(500, 600));
    // Hidden by its command and shown again, the bar comes back at its kept place.
    m_frame->GetFrame().ShowProbeBar(false);
    ASSERT_TRUE(WaitFor(
        [&]
        {
            wxYield();
            return !probeBar->IsWindowVisible();
        },
        5));
    EXPECT_EQ(CPoint(kept->m_left, kept->m_top), CPoint(500, 600));
    m_frame->GetFrame().ShowProbeBar(true);
    CRect shownAgain;
    EXPECT_TRUE(WaitFor(
        [&]
        {
            wxYield();
            probeBar->GetWindowRect(&shownAgain);
            return probeBar->IsWindowVisible() && shownAgain.TopLeft() == CPoint(500, 600);
        },
        5))
        << shownAgain.left << "," << shownAgain.top;

    // R shows its picture, the blue loop of arrows, on the toolkit's own push button (the bar
    // is brought inside the screen for the look and put back).
    CRect sectionBarRect;
    sectionBar->GetWindowRect(&sectionBarRect);
    sectionBar->SetWindowPos(nullptr, 1280 - sectionBarRect.Width() - 4, sectionBarRect.top, 0, 0,
                             SWP_NOSIZE | SWP_NOZORDER);
    if (wxWindow* window = ToolkitWindow(*sectionBar))
        window->Raise();
    CWnd* repeat = sectionBar->GetDlgItem(CSectionInfoBar::kRepeat);
    wxWindow* repeatWindow = repeat ? ToolkitWindow(*repeat) : nullptr;
    ASSERT_TRUE(repeatWindow);
    std::size_t loopPixels = 0;
    EXPECT_TRUE(WaitFor(
        [&]
        {
            wxYield();
            const std::vector<std::uint32_t> face =
                GrabScreen(wxRect(repeatWindow->GetScreenPosition(), repeatWindow->GetSize()));
            loopPixels = static_cast<std::size_t>(
                std::count(face.begin(), face.end(), std::uint32_t{0x1E5AAA}));
            return loopPixels > 40;
        },
        5))
        << loopPixels << " pixels of the loop";
    EXPECT_EQ(repeat->GetWindowText(), "R");
    if (const char* shot = std::getenv("QUENVALE_BARS_SHOT_REPEAT"))
        SaveWholeScreen(shot);
    sectionBar->SetWindowPos(nullptr, sectionBarRect.left, sectionBarRect.top, 0, 0,
                             SWP_NOSIZE | SWP_NOZORDER);

    // The pointer over the section: the probe bar shows the point and the value there.
    const CRect image = view->GetView().GetImageRect();
    wxUIActionSimulator input;
    CPointerWatch pointer(*area);
    const CPoint at(image.left + image.Width() / 3, image.top + image.Height() / 2);
    ASSERT_TRUE(pointer.MoveTo(input, ScreenPointOf(*view, at)));
    const CUnitsTable& units = doc->GetUnitsTable();
    CString expected;
    ASSERT_TRUE(WaitFor(
        [&]
        {
            wxYield();
            double xyz[3];
            section->ToWorld(view->GetView().GetCursorPoint(), xyz);
            expected.Format("%g", units.ToDisplay(CProbeWnd::kLengthQuantity, xyz[1], false));
            return probeBar->GetDlgItemText(CProbeWnd::kPositionY) == expected;
        },
        5))
        << probeBar->GetDlgItemText(CProbeWnd::kPositionY).GetString() << " not "
        << expected.GetString();
    EXPECT_FALSE(probeBar->GetDlgItemText(CProbeWnd::kScalarValue).IsEmpty());

    if (const char* shot = std::getenv("QUENVALE_BARS_SHOT0"))
        SaveWholeScreen(shot);
    // Copy All: the table reaches the X clipboard, where another program reads it.
    CWnd* copyAll = probeBar->GetDlgItem(CProbeWnd::kCopyAll);
    ASSERT_TRUE(copyAll);
    // The bar puts the table on the clipboard when the click arrives.
    EXPECT_TRUE(ClickUntil(input, *copyAll,
                           []
                           {
                               std::vector<char> buffer(
                                   static_cast<std::size_t>(GetClipboardText(nullptr, 0)) + 1);
                               GetClipboardText(buffer.data(), static_cast<int>(buffer.size()));
                               return std::string(buffer.data()).rfind("Position(", 0) == 0;
                           }));
    std::string table;
    WaitFor(
        [&]
        {
            table = ReadXClipboard();
            return table.rfind("Position(", 0) == 0;
        },
        10);
    EXPECT_EQ(table.rfind("Position(", 0), 0u) << table;
    EXPECT_NE(table.find("Time (sec)\t"), std::string::npos) << table;

    // Add: a probe at the section view's cursor, which becomes the bar's subject.
    CWnd* add = probeBar->GetDlgItem(CProbeWnd::kAdd);
    ASSERT_TRUE(add);
    ASSERT_TRUE(ClickUntil(input, *add, [&] { return doc->GetProbes()->GetChildCount() > 0; }));
    EXPECT_EQ(doc->GetProbes()->GetChildCount(), 1);
    EXPECT_TRUE(WaitFor(
        [&]
        {
            wxYield();
            return probeBar->HasSubject();
        },
        5));

    // The new probe is the current object: the section bar works on a section again once its
    // node is chosen. Dragging the slider: the section follows, and so does the 3-D picture.
    doc->SetCurrentObject(doc->GetSectionPart().GetCurrentSectionNode());
    doc->NotifyViews(nullptr, 0x10000);
    ASSERT_EQ(sectionBar->GetSection(), section);
    const std::vector<std::uint32_t> before = Middle(*canvas);
    CWnd* slider = sectionBar->GetDlgItem(CSectionInfoBar::kPositionSlider);
    ASSERT_TRUE(slider);
    const wxPoint middle = ScreenCentre(*slider);
    auto* sliderPeer = dynamic_cast<CWxPeer*>(slider->GetPeer());
    ASSERT_TRUE(sliderPeer && sliderPeer->GetWindow());
    const CRect track(CPoint(middle.x - sliderPeer->GetWindow()->GetSize().x / 2, middle.y),
                      CSize(sliderPeer->GetWindow()->GetSize().x, 1));
    const double start = section->GetPosition();
    const int y = middle.y;
    input.MouseMove(wxPoint(track.left + track.Width() / 6, y));
    WaitFor([&] { return wxGetMousePosition().x == track.left + track.Width() / 6; }, 5);
    input.MouseDown();
    // To the middle of the track, so that the section cuts the block for the Clip box below.
    for (int step = 1; step <= 4; ++step)
    {
        input.MouseMove(wxPoint(track.left + track.Width() / 6 + step * track.Width() / 12, y));
        for (int i = 0; i < 5; ++i)
        {
            wxYield();
            wxMilliSleep(10);
        }
    }
    input.MouseUp();
    EXPECT_TRUE(WaitFor(
        [&]
        {
            wxYield();
            return section->GetPosition() > start + 0.5;
        },
        5))
        << section->GetPosition();
    std::vector<std::uint32_t> after;
    EXPECT_TRUE(WaitFor(
        [&]
        {
            after = Middle(*canvas);
            return after != before;
        },
        5))
        << "the 3-D picture did not change";
    if (const char* shot = std::getenv("QUENVALE_BARS_SHOT"))
        SaveWholeScreen(shot);

    // The Clip box: the section cuts the block away on its upper side, and the picture comes
    // back when the box is cleared.
    CWnd* clip = sectionBar->GetDlgItem(CSectionInfoBar::kClip);
    ASSERT_TRUE(clip);
    ASSERT_TRUE(ClickUntil(input, *clip, [&] { return section->GetClip(); }));
    std::vector<std::uint32_t> clipped;
    EXPECT_TRUE(WaitFor(
        [&]
        {
            clipped = Middle(*canvas);
            return clipped != after;
        },
        5))
        << "clipping did not change the 3-D picture";
    if (const char* shot = std::getenv("QUENVALE_BARS_SHOT_CLIP"))
        SaveWholeScreen(shot);
    ASSERT_TRUE(ClickUntil(input, *clip, [&] { return !section->GetClip(); }));
    EXPECT_TRUE(WaitFor([&] { return Middle(*canvas) == after; }, 5))
        << "the picture did not come back without clipping";
}

/// Types `text` over the whole of an edit of a bar, with the bar in front and the focus in
/// the edit, and ends it with `key`.
void TypeIntoBar(CWnd& bar, int id, const CString& text, int key)
{
    CWnd* edit = bar.GetDlgItem(id);
    auto* window = edit ? dynamic_cast<wxTextCtrl*>(ToolkitWindow(*edit)) : nullptr;
    ASSERT_TRUE(window) << id;
    if (wxWindow* top = ToolkitWindow(bar))
        top->Raise();
    window->SetFocus();
    ASSERT_TRUE(WaitFor(
        [&]
        {
            wxYield();
            return wxWindow::FindFocus() == window;
        },
        5));
    window->SelectAll();
    wxUIActionSimulator input;
    input.Text(text.GetString());
    ASSERT_TRUE(WaitFor(
        [&]
        {
            wxYield();
            return edit->GetWindowText() == text;
        },
        5))
        << edit->GetWindowText().GetString();
    input.Char(key);
}

// Positions typed into the bars: Enter moves the section, and Enter or Tab moves the probe,
// whose values follow (the temperature rises by 10 K per metre along x).
TEST_F(CSectionBarsGuiTest, TypedPositionsMoveTheSectionAndTheProbe)
{
    TPlotFileModel model = BlockModel();
    std::vector<float>& t = model.steps[0].fields[0].blocks[0].values;
    for (std::size_t n = 0; n < t.size(); ++n)
        t[n] = 300.0f + 10.0f * static_cast<float>(n % 4);
    ASSERT_NO_FATAL_FAILURE(StartOn(model));
    CPlot3DDoc* doc = m_viewer->GetDocument();
    ASSERT_TRUE(doc);
    ASSERT_TRUE(m_frame->RunCommand(kCreateSectionCommand));
    CPlotSection* section = doc->GetCurrentSection();
    ASSERT_TRUE(section);
    doc->GetSectionPart().SetSectionPlane(2, 0.5, section);
    doc->SetCurrentObject(doc->GetSectionPart().GetCurrentSectionNode());
    doc->NotifyViews(nullptr, 0x10000);
    ASSERT_TRUE(m_frame->RunCommand(kSectionWindowCommand));
    CSectionInfoBar* sectionBar = m_frame->GetSectionBar();
    CProbeWnd* probeBar = m_frame->GetProbeBar();
    ASSERT_TRUE(sectionBar && probeBar);
    ASSERT_TRUE(WaitFor(
        [&]
        {
            wxYield();
            return sectionBar->IsWindowVisible() && probeBar->IsWindowVisible();
        },
        10));
    ASSERT_EQ(sectionBar->GetSection(), section);
    const CUnitsTable& units = doc->GetUnitsTable();
    const auto shown = [&units](double metres)
    {
        CString text;
        text.Format("%g", units.ToDisplay(CProbeWnd::kLengthQuantity, metres, false));
        return text;
    };

    ASSERT_NO_FATAL_FAILURE(
        TypeIntoBar(*sectionBar, CSectionInfoBar::kPositionEdit, shown(1.5), WXK_RETURN));
    EXPECT_TRUE(WaitFor(
        [&]
        {
            wxYield();
            return std::abs(section->GetPosition() - 1.5) < 1e-9;
        },
        5))
        << section->GetPosition();

    CObjManProbe* node = doc->GetSectionPart().CreateProbe(TPoint3D{0.5, 0.5, 0.5}, nullptr, true);
    ASSERT_TRUE(node && node->GetProbe());
    doc->NotifyViews(nullptr, 0x10000);
    ASSERT_TRUE(WaitFor(
        [&]
        {
            wxYield();
            return probeBar->HasSubject();
        },
        5));
    const struct
    {
        int key;
        double x;
    } typed[] = {{WXK_RETURN, 2.5}, {WXK_TAB, 1.0}};
    for (const auto& c : typed)
    {
        SCOPED_TRACE(c.key);
        ASSERT_NO_FATAL_FAILURE(TypeIntoBar(*probeBar, CProbeWnd::kPositionX, shown(c.x), c.key));
        EXPECT_TRUE(WaitFor(
            [&]
            {
                wxYield();
                return std::abs(node->GetProbe()->GetPosition().x - c.x) < 1e-9;
            },
            5))
            << node->GetProbe()->GetPosition().x;
        CString value;
        value.Format("%g", units.ToDisplay(19, 300.0 + 10.0 * c.x, false));
        EXPECT_TRUE(WaitFor(
            [&]
            {
                wxYield();
                return probeBar->GetDlgItemText(CProbeWnd::kScalarValue) == value;
            },
            5))
            << probeBar->GetDlgItemText(CProbeWnd::kScalarValue).GetString() << " not "
            << value.GetString();
    }
}

} // namespace

namespace
{

/// Each case starts the program afresh.
class CFirstBarPlaceGuiTest : public CSectionBarsGuiTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(CFirstBarPlaceGuiTest, TheSectionBarWithoutAPlaceOfItsOwnComesUpBesideThePalette)
{
    // A file opened with no place kept for the section bar brings up its 3-D, section and
    // palette windows and the section's bars; the palette has a place of its own or not.
    const bool paletteKept = GetParam();
    const std::string path = (m_folder.Path() / "first.plt").string();
    std::string cause;
    ASSERT_TRUE(CPlotFileWriter::Write(path, BlockModel(), cause)) << cause;
    quenvale::TAppObjOptions options;
    options.configFolder = m_folder.Path() / "config";
    options.crashDataFolder = m_folder.Path() / "data";
    options.installCrashHandlers = false;
    options.socketPath = m_folder.Path() / "quenvale";
    m_viewer = std::make_unique<quenvale::CAppObj>(std::move(options));
    ASSERT_TRUE(m_viewer->InitInstance());
    CFrameLayout& layout = *m_viewer->GetSettings().frameLayout;
    if (paletteKept)
        layout.GetPaletteFramePlacement()->SetNormal(640, 300, 770, 700);
    ASSERT_EQ(layout.GetSectionInfoBarPlacement()->m_state, -1);
    m_frame = new quenvale::CWxMainFrame(*m_viewer);
    m_frame->Show();
    ASSERT_TRUE(m_viewer->OpenDocumentFile(path.c_str()));
    CSectionInfoBar* sectionBar = m_frame->GetSectionBar();
    quenvale::CWxFloatingFrame* palette = Window(EFloatingFrameKind::Palette);
    quenvale::CWxFloatingFrame* model3d = Window(EFloatingFrameKind::Model);
    ASSERT_TRUE(sectionBar && palette && model3d);
    ASSERT_TRUE(WaitFor(
        [&]
        {
            wxYield();
            return sectionBar->IsWindowVisible() && palette->IsShownOnScreen() &&
                   model3d->IsShownOnScreen();
        },
        10));
    for (int i = 0; i < 20; ++i)
    {
        wxYield();
        wxMilliSleep(10);
    }
    if (const char* shot = std::getenv("QUENVALE_BARS_SHOT_FIRST"))
        SaveWholeScreen(std::string(shot) + (paletteKept ? "-kept" : "-fresh") + ".ppm");
    const wxRect paletteRect = palette->GetScreenRect();
    CRect bar;
    sectionBar->GetWindowRect(&bar);
    // Beside the palette, or as far right as the screen lets the whole bar stand.
    const int screenRight = wxDisplay(0u).GetClientArea().GetRight() + 1;
    EXPECT_EQ(bar.TopLeft(),
              CPoint(std::min(paletteRect.GetRight() + 1 + 12, screenRight - bar.Width()),
                     paletteRect.GetTop() + 6))
        << "palette " << paletteRect.x << "," << paletteRect.y << " " << paletteRect.width << "x"
        << paletteRect.height;
    const wxRect modelRect = model3d->GetScreenRect();
    EXPECT_FALSE(modelRect.Intersects(wxRect(bar.left, bar.top, bar.Width(), bar.Height())))
        << "over the 3-D frame at " << bar.left << "," << bar.top;
    // Every radio and check box of the bar gets at least the width its box and text need (a
    // narrower one is allocated a negative size), shown or not. (The push-like R box is
    // left out: the toolkit gives it a push button's default width as its best.)
    for (const int id :
         {CSectionInfoBar::kAxisX, CSectionInfoBar::kAxisY, CSectionInfoBar::kAxisZ,
          CSectionInfoBar::kClip, CSectionInfoBar::kClipPlus, CSectionInfoBar::kClipMinus,
          CSectionInfoBar::kModeVariable, CSectionInfoBar::kModeObject,
          CSectionInfoBar::kVariableMin, CSectionInfoBar::kVariableMax, CSectionInfoBar::kObjectMin,
          CSectionInfoBar::kObjectCentre, CSectionInfoBar::kObjectMax})
    {
        CWnd* control = sectionBar->GetDlgItem(id);
        wxWindow* window = control ? ToolkitWindow(*control) : nullptr;
        ASSERT_TRUE(window) << id;
        EXPECT_GE(window->GetSize().x, window->GetBestSize().x)
            << id << ": " << window->GetSize().x << " of " << window->GetBestSize().x;
    }
}

INSTANTIATE_TEST_SUITE_P(PaletteKeptOrNot, CFirstBarPlaceGuiTest, ::testing::Values(false, true));

} // namespace
