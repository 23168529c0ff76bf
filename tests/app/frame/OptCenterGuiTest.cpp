// The optimiser sheet on the toolkit: Solver > Tunewell opens it on the project and holds the
// command until it closes; each page is shown in turn, the Case Map with a small map whose
// best case is marked (read back from the screen: red on yellow). The windows are saved as
// pictures (kept in the folder SORVIK_SCREENSHOT names, when set).
#include "tests/app/frame/MainFrameGuiSession.h"
#include "tests/platform/TempFolder.h"
#include "tests/platform/window/CProbeCmdUI.h"

#include "app/CAppObj.h"

#include "studies/dialogs/CIconedStatusLineWnd.h"
#include "studies/dialogs/COptCenterDlg.h"
#include "studies/dialogs/COptCenterRowPage.h"
#include "studies/dialogs/COptCenterTaskPage.h"

#include "studies/COptCenter.h"
#include "studies/COptCenterCase.h"

#include "document/CSorvikDoc.h"

#include "foundation/CommandIds.h"

#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"

#include "platform/wx/CWxHost.h"

#include <gtest/gtest.h>

#include <wx/image.h>

#include <filesystem>
#include <memory>
#include <string>

namespace
{
/// What a row of a list shows on the screen past its first column (the status icons): its
/// pixels, the yellow ones and the red ones.
struct TRowInk
{
    // An ink that was never measured keeps all three counts at zero, so the test's check that
    // yellow exceeds half the area fails for a best row that has no visible rectangle (0 > 0 is
    // false).
    int area = 0;
    int yellow = 0;
    int red = 0;
};

// Measures the real screen, not the control's own drawing, so the row has to be painted and
// uncovered when this is called. Call Pump after changing the list's state and before calling
// this.
TRowInk RowInk(CListCtrl& list, int item)
{
    TRowInk ink;
    CRect row;
    if (!list.GetItemRect(item, &row, LVIR_BOUNDS))
        return ink;
    // Starts past the icon column, whose coloured status icons would otherwise be counted as row
    // ink.
    const int left = list.GetColumnWidth(0) + 2;
    CPoint corner(left, row.top + 2);
    list.ClientToScreen(&corner);
    // Two pixels are trimmed from each side to keep borders and neighbouring rows out: a row 20
    // pixels high is sampled over 16, starting at top + 2.
    const wxSize size(row.right - 2 - left, row.Height() - 4);
    if (size.x <= 0 || size.y <= 0)
        return ink;
    const wxImage image = CaptureScreen(wxRect(wxPoint(corner.x, corner.y), size)).ConvertToImage();
    ink.area = size.x * size.y;
    for (int y = 0; y < image.GetHeight(); ++y)
    {
        for (int x = 0; x < image.GetWidth(); ++x)
        {
            const int r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
            // Pure yellow (255, 255, 0) passes and white fails on its blue. A blended edge pixel
            // such as (255, 128, 0) counts as neither yellow nor red, so the two counts need not
            // add up to the area.
            ink.yellow += r > 230 && g > 230 && b < 40 ? 1 : 0;
            ink.red += r > 150 && g < 90 && b < 90 ? 1 : 0;
        }
    }
    return ink;
}
/// The dark pixels the status line shows on the screen (its text and its icon's outline).
int StatusLineInk(CWnd& line)
{
    // A client rectangle's origin is (0, 0), so converting that one corner places the whole area
    // on the screen.
    CRect client;
    line.GetClientRect(&client);
    CPoint corner(0, 0);
    line.ClientToScreen(&corner);
    if (client.Width() <= 0 || client.Height() <= 0)
        return 0;
    const wxImage image =
        CaptureScreen(wxRect(wxPoint(corner.x, corner.y), wxSize(client.Width(), client.Height())))
            .ConvertToImage();
    // A pixel is dark when its three channels sum to less than 200: grey 60 gives 180 and counts,
    // grey 70 gives 210 and does not.
    int dark = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            dark += image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 200 ? 1 : 0;
    return dark;
}
} // namespace

