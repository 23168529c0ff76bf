// The IDF import wizard on the headless host with our loader: the remembered files (a library
// that is gone is dropped), loading with its status lines (undefined components reported, a
// board defined throughout passing on by itself, the first library winning a key), a bad file
// or a missing loader leaving only Back, Back freeing what was loaded, the filters and check
// marks of the settings page, and Finish building a group or a PCB object.
#include "exchange/model/dialog/CIdfImportDlg.h"
#include "exchange/model/dialog/CIdfImportFilesPage.h"
#include "exchange/model/dialog/CIdfImportProgressPage.h"
#include "exchange/model/dialog/CIdfImportSettingsPage.h"

#include "tests/document/DocCommandTestSupport.h"
#include "tests/platform/TempFolder.h"

#include "external/velmar/CIdfFileReader.h"

#include "objects/packages/CChipObj.h"
#include "objects/pcb/CNewPcbObj.h"
#include "objects/pcb/CPcbBoardAccess.h"

#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/NodeFlags.h"

#include "foundation/CUnitsTable.h"

#include "platform/CStringTable.h"
#include "platform/window/CHeadlessHost.h"
#include "platform/window/CListCtrl.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
// Plays a user through the IDF import wizard without a screen and checks what each page shows and
// what the import returns. The fixture writes a small board and some part libraries to a temporary
// folder and points m_services at the remembered file list, the loader factory and the document. A
// test adjusts those inputs, builds the wizard from them, and gives the host a function that does
// the clicking once DoModal runs. The wizard's exit code and result are checked after DoModal
// returns. The loader class passes the wizard's load requests on to the file reader.
class CFileLoader final : public IIdfModelLoader
{
public:
    TIdfBoard LoadBoard(const std::string& path, IIdfProgress* progress) override
    {
        return CIdfFileReader::LoadBoardFile(path, progress);
    }
    TIdfLibrary LoadLibrary(const std::string& path, IIdfProgress* progress) override
    {
        return CIdfFileReader::LoadLibraryFile(path, progress);
    }
};

// Hands out a plain new loader through the function pointer in m_services; nothing in these tests
// deletes it, so ownership goes to whoever calls the factory.
IIdfModelLoader* CreateFileLoader()
{
    return new CFileLoader;
}

// A 100 x 50 mm board, 1.6 mm thick, with four placements. Their order U1, R1, R10, X9 is what the
// row and child numbers in the tests rely on. R1 and R10 share the part R0805 10K, and "R1" is a
// prefix of both names, which the ref. des. filter check needs. Changing the text before the
// placements also moves the point where the truncated-board case cuts it.
const char* const kBoard = ".HEADER\nBOARD_FILE 3.0 \"x\" 1/1/2026.0:0:0 1\nmain MM\n"
                           ".END_HEADER\n.BOARD_OUTLINE\n1.6\n0 0 0 0\n0 100 0 0\n0 100 50 0\n"
                           "0 0 50 0\n0 0 0 0\n.END_BOARD_OUTLINE\n.PLACEMENT\n"
                           "SO8 LM358 U1\n30 30 0 0 TOP PLACED\n"
                           "R0805 10K R1\n50 20 0 0 TOP PLACED\n"
                           "R0805 10K R10\n60 20 0 0 TOP PLACED\n"
                           "QFP X9 X9\n70 20 0 0 TOP PLACED\n"
                           ".END_PLACEMENT\n";

// Gives one library section whose outline is a closed rectangle of x by y mm starting at the
// origin. x and y are each passed twice because the corners are (x, 0), (x, y) and (0, y): for 2
// and 1.25 the format gives "2 0", "2 1.25" and "0 1.25".
std::string Part(const char* package, const char* number, double height, double x, double y)
{
    return FormatString(".ELECTRICAL\n%s %s MM %g\n0 0 0 0\n0 %g 0 0\n0 %g %g 0\n0 0 %g 0\n"
                        "0 0 0 0\nPROP POWER_OPR 100000\n.END_ELECTRICAL\n",
                        package, number, height, x, x, y, y)
        .str();
}

const std::string kHeader = ".HEADER\nLIBRARY_FILE 3.0 \"x\" 1/1/2026.0:0:0 1\n.END_HEADER\n";

