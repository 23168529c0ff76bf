// The thermoelectric cooler dialog on a real document: the pages checked in order with the
// failing one left shown, the couples' spin range, the page remembered for the next opening,
// and "&Library": its state for the library file present or absent and a picker present or
// absent, the picked cooler's values (and the component's size and name, given back by
// Cancel), and a library file that does not open.
#include "dialogs/properties/CPropDlgTEC.h"

#include "tests/dialogs/properties/ComponentDialogTestSupport.h"
#include "tests/platform/TempFolder.h"

#include "model/library/CObjLib.h"
#include "model/props/CProps_TEC.h"
#include "model/props/PropsKindTable.h"
#include "model/tree/CContainerObj.h"

#include <gtest/gtest.h>

#include <fstream>

namespace
{
// A test starts from one 30 x 30 x 4 mm cooler named "Cooler" and an empty library folder, so a
// test that needs a library file writes it itself. m_node is a plain pointer into the document's
// tree and holds no reference.
class CPropDlgTECTest : public CComponentDialogTest
{
protected:
    void SetUp() override
    {
        CComponentDialogTest::SetUp();
        // The case "cold side 0 K" types a bare "0" and needs it to mean absolute zero, so the
        // unit is fixed here.
        SelectTemperatureUnit(0);
        m_node = Add(PROPS_TEC, "Cooler", TPoint3D(0.03, 0.03, 0.004));
        // The dialog takes its library from this folder, so tests can add or remove the file after
        // SetUp as long as they do it before opening the dialog.
        m_propHost.libraryFolder = m_folder.Path().string();
    }
    // Asks the node again on every call, so it gives the set the node holds now. The cast is
    // dereferenced unchecked, so m_node must carry TEC properties.
    CProps_TEC& Cooler() const { return *dynamic_cast<CProps_TEC*>(m_node->GetProps()); }
    /// Writes "TECs.hdb" with one cooler of these values, named and sized.
    void WriteLibrary()
    {
        CObjLib library(nullptr);
        // A failing ASSERT leaves only this helper; the calling test runs on and fails at its own
        // checks.
        ASSERT_TRUE(library.New());
        ObjRefHolder<CCompObj> cooler = CreateComponent(PROPS_TEC, GEOM_BOX);
        cooler->SetName("TEC-127-06");
        cooler->SetSize(TPoint3D(0.04, 0.04, 0.0038));
        auto* props = dynamic_cast<CProps_TEC*>(cooler->GetProps());
        props->SetCouplesCount(71);
        props->SetGFactor(0.0015);
        props->SetMaxCurrent(8.5);
        props->SetCouplesDensity(7700.0);
        // Drive type 1 is the current-driven one, which is why the pick test expects the current
        // field open and the temperature field closed.
        props->SetDriveType(1);
        props->SetCurrent(3.5);
        library.GetContent()->AddChild(cooler.Get());
        // The temporary path lives until the end of the full expression, so the pointer from
        // c_str() stays valid throughout Save.
        ASSERT_TRUE(library.Save((m_folder / CPropDlgTEC::kLibraryFileName).c_str()));
    }
    void PickFirst()
    {
        // The picker takes the first object of the library and returns true even when there is
        // none, leaving the choice empty. The counter lets a test tell a picker that was not
        // reached from one that was.
        m_propHost.objectPicker = [this](CContainerObj& content, std::vector<CNodeObj*>& chosen)
        {
            ++m_picks;
            if (content.GetChildCount() > 0)
                chosen.push_back(content.GetChild(0));
            return true;
        };
    }
    CPropDlgTEC* OpenCooler() { return Open<CPropDlgTEC>(); }

    TempFolder m_folder;
    CCompObj* m_node = nullptr;
    int m_picks = 0;
};
} // namespace

TEST_F(CPropDlgTECTest, TheLibraryButtonNeedsTheFileAndAPicker)
{
    struct TCase
    {
        bool file;
        bool picker;
    };
    for (const TCase c : {TCase{false, false}, TCase{false, true}, TCase{true, false},
                          TCase{true, true}})
    {
        SCOPED_TRACE(testing::Message() << c.file << c.picker);
        // Makes the round independent of the one before. Removing a file that does not exist is no
        // error, so the first round passes here too.
        std::filesystem::remove(m_folder / CPropDlgTEC::kLibraryFileName);
        if (c.file)
            WriteLibrary();
        // Round three has a file but no picker and follows a round that installed one; without
        // this reset the button would be enabled there.
        m_propHost.objectPicker = nullptr;
        if (c.picker)
            PickFirst();
        CPropDlgTEC* dialog = OpenCooler();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(std::string(dialog->GetWindowText().GetString()), "Thermoelectric Cooler");
        EXPECT_EQ(Enabled(*dialog, CPropDlgTEC::IDC_LIBRARY), c.file && c.picker);
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
    }
    // No library folder: no file to look for.
    m_propHost.libraryFolder = CString();
    EXPECT_TRUE(CPropDlgTEC::GetLibraryPath().IsEmpty());
}

