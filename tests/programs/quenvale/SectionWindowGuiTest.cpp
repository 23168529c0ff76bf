// The section frame of the real program: after "Create Section" the Section window command
// opens a frame whose view shows the section's raster in the palette's colours, the block's
// footprint hatched over it, and the document's Undo takes back the view's own changes.
// The program's windows (and the GL headers under them) come before X11's, whose macros
// clash with their names.
#include "CAppObj.h"
#include "CWxFloatingFrame.h"
#include "CWxMainFrame.h"

#include "tests/platform/wx/CPointerWatch.h"
#include "tests/programs/quenvale/ViewerGuiSupport.h"

#include "viewer/commands/ViewerCommandIds.h"
#include "viewer/views/section/CSectionViewWnd.h"

#include "viewer/mainframe/CFloatingFrame.h"
#include "viewer/mainframe/CMainFrame.h"

#include "viewer/document/CPlot3DDoc.h"
#include "viewer/document/CPlotUndoSteps.h"

#include "viewer/treenodes/CObjManSection.h"
#include "viewer/treenodes/ObjManRootGroups.h"

#include "viewer/settings/CPaletteTable.h"

#include "viewer/fields/CPlotSection.h"
#include "viewer/fields/CSVarDescriptor.h"
#include "viewer/fields/PaletteScale.h"

#include "external/plotfile/CPlotFileWriter.h"

#include "platform/CStringTable.h"

#include <gtest/gtest.h>

#include <wx/app.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

using namespace plotfile_test;
using namespace quenvale_gui;

namespace
{

class CSectionWindowGuiTest : public CViewerGuiTest
{
};

TEST_F(CSectionWindowGuiTest, CreateSectionThenTheSectionWindowShowsRasterAndFootprint)
{
    // The block of the shared model; T rises along x and along z and has no values inside
    // solids, so that the block's cut is hatched.
    TPlotFileModel model = BlockModel();
    model.variables[0].flags = 5;
    std::vector<float>& values = model.steps[0].fields[0].blocks[0].values;
    std::size_t n = 0;
    for (int k = 0; k < 4; ++k)
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 4; ++i)
                values[n++] =
                    300.0f + 20.0f * static_cast<float>(i) + 10.0f * static_cast<float>(k);
    ASSERT_NO_FATAL_FAILURE(StartOn(model));
    CPlot3DDoc* doc = m_viewer->GetDocument();
    ASSERT_TRUE(doc);
    const CPlotSection* before = doc->GetCurrentSection();
    ASSERT_TRUE(m_frame->RunCommand(kCreateSectionCommand));
    CPlotSection* section = doc->GetCurrentSection();
    ASSERT_TRUE(section);
    EXPECT_NE(section, before);
    // Normal to y through the block's middle: the picture is x across, z up.
    doc->GetSectionPart().SetSectionPlane(1, 1.5, section);
    ASSERT_TRUE(m_frame->RunCommand(kSectionWindowCommand));

    CFloatingFrame* frame = nullptr;
    for (CFloatingFrame* f : m_frame->GetFrame().GetFrames().GetCreationOrder())
        if (f->GetKind() == EFloatingFrameKind::Section)
            frame = f;
    ASSERT_TRUE(frame);
    auto* window = dynamic_cast<quenvale::CWxFloatingFrame*>(frame->GetWindow());
    ASSERT_TRUE(window);
    CSectionViewWnd* view = window->GetSectionView();
    ASSERT_TRUE(view);
    ASSERT_FALSE(window->GetChildren().empty());
    wxWindow* area = window->GetChildren().front();
    ASSERT_TRUE(WaitFor(
        [&]
        {
            area->Refresh();
            wxYield();
            return area->IsShownOnScreen() && area->GetSize().x > 200 && view->GetView().HasImage();
        },
        10));
    const wxRect rect(area->GetScreenPosition(), area->GetSize());
    std::vector<std::uint32_t> now, last;
    WaitFor(
        [&]
        {
            area->Refresh();
            area->Update();
            wxYield();
            last = std::move(now);
            now = GrabScreen(rect);
            return !now.empty() && now == last;
        },
        10);
    if (const char* shot = std::getenv("QUENVALE_SECTION_SHOT"))
        SaveWholeScreen(shot);
    ASSERT_EQ(now.size(), static_cast<std::size_t>(rect.width) * rect.height);
    const auto pixel = [&](CPoint p)
    { return now[static_cast<std::size_t>(p.y) * rect.width + p.x]; };
    const CPlot3DViewSection& shown = view->GetView();
    const CSVarDescriptor* t = section->GetScalarVariable();
    ASSERT_TRUE(t);
    const TPaletteEntry* palette = m_viewer->GetPalettes().GetCurrentPalette();
    const auto rgb = [](const TPaletteEntry& e)
    { return static_cast<std::uint32_t>(e.red) << 16 | e.green << 8 | e.blue; };

