// File, Import, IDF File in the running program: with the loader beside the program the
// command is offered; the wizard opens on the remembered files, the board file is chosen, Next
// loads the files (every component defined, so the wizard moves on by itself), the settings
// ask for a PCB object with its exact outline, and Finish puts the board and its packages into
// the model and the 3-D view in one undo step. The wizard's pages and the main window are saved
// as pictures (kept in the folder SORVIK_SCREENSHOT names, when set).
#include "tests/app/frame/MainFrameGuiSession.h"
#include "tests/app/frame/ModalSteps.h"
#include "tests/app/frame/View3DPicture.h"
#include "tests/platform/SourceFolder.h"
#include "tests/platform/TempFolder.h"

#include "exchange/model/dialog/CIdfImportDlg.h"
#include "exchange/model/dialog/CIdfImportFilesPage.h"
#include "exchange/model/dialog/CIdfImportProgressPage.h"
#include "exchange/model/dialog/CIdfImportSettingsPage.h"

#include "document/CDocUndo.h"
#include "document/CSorvikDoc.h"

#include "objects/packages/CChipObj.h"
#include "objects/parametric/CImportObj.h"
#include "objects/pcb/CNewPcbBoardGrp.h"
#include "objects/pcb/CNewPcbObj.h"

#include "model/tree/CContainerObj.h"

#include "foundation/CommandIds.h"

#include "platform/wx/CWxHost.h"

#include <gtest/gtest.h>

#include <wx/wx.h>

#include <filesystem>
#include <fstream>

namespace
{
// Two tests drive the IDF import wizard through the running main window, one on a small board held
// here as text, the other on a board file from the data folder. Each starts a session, grabs the
// empty 3-D view, puts file paths into the profile's remembered list and queues a step for the
// wizard before choosing the menu command. The step works the pages from inside the open dialog;
// once the command returns, the test reads the document's current object and compares a new
// picture with the empty one. The session, the document and the view are shared from start to end.
const char* const kBoard = ".HEADER\nBOARD_FILE 3.0 \"x\" 1/1/2026.0:0:0 1\ncontroller MM\n"
                           ".END_HEADER\n.BOARD_OUTLINE\n1.6\n0 0 0 0\n0 120 0 0\n0 120 80 0\n"
                           "0 0 80 0\n0 0 0 0\n1 90 50 0\n1 110 50 0\n1 110 70 0\n1 90 70 0\n"
                           "1 90 50 0\n.END_BOARD_OUTLINE\n.DRILLED_HOLES\n"
                           "3.2 5 5 NPTH BOARD MTG ECAD\n3.2 115 5 NPTH BOARD MTG ECAD\n"
                           ".END_DRILLED_HOLES\n.PLACEMENT\n"
                           "QFP64 MCU U1\n20 20 0 0 TOP PLACED\n"
                           "SO8 LDO U2\n60 20 0 90 TOP PLACED\n"
                           "ELKO C100U C1\n60 60 0 0 TOP PLACED\n"
                           ".END_PLACEMENT\n";
// Each entry is found by its package and part name together, so "QFP64 MCU", "SO8 LDO" and "ELKO
// C100U" must match the placement lines of the board text; a name changed in one place only leaves
// a component undefined, and the wizard no longer moves on by itself. The ELKO outline is two 180
// degree arcs, from (0,0) to (10,0) and back, which makes a circle 10 mm across and so the round
// part among the three.
const char* const kLibrary = ".HEADER\nLIBRARY_FILE 3.0 \"x\" 1/1/2026.0:0:0 1\n.END_HEADER\n"
                             ".ELECTRICAL\nQFP64 MCU MM 1.6\n0 0 0 0\n0 14 0 0\n0 14 14 0\n"
                             "0 0 14 0\n0 0 0 0\nPROP THERM_COND 20\nPROP POWER_OPR 1500000\n"
                             ".END_ELECTRICAL\n"
                             ".ELECTRICAL\nSO8 LDO MM 1.75\n0 0 0 0\n0 5 0 0\n0 5 6 0\n0 0 6 0\n"
                             "0 0 0 0\nPROP POWER_OPR 400000\n.END_ELECTRICAL\n"
                             ".ELECTRICAL\nELKO C100U MM 12\n0 0 0 0\n0 10 0 180\n0 0 0 180\n"
                             ".END_ELECTRICAL\n";

/// One round of the toolkit's pending events, for a wait that checks its state after each.
void ChooseNothingButPump()
{
    // One round handles the events already queued, then yields to the toolkit. It returns at once
    // whether or not anything happened, so a caller that waits needs its own loop with a limit.
    wxTheApp->ProcessPendingEvents();
    wxYield();
}

// The step receives only the toolkit's dialog, so the way to the wizard object goes from dialog to
// peer, from peer to handle and from handle to window. The result is null when the host is another
// kind, the dialog has no peer or the window is not the IDF wizard; callers assert on it before
// use.
CIdfImportDlg* WizardOf(wxDialog& dialog)
{
    auto* host = dynamic_cast<CWxHost*>(&TRegistry<IWindowHost>::Get());
    CWndPeer* peer = host ? host->PeerOf(&dialog) : nullptr;
    return peer ? dynamic_cast<CIdfImportDlg*>(CWnd::FromHandle(peer->GetHandle())) : nullptr;
}
} // namespace

