// The report windows on the headless host over a data hall of our own: the data-centre window
// opened by its commands (one at a time, the commands disabled and checked), sorted, copied
// in the sorted order, picking the current object, refilled at a step change, closed with the
// layout stored and when another file opens; the board window's components, resistor models,
// sort by value, board switch with its tip, Escape and its closing with the file.
#include "viewer/dialogs/CDCComponentsDlg.h"
#include "viewer/dialogs/CPcbComponentsDlg.h"

#include "tests/platform/TempFolder.h"
#include "tests/viewer/document/DataCenterModel.h"

#include "viewer/document/CPlot3DDoc.h"
#include "viewer/document/CTableData.h"

#include "viewer/settings/CFrameLayout.h"

#include "viewer/componentdata/CZuvLibraryLoader.h"

#include "viewer/treenodes/CObjManComp.h"

#include "foundation/dialogs/ClipboardUtils.h"

#include "platform/CScriptedUiService.h"
#include "platform/CStringTable.h"
#include "platform/TRegistry.h"
#include "platform/window/CHeadlessHost.h"
#include "platform/window/CWndPeer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace plotfile_test;

namespace
{

class CReportDialogsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { SetCurrentStringTable("quenvale"); }

    void SetUp() override
    {
        m_host.Install();
        // After the host, which installs a service of its own.
        m_registration.emplace(m_ui);
        m_doc.SetComponentDataFactory(MakeZuvLibraryFactory(ZUVDATA_FOLDER));
        TReportDialogFactories factories;
        factories.dataCenter = [this](std::shared_ptr<const ITableData> table) -> IDataCenterDialog*
        {
            auto* dialog = new CDCComponentsDlg(m_doc, std::move(table), &m_layout);
            if (!dialog->CreateModeless())
            {
                delete dialog;
                return nullptr;
            }
            m_dcDialog = dialog;
            return dialog;
        };
        factories.pcb = [this](CObjManNode* board, CWnd* parent) -> IPcbComponentsDialog*
        {
            auto* dialog = new CPcbComponentsDlg(m_doc, board, &m_layout, parent);
            if (!dialog->CreateModeless())
            {
                delete dialog;
                return nullptr;
            }
            m_pcbDialog = dialog;
            return dialog;
        };
        m_doc.GetReportWindowPart().SetReportDialogFactories(std::move(factories));
        Open();
    }

    void Open()
    {
        const std::string path = (m_folder.Path() / "hall.plt").string();
        std::string cause;
        ASSERT_TRUE(WriteDataCenterFile(path, cause)) << cause;
        ASSERT_TRUE(m_doc.OpenDocumentFile(path.c_str()));
    }

    static std::vector<std::string> Column(const CListCtrl& list, int column)
    {
        std::vector<std::string> texts;
        for (int i = 0; i < list.GetItemCount(); ++i)
            texts.emplace_back(list.GetItemText(i, column).GetString());
        return texts;
    }

    static void ClickHeading(CListCtrl& list, int column)
    {
        NMLISTVIEW info;
        info.iSubItem = column;
        list.GetPeer()->NotifyParent(info.hdr, LVN_COLUMNCLICK);
    }

    static std::string Clipboard()
    {
        std::vector<char> text(4096);
        const int length = GetClipboardText(text.data(), static_cast<int>(text.size()));
        return length > 0 ? std::string(text.data()) : std::string();
    }

    CHeadlessHost m_host;
    CScriptedUiService m_ui;
    std::optional<TScopedRegistration<IUiService>> m_registration;
    TempFolder m_folder;
    CFrameLayout m_layout;
    CPlot3DDoc m_doc;
    CDCComponentsDlg* m_dcDialog = nullptr;
    CPcbComponentsDlg* m_pcbDialog = nullptr;
};

