// Films of the section view on a document of three steps: the window's time-step and section
// sweep films as ffprobe and ffmpeg read them (codec, size, rate, n pictures and the closing
// frames, each picture the view's composition of its step), the step, position and frozen
// state put back afterwards, a frame whose step does not load, the frames' legend strip and
// time stamp, and a film cut short by the progress window's Cancel.
#include "viewer/views/section/CSectionViewWnd.h"

#include "tests/platform/TempFolder.h"
#include "tests/platform/image/AviProbe.h"
#include "tests/viewer/reader/PlotFileSamples.h"

#include "viewer/document/CPlot3DDoc.h"

#include "viewer/dialogs/CProgressDlg.h"

#include "viewer/fields/CPlotSection.h"
#include "viewer/fields/CSVarDescriptor.h"
#include "viewer/settings/CMiscSettings.h"
#include "viewer/settings/CPaletteTable.h"
#include "viewer/settings/CSectionViewSettings.h"

#include "external/plotfile/CPlotFileWriter.h"

#include "platform/CStringTable.h"
#include "platform/paint/CBitmap.h"
#include "platform/paint/CDC.h"
#include "platform/window/CDialog.h"
#include "platform/window/CDialogTemplate.h"
#include "platform/window/CHeadlessHost.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace plotfile_test;