class CIdfImportDlgTest : public CDocCommandTestBase
{
protected:
    void SetUp() override
    {
        SetCurrentStringTable("sorvik");
        m_host.Install();
        doc.InitNewDocument();
        WriteTextFile(m_folder / "board.emn", kBoard);
        // The first library's 10K is 1 mm high, the second's 9 mm: the first wins.
        WriteTextFile(m_folder / "first.emp", kHeader + Part("SO8", "LM358", 1.75, 5, 4) +
                                                  Part("R0805", "10K", 1, 2, 1.25));
        // The same part is also deeper here, 5 mm against 1.25 mm, so a wrong winner would show in
        // the size check and the size filter as well as in the height.
        WriteTextFile(m_folder / "second.emp", kHeader + Part("R0805", "10K", 9, 2, 5));
        // Written for each test but not in the default list below, so X9 stays undefined unless a
        // test names this library.
        WriteTextFile(m_folder / "defines-x9.emp", kHeader + Part("QFP", "X9", 2, 10, 10));
        // gone.emp is never written, which makes it the missing library. first.emp has to come
        // before second.emp for the duplicate 10K to resolve to 1 mm.
        m_lastFiles = {Path("board.emn"), Path("first.emp"), Path("gone.emp"), Path("second.emp")};
        // The wizard gets a pointer to the list, not a copy, so what it writes back can be read
        // from m_lastFiles afterwards.
        m_services.lastFiles = &m_lastFiles;
        m_services.createLoader = &CreateFileLoader;
        m_services.units = &doc.GetUnitsTable();
        m_services.document = &doc;
        m_services.tempFolder = m_folder.Path().c_str();
    }
    void TearDown() override { m_host.Uninstall(); }

    CString Path(const char* name) const { return (m_folder / name).c_str(); }

    /// Next from the files page, and the loading that it starts.
    void NextAndLoad(CDialog& sheet)
    {
        EXPECT_TRUE(CHeadlessHost::Click(sheet, ID_WIZNEXT));
        // The loading is pending work, not part of the click. Running it here lets callers check
        // the resulting page at once: the progress page, or the settings page if the wizard moved
        // on by itself.
        m_host.RunPending();
    }

    static bool Checked(CListCtrl& list, int row)
    {
        // The check mark is the state image index held in bits 12 to 15: 1 is unchecked, 2 is
        // checked. A state of 0x2000 shifted right by 12 gives 2.
        return (list.GetItemState(row, LVIS_STATEIMAGEMASK) >> 12) == 2;
    }

    CHeadlessHost m_host;
    CSorvikDoc doc;
    TempFolder m_folder{"idf-wizard"};
    std::vector<CString> m_lastFiles;
    TIdfImportServices m_services;
    CPcbBoardAccess m_access;
    // Must stay below m_access: it is built from that object, and since members are destroyed in
    // reverse order it also goes first.
    TScopedRegistration<IPcbBoardAccess> m_accessRegistration{m_access};
};