TEST_F(CReportDialogsTest, OneDataCentreWindowAtATime)
{
    const unsigned int commands[] = {kReportCoolingDevicesCommand, kReportRacksCommand,
                                     kReportTilesCommand};
    for (const unsigned int id : commands)
    {
        bool enabled = false, checked = true;
        ASSERT_TRUE(m_doc.GetReportWindowPart().GetReportCommandState(id, enabled, checked));
        EXPECT_TRUE(enabled);
        EXPECT_FALSE(checked);
    }
    ASSERT_TRUE(m_doc.GetReportWindowPart().RunReportCommand(kReportRacksCommand, nullptr));
    ASSERT_TRUE(m_dcDialog);
    EXPECT_EQ(m_doc.GetReportWindowPart().GetDataCenterDialog(), m_dcDialog);
    EXPECT_EQ(m_dcDialog->GetWindowText(), "Rack(s) Information");
    for (const unsigned int id : commands)
    {
        SCOPED_TRACE(id);
        bool enabled = true, checked = false;
        ASSERT_TRUE(m_doc.GetReportWindowPart().GetReportCommandState(id, enabled, checked));
        EXPECT_FALSE(enabled);
        EXPECT_TRUE(checked);
    }
    CDCComponentsDlg* first = m_dcDialog;
    m_doc.GetReportWindowPart().OnReportTiles();
    EXPECT_EQ(m_dcDialog, first);
    // The hottest inlet is red in the list.
    EXPECT_EQ(first->GetList().GetCellTextColor(0, 6), 255u);
    EXPECT_NE(first->GetList().GetCellTextColor(0, 7), 255u);

    // Escape stores the layout and lets the commands work again.
    first->OnCancel();
    EXPECT_EQ(m_doc.GetReportWindowPart().GetDataCenterDialog(), nullptr);
    EXPECT_EQ(m_layout.m_equipmentColumns.size(), 9u);
    bool enabled = false, checked = true;
    ASSERT_TRUE(
        m_doc.GetReportWindowPart().GetReportCommandState(kReportTilesCommand, enabled, checked));
    EXPECT_TRUE(enabled);
    EXPECT_FALSE(checked);
}

TEST_F(CReportDialogsTest, SortCopyAndPick)
{
    m_doc.GetReportWindowPart().OnReportTiles();
    ASSERT_TRUE(m_dcDialog);
    CReportCtrl& list = m_dcDialog->GetList();
    ASSERT_EQ(list.GetItemCount(), 2);
    using TTexts = std::vector<std::string>;
    EXPECT_EQ(Column(list, 0), (TTexts{"Tile-1", "Tile-2"}));
    ClickHeading(list, 3); // Airflow, ascending
    ClickHeading(list, 3); // descending
    EXPECT_EQ(Column(list, 0), (TTexts{"Tile-2", "Tile-1"}));
    EXPECT_EQ(m_dcDialog->GetHeader().GetSortColumn(), 3);
    EXPECT_FALSE(m_dcDialog->GetHeader().IsSortAscending());

    ASSERT_TRUE(CHeadlessHost::Click(*m_dcDialog, CDCComponentsDlg::kCopy));
    const std::string copied = Clipboard();
    EXPECT_EQ(copied.substr(0, copied.find("\r\n")),
              "Name\tX Position (mm)\tY Position (mm)\tAirflow (m^3/sec)\tT Average (K)\t"
              "P Average (Pa)");
    EXPECT_NE(copied.find("\r\nTile-2\t"), std::string::npos);
    EXPECT_LT(copied.find("Tile-2"), copied.find("Tile-1"));
    ASSERT_EQ(m_ui.GetBoxes().size(), 1u);

    // Picking the first row makes the second tile current, whatever the order.
    ASSERT_TRUE(CHeadlessHost::ClickItem(*m_dcDialog, CDCComponentsDlg::kList, 0));
    ASSERT_TRUE(m_doc.GetCurrentObject());
    EXPECT_EQ(m_doc.GetCurrentObject()->GetName(), "Tile-2");
    m_dcDialog->OnOK();
}

TEST_F(CReportDialogsTest, CopyReplacesLineFeedsInHeadingsAndSkipsEmptyLists)
{
    m_doc.GetReportWindowPart().OnReportCoolingDevices();
    ASSERT_TRUE(m_dcDialog);
    const std::vector<CString> headings = {"Name", "Air\nflow"};
    const CString text = CDCComponentsDlg::BuildCopyText(m_dcDialog->GetList(), headings);
    EXPECT_EQ(std::string(text.GetString()).substr(0, 15), "Name\tAir-flow\r\n");
    m_dcDialog->GetList().DeleteAllRows();
    ASSERT_TRUE(CHeadlessHost::Click(*m_dcDialog, CDCComponentsDlg::kCopy));
    EXPECT_TRUE(m_ui.GetBoxes().empty());
    m_dcDialog->OnOK();
}

TEST_F(CReportDialogsTest, StepChangeRefillsAndAnotherFileCloses)
{
    m_doc.GetReportWindowPart().OnReportCoolingDevices();
    ASSERT_TRUE(m_dcDialog);
    EXPECT_EQ(m_dcDialog->GetList().GetItemText(0, 4), "2.0");
    ASSERT_TRUE(m_doc.GetTimeStepPart().LoadTimeStep(1));
    // The window holds the new step's table; the old one is gone from the document.
    EXPECT_EQ(m_dcDialog->GetTable(), m_doc.GetCracData().get());
    EXPECT_EQ(m_dcDialog->GetList().GetItemText(0, 4), "4.0");
    ASSERT_TRUE(CHeadlessHost::ClickItem(*m_dcDialog, CDCComponentsDlg::kList, 0));
    EXPECT_EQ(m_doc.GetCurrentObject()->GetName(), "CRAC-1");

    ASSERT_TRUE(m_doc.GetReportWindowPart().OpenPcbComponentsDialog(nullptr, nullptr));
    // Another file: both windows close; their nodes went with the old file.
    Open();
    EXPECT_EQ(m_doc.GetReportWindowPart().GetDataCenterDialog(), nullptr);
    EXPECT_EQ(m_doc.GetReportWindowPart().GetPcbComponentsDialog(), nullptr);
}

