// The optimiser sheet's Objective Function and Constraints pages on the headless host: the
// status line for each way a row falls short, the function lists following the object, the
// weight and the limit as typed, the case map following a weight or a sense while a new
// function asks for a new map, limits kept in the internal unit while the Units cell changes
// the display unit, and the Constraints page closed to a parametric study.
#include "studies/dialogs/COptCenterDlg.h"

#include "studies/dialogs/COptCenterFunctionPages.h"

#include "studies/CConstraintFuncTable.h"
#include "studies/COptCenter.h"
#include "studies/StudyTables.h"

#include "document/CSorvikDoc.h"

#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"

#include "tests/dialogs/properties/DialogTestSupport.h"
#include "tests/document/DocCommandTestSupport.h"
#include "tests/model/FakeDocumentSource.h"

#include "platform/paint/SysColor.h"
#include "platform/window/WindowMessages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// The fixture builds a document with one block and an optimisation study, then looks up a
// temperature constraint and an objective function that the block supports. Tests add rows
// straight to the study, open the sheet on the wanted page and edit cells through the grid's own
// editors, then compare the row, the case map and the shown text.
class COptCenterFunctionPagesTest : public CDialogTest
{
protected:
    void SetUp() override
    {
        CDialogTest::SetUp();
        doc.InitNewDocument();
        doc.SetUnitsTable(m_units);
        ObjRefHolder<CCompObj> component = CreateComponent(PROPS_SBL, GEOM_BOX);
        component->SetName("Block");
        component->GetGeometry()->SetSize({0.1, 0.1, 0.1});
        doc.GetPackageRoot()->GetInterior()->AddChild(component.Get());
        // The holder ends with SetUp(), so this bare pointer relies on the document's tree to keep
        // the block alive.
        block = component.Get();
        study = dynamic_cast<COptCenter*>(doc.GetOptCenter());
        ASSERT_NE(study, nullptr);
        study->SetStudyType(COptCenter::kOptimizationStudy);
        // Finds the first function that both measures temperature and is supported by the block.
        // The -1 start value doubles as the stop condition: once an index is stored, the loop
        // ends, so later matches do not replace it.
        for (int f = 0; f < CConstraintFuncTable::GetCount() && temperature < 0; ++f)
            if (GetConstraintFuncQuantity(f) == kQuantityTemperature &&
                block->IsConstraintSupported(f))
                temperature = f;
        ASSERT_GE(temperature, 0);
        for (int f = 0; f < GetObjFuncCount() && objective < 0; ++f)
            if (block->IsObjFuncSupported(f))
                objective = f;
        // Without a supported function the tests would write -1 into their rows, so the setup
        // stops here instead.
        ASSERT_GE(objective, 0);
    }
    void TearDown() override
    {
        if (sheet)
            sheet->OnClose();
        CDialogTest::TearDown();
    }
    template <class TPage> TPage& Open(int index)
    {
        // A sheet starts on the page stored as the last one, so setting it chooses the page to
        // open. The cast below then checks that the page at this index has the class the caller
        // asked for.
        COptCenterDlg::SetLastPage(index);
        sheet = new COptCenterDlg(doc, nullptr);
        sheet->SetReleaseHandler([this] { sheet = nullptr; });
        EXPECT_TRUE(sheet->Create(nullptr));
        auto* page = dynamic_cast<TPage*>(sheet->GetActivePage());
        EXPECT_NE(page, nullptr);
        return *page;
    }
    /// Types into the number editor of a cell and presses Enter.
    void TypeNumber(COptCenterRowPage& page, int col, int row, const char* text)
    {
        // OpenEditor() takes no position and works on the current cell, so the cell must be made
        // current first.
        ASSERT_TRUE(page.GetGrid().GotoCell(col, row));
        page.OpenEditor();
        ASSERT_NE(page.GetOpenTextBox(), nullptr);
        page.GetOpenTextBox()->SetWindowText(text);
        ASSERT_TRUE(m_host.KeyDown(VK_RETURN));
        // Enter closes the text box whether or not the text was accepted; callers check the row to
        // learn which.
        EXPECT_EQ(page.GetOpenTextBox(), nullptr);
    }
    // The item is a position in the open list, not a function number; the two can differ where the
    // list leaves out unsupported functions.
    void Choose(COptCenterRowPage& page, int col, int row, int item)
    {
        ASSERT_TRUE(page.GetGrid().GotoCell(col, row));
        page.OpenEditor();
        ASSERT_NE(page.GetOpenList(), nullptr);
        page.GetOpenList()->SetCurSel(item);
        ASSERT_TRUE(m_host.KeyDown(VK_RETURN));
    }
    /// A one-case map that uses the objective row's object and function.
    COptCenterCase& MapWithFunction(int function)
    {
        auto item = std::make_unique<COptCenterCase>();
        auto part = std::make_unique<COptCenterFuncPart>();
        part->object = block;
        part->function = function;
        item->functions.push_back(std::move(part));
        // The case is moved into the study, which owns it from here on; the returned reference is
        // good only as long as the study keeps that case.
        COptCenterCase& added = *study->AddCase(std::move(item));
        // Cleared after the case is added, so a flag found set later comes from an edit on the
        // page.
        study->SetDefinitionsChanged(false);
        return added;
    }