namespace
{

// Exports films from a section view window under a headless host and compares what was written
// with what the view paints. The fixture writes a plot file of three time steps, opens it in a
// document, and hooks the view so that the film choice and the bar refresh go through fixture
// members. A test either fills m_choice and runs an export, then decodes the file, or drives
// BeginFrames, RenderFrame and EndFrames itself on a bitmap. Reference pictures for the decoded
// films come from Composition at run time, so no stored images are needed.
constexpr UINT kFilmParentTemplate = 64109;
constexpr int kFilmWidth = 320;
constexpr int kFilmHeight = 240;

// Owns a fresh document, window and film settings for each test. The view keeps a pointer to m_avi
// and callbacks that capture the fixture, so the window must be gone before those members are.
class CSectionViewFilmTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        SetCurrentStringTable("quenvale");
        CDialogTemplate::Register(CDialogTemplate::Parse(
            R"({"id": )" + std::to_string(kFilmParentTemplate) + R"(, "controls": []})",
            "section-film-parent"));
    }
    void SetUp() override
    {
        // The host goes in before the first window is created and comes out after the last one is
        // destroyed, at the end of TearDown.
        m_host.Install();
        ASSERT_TRUE(m_parent.Create(kFilmParentTemplate));
        m_folder = m_temp.Path();
        const std::string path = (m_folder / "case.plt").string();
        std::string cause;
        ASSERT_TRUE(CPlotFileWriter::Write(path, RichModel(3), cause)) << cause;
        ASSERT_TRUE(m_doc.OpenDocumentFile(path.c_str()));
        ASSERT_EQ(m_doc.GetTimeStepCount(), 3);
        ASSERT_NE(m_doc.GetCurrentSection(), nullptr);
        m_window = std::make_unique<CSectionViewWnd>(m_doc, &m_settings);
        ASSERT_TRUE(m_window->CreateView(&m_parent, CRect(0, 0, kFilmWidth, kFilmHeight), 1));
        TPaletteEntry palette[256];
        // Entry 0 is (255, 64, 0) and entry 255 is (0, 64, 255), so different values get different
        // colours. Green stays at 64, so no entry equals the magenta RGB(255, 0, 255) that the
        // tests use as a background.
        for (int i = 0; i < 256; ++i)
            palette[i] = {static_cast<std::uint8_t>(255 - i), 64, static_cast<std::uint8_t>(i), 0};
        m_window->SetPalette(palette);
        CPlot3DViewSection& view = m_window->GetView();
        ASSERT_TRUE(view.HasImage());
        view.m_aviSettings = &m_avi;
        // Answers the film choice at once instead of asking a user. m_choice is read when the
        // export calls this, so a test can fill it after SetUp. A frameRate of 0 or less leaves
        // the rate already in choices, which the sweep test relies on. Returning true accepts the
        // choices.
        view.m_chooseFilm = [this](int, TAviFilmChoices& choices)
        {
            choices.path = m_choice.path;
            choices.compression = m_choice.compression;
            if (m_choice.frameRate > 0)
                choices.frameRate = m_choice.frameRate;
            return true;
        };
        view.m_refreshVariableBars = [this] { ++m_barRefreshes; };
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even after a fatal failure in SetUp, so the window may not have
        // been made yet.
        if (m_window)
            m_window->DestroyWindow();
        // m_avi and m_choice are declared after m_window and would be destroyed before it.
        // Resetting here ends the view while the members it refers to still exist.
        m_window.reset();
        m_parent.DestroyWindow();
        // KEEP_SECTION_OUTPUT=1 keeps the films to look at, copied to "section-output" in the
        // working folder before the temporary folder goes.
        if (std::getenv("KEEP_SECTION_OUTPUT"))
        {
            std::error_code ignored;
            std::filesystem::copy(m_folder, "section-output",
                                  std::filesystem::copy_options::recursive |
                                      std::filesystem::copy_options::overwrite_existing,
                                  ignored);
        }
        m_host.Uninstall();
    }
    /// The view's composition now, as red-green-blue rows from the top.
    std::vector<std::uint8_t> Composition()
    {
        CPlot3DViewSection& view = m_window->GetView();
        CDC dc;
        CBitmap bitmap;
        EXPECT_TRUE(dc.CreateCompatibleDC(nullptr));
        EXPECT_TRUE(bitmap.CreateCompatibleBitmap(&dc, kFilmWidth, kFilmHeight));
        dc.SelectObject(&bitmap);
        view.DrawComposition(dc);
        // The bitmap is declared after the DC and is destroyed first, so it is taken out of the DC
        // before that happens.
        dc.SelectObject(static_cast<CBitmap*>(nullptr));
        std::vector<std::uint8_t> rgb;
        for (int y = 0; y < kFilmHeight; ++y)
            for (int x = 0; x < kFilmWidth; ++x)
            {
                const COLORREF c = bitmap.GetPixelColor(x, y);
                rgb.insert(rgb.end(), {GetRValue(c), GetGValue(c), GetBValue(c)});
            }
        return rgb;
    }
    /// The window's part (without the legend strip) of a decoded frame `width` wide.
    static std::vector<std::uint8_t> WindowPart(const std::vector<std::uint8_t>& frame, int width)
    {
        std::vector<std::uint8_t> rgb;
        // Rows are packed three bytes to a pixel, so a row starts at y * width * 3 and the first
        // 320 pixels are kept. In a frame 362 wide, row 1 starts at byte 1086 and the copy stops
        // before byte 2046, leaving out the 42 pixels on the right.
        for (int y = 0; y < kFilmHeight; ++y)
            rgb.insert(rgb.end(), frame.begin() + (y * width) * 3,
                       frame.begin() + (y * width + kFilmWidth) * 3);
        return rgb;
    }

    CHeadlessHost m_host;
    CDialog m_parent;
    TempFolder m_temp{"section-film"};
    std::filesystem::path m_folder;
    CPlot3DDoc m_doc;
    CSectionViewSettings m_settings;
    std::unique_ptr<CSectionViewWnd> m_window;
    AviExportSettings m_avi;
    TAviFilmChoices m_choice;
    int m_barRefreshes = 0;
};

} // namespace