    // Outside the footprint the raster shows the palette colour of the value there.
    for (const auto& uv : std::vector<std::array<double, 2>>{{0.5, 0.5}, {2.5, 0.5}, {0.5, 2.5}})
    {
        SCOPED_TRACE(testing::Message() << uv[0] << ", " << uv[1]);
        double point[2] = {uv[0], uv[1]};
        CPoint at;
        shown.WorldToWindow(point, at);
        ASSERT_TRUE(shown.GetImageRect().PtInRect(at));
        double value = 0;
        section->ValueAt(uv[0], uv[1], &value, nullptr, nullptr);
        const int index = PaletteIndex(value, t->m_paletteMin, t->m_paletteMax);
        // A neighbouring entry may show where the value lies on an entry's edge.
        const std::set<std::uint32_t> near = {rgb(palette[std::max(index - 1, 0)]),
                                              rgb(palette[index]),
                                              rgb(palette[std::min(index + 1, 255)])};
        EXPECT_TRUE(near.count(pixel(at))) << std::hex << pixel(at);
    }
    // Inside it the hatch: two colours, neither of them the raster's there.
    double middle[2] = {1.5, 1.5};
    CPoint centre;
    shown.WorldToWindow(middle, centre);
    double value = 0;
    section->ValueAt(1.5, 1.5, &value, nullptr, nullptr);
    const std::uint32_t raster =
        rgb(palette[PaletteIndex(value, t->m_paletteMin, t->m_paletteMax)]);
    std::set<std::uint32_t> hatch;
    for (int dy = -8; dy <= 8; ++dy)
        for (int dx = -8; dx <= 8; ++dx)
            hatch.insert(pixel(CPoint(centre.x + dx, centre.y + dy)));
    EXPECT_EQ(hatch.size(), 2u);
    EXPECT_FALSE(hatch.count(raster));

    // Another palette chosen (the grey one) recolours the raster at once, as it does the
    // pictures the view saves.
    m_viewer->SetCurrentPalette(1);
    const TPaletteEntry* grey = m_viewer->GetPalettes().GetCurrentPalette();
    ASSERT_NE(grey, palette);
    const auto greyAt = [&](CPoint at, double u, double v)
    {
        double shownValue = 0;
        section->ValueAt(u, v, &shownValue, nullptr, nullptr);
        const int index = PaletteIndex(shownValue, t->m_paletteMin, t->m_paletteMax);
        for (const int i : {std::max(index - 1, 0), index, std::min(index + 1, 255)})
            if (pixel(at) == rgb(grey[i]))
                return true;
        return false;
    };
    double corner[2] = {0.5, 0.5};
    CPoint cornerAt;
    shown.WorldToWindow(corner, cornerAt);
    EXPECT_TRUE(WaitFor(
        [&]
        {
            area->Refresh();
            area->Update();
            wxYield();
            now = GrabScreen(rect);
            return now.size() == static_cast<std::size_t>(rect.width) * rect.height &&
                   greyAt(cornerAt, 0.5, 0.5);
        },
        10))
        << std::hex << pixel(cornerAt);
    m_viewer->SetCurrentPalette(0);

    // The view's own changes are the document's undo steps.
    const int steps = doc->GetHistoryPart().GetUndoSteps().GetCount();
    CPlot3DViewSection& model2d = view->GetView();
    model2d.FlipHorizontal();
    ASSERT_EQ(doc->GetHistoryPart().GetUndoSteps().GetCount(), steps + 1);
    EXPECT_EQ(doc->GetHistoryPart().GetUndoSteps().GetKind(steps), CPlotUndoSteps::stepSectionView);
    EXPECT_EQ(model2d.GetCurrentOrientation().hSign, -1);
    doc->GetHistoryPart().Undo();
    EXPECT_EQ(model2d.GetCurrentOrientation().hSign, 1);
}