    /// The functions every node gives, as the program registers them.
    CConstraintFuncTable constraintTable;
    // Declared ahead of the document, so the table is registered before the document is built and
    // stays so until after it is destroyed.
    TScopedRegistration<IStudyConstraintTable> constraintRegistration{constraintTable};
    CQuietDoc doc;
    CFakeDocumentSource source{&doc};
    TScopedRegistration<IActiveDocumentSource> sourceRegistration{source};
    CCompObj* block = nullptr;
    COptCenter* study = nullptr;
    COptCenterDlg* sheet = nullptr;
    int temperature = -1;
    int objective = -1;
};
} // namespace

TEST_F(COptCenterFunctionPagesTest, StatusLinesTellWhatARowLacks)
{
    // Passing -1 adds at the end, so rows 0, 1 and 2 stand in the order written: no object, an
    // object without a function, and a complete row.
    study->InsertObjFunc(-1, nullptr);
    study->InsertObjFunc(-1, nullptr)->object = block;
    CObjFuncInstance* valid = study->InsertObjFunc(-1, nullptr);
    valid->object = block;
    valid->function = objective;
    study->InsertConstraint(-1, nullptr);
    study->InsertConstraint(-1, nullptr)->object = block;
    // Row 0 lacks both object and function yet names only the object, so the object is reported
    // first.
    const struct
    {
        int page;
        int row;
        const char* reason;
    } cases[] = {
        {COptCenterDlg::kObjectivePage, 0, "Object not selected"},
        {COptCenterDlg::kObjectivePage, 1, "Objective Function not selected"},
        {COptCenterDlg::kObjectivePage, 2, ""},
        {COptCenterDlg::kConstraintsPage, 0, "Object not selected"},
        {COptCenterDlg::kConstraintsPage, 1, "Constraint not selected"},
    };
    Open<COptCenterObjectivePage>(COptCenterDlg::kObjectivePage);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.page) + ":" + std::to_string(c.row));
        ASSERT_TRUE(sheet->SetActivePage(c.page));
        // Both pages are reached through their common base, which gives the grid and the status
        // line; a cast to a reference throws if the active page is of another kind.
        auto& page = dynamic_cast<COptCenterRowPage&>(*sheet->GetActivePage());
        ASSERT_TRUE(page.GetGrid().GotoCell(1, c.row));
        EXPECT_EQ(page.GetStatusLine().GetText(), c.reason);
        const CCellLook* look = page.GetGrid().GetCellLook(1, c.row);
        ASSERT_NE(look, nullptr);
        // An empty reason begins with the terminating zero, which counts as false, so a complete
        // row expects black and a row with a reason red.
        EXPECT_EQ(look->textColor, *c.reason ? RGB(255, 0, 0) : RGB(0, 0, 0));
    }
}