// Records the composition at steps 0, 1 and 2 through the normal load and update path, then
// exports the same steps and compares the decoded pictures with the recorded ones, once per
// compression kind.
TEST_F(CSectionViewFilmTest, TimeStepFilmShowsEachStepsCompositionAndPutsTheStepBack)
{
    CPlot3DViewSection& view = m_window->GetView();
    ASSERT_NE(view.GetScalarVariable(), nullptr);
    // What the view shows at each step.
    std::vector<std::vector<std::uint8_t>> expected;
    for (int k = 0; k < 3; ++k)
    {
        ASSERT_TRUE(m_doc.GetTimeStepPart().LoadTimeStep(k));
        // The window is told of the new step before Composition runs, so that the recorded picture
        // belongs to step k.
        m_window->OnUpdate(nullptr, CPlot3DDoc::hintTimeStep);
        expected.push_back(Composition());
    }
    // The picture comparison below sets frame 0 against step 2 as the wrong answer, which proves
    // nothing if the two steps look alike.
    ASSERT_NE(expected[0], expected[2]);
    // The middle step is the starting point, so a film that left the document at its first step,
    // 0, or its last, 2, would fail the check for step 1.
    ASSERT_TRUE(m_doc.GetTimeStepPart().LoadTimeStep(1));
    m_window->OnUpdate(nullptr, CPlot3DDoc::hintTimeStep);
    TSectionCommandState state;
    ASSERT_TRUE(m_window->GetCommandState(kAviTimeStepsCommand, state));
    ASSERT_TRUE(state.enabled);
    struct TCase
    {
        TAviCompression::Kind kind;
        const char* codec;
        double minPsnr;
    };
    // Full frames exactly; Motion-JPEG loses most at the rulers' and texts' sharp edges.
    const TCase cases[] = {{TAviCompression::Kind::FullFrames, "rawvideo", 99.0},
                           {TAviCompression::Kind::MotionJpeg, "mjpeg", 20.0}};
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.codec);
        // Counted anew for each film: the bars are expected to refresh once per export, not once
        // per step.
        m_barRefreshes = 0;
        // The path has no extension, yet the film is looked for as steps.avi, so this also checks
        // that the export adds it. Both cases write the same file, the second over the first.
        m_choice.path = (m_folder / "steps").c_str();
        m_choice.compression.kind = c.kind;
        m_choice.compression.quality = 90;
        m_choice.frameRate = 2;
        ASSERT_TRUE(m_window->RunCommand(kAviTimeStepsCommand));
        EXPECT_EQ(m_doc.GetCurrentTimeStep(), 1);
        EXPECT_FALSE(view.IsFrozen());
        EXPECT_EQ(m_barRefreshes, 1);
        const std::string film = (m_folder / "steps.avi").string();
        const TAviProbe probe = ProbeAvi(film);
        ASSERT_TRUE(probe.ok);
        EXPECT_EQ(probe.codec, c.codec);
        // The legend strip widens the frame.
        EXPECT_EQ(probe.width, kFilmWidth + CSVarDescriptor::kLegendWidth);
        EXPECT_EQ(probe.height, kFilmHeight);
        EXPECT_EQ(probe.rate, "2/1");
        // Three steps and max(1, 2 x 2) + 1 closing frames.
        EXPECT_EQ(probe.frames, 3 + 5);
        const auto frames = DecodeAvi(film, probe.width, kFilmHeight);
        ASSERT_EQ(frames.size(), 8u);
        for (int k = 0; k < 3; ++k)
        {
            const std::vector<std::uint8_t> shown = WindowPart(frames[k], probe.width);
            EXPECT_GE(AviPsnr(shown, expected[k]), c.minPsnr) << k;
            // A lossy picture can pass a low threshold and still show the wrong step, so it must
            // also be closer to its own step than to another. (k + 2) % 3 picks the step before,
            // wrapping round: 0 is set against 2, 1 against 0, and 2 against 1.
            EXPECT_GT(AviPsnr(shown, expected[k]), AviPsnr(shown, expected[(k + 2) % 3])) << k;
        }
    }
    // The rate chosen is the settings' from now on.
    EXPECT_EQ(m_avi.timeStepFps, 2.0);
}