TEST_F(CIdfImportDlgTest, LoadsChoosesAndBuildsAGroup)
{
    CIdfImportDlg wizard(nullptr, m_services);
    EXPECT_EQ(wizard.GetResult().Get(), nullptr);
    CIdfImportFilesPage& files = wizard.GetFilesPage();
    CIdfImportProgressPage& progress = wizard.GetProgressPage();
    CIdfImportSettingsPage& settings = wizard.GetSettingsPage();
    // The function runs inside DoModal further down. An ASSERT that fails in it leaves just the
    // function, so Finish is not clicked and the check on DoModal's return value fails too.
    m_host.OnModal(
        [&](CDialog& d)
        {
            // The library that is gone is dropped; Next only.
            EXPECT_EQ(files.GetBoardPath(), Path("board.emn"));
            ASSERT_EQ(files.GetLibraryPaths().size(), 2u);
            EXPECT_EQ(files.GetLibraryPaths()[1], Path("second.emp"));
            EXPECT_EQ(wizard.GetWizardButtons(), PSWIZB_NEXT);

            NextAndLoad(d);
            ASSERT_EQ(wizard.GetActivePage(), &progress) << "X9 is undefined: no automatic Next";
            EXPECT_EQ(progress.GetStatus(), "Undefined component: X9 - ignored.\r\n"
                                            "Files were successfully loaded.\r\n");
            EXPECT_EQ(progress.GetDlgItemText(CIdfImportProgressPage::IDC_STATUS),
                      progress.GetStatus());
            EXPECT_EQ(wizard.GetWizardButtons(), PSWIZB_BACK | PSWIZB_NEXT);
            EXPECT_EQ(m_lastFiles.size(), 3u) << "the profile keeps the files of this import";

            EXPECT_TRUE(CHeadlessHost::Click(d, ID_WIZNEXT));
            ASSERT_EQ(wizard.GetActivePage(), &settings);
            EXPECT_EQ(wizard.GetWizardButtons(), PSWIZB_BACK | PSWIZB_FINISH);
            EXPECT_EQ(settings.GetDlgItemText(CIdfImportSettingsPage::IDC_BOARD_NAME), "main");
            auto* list = static_cast<CListCtrl*>(
                settings.GetDlgItem(CIdfImportSettingsPage::IDC_COMPONENTS));
            // Rows follow the placements: 0 is U1, 1 is R1, 2 is R10.
            ASSERT_EQ(list->GetItemCount(), 3) << "X9 is not listed";
            EXPECT_EQ(list->GetItemText(1, 0), "R1");
            EXPECT_EQ(list->GetItemText(1, 1), "10K");
            EXPECT_EQ(list->GetItemText(1, 2), "R0805");
            // Sizes are held in metres. The first library's 10K measures 2 x 1.25 x 1 mm, giving
            // 0.002; the second's has a 5 mm side and would give more.
            EXPECT_NEAR(settings.GetRecords()[1]->size, 0.002, 1e-12) << "the first library's";
            EXPECT_TRUE(Checked(*list, 0) && Checked(*list, 1) && Checked(*list, 2));

            // Ref.Des. starting with "R1": R1 and R10, not U1.
            EXPECT_TRUE(CHeadlessHost::Select(settings, CIdfImportSettingsPage::IDC_FILTER,
                                              CIdfImportSettingsPage::kFilterRefDes));
            CHeadlessHost::Type(settings, CIdfImportSettingsPage::IDC_CRITERION, "R1");
            // Unselect clears the rows that match and leaves the others as they are, so U1 keeps
            // its mark.
            EXPECT_TRUE(CHeadlessHost::Click(settings, CIdfImportSettingsPage::IDC_UNSELECT));
            EXPECT_TRUE(Checked(*list, 0));
            EXPECT_FALSE(Checked(*list, 1));
            EXPECT_FALSE(Checked(*list, 2));
            // Size smaller than 5 (mm): U1 (5 mm) is not smaller, R1 and R10 are.
            EXPECT_TRUE(CHeadlessHost::Select(settings, CIdfImportSettingsPage::IDC_FILTER,
                                              CIdfImportSettingsPage::kFilterSize));
            // The criterion is remembered per filter: the size filter starts empty although "R1"
            // was typed for the other one.
            EXPECT_EQ(settings.GetDlgItemText(CIdfImportSettingsPage::IDC_CRITERION), "");
            CHeadlessHost::Type(settings, CIdfImportSettingsPage::IDC_CRITERION, "5");
            EXPECT_TRUE(CHeadlessHost::Click(settings, CIdfImportSettingsPage::IDC_SELECT));
            EXPECT_TRUE(Checked(*list, 0));
            EXPECT_TRUE(Checked(*list, 1));
            // Back to the ref. des. filter: its text comes back.
            EXPECT_TRUE(CHeadlessHost::Select(settings, CIdfImportSettingsPage::IDC_FILTER,
                                              CIdfImportSettingsPage::kFilterRefDes));
            EXPECT_EQ(settings.GetDlgItemText(CIdfImportSettingsPage::IDC_CRITERION), "R1");
            // State image 1 clears the mark of R10 alone. R1, the same part, stays checked, so the
            // choice is per placement and not per part.
            list->SetItemState(2, INDEXTOSTATEIMAGEMASK(1), LVIS_STATEIMAGEMASK);

            EXPECT_TRUE(CHeadlessHost::Click(d, ID_WIZFINISH));
        });
    ASSERT_EQ(wizard.DoModal(), ID_WIZFINISH);
    const ObjRefHolder<CGroupObj> group = wizard.GetResult();
    ASSERT_NE(group.Get(), nullptr);
    EXPECT_EQ(group->GetName(), "main");
    ASSERT_EQ(group->GetChildCount(), 2);
    EXPECT_EQ(group->GetChild(0)->GetName(), "Board");
    const auto* components = dynamic_cast<const CGroupObj*>(group->GetChild(1));
    ASSERT_NE(components, nullptr);
    ASSERT_EQ(components->GetChildCount(), 2) << "R10 was unchecked";
    // Names are built as reference designator, part number, then package in brackets.
    EXPECT_EQ(components->GetChild(0)->GetName(), "U1 - LM358 (SO8)");
    EXPECT_EQ(components->GetChild(1)->GetName(), "R1 - 10K (R0805)");
    // The height comes from the first library: 1 mm is 0.001 m, where the second would have given
    // 0.009.
    EXPECT_NEAR(components->GetChild(1)->GetSize().z, 0.001, 1e-12);
}