TEST(IdfImportGuiTest, WizardPutsTheBoardAndItsPackagesIntoTheModel)
{
    ASSERT_TRUE(StartWxForTests());
    const TempFolder testFolder("idf-import-gui");
    const std::filesystem::path folder = testFolder.Path();
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // the wizard reads it.
    std::ofstream(folder / "controller.emn") << kBoard;
    std::ofstream(folder / "parts.emp") << kLibrary;
    CMainFrameGuiSession session;
    session.Start(folder);
    if (!session.IsUp())
        return;
    CAppObj& app = *session.GetApp();
    CWxMainFrame* frame = session.GetFrame();
    CSorvikDoc* doc = app.GetCurrentDocument();
    ASSERT_NE(doc, nullptr);
    C3DView* view = ActivePanel3DView(app);
    ASSERT_NE(view, nullptr);
    const TPicture empty = Grab(*view);
    // The last import named a board that has gone since.
    app.GetProfile().m_lastImportedIdfFiles = {CString((folder / "old.emn").c_str()),
                                               CString((folder / "parts.emp").c_str())};

    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    // The enabled state of a menu item is refreshed by update events; without this round the check
    // below could read a stale state.
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    bar->UpdateMenus();
    const int item = frame->WxIdOf(ID_FILE_IMPORT_IDF);
    ASSERT_TRUE(bar->IsEnabled(item)) << "the loader library is beside the program";
    const int records = doc->GetUndo().GetRecordCount();

    // The step must be queued before the command, because it runs while the wizard is open. A
    // failed ASSERT inside it leaves only the lambda; the test body goes on, and the checks after
    // the command must catch an import that did not happen.
    CModalSteps user({[&](wxDialog& dialog)
                      {
                          CIdfImportDlg* wizard = WizardOf(dialog);
                          ASSERT_NE(wizard, nullptr);
                          EXPECT_EQ(dialog.GetTitle(), "IDF Import");
                          CIdfImportFilesPage& files = wizard->GetFilesPage();
                          // Only the board path is replaced. The library path stays as remembered
                          // in the profile, so this also relies on the page filling itself from
                          // there.
                          files.SetDlgItemText(CIdfImportFilesPage::IDC_BOARD,
                                               CString((folder / "controller.emn").c_str()));
                          Pump();
                          SaveScreenshot(dialog, ScreenshotPath(folder, "idf-files.png").c_str());
                          wizard->PressButton(PSBTN_NEXT);
                          Pump();
                          CIdfImportSettingsPage& settings = wizard->GetSettingsPage();
                          // Next passes through the progress page. If loading stops there, the
                          // active page differs and the status text in the message tells why.
                          ASSERT_EQ(wizard->GetActivePage(), &settings)
                              << wizard->GetProgressPage().GetStatus().GetString();
                          for (const int id : {CIdfImportSettingsPage::IDC_CONVERT_TO_PCB,
                                               CIdfImportSettingsPage::IDC_PRECISE_OUTLINE,
                                               CIdfImportSettingsPage::IDC_CUTOUTS,
                                               CIdfImportSettingsPage::IDC_HOLES})
                          {
                              settings.CheckDlgButton(id, BST_CHECKED);
                              // Setting a check box by code sends no click notice, so the click is
                              // sent by hand for the page to take up the new state.
                              settings.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
                          }
                          Pump();
                          SaveScreenshot(dialog,
                                         ScreenshotPath(folder, "idf-settings.png").c_str());
                          wizard->PressButton(PSBTN_FINISH);
                      }});
    ChooseCommand(*frame, item);
    ASSERT_EQ(user.Taken(), 1u) << "no wizard opened";
    Pump();

    // The import is expected to leave the new PCB as the current object. With no current object
    // the pointer is null and the assert below reports it.
    CNewPcbObj* pcb = doc->GetCurrentObject() ? doc->GetCurrentObject()->AsNewPcbObj() : nullptr;
    ASSERT_NE(pcb, nullptr) << "no PCB object inserted";
    EXPECT_EQ(pcb->GetName(), "controller");
    EXPECT_EQ(doc->GetUndo().GetRecordCount(), records + 1);
    // One board group plus U1, U2 and C1 gives 4.
    ASSERT_EQ(pcb->GetChildCount(), 4) << "the board group, two packages and a cylinder";
    EXPECT_NE(dynamic_cast<CChipObj*>(pcb->GetChild(1)), nullptr);
    // 120 mm is 0.12 m. Single precision can be off by nearly 4e-9 at this size, so the 1e-9 used
    // for the other board would be too tight.
    EXPECT_NEAR(pcb->GetBoardGroup()->GetSize().x, 0.12, 1e-6)
        << "the outline body, in single precision";
    // The cutout and the two drilled holes add no children of their own: the group holds the
    // outline body alone.
    ASSERT_EQ(pcb->GetBoardGroup()->GetChildCount(), 1);
    EXPECT_EQ(pcb->GetBoardGroup()->GetChild(0)->GetName(), "Board outline")
        << "the converter beside the program made the exact outline";

    Pump();
    const TPicture imported = Grab(*view);
    EXPECT_GT(CountChangedPixels(empty, imported), 500) << "the board is not drawn";
    SaveScreenshot(*frame, ScreenshotPath(folder, "idf-main-window.png").c_str());
    session.Finish();
}