// Films four section positions and checks that the section, the undo history and the frozen state
// are as before, then moves the section by hand to rebuild the pictures at both ends.
TEST_F(CSectionViewFilmTest, SweepFilmMovesTheSectionAndPutsItBack)
{
    CPlotSection* section = m_doc.GetCurrentSection();
    const double before = section->GetPosition();
    // Clears the sweep first, so that it holds just the four positions added below.
    m_doc.GetSectionPart().ResetSectionSweep();
    const double low = 0.25;
    const double high = 2.75;
    for (const double position : {low, 1.0, 2.0, high})
        m_doc.GetSectionPart().AddSectionSweepPosition(position);
    // A duration of 0.25 per position gives 1 / 0.25 = 4 pictures a second, the "4/1" expected
    // below. The test sets no frame rate of its own.
    m_doc.GetSectionPart().SetSectionSweepDuration(0.25);
    TSectionCommandState state;
    ASSERT_TRUE(m_window->GetCommandState(kAviSectionPositionsCommand, state));
    ASSERT_TRUE(state.enabled);
    m_choice.path = (m_folder / "sweep.avi").c_str();
    m_choice.compression.kind = TAviCompression::Kind::FullFrames;
    const int undoSteps = m_doc.GetHistoryPart().GetUndoSteps().GetCount();
    ASSERT_TRUE(m_window->RunCommand(kAviSectionPositionsCommand));
    EXPECT_DOUBLE_EQ(m_doc.GetCurrentSection()->GetPosition(), before);
    // The film's positions are no steps the user could undo.
    EXPECT_EQ(m_doc.GetHistoryPart().GetUndoSteps().GetCount(), undoSteps);
    EXPECT_FALSE(m_window->GetView().IsFrozen());
    const TAviProbe probe = ProbeAvi((m_folder / "sweep.avi").string());
    ASSERT_TRUE(probe.ok);
    EXPECT_EQ(probe.codec, "rawvideo");
    EXPECT_EQ(probe.rate, "4/1");
    // Four positions, then max(1, 2 x 4) + 1 = 9 closing frames, 13 in all.
    EXPECT_EQ(probe.frames, 4 + 9);
    const auto frames = DecodeAvi((m_folder / "sweep.avi").string(), probe.width, kFilmHeight);
    ASSERT_EQ(frames.size(), 13u);
    // The first and last pictures are the view's at the sweep's ends.
    for (const auto& [frame, position] : {std::pair{0, low}, std::pair{3, high}})
    {
        m_doc.GetSectionPart().SetSectionPlane(section->GetNormal(), position, section);
        // Full frames lose nothing, so the pictures must match byte for byte. Index 3 is the
        // fourth and last position; the closing frames start at index 4.
        EXPECT_EQ(WindowPart(frames[static_cast<std::size_t>(frame)], probe.width), Composition())
            << frame;
    }
}

// Drives the frame calls directly, without an export, so that a step index outside the document's
// three can be asked for between BeginFrames and EndFrames.
TEST_F(CSectionViewFilmTest, AStepThatDoesNotLoadEndsItsFrameAndTheStepComesBack)
{
    CPlot3DViewSection& view = m_window->GetView();
    ASSERT_TRUE(m_doc.GetTimeStepPart().LoadTimeStep(2));
    m_window->OnUpdate(nullptr, CPlot3DDoc::hintTimeStep);
    CDC frameDC;
    CBitmap frame;
    ASSERT_TRUE(frameDC.CreateCompatibleDC(nullptr));
    ASSERT_TRUE(frame.CreateCompatibleBitmap(&frameDC, kFilmWidth + 42, kFilmHeight));
    frameDC.SelectObject(&frame);
    // BeginFrames fills this in, and the same value must be handed to the RenderFrame calls and to
    // EndFrames.
    CObject* context = nullptr;
    ASSERT_TRUE(view.BeginFrames(IAnimationFrameCreator::kTimeSteps, frameDC, 1.0, 4,
                                 CSize(kFilmWidth + 42, kFilmHeight), context));
    EXPECT_TRUE(view.IsFrozen());
    // While frozen the window keeps the picture it has.
    const int composed = m_window->GetCompositionCount();
    EXPECT_TRUE(view.RenderFrame(0, context));
    EXPECT_EQ(m_doc.GetCurrentTimeStep(), 0);
    // Index 7 has no step in a document of three. The failure ends that frame alone: EndFrames
    // must still succeed and bring back step 2, not step 0, the last one that loaded.
    EXPECT_FALSE(view.RenderFrame(7, context));
    CBitmap painted;
    EXPECT_TRUE(CHeadlessHost::RenderWindow(*m_window, painted, RGB(255, 0, 255)));
    EXPECT_EQ(m_window->GetCompositionCount(), composed);
    EXPECT_TRUE(view.EndFrames(context));
    EXPECT_EQ(m_doc.GetCurrentTimeStep(), 2);
    EXPECT_FALSE(view.IsFrozen());
    frameDC.SelectObject(static_cast<CBitmap*>(nullptr));
}