TEST_F(CIdfImportDlgTest, BoardDefinedThroughoutPassesOnAndConvertsToAPcb)
{
    m_lastFiles = {Path("board.emn"), Path("first.emp"), Path("defines-x9.emp")};
    CIdfImportDlg wizard(nullptr, m_services);
    m_host.OnModal(
        [&](CDialog& d)
        {
            NextAndLoad(d);
            CIdfImportSettingsPage& settings = wizard.GetSettingsPage();
            // One click on Next ended two pages on, because nothing was undefined to stop at on
            // the progress page.
            ASSERT_EQ(wizard.GetActivePage(), &settings) << "every component defined";
            // The PCB options follow Convert to PCB Object.
            EXPECT_FALSE(settings.GetDlgItem(CIdfImportSettingsPage::IDC_VIAS)->IsWindowEnabled());
            EXPECT_TRUE(CHeadlessHost::Click(settings, CIdfImportSettingsPage::IDC_CONVERT_TO_PCB));
            EXPECT_TRUE(settings.GetDlgItem(CIdfImportSettingsPage::IDC_VIAS)->IsWindowEnabled());

            // Back keeps the loaded files; Back again frees them and Next loads again.
            EXPECT_TRUE(CHeadlessHost::Click(d, ID_WIZBACK));
            EXPECT_TRUE(wizard.GetProgressPage().IsLoaded());
            // Coming back to the progress page does not trigger the automatic Next again; both
            // buttons are offered.
            EXPECT_EQ(wizard.GetWizardButtons(), PSWIZB_BACK | PSWIZB_NEXT);
            EXPECT_TRUE(CHeadlessHost::Click(d, ID_WIZBACK));
            EXPECT_FALSE(wizard.GetProgressPage().IsLoaded());
            NextAndLoad(d);
            ASSERT_EQ(wizard.GetActivePage(), &settings);
            EXPECT_EQ(
                static_cast<CListCtrl*>(settings.GetDlgItem(CIdfImportSettingsPage::IDC_COMPONENTS))
                    ->GetItemCount(),
                4);
            EXPECT_TRUE(CHeadlessHost::Click(d, ID_WIZFINISH));
        });
    ASSERT_EQ(wizard.DoModal(), ID_WIZFINISH);
    const ObjRefHolder<CGroupObj> result = wizard.GetResult();
    // Convert to PCB Object was clicked once, before going back and reloading, so this also shows
    // that the setting survives both.
    auto* pcb = dynamic_cast<CNewPcbObj*>(result.Get());
    ASSERT_NE(pcb, nullptr);
    EXPECT_EQ(pcb->GetName(), "main");
    EXPECT_TRUE(pcb->HasFlags(NODE_COLLAPSED));
    // Unlike in the plain group, the packages sit directly under the PCB: child 0 is the board, 1
    // to 4 are U1, R1, R10 and X9.
    ASSERT_EQ(pcb->GetChildCount(), 5) << "the board group and four packages";
    EXPECT_NE(dynamic_cast<CChipObj*>(pcb->GetChild(4)), nullptr);
    EXPECT_EQ(pcb->GetChild(4)->GetName(), "X9 - X9 (QFP)");
}