// A board another ECAD tool wrote (data/kicad beside the IDF loader's tests): the wizard
// loads it with its library and Finish makes a PCB object of its size with one part per
// component the tool placed.
TEST(IdfImportGuiTest, WizardImportsABoardKiCadWrote)
{
    ASSERT_TRUE(StartWxForTests());
    const TempFolder testFolder("idf-import-kicad-gui");
    const std::filesystem::path folder = testFolder.Path();
    // From tests/app/frame two steps up lead to tests, and from there to
    // exchange/model/data/kicad. The temporary folder holds none of the input here.
    const std::filesystem::path data =
        SourceFolderOf(__FILE__).parent_path().parent_path() / "exchange/model/data/kicad";
    CMainFrameGuiSession session;
    session.Start(folder);
    if (!session.IsUp())
        return;
    CAppObj& app = *session.GetApp();
    CWxMainFrame* frame = session.GetFrame();
    CSorvikDoc* doc = app.GetCurrentDocument();
    ASSERT_NE(doc, nullptr);
    C3DView* view = ActivePanel3DView(app);
    ASSERT_NE(view, nullptr);
    const TPicture empty = Grab(*view);
    // Both remembered files exist this time, so the step can press Next without typing a path.
    app.GetProfile().m_lastImportedIdfFiles = {CString((data / "ecc83-pp.emn").c_str()),
                                               CString((data / "ecc83-pp.emp").c_str())};
    const int item = frame->WxIdOf(ID_FILE_IMPORT_IDF);

    CModalSteps user({[&](wxDialog& dialog)
                      {
                          CIdfImportDlg* wizard = WizardOf(dialog);
                          ASSERT_NE(wizard, nullptr);
                          wizard->PressButton(PSBTN_NEXT);
                          CIdfImportSettingsPage& settings = wizard->GetSettingsPage();
                          // Loading may take more than one round, so the page is polled, for at
                          // most 200 rounds. The loop ends quietly either way; the assert after it
                          // tells arrival from giving up.
                          for (int i = 0; i < 200 && wizard->GetActivePage() != &settings; ++i)
                              ChooseNothingButPump();
                          ASSERT_EQ(wizard->GetActivePage(), &settings)
                              << wizard->GetProgressPage().GetStatus().GetString();
                          // The outline, cutout and hole boxes stay as the page opened them; only
                          // the conversion to a PCB is asked for.
                          const int id = CIdfImportSettingsPage::IDC_CONVERT_TO_PCB;
                          settings.CheckDlgButton(id, BST_CHECKED);
                          settings.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
                          SaveScreenshot(dialog,
                                         ScreenshotPath(folder, "idf-kicad-settings.png").c_str());
                          wizard->PressButton(PSBTN_FINISH);
                      }});
    ChooseCommand(*frame, item);
    ASSERT_EQ(user.Taken(), 1u) << "no wizard opened";

    CNewPcbObj* pcb = doc->GetCurrentObject() ? doc->GetCurrentObject()->AsNewPcbObj() : nullptr;
    ASSERT_NE(pcb, nullptr) << "no PCB object inserted";
    // The board group and the eleven components KiCad placed (two round, nine packages).
    EXPECT_EQ(pcb->GetChildCount(), 12);
    // The board measures 52.07 by 46.355 mm, held in metres.
    EXPECT_NEAR(pcb->GetBoardGroup()->GetSize().x, 0.05207, 1e-9);
    EXPECT_NEAR(pcb->GetBoardGroup()->GetSize().y, 0.046355, 1e-9);

    TPicture imported = Grab(*view);
    // The view may be drawn some rounds after the command returns, so it is grabbed again up to 50
    // times. The limit of 500 pixels must stay the same as in the check below, or the loop could
    // stop on a picture that then fails.
    for (int i = 0; i < 50 && CountChangedPixels(empty, imported) <= 500; ++i)
    {
        ChooseNothingButPump();
        imported = Grab(*view);
    }
    EXPECT_GT(CountChangedPixels(empty, imported), 500) << "the board is not drawn";
    SaveScreenshot(*frame, ScreenshotPath(folder, "idf-kicad-main-window.png").c_str());
    session.Finish();
}