// Renders one step under three settings and compares the frames pixel by pixel, so any difference
// comes from the legend or the stamp.
TEST_F(CSectionViewFilmTest, FramesCarryTheLegendStripAndTheTimeStampAsTheSettingsSay)
{
    CPlot3DViewSection& view = m_window->GetView();
    ASSERT_NE(view.GetScalarVariable(), nullptr);
    const int width = kFilmWidth + CSVarDescriptor::kLegendWidth;
    // Makes one frame with the given settings, which are set before BeginFrames. The magenta fill
    // marks pixels that the rendering leaves untouched. The bitmap is returned on the heap because
    // it must outlive the DC it was drawn through.
    const auto frameOf = [&](int legend, int stamp)
    {
        m_avi.bDisplayScale = legend;
        m_avi.bTimeStamp = stamp;
        CDC frameDC;
        auto frame = std::make_unique<CBitmap>();
        EXPECT_TRUE(frameDC.CreateCompatibleDC(nullptr));
        EXPECT_TRUE(frame->CreateCompatibleBitmap(&frameDC, width, kFilmHeight));
        frameDC.SelectObject(frame.get());
        frameDC.FillSolidRect(CRect(0, 0, width, kFilmHeight), RGB(255, 0, 255));
        CObject* context = nullptr;
        EXPECT_TRUE(view.BeginFrames(IAnimationFrameCreator::kTimeSteps, frameDC, 1.0, 1,
                                     CSize(width, kFilmHeight), context));
        EXPECT_TRUE(view.RenderFrame(1, context));
        EXPECT_TRUE(view.EndFrames(context));
        frameDC.SelectObject(static_cast<CBitmap*>(nullptr));
        return frame;
    };
    const auto plain = frameOf(0, 0);
    const auto legend = frameOf(1, 0);
    const auto stamped = frameOf(0, 1);
    const CRect strip(kFilmWidth, 0, width, kFilmHeight);
    // Counts differing pixels and reports their bounding box, with right and bottom exclusive. The
    // box starts inside out, so the first difference sets all four sides: a lone one at (330, 10)
    // gives 330, 10, 331, 11. With no difference it stays inside out and could pass the position
    // checks, so the callers also require a count above 0.
    const auto differences = [&](const CBitmap& a, const CBitmap& b, CRect& box)
    {
        int count = 0;
        box = CRect(width, kFilmHeight, 0, 0);
        for (int y = 0; y < kFilmHeight; ++y)
            for (int x = 0; x < width; ++x)
                if (a.GetPixelColor(x, y) != b.GetPixelColor(x, y))
                {
                    ++count;
                    box.left = std::min<LONG>(box.left, x);
                    box.top = std::min<LONG>(box.top, y);
                    box.right = std::max<LONG>(box.right, x + 1);
                    box.bottom = std::max<LONG>(box.bottom, y + 1);
                }
        return count;
    };
    // The strip is filled whatever the settings (nothing of the frame's old colour is left).
    for (int y = 0; y < kFilmHeight; y += 5)
        for (int x = strip.left; x < strip.right; x += 5)
            ASSERT_NE(plain->GetPixelColor(x, y), RGB(255, 0, 255)) << x << ", " << y;
    CRect box;
    // The legend is drawn in the strip only.
    EXPECT_GT(differences(*plain, *legend, box), 0);
    EXPECT_GE(box.left, strip.left);
    // The stamp is written near the window's top-left corner, a twentieth in.
    EXPECT_GT(differences(*plain, *stamped, box), 0);
    // For the 320 by 240 window the bounds come to left 34, top 10, bottom below 42, and right at
    // most 320, which keeps the stamp out of the legend strip.
    EXPECT_GE(box.left, kFilmWidth / 20 + 20 - 2);
    EXPECT_GE(box.top, kFilmHeight / 20 - 2);
    EXPECT_LT(box.bottom, kFilmHeight / 20 + 30);
    EXPECT_LE(box.right, kFilmWidth);
}

