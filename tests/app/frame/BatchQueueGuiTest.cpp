// The batch queue dialog on the toolkit. A local batch of three small projects run by the
// stand-in solver: the dialog opens over the minimised main window, shows each case's state
// as the batch goes on, and is saved as a picture (kept in the folder SORVIK_SCREENSHOT names, when
// set). A queue in set states: each row shows its state and restart pictures, every button shows
// its whole text, and a shortened row shows its path in a tip once the pointer rests on it.
#include "tests/app/frame/MainFrameGuiSession.h"
#include "tests/platform/BackgroundProgram.h"
#include "tests/platform/TempFolder.h"

#include "app/CAppObj.h"

#include "solver/CBatchProcDlg.h"
#include "solver/run/CBatchList.h"

#include "document/CGlobalSettings.h"
#include "document/CSolverSettings.h"
#include "document/CSorvikDoc.h"

#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"

#include "foundation/CommandIds.h"

#include "platform/CScriptedUiService.h"
#include "platform/window/CClientDC.h"
#include "platform/window/CImageList.h"
#include "platform/window/CListCtrl.h"
#include "platform/window/CWndPeer.h"
#include "platform/wx/CWxHost.h"

#include <gtest/gtest.h>

#include <wx/aui/aui.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/tglbtn.h>
#include <wx/uiaction.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

TEST(BatchQueueGuiTest, LocalBatchShowsEachCaseDoneInTheDialog)
{
    ASSERT_TRUE(StartWxForTests());
    const TempFolder testFolder("batch-queue-gui");
    const std::filesystem::path folder = testFolder.Path();
    RunSession(
        folder,
        [&](CAppObj& app, CWxMainFrame& wxFrame)
        {
            (void)wxFrame;
            ASSERT_TRUE(app.GetPrograms().HasSolverPrograms());
            // The batch's boxes are answered here: a real one would wait for a click.
            CScriptedUiService boxes;
            const TScopedRegistration<IUiService> answers(boxes);
            CSorvikDoc& doc = *app.GetCurrentDocument();
            CBatchList& queue = app.GetBatchQueue().GetBatchList();
            for (const char* name : {"Alpha", "Bravo", "Charlie"})
            {
                doc.SetModifiedFlag(FALSE);
                doc.OnNewDocument();
                ObjRefHolder<CCompObj> block = CreateComponent(PROPS_SBL, 1);
                block->SetName("Block");
                // A block of a size the model check accepts (a new one has none yet).
                block->GetGeometry()->SetSize({0.1, 0.1, 0.1});
                block->SetTransform(CTransform({0.4, 0.4, 0.4}, {}));
                doc.GetPackageRoot()->GetInterior()->AddChild(block.Get());
                doc.GetSolverSettings()->nMaxIterations = 200;
                doc.GetSolverSettings()->nCpuCores = 1;
                doc.GetGlobalSettingsObject()->bEnableFlow = 0;
                const std::filesystem::path project = folder / (std::string(name) + ".hcc");
                ASSERT_TRUE(doc.OnSaveDocument(project.c_str()));
                doc.SetPathName(project.c_str(), FALSE);
                queue.InsertItem(queue.GetCount(), new BatchItem(project.c_str()));
            }

            app.GetCommandRoute().OnCmdMsg(ID_BATCH_CONFIG, CN_COMMAND, nullptr, nullptr);
            WaitFor([&] { return app.GetBatchQueue().GetBatchDialog() != nullptr; });
            auto* dialog = dynamic_cast<CBatchProcDlg*>(app.GetBatchQueue().GetBatchDialog());
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->GetList().GetItemCount(), 3);

            dialog->SendMessage(WM_COMMAND, ID_BATCH_START);
            EXPECT_TRUE(app.IsBatchRunning());
            WaitFor([&] { return !app.IsBatchRunning(); }, 240);
            ASSERT_FALSE(app.IsBatchRunning());
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(queue.GetItem(i)->state, BatchItem::kDone)
                    << queue.GetItem(i)->message.GetString();
            EXPECT_EQ(dialog->GetStatusLine(2).GetFullText(), "Successfully completed");
            if (wxWindow* window = CWxHost::WindowOf(dialog->GetPeer()))
            {
                WaitFor([&] { return window->IsShownOnScreen(); });
                SaveScreenshot(*window, ScreenshotPath(folder, "batch-queue.png").string().c_str());
            }
            // Nothing runs: the dialog closes (its changed queue not saved) and the main
            // window comes back.
            boxes.QueueAnswers({IDNO});
            dialog->SendMessage(WM_COMMAND, IDCANCEL);
            WaitFor([&] { return app.GetBatchQueue().GetBatchDialog() == nullptr; });
            EXPECT_EQ(app.GetBatchQueue().GetBatchDialog(), nullptr);
        });
}