TEST_F(CPropDlgTECTest, APickedCoolerFillsThePagesAndTheComponent)
{
    WriteLibrary();
    PickFirst();
    CPropDlgTEC* dialog = OpenCooler();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, CPropDlgTEC::IDC_LIBRARY));
    EXPECT_EQ(m_picks, 1);
    // Name and size are already on the component here, before OK. The cooler's own values are
    // checked only after OK has stored them.
    EXPECT_EQ(std::string(m_node->GetName().GetString()), "TEC-127-06");
    EXPECT_EQ(m_node->GetSize().x, 0.04);
    // The picked cooler is driven by its current: only that field is open.
    EXPECT_TRUE(Enabled(dialog->GetModelPage(), CPropPanelTEC_Model::IDC_CURRENT));
    EXPECT_FALSE(Enabled(dialog->GetModelPage(), CPropPanelTEC_Model::IDC_TEMPERATURE));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    // No edit dialog means that OK was accepted and closed it. If a page refused its values, the
    // first message box is printed as the reason; the empty() test avoids indexing an empty list.
    ASSERT_EQ(doc.GetEditDialog(), nullptr) << (Messages().empty() ? "" : Messages()[0]);
    const CProps_TEC& cooler = Cooler();
    EXPECT_EQ(cooler.GetCouplesCount(), 71);
    // The comparisons are exact, so a value that lost digits between the library file, the pages
    // and the stored set would fail.
    EXPECT_EQ(cooler.GetGFactor(), 0.0015);
    EXPECT_EQ(cooler.GetMaxCurrent(), 8.5);
    EXPECT_EQ(cooler.GetCouplesDensity(), 7700.0);
    EXPECT_EQ(cooler.GetDriveType(), 1);
    EXPECT_EQ(cooler.GetCurrent(), 3.5);
    EXPECT_EQ(std::string(m_node->GetName().GetString()), "TEC-127-06");
}

TEST_F(CPropDlgTECTest, CancelGivesTheComponentItsSizeAndNameBack)
{
    WriteLibrary();
    PickFirst();
    const int couples = Cooler().GetCouplesCount();
    CPropDlgTEC* dialog = OpenCooler();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, CPropDlgTEC::IDC_LIBRARY));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
    // Looking the node up by its old name is itself the check that the name came back, and it does
    // not rely on m_node outliving Cancel.
    CCompObj* node = dynamic_cast<CCompObj*>(Interior("Cooler"));
    ASSERT_NE(node, nullptr);
    // The pick had set 0.04, so 0.03 can only be the size from before the dialog.
    EXPECT_EQ(node->GetSize().x, 0.03);
    EXPECT_EQ(dynamic_cast<CProps_TEC*>(node->GetProps())->GetCouplesCount(), couples);
}

TEST_F(CPropDlgTECTest, ALibraryThatDoesNotOpenChangesNothing)
{
    {
        // The inner block closes the stream before the dialog opens; otherwise the text could
        // still sit in the stream's buffer. The file exists, so the button is enabled and the
        // failure comes only when the library is loaded.
        std::ofstream damaged(m_folder / CPropDlgTEC::kLibraryFileName, std::ios::binary);
        damaged << "not a library";
    }
    PickFirst();
    const int couples = Cooler().GetCouplesCount();
    CPropDlgTEC* dialog = OpenCooler();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, CPropDlgTEC::IDC_LIBRARY));
    // The picker is not reached, and the failure raises no message box.
    EXPECT_EQ(m_picks, 0);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(std::string(m_node->GetName().GetString()), "Cooler");
    // OK must still be accepted, and what it stores is the old count.
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    EXPECT_EQ(Cooler().GetCouplesCount(), couples);
}