TEST_F(COptCenterFunctionPagesTest, WeightsAndSensesFollowTheMapWhileANewFunctionAsksForANewOne)
{
    CObjFuncInstance* row = study->InsertObjFunc(-1, nullptr);
    row->object = block;
    row->function = objective;
    // The map is built for the same object and function as the row, so that the case fits the row
    // when the edits below begin.
    COptCenterCase& item = MapWithFunction(objective);
    COptCenterObjectivePage& page = Open<COptCenterObjectivePage>(COptCenterDlg::kObjectivePage);
    EXPECT_EQ(page.GetGrid().QuickGetText(2, 0), "Minimize");
    EXPECT_EQ(page.GetGrid().QuickGetText(3, 0), "1.00");

    // The function list holds what the block gives.
    ASSERT_TRUE(page.GetGrid().GotoCell(1, 0));
    page.OpenEditor();
    ASSERT_NE(page.GetOpenList(), nullptr);
    int supported = 0;
    for (int f = 0; f < GetObjFuncCount(); ++f)
        supported += block->IsObjFuncSupported(f) ? 1 : 0;
    EXPECT_EQ(page.GetOpenList()->GetCount(), supported);
    // Escape closes the list without choosing, so the row keeps its function for the weight and
    // sense steps.
    ASSERT_TRUE(m_host.KeyDown(VK_ESCAPE));

    doc.SetModifiedFlag(FALSE);
    // Blanks around the number and an exponent are accepted. The cell shows two decimals, so 0.001
    // reads as 0.00 while the row keeps the full value.
    TypeNumber(page, COptCenterObjectivePage::kWeightColumn, 0, " 1e-3 ");
    EXPECT_DOUBLE_EQ(row->weight, 0.001);
    EXPECT_EQ(page.GetGrid().QuickGetText(3, 0), "0.00");
    EXPECT_DOUBLE_EQ(item.functions[0]->weight, 0.001) << "the map's case follows";
    EXPECT_FALSE(study->AreDefinitionsChanged());
    EXPECT_TRUE(doc.IsModified());
    TypeNumber(page, COptCenterObjectivePage::kWeightColumn, 0, "two");
    EXPECT_DOUBLE_EQ(row->weight, 0.001) << "not a number: dropped";

    // Item 1 is Maximize; the row started at Minimize, so this is a real change that must reach
    // the case without asking for a new map.
    Choose(page, COptCenterObjectivePage::kSenseColumn, 0, 1);
    EXPECT_EQ(row->sense, 1);
    EXPECT_EQ(item.functions[0]->sense, 1);
    EXPECT_EQ(page.GetGrid().QuickGetText(2, 0), "Maximize");
    EXPECT_FALSE(study->AreDefinitionsChanged());

    // Another function: the map no longer fits.
    ASSERT_TRUE(page.GetGrid().GotoCell(1, 0));
    page.OpenEditor();
    ASSERT_NE(page.GetOpenList(), nullptr);
    ASSERT_GT(page.GetOpenList()->GetCount(), 1);
    // Picks an entry other than the current one: 1 if the first is selected, otherwise 0. Choosing
    // the same function again would prove nothing, hence the check for at least two entries.
    page.GetOpenList()->SetCurSel(page.GetOpenList()->GetCurSel() == 0 ? 1 : 0);
    ASSERT_TRUE(m_host.KeyDown(VK_RETURN));
    EXPECT_NE(row->function, objective);
    EXPECT_TRUE(study->AreDefinitionsChanged());
}