TEST_F(CSectionWindowGuiTest, ThePointerDrawsTheCrossAndInsertProbeAddsAProbeShownInTheSection)
{
    ASSERT_NO_FATAL_FAILURE(StartOn(BlockModel()));
    CPlot3DDoc* doc = m_viewer->GetDocument();
    ASSERT_TRUE(doc);
    ASSERT_TRUE(m_frame->RunCommand(kCreateSectionCommand));
    CPlotSection* section = doc->GetCurrentSection();
    ASSERT_TRUE(section);
    doc->GetSectionPart().SetSectionPlane(1, 1.5, section);
    ASSERT_TRUE(m_frame->RunCommand(kSectionWindowCommand));
    CSectionViewWnd* view = nullptr;
    wxWindow* area = nullptr;
    quenvale::CWxFloatingFrame* sectionFrame = nullptr;
    for (CFloatingFrame* f : m_frame->GetFrame().GetFrames().GetCreationOrder())
        if (auto* w = dynamic_cast<quenvale::CWxFloatingFrame*>(f->GetWindow());
            w && w->GetSectionView())
        {
            view = w->GetSectionView();
            area = w->GetChildren().empty() ? nullptr : w->GetChildren().front();
            sectionFrame = w;
        }
    ASSERT_TRUE(view && area && sectionFrame);
    ASSERT_TRUE(sectionFrame->HasStatusLine());
    ASSERT_TRUE(WaitFor(
        [&]
        {
            wxYield();
            return area->IsShownOnScreen() && area->GetSize().x > 200 && view->GetView().HasImage();
        },
        10));
    const CPlot3DViewSection& shown = view->GetView();
    const CRect image = shown.GetImageRect();
    wxUIActionSimulator input;
    CPointerWatch pointer(*area);

    // The pointer over the image: the cross follows it with the value under it.
    const CPoint at(image.left + image.Width() / 3, image.top + image.Height() / 3);
    ASSERT_TRUE(pointer.MoveTo(input, ScreenPointOf(*view, at)));
    ASSERT_TRUE(WaitFor([&] { return shown.IsCursorCrossShown(); }, 5));
    double xyz[3];
    section->ToWorld(shown.GetCursorPoint(), xyz);
    double value = 0.0;
    section->ValueAt(shown.GetCursorPoint()[0], shown.GetCursorPoint()[1], &value, nullptr,
                     nullptr);
    EXPECT_DOUBLE_EQ(shown.GetCursorValue(), value);
    const wxRect rect(area->GetScreenPosition(), area->GetSize());
    std::vector<std::uint32_t> now;
    WaitFor(
        [&]
        {
            area->Update();
            wxYield();
            now = GrabScreen(rect);
            // The cross's row, away from the pointer's own picture.
            return !now.empty() &&
                   now[static_cast<std::size_t>(at.y) * rect.width + image.right - 4] == 0;
        },
        5);
    ASSERT_FALSE(now.empty());
    EXPECT_EQ(now[static_cast<std::size_t>(at.y) * rect.width + image.right - 4], 0u)
        << "no cross on the pointer's row";

    // A click makes the section view the one the commands go to; Insert Probe puts a probe at
    // the cursor, shown as a mark there.
    input.MouseClick();
    ASSERT_TRUE(WaitFor([&] { return CWnd::GetFocus() == view; }, 5));
    ASSERT_TRUE(m_frame->RunCommand(kInsertProbeCommand));
    ASSERT_EQ(doc->GetProbes()->GetChildCount(), 1);
    ASSERT_TRUE(pointer.MoveTo(input, ScreenPointOf(*view, CPoint(2, 2))));
    ASSERT_TRUE(WaitFor([&] { return !shown.IsCursorCrossShown(); }, 5));
    WaitFor(
        [&]
        {
            area->Refresh();
            area->Update();
            wxYield();
            now = GrabScreen(rect);
            return !now.empty() && now[static_cast<std::size_t>(at.y + 2) * rect.width + at.x] == 0;
        },
        5);
    if (const char* shot = std::getenv("QUENVALE_SECTION_SHOT"))
        SaveWholeScreen(shot);
    EXPECT_EQ(now[static_cast<std::size_t>(at.y + 2) * rect.width + at.x], 0u) << "no probe mark";

    // Over the block the section frame's status line names it; beside it the line is empty.
    // The main strip's line is left to the menus' prompts.
    const CStatusBar_Main& status = sectionFrame->GetStatusLine();
    double middle[2] = {1.5, 1.5};
    CPoint over;
    shown.WorldToWindow(middle, over);
    ASSERT_TRUE(pointer.MoveTo(input, ScreenPointOf(*view, over)));
    ASSERT_TRUE(WaitFor([&] { return !status.GetText(0).IsEmpty(); }, 5));
    EXPECT_EQ(status.GetText(0).Right(7), CString("] block"));
    EXPECT_EQ(status.GetText(0).Left(1), CString("["));
    EXPECT_EQ(m_frame->GetStatusLine().GetText(0).Find("block"), -1);
    double beside[2] = {0.5, 0.5};
    shown.WorldToWindow(beside, over);
    ASSERT_TRUE(pointer.MoveTo(input, ScreenPointOf(*view, over)));
    EXPECT_TRUE(WaitFor([&] { return status.GetText(0).IsEmpty(); }, 5));
}
} // namespace