TEST(OptCenterGuiTest, TheSheetShowsEachPageAndTheCaseMap)
{
    ASSERT_TRUE(StartWxForTests());
    const TempFolder testFolder("optcenter-gui");
    const std::filesystem::path folder = testFolder.Path();
    RunSession(
        folder,
        [&](CAppObj& app, CWxMainFrame& frame)
        {
            CSorvikDoc& doc = *app.GetCurrentDocument();
            ObjRefHolder<CCompObj> block = CreateComponent(PROPS_SBL, GEOM_BOX);
            block->SetName("Heater Block");
            block->GetGeometry()->SetSize({0.1, 0.1, 0.1});
            doc.GetPackageRoot()->GetInterior()->AddChild(block.Get());
            auto* study = dynamic_cast<COptCenter*>(doc.GetOptCenter());
            ASSERT_NE(study, nullptr);
            study->SetStudyType(COptCenter::kOptimizationStudy);
            COptCaseInstance* row = study->InsertCaseDefinition(-1, nullptr);
            row->SetObject(block.Get());
            row->SetProperty(0);
            CObjFuncInstance* objective = study->InsertObjFunc(-1, nullptr);
            objective->object = block.Get();
            objective->function = 1;
            study->InsertConstraint(-1, nullptr)->object = block.Get();
            // The three cases get the values 0.1, 0.2 and 0.3 and the function results 300, 295
            // and 310. The middle one is lowest, because i == 1 puts -1 in place of i.
            for (int i = 0; i < 3; ++i)
            {
                auto item = std::make_unique<COptCenterCase>();
                item->SetDefaultName(i);
                item->status = COptCenterCase::kFinished;
                auto part = std::make_unique<COptCenterCasePart>();
                part->object = block.Get();
                part->property = 0;
                part->value = 0.1 * (i + 1);
                item->parts.push_back(std::move(part));
                auto function = std::make_unique<COptCenterFuncPart>();
                function->object = block.Get();
                function->function = 1;
                function->value = 300.0 + 5.0 * (i == 1 ? -1 : i);
                item->functions.push_back(std::move(function));
                // The study takes ownership here; item is empty afterwards, so everything must be
                // filled in before this call.
                study->AddCase(std::move(item));
            }
            // Index 1 and 295.0 repeat the middle case built above; change them together with the
            // loop's formula.
            study->SetBest(1, 295.0, 0.0);

            COptCenterDlg::SetLastPage(COptCenterDlg::kStudyTypePage);
            ASSERT_TRUE(ChooseMenu(frame, "Solver", "Tunewell..."));
            Pump();
            auto* sheet = dynamic_cast<COptCenterDlg*>(app.GetOptCenterDlg());
            ASSERT_NE(sheet, nullptr);
            // The command is probed while the sheet exists and again after it closes, so both
            // states are covered.
            EXPECT_FALSE(ProbeCommand(app, ID_VIEW_OPTCENTER).m_enabled);
            // Indexed by page number, so the order must follow the dialog's page constants and
            // there must be a name for each of the kPageCount pages.
            const char* names[] = {"study-type", "parameterization", "objective", "constraints",
                                   "case-map"};
            for (int page = 0; page < COptCenterDlg::kPageCount; ++page)
            {
                SCOPED_TRACE(page);
                ASSERT_TRUE(sheet->SetActivePage(page));
                // Lets the new page paint before its picture is taken.
                Pump();
                EXPECT_EQ(sheet->GetActiveIndex(), page);
                const std::string name = std::string("optcenter-") + names[page] + ".png";
                Shoot(*sheet, ScreenshotPath(folder, name.c_str()));
                auto* rows = dynamic_cast<COptCenterRowPage*>(sheet->GetActivePage());
                if (page != COptCenterDlg::kParameterizationPage || !rows)
                    continue;
                // The row has no parameter: once it is current the status line under the grid
                // explains it on the screen (dark text beside the icon).
                CIconedStatusLineWnd& status = rows->GetStatusLine();
                // Has to be measured before GotoCell makes a row current, as the blank line is the
                // baseline for the count below.
                EXPECT_EQ(StatusLineInk(status), 0) << "no current row, nothing to explain";
                ASSERT_TRUE(rows->GetGrid().GotoCell(1, 0));
                Pump();
                EXPECT_FALSE(status.GetText().IsEmpty());
                EXPECT_GT(StatusLineInk(status), 20);
                Shoot(*sheet, ScreenshotPath(folder, "optcenter-parameterization-invalid.png"));
            }
            COptCenterTaskPage& map = sheet->GetTaskPage();
            EXPECT_EQ(map.GetList().GetItemCount(), 3);
            // On the screen the best case reads red on yellow, the others as the list.
            map.GetList().SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
            // The selection was just cleared for all items (index -1), since a highlight would
            // hide the row's own colours; the repaint has to happen before the capture.
            Pump();
            for (int row = 0; row < map.GetList().GetItemCount(); ++row)
            {
                SCOPED_TRACE(row);
                const TRowInk ink = RowInk(map.GetList(), row);
                // The item data holds the case index, so the best case is found whatever order the
                // rows are in.
                if (static_cast<int>(map.GetList().GetItemData(row)) == study->GetBestCase())
                {
                    // More than half rather than all, because the text covers part of the yellow
                    // background.
                    EXPECT_GT(ink.yellow, ink.area / 2);
                    EXPECT_GT(ink.red, 0);
                }
                else
                {
                    EXPECT_EQ(ink.yellow, 0);
                    EXPECT_EQ(ink.red, 0);
                }
            }
            Shoot(*sheet, ScreenshotPath(folder, "optcenter-case-map-best.png"));
            map.GetList().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
            Pump();
            Shoot(*sheet, ScreenshotPath(folder, "optcenter-case-map-selected.png"));
            ASSERT_TRUE(sheet->SetActivePage(COptCenterDlg::kStudyTypePage));
            sheet->SendMessage(WM_CLOSE);
            // Closing completes while events are pumped; the sheet pointer must not be used after
            // this.
            Pump();
            EXPECT_EQ(app.GetOptCenterDlg(), nullptr);
            EXPECT_TRUE(ProbeCommand(app, ID_VIEW_OPTCENTER).m_enabled);
        });
}