namespace
{
/// A pixel (0xAARRGGBB) of a layer image list's picture.
std::uint32_t LayerPixel(const CImageList& images, int index, int x, int y)
{
    if (index < 0 || index >= images.GetImageCount())
        return 0x12345678u;
    const CImageEntry& entry = images.GetImage(index);
    return entry.pixels.at(static_cast<size_t>(y * entry.width + x));
}

/// The same pixel of a toolkit picture; clear pixels read as 0 whatever their colour.
std::uint32_t WxPixel(const wxImage& image, int x, int y)
{
    const std::uint32_t alpha = image.HasAlpha() ? image.GetAlpha(x, y) : 255u;
    if (alpha < 128)
        return 0;
    return 0xFF000000u | (static_cast<std::uint32_t>(image.GetRed(x, y)) << 16) |
           (static_cast<std::uint32_t>(image.GetGreen(x, y)) << 8) | image.GetBlue(x, y);
}
} // namespace

TEST(BatchQueueGuiTest, RowsShowTheirPicturesButtonsTheirTextsAndLongPathsATip)
{
    ASSERT_TRUE(StartWxForTests());
    const TempFolder testFolder("batch-queue-pictures-gui");
    const std::filesystem::path folder = testFolder.Path();
    RunSession(
        folder,
        [&](CAppObj& app, CWxMainFrame& wxFrame)
        {
            (void)wxFrame;
            CScriptedUiService boxes;
            const TScopedRegistration<IUiService> answers(boxes);
            CBatchList& queue = app.GetBatchQueue().GetBatchList();
            std::string longPath = "/projects/cooling";
            while (longPath.size() < 120)
                longPath += "/enclosure-variant";
            longPath += "/Alpha.hcc";
            struct Case
            {
                std::string path;
                int state;
                int restart;
            };
            const Case cases[] = {{longPath, BatchItem::kDone, 0},
                                  {"/projects/Bravo.hcc", BatchItem::kFailed, 1},
                                  {"/projects/Charlie.hcc", BatchItem::kWaiting, 0}};
            for (const Case& c : cases)
            {
                auto* item = new BatchItem(c.path.c_str());
                item->state = c.state;
                item->restart = c.restart;
                item->message = "Unable to load project";
                queue.InsertItem(queue.GetCount(), item);
            }
            queue.SetCurrent(1);
            queue.SetModified(FALSE);

            app.GetCommandRoute().OnCmdMsg(ID_BATCH_CONFIG, CN_COMMAND, nullptr, nullptr);
            WaitFor([&] { return app.GetBatchQueue().GetBatchDialog() != nullptr; });
            auto* dialog = dynamic_cast<CBatchProcDlg*>(app.GetBatchQueue().GetBatchDialog());
            ASSERT_NE(dialog, nullptr);
            wxWindow* window = CWxHost::WindowOf(dialog->GetPeer());
            ASSERT_NE(window, nullptr);
            CListCtrl& list = dialog->GetList();
            auto* view = dynamic_cast<wxListCtrl*>(CWxHost::WindowOf(list.GetPeer()));
            ASSERT_NE(view, nullptr);

            // Every row's picture is its state image followed by its restart picture.
            const CImageList* states = list.GetImageList(LVSIL_STATE);
            const CImageList* restarts = list.GetImageList(LVSIL_SMALL);
            ASSERT_NE(states, nullptr);
            ASSERT_NE(restarts, nullptr);
            ASSERT_EQ(restarts->GetImageCount(), 2) << "the restart pictures are loaded";
            ASSERT_EQ(states->GetImageCount(), 8) << "four states, current or not";
            wxImageList* shown = view->GetImageList(wxIMAGE_LIST_SMALL);
            ASSERT_NE(shown, nullptr);
            ASSERT_EQ(shown->GetSize().GetWidth(), 28 + 18);
            for (int i = 0; i < 3; ++i)
            {
                SCOPED_TRACE(testing::Message() << "row " << i);
                wxListItem item;
                item.SetId(i);
                item.SetMask(wxLIST_MASK_IMAGE);
                ASSERT_TRUE(view->GetItem(item));
                const wxImage picture = shown->GetBitmap(item.GetImage()).ConvertToImage();
                const int state =
                    static_cast<int>(list.GetItemState(i, LVIS_STATEIMAGEMASK) >> 12) - 1;
                EXPECT_EQ(state, cases[i].state + (i == 1 ? 4 : 0));
                const int restart = list.GetItemImage(i);
                EXPECT_EQ(restart, cases[i].restart);
                int drawn = 0;
                for (int y = 0; y < 16; ++y)
                {
                    for (int x = 0; x < 28; ++x)
                    {
                        EXPECT_EQ(WxPixel(picture, x, y), LayerPixel(*states, state, x, y))
                            << x << ", " << y;
                        drawn += LayerPixel(*states, state, x, y) != 0;
                    }
                    for (int x = 0; x < 18; ++x)
                        EXPECT_EQ(WxPixel(picture, 28 + x, y), LayerPixel(*restarts, restart, x, y))
                            << 28 + x << ", " << y;
                }
                EXPECT_GT(drawn, 50) << "the state picture shows";
                if (HasFailure())
                    break;
            }

            // The buttons show their whole texts, the solver's switches as push buttons.
            for (int id :
                 {10018, 10021, 10024, 10022, 10023, 32772, 32773, 32774, 32775, 32776, 32771,
                  32777, 33082, 32872, 33093, 32874, 32903, 11060, 32952, 2,     57670})
            {
                CWnd* control = dialog->GetDlgItem(id);
                ASSERT_NE(control, nullptr) << id;
                wxWindow* button = CWxHost::WindowOf(control->GetPeer());
                ASSERT_NE(button, nullptr) << id;
                const wxString text = wxStripMenuCodes(button->GetLabel());
                EXPECT_LE(button->GetTextExtent(text).GetWidth(), button->GetSize().GetWidth())
                    << text;
                const bool pushLike = id == 33093 || id == 32874 || id == 32903;
                EXPECT_EQ(dynamic_cast<wxToggleButton*>(button) != nullptr, pushLike) << text;
            }
            dialog->SetTEquationButton(true);
            auto* tButton = dynamic_cast<wxToggleButton*>(
                CWxHost::WindowOf(dialog->GetDlgItem(33093)->GetPeer()));
            ASSERT_NE(tButton, nullptr);
            EXPECT_TRUE(tButton->GetValue());
            EXPECT_EQ(tButton->GetLabel(), "Stop T");

            // The pointer rests on the shortened row: its whole path shows beside it.
            ASSERT_EQ(list.GetItemData(0) & CBatchProcDlg::kFitsBit, 0u);
            CRect label;
            ASSERT_TRUE(list.GetItemRect(0, &label, LVIR_LABEL));
            {
                // The shortened path fits beside the row's pictures: the list adds no second
                // "..." that would hide the end the shortening keeps.
                CClientDC dc(&list);
                dc.SelectObject(list.GetFont());
                EXPECT_LE(dc.GetTextExtent(list.GetItemText(0, 0)).cx, label.Width())
                    << list.GetItemText(0, 0).str();
            }
            CPoint at(label.left + 30, label.CenterPoint().y);
            list.ClientToScreen(&at);
            window->Raise();
            WaitFor([&] { return window->IsShownOnScreen(); });
            wxUIActionSimulator mouse;
            mouse.MouseMove(at.x - 3, at.y);
            WaitFor([&] { return wxGetMousePosition() == wxPoint(at.x - 3, at.y); }, 5);
            mouse.MouseMove(at.x, at.y);
            CMonitorProbeTip& tip = dialog->GetListTip();
            WaitFor([&] { return tip.IsWindowVisible(); }, 5);
            ASSERT_TRUE(tip.IsWindowVisible());
            EXPECT_EQ(tip.m_strText.str(), longPath);
            EXPECT_EQ(tip.m_nItem, 0);
            WaitFor(
                [&]
                {
                    CRect shown;
                    tip.GetWindowRect(&shown);
                    return shown == tip.GetTipRect();
                },
                5);
            // The tip is a pop-up: it takes the room its text needs, past the dialog's edge.
            ASSERT_TRUE(tip.IsWindowVisible());
            CRect tipRect;
            tip.GetWindowRect(&tipRect);
            EXPECT_EQ(tipRect, tip.GetTipRect());
            const wxRect dialogRect = window->GetScreenRect();
            EXPECT_GT(tipRect.right, dialogRect.GetRight());
            const wxRect both =
                dialogRect
                    .Union(wxRect(tipRect.left, tipRect.top, tipRect.Width(), tipRect.Height()))
                    .Intersect(wxRect(wxGetDisplaySize()));
            const wxBitmap picture = CaptureScreen(both);
            std::filesystem::path tipShot = ScreenshotPath(folder, "batch-queue-pictures.png");
            tipShot.replace_filename(tipShot.stem().string() + "-tip.png");
            EXPECT_TRUE(picture.SaveFile(tipShot.string().c_str(), wxBITMAP_TYPE_PNG));
            SaveScreenshot(*window,
                           ScreenshotPath(folder, "batch-queue-pictures.png").string().c_str());

            // The pointer goes back where the other tests expect to move it from.
            mouse.MouseMove(0, 0);
            WaitFor([] { return wxGetMousePosition() == wxPoint(0, 0); }, 5);
            dialog->SendMessage(WM_COMMAND, IDCANCEL);
            WaitFor([&] { return app.GetBatchQueue().GetBatchDialog() == nullptr; });
            EXPECT_EQ(app.GetBatchQueue().GetBatchDialog(), nullptr);
        });
}