// Wraps the view's frame creator so that Cancel is pressed at a known picture, which makes the
// length of the shortened film predictable.
TEST_F(CSectionViewFilmTest, CancellingTheProgressWindowEndsTheFilmEarlyWithItsCredits)
{
    // The view's frames, with Cancel pressed in the progress window after the second.
    class CCancellingCreator : public IAnimationFrameCreator
    {
    public:
        explicit CCancellingCreator(IAnimationFrameCreator& inner) : m_inner(inner) {}
        bool BeginFrames(int mode, CDC& dc, double rate, int total, CSize size,
                         CObject*& context) override
        {
            return m_inner.BeginFrames(mode, dc, rate, total, size, context);
        }
        bool RenderFrame(int index, CObject* context) override
        {
            const bool drawn = m_inner.RenderFrame(index, context);
            // The second picture is already drawn when Cancel is clicked and is still reported as
            // drawn, so it counts towards the film.
            if (index == 1)
                for (CWnd* w = CWnd::GetFocus(); w && !m_pressed; w = w->GetParent())
                    if (auto* progress = dynamic_cast<CProgressDlg*>(w))
                        m_pressed = CHeadlessHost::Click(*progress, IDCANCEL);
            return drawn;
        }
        bool EndFrames(CObject* context) override { return m_inner.EndFrames(context); }
        bool m_pressed = false;

    private:
        IAnimationFrameCreator& m_inner;
    } creator(m_window->GetView());
    // The film stops after step 1, so starting from step 2 makes the return to it visible.
    ASSERT_TRUE(m_doc.GetTimeStepPart().LoadTimeStep(2));
    m_window->OnUpdate(nullptr, CPlot3DDoc::hintTimeStep);
    m_choice.path = (m_folder / "cut.avi").c_str();
    m_choice.compression.kind = TAviCompression::Kind::FullFrames;
    m_choice.frameRate = 2;
    const int width = kFilmWidth + CSVarDescriptor::kLegendWidth;
    // The export is called directly because the window's command offers no way to pass another
    // creator. The frame size must therefore include the legend strip here. A cancelled film still
    // counts as a success.
    EXPECT_TRUE(ExportAviAnimation(IAnimationFrameCreator::kTimeSteps, CSize(width, kFilmHeight),
                                   m_window.get(), creator, AviFilmSourceOf(m_doc, m_avi),
                                   m_window->GetView().m_chooseFilm));
    // Without this check, a click that never reached the dialog would show up merely as a wrong
    // frame count.
    ASSERT_TRUE(creator.m_pressed);
    // Two of the three pictures, then the closing frames; the step shown before is back.
    const TAviProbe probe = ProbeAvi((m_folder / "cut.avi").string());
    ASSERT_TRUE(probe.ok);
    EXPECT_EQ(probe.frames, 2 + 5);
    EXPECT_EQ(DecodeAvi((m_folder / "cut.avi").string(), width, kFilmHeight).size(), 7u);
    EXPECT_EQ(m_doc.GetCurrentTimeStep(), 2);
    EXPECT_FALSE(m_window->GetView().IsFrozen());
}