TEST_F(CPropDlgTECTest, PagesAreCheckedInOrderAndTheFailingOneStaysShown)
{
    struct TCase
    {
        const char* name;
        int page;
        int id;
        const char* text;
        const char* message;
    };
    // Messages are compared whole: the one for the temperature ends with a full stop, the others
    // do not.
    const TCase cases[] = {
        {"cold side 0 K", 0, CPropPanelTEC_Model::IDC_TEMPERATURE, "0",
         "Please enter a number greater than 0."},
        {"no couples", 1, CPropPanelTEC_Main::IDC_COUPLES, "0",
         "Please enter a number greater than 0"},
        {"G-factor 0", 1, CPropPanelTEC_Main::IDC_G_FACTOR, "0",
         "Please enter a number greater than 0"},
        {"Seebeck 0", 1, CPropPanelTEC_Main::IDC_SEEBECK, "0",
         "Please enter a number greater than 0"},
        {"maximum current 0", 1, CPropPanelTEC_Main::IDC_MAX_CURRENT, "0",
         "Please enter a number greater than 0"},
        {"negative density", 2, CPropPanelTEC_Elements::IDC_DENSITY, "-1",
         "Please enter a number greater than 0"},
        {"conductivity 0", 2, CPropPanelTEC_Elements::IDC_CONDUCTIVITY, "0",
         "Please specify thermal conductivity > 0"},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The check below expects exactly one message, so those of the previous case have to go
        // first.
        m_host.ClearMessageBoxes();
        // Constants: a table passes whatever the constant.
        for (CDependentPropImpl* value : {&Cooler().GetSeebeck(), &Cooler().GetResistivity(),
                                          &Cooler().GetCouplesConductivity()})
            (void)value->SetDependent(false);
        CPropDlgTEC* dialog = OpenCooler();
        ASSERT_NE(dialog, nullptr);
        CWnd* page = dialog->GetAdaptor().GetPage(c.page);
        ASSERT_NE(page, nullptr);
        page->SetDlgItemText(c.id, c.text);
        // Moves away from the page under test, page 0 to 2 and pages 1 and 2 to 0, so the failing
        // page can be current afterwards only if the check brought it back.
        dialog->GetAdaptor().SelectPage(c.page == 0 ? 2 : 0);
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
        ASSERT_EQ(Messages().size(), 1u);
        EXPECT_EQ(Messages()[0], c.message);
        EXPECT_EQ(dialog->GetAdaptor().GetCurrentPage(), c.page);
        EXPECT_EQ(doc.GetEditDialog(), dialog);
        // Cancel drops the bad value, so the next case starts from valid pages and can fail only
        // on its own field.
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
    }
}

// Runs past both ends of the range 1 to 1000: from 2, five steps down reach 1 after the first and
// must stay there; from 999, five steps up stop at 1000. The step from 127 to 128 shows ordinary
// movement.
TEST_F(CPropDlgTECTest, TheCouplesSpinStopsAtItsEnds)
{
    CPropDlgTEC* dialog = OpenCooler();
    ASSERT_NE(dialog, nullptr);
    CWnd& page = dialog->GetMainPage();
    for (const auto& [start, delta, end] : {std::tuple{"2", -5, "1"}, std::tuple{"999", 5, "1000"},
                                            std::tuple{"127", 1, "128"}})
    {
        SCOPED_TRACE(start);
        page.SetDlgItemText(CPropPanelTEC_Main::IDC_COUPLES, start);
        auto* spin = static_cast<CSpinButtonCtrl*>(page.GetDlgItem(CPropPanelTEC_Main::IDC_COUPLES_SPIN));
        ASSERT_NE(spin, nullptr);
        // Text and spin position are set together so that both start from the same number.
        spin->SetPos32(std::stoi(start));
        // Sends single steps, with the direction taken from the sign of delta, so the steps after
        // the limit is reached are exercised too.
        for (int i = 0; i < std::abs(delta); ++i)
            ASSERT_TRUE(CHeadlessHost::Spin(page, CPropPanelTEC_Main::IDC_COUPLES_SPIN,
                                            delta > 0 ? 1 : -1));
        EXPECT_EQ(Text(page, CPropPanelTEC_Main::IDC_COUPLES), end);
    }
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
}

// The remembered page is read without a dialog, so it outlives the one that stored it. OK replaces
// it and Cancel does not: 2 is saved, 1 is cancelled, then 0 is saved.
TEST_F(CPropDlgTECTest, TheNextOpeningShowsThePageLastSaved)
{
    CPropDlgTEC* dialog = OpenCooler();
    ASSERT_NE(dialog, nullptr);
    dialog->GetAdaptor().SelectPage(2);
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    EXPECT_EQ(CPropDlgTEC::GetRememberedPage(), 2);

    dialog = OpenCooler();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetAdaptor().GetCurrentPage(), 2);
    dialog->GetAdaptor().SelectPage(1);
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
    EXPECT_EQ(CPropDlgTEC::GetRememberedPage(), 2) << "Cancel keeps it";

    dialog = OpenCooler();
    ASSERT_NE(dialog, nullptr);
    dialog->GetAdaptor().SelectPage(0);
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    // Going back to 0 shows that the first page is stored like the others and not taken for
    // "nothing remembered".
    EXPECT_EQ(CPropDlgTEC::GetRememberedPage(), 0);
}