namespace
{
/// Where the main window's shown panes lie now, by pane name.
std::vector<std::pair<std::string, wxRect>> ShownPanes(CWxMainFrame& frame)
{
    std::vector<std::pair<std::string, wxRect>> panes;
    wxAuiPaneInfoArray& all = frame.GetAuiManager().GetAllPanes();
    for (size_t i = 0; i < all.GetCount(); ++i)
        if (all[i].IsShown() && all[i].window && all[i].window->IsShownOnScreen())
            panes.emplace_back(all[i].name.ToStdString(), all[i].window->GetRect());
    return panes;
}
} // namespace

// Under a window manager the batch minimises the main window for real. The manager hands the
// minimised window a zero size and the panes were laid out into it: when the window came back,
// every toolbar, the parameters bar and the views stayed empty rectangles.
TEST(BatchQueueGuiTest, TheMainWindowComesBackWithItsToolbarsUnderAWindowManager)
{
    ASSERT_TRUE(StartWxForTests());
    CBackgroundProgram manager({"openbox", "--sm-disable"});
    ASSERT_TRUE(WaitFor([] { return std::system("wmctrl -m >/dev/null 2>&1") == 0; }, 20))
        << "openbox did not start";
    const TempFolder testFolder("batch-queue-toolbars-gui");
    const std::filesystem::path folder = testFolder.Path();
    RunSession(
        folder,
        [&](CAppObj& app, CWxMainFrame& wxFrame)
        {
            CScriptedUiService boxes;
            const TScopedRegistration<IUiService> answers(boxes);
            WaitFor([&] { return wxFrame.IsShownOnScreen(); });
            Pump();
            const std::vector<std::pair<std::string, wxRect>> before = ShownPanes(wxFrame);
            ASSERT_GT(before.size(), 2u);

            CSorvikDoc& doc = *app.GetCurrentDocument();
            ObjRefHolder<CCompObj> block = CreateComponent(PROPS_SBL, 1);
            // A block of a size the model check accepts (a new one has none yet).
            block->GetGeometry()->SetSize({0.1, 0.1, 0.1});
            block->SetTransform(CTransform({0.4, 0.4, 0.4}, {}));
            doc.GetPackageRoot()->GetInterior()->AddChild(block.Get());
            doc.GetSolverSettings()->nMaxIterations = 20;
            doc.GetSolverSettings()->nCpuCores = 1;
            doc.GetGlobalSettingsObject()->bEnableFlow = 0;
            const std::filesystem::path project = folder / "Alpha.hcc";
            ASSERT_TRUE(doc.OnSaveDocument(project.c_str()));
            doc.SetPathName(project.c_str(), FALSE);
            doc.SetModifiedFlag(FALSE);
            app.GetBatchQueue().GetBatchList().InsertItem(0, new BatchItem(project.c_str()));

            app.GetCommandRoute().OnCmdMsg(ID_BATCH_CONFIG, CN_COMMAND, nullptr, nullptr);
            WaitFor([&] { return app.GetBatchQueue().GetBatchDialog() != nullptr; });
            auto* dialog = dynamic_cast<CBatchProcDlg*>(app.GetBatchQueue().GetBatchDialog());
            ASSERT_NE(dialog, nullptr);
            dialog->SendMessage(WM_COMMAND, ID_BATCH_START);
            WaitFor([&] { return !app.IsBatchRunning(); }, 240);
            ASSERT_FALSE(app.IsBatchRunning());
            boxes.QueueAnswers({IDNO});
            dialog->SendMessage(WM_COMMAND, IDCANCEL);
            WaitFor([&] { return app.GetBatchQueue().GetBatchDialog() == nullptr; });
            WaitFor([&] { return !wxFrame.IsIconized() && wxFrame.IsShownOnScreen(); }, 10);
            EXPECT_FALSE(wxFrame.IsIconized());
            // The layout comes a moment after the window is back.
            WaitFor([&] { return ShownPanes(wxFrame) == before; }, 10);
            const std::vector<std::pair<std::string, wxRect>> after = ShownPanes(wxFrame);
            ASSERT_EQ(after.size(), before.size());
            for (size_t i = 0; i < after.size(); ++i)
                EXPECT_EQ(after[i], before[i])
                    << after[i].first << " at " << after[i].second.x << "," << after[i].second.y
                    << " " << after[i].second.width << "x" << after[i].second.height;
            SaveScreenshot(wxFrame, ScreenshotPath(folder, "after-batch.png").string().c_str());
        });
}
