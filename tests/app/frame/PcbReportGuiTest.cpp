// The older parametric board in the running program: a project holding one is opened, the
// Properties button opens "PCB Layout", its Report page shows the summary of the board, and
// "&Copy" puts the summary on the clipboard as plain text beside the rich text. The sheet is
// saved as a picture (kept in the folder SORVIK_SCREENSHOT names, when set).
#include "tests/app/frame/MainFrameGuiSession.h"
#include "tests/platform/TempFolder.h"

#include "dialogs/pcb/CPcbLayoutDlg.h"
#include "dialogs/pcb/CPcbReportPage.h"

#include "objects/pcb/CPcbObj.h"

#include "document/CSorvikDoc.h"

#include "platform/wx/CWxHost.h"

#include <gtest/gtest.h>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/html/htmlwin.h>
#include <wx/wx.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace
{
std::string ClipboardText()
{
    wxClipboardLocker lock;
    if (!lock || !wxTheClipboard->IsSupported(wxDF_UNICODETEXT))
        return std::string();
    wxTextDataObject text;
    if (!wxTheClipboard->GetData(text))
        return std::string();
    return text.GetText().utf8_string();
}

bool ClipboardHasRtf()
{
    wxClipboardLocker lock;
    return !!lock && wxTheClipboard->IsSupported(wxDataFormat("text/rtf"));
}

TEST(PcbReportGuiTest, ReportPageShowsTheBoardAndCopiesIt)
{
    ASSERT_TRUE(StartWxForTests());
    const TempFolder testFolder("pcb-report-gui");
    const fs::path folder = testFolder.Path();
    CMainFrameGuiSession session;
    session.Start(folder);
    if (!session.IsUp())
        return;
    CAppObj& app = *session.GetApp();
    CWxMainFrame* frame = session.GetFrame();
    CSorvikDoc* doc = app.GetCurrentDocument();
    ASSERT_NE(doc, nullptr);

    // A project holding an older board, written and opened as the user opens one.
    ASSERT_TRUE(doc->OnCmdMsg(32839, CN_COMMAND, nullptr, nullptr));
    auto* inserted = dynamic_cast<CPcbObj*>(doc->GetCurrentObject());
    ASSERT_NE(inserted, nullptr);
    inserted->SetName("Board {7}");
    const std::string path = (folder / "board.hcc").string();
    ASSERT_NE(doc->WriteToFile(path.c_str()), 0);
    doc->SetModifiedFlag(FALSE);
    ASSERT_TRUE(doc->OpenDocumentFile(path.c_str()));
    Pump();
    auto* board = dynamic_cast<CPcbObj*>(
        doc->GetPackageRoot()->GetInterior()->FindChildByName("Board {7}"));
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(doc->SetCurrentObject(board, true, true, true), 1);
    Pump();

    ASSERT_TRUE(ClickPropertiesButton(*frame));
    auto* sheet = dynamic_cast<CPcbLayoutDlg*>(doc->GetEditDialog());
    ASSERT_NE(sheet, nullptr);
    wxWindow* window = CWxHost::WindowOf(sheet->GetPeer());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetLabel(), "PCB Layout");
    ASSERT_EQ(sheet->GetPageCount(), 4);
    ASSERT_TRUE(sheet->SetActivePage(3));
    Pump();
    auto* page = dynamic_cast<CPcbReportPage*>(sheet->GetPage(3));
    ASSERT_NE(page, nullptr);
    auto* html = wxDynamicCast(CWxHost::WindowOf(page->GetReportCtrl().GetPeer()), wxHtmlWindow);
    ASSERT_NE(html, nullptr) << "the report is not shown as rich text";
    const std::string shown = html->ToText().utf8_string();
    for (const char* piece : {"Summary", "PCB object name:", "Board {7}", "Board Geometry",
                              "Max x (mm):", "Board Material"})
        EXPECT_NE(shown.find(piece), std::string::npos) << piece << " not in\n" << shown;
    // Control words never show.
    EXPECT_EQ(shown.find("\\"), std::string::npos) << shown;
    SaveScreenshot(*window, ScreenshotPath(folder, "pcb-report.png").c_str());

    wxWindow* pageWindow = CWxHost::WindowOf(page->GetPeer());
    ASSERT_NE(pageWindow, nullptr);
    Press(*pageWindow, CPcbReportPage::IDC_COPY);
    Pump();
    const std::string copied = ClipboardText();
    EXPECT_NE(copied.find("PCB object name:\tBoard {7}"), std::string::npos) << copied;
    EXPECT_NE(copied.find("Board Geometry"), std::string::npos) << copied;
    EXPECT_TRUE(ClipboardHasRtf());

    sheet->PressButton(PSBTN_CANCEL);
    WaitFor([&] { return doc->GetEditDialog() == nullptr; });
    session.Finish();
}
} // namespace