TEST_F(CIdfImportDlgTest, BadFileOrMissingLoaderLeavesOnlyBack)
{
    // The first 150 characters hold the header and the whole outline (148 characters) and then
    // just ".P" of the .PLACEMENT line, so the file breaks off inside a section keyword.
    WriteTextFile(m_folder / "cut.emn", std::string(kBoard).substr(0, 150));
    const struct
    {
        const char* name;
        std::vector<CString> files;
        VelmarCreateLoaderFn loader;
        const char* status;
    } cases[] = {
        {"truncated board",
         {Path("cut.emn"), Path("first.emp")},
         &CreateFileLoader,
         "Unable to load IDF board file.\r\n"},
        {"library that is a board",
         {Path("board.emn"), Path("board.emn")},
         &CreateFileLoader,
         "Unable to load IDF components library file.\r\n"},
        {"no loader",
         {Path("board.emn"), Path("first.emp")},
         nullptr,
         "Unable to initialize IDF import module.\r\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Files and loader are set before the wizard is built, since it receives m_services in its
        // constructor.
        m_lastFiles = c.files;
        m_services.createLoader = c.loader;
        CIdfImportDlg wizard(nullptr, m_services);
        m_host.OnModal(
            [&](CDialog& d)
            {
                NextAndLoad(d);
                CIdfImportProgressPage& progress = wizard.GetProgressPage();
                ASSERT_EQ(wizard.GetActivePage(), &progress);
                EXPECT_FALSE(progress.IsLoaded());
                // Compares the beginning alone, because the loader's own message may follow the
                // status line.
                EXPECT_EQ(progress.GetStatus().Left(static_cast<int>(strlen(c.status))), c.status);
                if (c.loader)
                {
                    // The search text fits both rows that have a loader, as the bad library is a
                    // .emn file too.
                    EXPECT_NE(progress.GetStatus().Find(".emn:"), -1)
                        << "the loader names file and line: " << progress.GetStatus();
                }
                EXPECT_EQ(wizard.GetWizardButtons(), PSWIZB_BACK);
            });
        // The function returns without closing the wizard, and the host then ends it as cancelled.
        EXPECT_EQ(wizard.DoModal(), IDCANCEL);
        EXPECT_EQ(wizard.GetResult().Get(), nullptr);
    }
}

TEST_F(CIdfImportDlgTest, FilesPageRefusesAMissingBoardOrNoLibrary)
{
    const struct
    {
        std::vector<CString> files;
        const char* message;
    } cases[] = {
        {{Path("missing.emn"), Path("first.emp")}, "Please specify an existing IDF Board file."},
        {{Path("board.emn")}, "Please specify at least one IDF Components Library file."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.message);
        m_lastFiles = c.files;
        // The host collects message boxes across the rows of this loop; without clearing them the
        // count of one below would fail on the second row.
        m_host.ClearMessageBoxes();
        CIdfImportDlg wizard(nullptr, m_services);
        m_host.OnModal(
            [&](CDialog& d)
            {
                EXPECT_EQ(wizard.GetFilesPage().GetDlgItemText(CIdfImportFilesPage::IDC_BOARD),
                          c.files[0])
                    << "a missing board path stays shown";
                // The click itself succeeds even when the page refuses to move on, so the refusal
                // has to be read from the active page.
                EXPECT_TRUE(CHeadlessHost::Click(d, ID_WIZNEXT));
                EXPECT_EQ(wizard.GetActivePage(), &wizard.GetFilesPage());
            });
        EXPECT_EQ(wizard.DoModal(), IDCANCEL);
        ASSERT_EQ(m_host.GetMessageBoxes().size(), 1u);
        EXPECT_EQ(m_host.GetMessageBoxes()[0].text, c.message);
        EXPECT_EQ(m_lastFiles, c.files) << "the profile is left as it was";
    }
}
} // namespace