TEST_F(CReportDialogsTest, BoardWindowListsTheBoardsComponents)
{
    bool enabled = false, checked = true;
    ASSERT_TRUE(
        m_doc.GetReportWindowPart().GetReportCommandState(kReportPcbsCommand, enabled, checked));
    EXPECT_TRUE(enabled);
    ASSERT_TRUE(m_doc.GetReportWindowPart().RunReportCommand(kReportPcbsCommand, nullptr));
    ASSERT_TRUE(m_pcbDialog);
    EXPECT_EQ(m_doc.GetReportWindowPart().GetPcbComponentsDialog(), m_pcbDialog);
    ASSERT_EQ(m_pcbDialog->GetBoards().size(), 2u);
    CListCtrl& list = m_pcbDialog->GetList();
    using TTexts = std::vector<std::string>;
    EXPECT_EQ(Column(list, 0), (TTexts{"U1", "U2"}));
    EXPECT_EQ(Column(list, 1), (TTexts{"1.5", "Table defined"}));
    // A case temperature with Rjb: the three-resistor model; none: the plain one.
    EXPECT_EQ(Column(list, 7), (TTexts{"3-Resistor", "0-Resistor"}));
    EXPECT_EQ(Column(list, 15), (TTexts{"305", ""}));
    CWndPeer* combo = m_pcbDialog->GetDlgItem(CPcbComponentsDlg::kBoards)->GetPeer();
    EXPECT_EQ(combo->GetToolTip(), m_pcbDialog->GetBoards()[0]->GetPath());

    // T max: U1 330, U2 340; then descending. Length does not sort.
    ClickHeading(list, 11);
    EXPECT_EQ(Column(list, 0), (TTexts{"U1", "U2"}));
    ClickHeading(list, 11);
    EXPECT_EQ(Column(list, 0), (TTexts{"U2", "U1"}));
    ClickHeading(list, 4);
    EXPECT_EQ(Column(list, 0), (TTexts{"U2", "U1"}));
    EXPECT_EQ(m_pcbDialog->GetHeader().GetSortColumn(), 11);
    // T case: U2 has none and comes first ascending.
    ClickHeading(list, 13);
    EXPECT_EQ(Column(list, 0), (TTexts{"U2", "U1"}));

    ASSERT_TRUE(CHeadlessHost::ClickItem(*m_pcbDialog, CPcbComponentsDlg::kList, 1));
    EXPECT_EQ(m_doc.GetCurrentObject()->GetName(), "U1");

    // The other board.
    ASSERT_TRUE(CHeadlessHost::Select(*m_pcbDialog, CPcbComponentsDlg::kBoards, 1));
    EXPECT_EQ(Column(list, 0), (TTexts{"R1"}));
    EXPECT_EQ(combo->GetToolTip(), m_pcbDialog->GetBoards()[1]->GetPath());

    // Escape clears the document's record and stores the sixteen widths.
    CPcbComponentsDlg* dialog = m_pcbDialog;
    dialog->OnCancel();
    EXPECT_EQ(m_doc.GetReportWindowPart().GetPcbComponentsDialog(), nullptr);
    EXPECT_EQ(m_layout.m_equipmentColumns.size(), 16u);
}

TEST_F(CReportDialogsTest, StoredLayoutWithoutWidthKeepsTheTemplateSize)
{
    CWndPlacement* placement = m_layout.GetEquipmentTablePlacement();
    placement->m_left = 100;
    placement->m_right = 100; // no width
    placement->m_top = 10;
    placement->m_bottom = 300;
    m_layout.m_equipmentColumns = {77, 0};
    m_doc.GetReportWindowPart().OnReportRacks();
    ASSERT_TRUE(m_dcDialog);
    CRect rect;
    m_dcDialog->GetWindowRect(&rect);
    EXPECT_GT(rect.Width(), 0);
    EXPECT_NE(rect.left, 100);
    // A stored width is taken; a zero one is measured from the heading.
    EXPECT_EQ(m_dcDialog->GetList().GetColumnWidth(0), 77);
    EXPECT_GT(m_dcDialog->GetList().GetColumnWidth(1), 0);
    m_dcDialog->OnOK();
}

} // namespace