TEST_F(COptCenterFunctionPagesTest, LimitsStayInternalWhileTheUnitsCellChangesTheShownUnit)
{
    // Unit 1 is Celsius and unit 0 Kelvin, as the numbers below show. The choice is made before
    // the sheet opens, so the page starts out in Celsius.
    SelectTemperatureUnit(1);
    CConstraintInstance* row = study->InsertConstraint(-1, nullptr);
    row->object = block;
    row->function = temperature;
    COptCenterConstraintsPage& page = Open<COptCenterConstraintsPage>(COptCenterDlg::kConstraintsPage);
    EXPECT_EQ(page.GetGrid().QuickGetText(2, 0), "<=");
    const CString celsius = page.GetGrid().QuickGetText(COptCenterConstraintsPage::kUnitColumn, 0);
    const CCellLook* unitLook = page.GetGrid().GetCellLook(COptCenterConstraintsPage::kUnitColumn, 0);
    ASSERT_NE(unitLook, nullptr);
    EXPECT_EQ(unitLook->textColor, COptCenterConstraintsPage::kUnitColour);
    EXPECT_TRUE(unitLook->hasFont && unitLook->font.lfUnderline);

    TypeNumber(page, COptCenterConstraintsPage::kLimitColumn, 0, "40");
    // Limits are held in kelvin: 40 typed in Celsius is stored as 40 + 273.15 = 313.15.
    EXPECT_NEAR(row->limit, 313.15, 1e-9);
    EXPECT_EQ(page.GetGrid().QuickGetText(3, 0), "40.00000000");

    // Kelvin from the menu: the same limit, shown again.
    std::vector<std::string> offered;
    // The handler answers the menu in place of a user: it notes the texts offered and returns the
    // command of unit 0. It must be set before the cell is opened, and it writes to a local vector
    // by reference, so that vector has to outlive the menu.
    m_host.OnPopupMenu(
        [&](const std::vector<CMenuItemInfo>& items)
        {
            for (const CMenuItemInfo& info : items)
                offered.emplace_back(info.text.GetString());
            return COptCenterConstraintsPage::kFirstUnitCommand + 0;
        });
    ASSERT_TRUE(page.GetGrid().GotoCell(COptCenterConstraintsPage::kUnitColumn, 0));
    // In the Units column this brings up the menu instead of an edit field; the noted texts prove
    // that it was really shown.
    page.OpenEditor();
    ASSERT_FALSE(offered.empty());
    // The choice lands in the units table, not in the row: the limit stays at 313.15 and only its
    // text goes from 40 to 313.15.
    EXPECT_EQ(m_units->GetQuantity(kQuantityTemperature)->GetSelectedIndex(), 0);
    EXPECT_NEAR(row->limit, 313.15, 1e-9);
    EXPECT_EQ(page.GetGrid().QuickGetText(3, 0), "313.15000000");
    EXPECT_NE(page.GetGrid().QuickGetText(COptCenterConstraintsPage::kUnitColumn, 0), celsius);
    EXPECT_EQ(page.GetGrid().GetCurrentCol(), COptCenterConstraintsPage::kUnitColumn);
}

TEST_F(COptCenterFunctionPagesTest, ConstraintsAreClosedToAParametricStudy)
{
    // One row is needed so that cell (0, 0) exists and has a look to compare.
    study->InsertConstraint(-1, nullptr)->object = block;
    // The type is set before each sheet is opened, so this covers the state a page starts in, not
    // a switch while it is open.
    for (const bool optimisation : {false, true})
    {
        SCOPED_TRACE(optimisation);
        study->SetStudyType(optimisation ? COptCenter::kOptimizationStudy
                                         : COptCenter::kParametricStudy);
        COptCenterConstraintsPage& page = Open<COptCenterConstraintsPage>(COptCenterDlg::kConstraintsPage);
        // IsWindowEnabled() gives a BOOL, so it is compared with FALSE to get a true bool to set
        // against the expected one.
        for (const int id : {COptCenterConstraintsPage::IDC_GRID, COptCenterConstraintsPage::IDC_ADD_OBJECT,
                             COptCenterConstraintsPage::IDC_REMOVE, COptCenterConstraintsPage::IDC_REMOVE_ALL})
            EXPECT_EQ(page.GetDlgItem(id)->IsWindowEnabled() != FALSE, optimisation) << id;
        const CCellLook* look = page.GetGrid().GetCellLook(0, 0);
        ASSERT_NE(look, nullptr);
        EXPECT_EQ(look->textColor,
                  GetSysColor(optimisation ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
        // The sheet is closed in each round, since the next Open() overwrites the pointer and the
        // next page must be built for the other study type.
        sheet->OnClose();
        ASSERT_EQ(sheet, nullptr);
    }
}
