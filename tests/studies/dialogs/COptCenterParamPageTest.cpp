// The optimiser sheet's Parameterization page on the headless host: the status line's reason
// and the row colours for each way a row falls short, the property and parameter lists
// following the row's object and property, the object button clearing what the new object
// does not support, the row commands with the document marked modified after each, and the
// object tip after the hover ticks.
#include "studies/dialogs/COptCenterDlg.h"

#include "studies/dialogs/COptCenterParamPage.h"
#include "studies/dialogs/CSelectObjectDlg.h"

#include "studies/CCmdParameter.h"
#include "studies/COptCenter.h"
#include "studies/StudyTables.h"

#include "document/CSorvikDoc.h"

#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"
#include "model/tree/NodeTree.h"

#include "tests/dialogs/properties/DialogTestSupport.h"
#include "tests/document/DocCommandTestSupport.h"
#include "tests/model/FakeDocumentSource.h"

#include "platform/window/CTreeCtrl.h"
#include "platform/window/WindowMessages.h"

#include "ui/ResourceBitmaps.h"

#include "platform/paint/CBitmap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using ParamPage = COptCenterParamPage;
// Index of a property kind, the number that GetParamTypeName, IsParamSupported and SetProperty
// take. It is a different numbering from the two constants below, though all three are plain ints
// and would mix without a compile error.
constexpr int kStudyPositionX = 0;
// Quantity numbers, stored in CCmdParameter::type and passed to the parameter chooser. A row is
// consistent when its parameter's number equals the quantity of its property: position X is a
// length, so a parameter of type 9 fits it and one of type 19 does not.
constexpr int kStudyLength = 9;
constexpr int kStudyTemperature = 19;

// Gives each test a new document with two boxes, "Block" and "Other", and three parameters, and
// sets the sheet to open on the page under test. Tests put rows into the study with AddRow and
// then call Open. Rows added while the page is open are followed by FillGrid, because AddRow goes
// past the page. Edits made through the page are checked in both places, the study's case
// definitions and the grid.
class COptCenterParamPageTest : public CDialogTest
{
protected:
    void SetUp() override
    {
        CDialogTest::SetUp();
        doc.InitNewDocument();
        doc.SetUnitsTable(m_units);
        CInteriorObj* interior = doc.GetPackageRoot()->GetInterior();
        for (const char* name : {"Block", "Other"})
        {
            ObjRefHolder<CCompObj> component = CreateComponent(PROPS_SBL, GEOM_BOX);
            component->SetName(name);
            component->GetGeometry()->SetSize({0.1, 0.1, 0.1});
            interior->AddChild(component.Get());
            // The holder ends with each pass of the loop, so these plain pointers stay good only
            // as long as the tree keeps the components as children of the interior.
            blocks.push_back(component.Get());
        }
        study = dynamic_cast<COptCenter*>(doc.GetOptCenter());
        library = dynamic_cast<CCmdParametersLib*>(doc.GetParametersLib());
        // A fatal failure here makes GoogleTest skip the test body but still run TearDown, which
        // is why TearDown has to cope with a sheet that was never opened.
        ASSERT_NE(study, nullptr);
        ASSERT_NE(library, nullptr);
        // "Heat" stands between the two lengths on purpose: a list filtered to lengths must give
        // "Width", "Offset", which shows both that the middle one is dropped and that the
        // library's order is kept.
        for (const auto& [name, type] : {std::pair{"Width", kStudyLength}, {"Heat", kStudyTemperature},
                                         {"Offset", kStudyLength}})
        {
            auto* parameter = new CCmdParameter;
            parameter->name = name;
            parameter->type = type;
            parameter->AddValue(0.1);
            library->Add(parameter);
        }
        // The last page is set on the class and not on a sheet, so it must be set before the sheet
        // is created. Open depends on it, since it casts the active page to the parameter page.
        COptCenterDlg::SetLastPage(1);
    }
    void TearDown() override
    {
        // Closes a sheet the test left open while doc, which the sheet was built on, still exists;
        // members are destroyed only after TearDown. The pointer is already null if the sheet was
        // closed earlier.
        if (sheet)
            sheet->OnClose();
        CDialogTest::TearDown();
    }
    ParamPage& Open()
    {
        sheet = new COptCenterDlg(doc, nullptr);
        // The test never deletes the sheet. The handler clears the pointer once the sheet is
        // released, so that TearDown does not call OnClose on an object that is gone.
        sheet->SetReleaseHandler([this] { sheet = nullptr; });
        EXPECT_TRUE(sheet->Create(nullptr));
        page = dynamic_cast<ParamPage*>(sheet->GetActivePage());
        // EXPECT and not ASSERT, because ASSERT returns without a value and so does not compile in
        // a function that returns a reference.
        EXPECT_NE(page, nullptr);
        return *page;
    }
    COptCaseInstance* AddRow(CNodeObj* object, int property, const char* parameter)
    {
        // Index -1 puts the row at the end. A property of -1 means none chosen, and a null name
        // leaves the parameter unset. Writing to the study directly also allows rows the page's
        // own lists would not offer, such as position X with "Heat".
        COptCaseInstance* row = study->InsertCaseDefinition(-1, nullptr);
        row->SetObject(object);
        row->SetProperty(property);
        if (parameter)
            row->SetParameter(library->FindByName(parameter));
        return row;
    }
    std::vector<std::string> ListItems(CComboBox& list) const
    {
        // The texts keep the list's order, so a position in the returned vector is also the item's
        // index in the list. Choose relies on that.
        std::vector<std::string> items;
        for (int i = 0; i < list.GetCount(); ++i)
        {
            CString text;
            list.GetLBText(i, text);
            items.emplace_back(text.GetString());
        }
        return items;
    }
    /// Opens the editor of a cell, picks the item of that text and presses Enter.
    void Choose(int col, int row, const std::string& text)
    {
        // The editor opens on the current cell, so the move has to come first. The ASSERTs leave
        // only this helper; the calling test goes on and its own checks then report the cell's
        // unchanged value.
        ASSERT_TRUE(page->GetGrid().GotoCell(col, row));
        page->OpenEditor();
        CInPlaceComboBox* list = page->GetOpenList();
        ASSERT_NE(list, nullptr);
        const std::vector<std::string> items = ListItems(*list);
        const auto it = std::find(items.begin(), items.end(), text);
        ASSERT_NE(it, items.end()) << text;
        list->SetCurSel(static_cast<int>(it - items.begin()));
        // Enter takes the choice and closes the editor, so the list pointer must not be used after
        // this line.
        ASSERT_TRUE(m_host.KeyDown(VK_RETURN));
        EXPECT_EQ(page->GetOpenList(), nullptr);
    }
    COLORREF TextColour(int col, int row)
    {
        // A cell with no look, or a look without a text colour of its own, counts as black. That
        // way a valid row passes whether the grid leaves the colour out or sets black explicitly.
        const CCellLook* look = page->GetGrid().GetCellLook(col, row);
        return look && look->hasTextColor ? look->textColor : RGB(0, 0, 0);
    }

    // The order of these three matters: source keeps the address of doc, and the registration
    // refers to source. Members are destroyed in reverse, so the registration is withdrawn before
    // the objects it leads to disappear.
    CQuietDoc doc;
    CFakeDocumentSource source{&doc};
    TScopedRegistration<IActiveDocumentSource> sourceRegistration{source};
    std::vector<CCompObj*> blocks;
    COptCenter* study = nullptr;
    CCmdParametersLib* library = nullptr;
    COptCenterDlg* sheet = nullptr;
    ParamPage* page = nullptr;
};
} // namespace

TEST_F(COptCenterParamPageTest, StatusLineExplainsTheCurrentRowAndRowsShowTheirValidity)
{
    // Each row is one step further than the one before it, and only the first shortfall is
    // reported. Row 0 lacks object, property and parameter but names just the object; row 3 has
    // all three, and only the types clash, 19 against a length's 9. The empty reason marks the
    // valid row.
    const struct
    {
        bool object;
        int property;
        const char* parameter;
        const char* reason;
    } rows[] = {
        {false, -1, nullptr, "Parameterized Object not selected"},
        {true, -1, nullptr, "Property not selected"},
        {true, kStudyPositionX, nullptr, "Parameter not selected"},
        {true, kStudyPositionX, "Heat", "Parameter Type and Property incompatible"},
        {true, kStudyPositionX, "Width", ""},
    };
    for (const auto& r : rows)
        AddRow(r.object ? blocks[0] : nullptr, r.property, r.parameter);
    Open();
    EXPECT_EQ(page->GetCaption(), "Parameterization");
    ASSERT_EQ(page->GetGrid().GetNumberRows(), 5);
    // Row 4 is the one complete row, so it shows the column order: object, property, parameter.
    // Row 1 shows the placeholder for a parameter that is not set.
    EXPECT_EQ(page->GetGrid().QuickGetText(0, 4), "Block");
    EXPECT_EQ(page->GetGrid().QuickGetText(1, 4), GetParamTypeName(kStudyPositionX));
    EXPECT_EQ(page->GetGrid().QuickGetText(2, 4), "Width");
    EXPECT_EQ(page->GetGrid().QuickGetText(2, 1), "(undefined)");
    for (int r = 0; r < 5; ++r)
    {
        SCOPED_TRACE(r);
        const bool valid = *rows[r].reason == '\0';
        // The colour applies to the whole row: all three cells turn red even when just one of them
        // is at fault.
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(TextColour(c, r), valid ? RGB(0, 0, 0) : RGB(255, 0, 0)) << c;
        // The status line describes the current row, so the cursor has to be moved there before
        // the text and icon are read. An icon of -1 goes with the empty text.
        ASSERT_TRUE(page->GetGrid().GotoCell(1, r));
        EXPECT_EQ(page->GetStatusLine().GetText(), rows[r].reason);
        EXPECT_EQ(page->GetStatusLine().GetIcon(), valid ? -1 : 3);
    }
}

TEST_F(COptCenterParamPageTest, PropertyAndParameterListsFollowTheRow)
{
    AddRow(blocks[0], -1, nullptr);
    AddRow(nullptr, -1, nullptr);
    Open();
    // The object's kinds only; all of them without an object.
    ASSERT_TRUE(page->GetGrid().GotoCell(1, 0));
    page->OpenEditor();
    ASSERT_NE(page->GetOpenList(), nullptr);
    // Counted from the object itself and not written as a number, so the check still holds when
    // kinds are added to the table.
    int supported = 0;
    for (int kind = 0; kind < GetParamTypeCount(); ++kind)
        supported += blocks[0]->IsParamSupported(kind) ? 1 : 0;
    EXPECT_EQ(page->GetOpenList()->GetCount(), supported);
    ASSERT_TRUE(m_host.KeyDown(VK_ESCAPE));
    EXPECT_EQ(study->GetCaseDefinition(0)->GetProperty(), -1) << "Esc changes nothing";
    ASSERT_TRUE(page->GetGrid().GotoCell(1, 1));
    page->OpenEditor();
    ASSERT_NE(page->GetOpenList(), nullptr);
    EXPECT_EQ(page->GetOpenList()->GetCount(), GetParamTypeCount());
    ASSERT_TRUE(m_host.KeyDown(VK_ESCAPE));

    // No parameter list before a property is chosen.
    ASSERT_TRUE(page->GetGrid().GotoCell(2, 0));
    // Row 0 still has property -1, as Esc left it, so there is no quantity to filter the
    // parameters by and the editor stays closed.
    page->OpenEditor();
    EXPECT_EQ(page->GetOpenList(), nullptr);

    // Cleared first, so that the modified flag checked below can only come from the choice itself.
    doc.SetModifiedFlag(FALSE);
    Choose(1, 0, GetParamTypeName(kStudyPositionX).GetString());
    EXPECT_EQ(study->GetCaseDefinition(0)->GetProperty(), kStudyPositionX);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(page->GetStatusLine().GetText(), "Parameter not selected");

    // A length lists the length parameters, after "New Parameter...".
    ASSERT_TRUE(page->GetGrid().GotoCell(2, 0));
    page->OpenEditor();
    ASSERT_NE(page->GetOpenList(), nullptr);
    EXPECT_EQ(ListItems(*page->GetOpenList()),
              (std::vector<std::string>{"New Parameter...", "Width", "Offset"}));
    ASSERT_TRUE(m_host.KeyDown(VK_ESCAPE));
    Choose(2, 0, "Offset");
    EXPECT_EQ(study->GetCaseDefinition(0)->GetParameter(), library->FindByName("Offset"));
    EXPECT_EQ(page->GetGrid().QuickGetText(2, 0), "Offset");
    EXPECT_EQ(page->GetStatusLine().GetText(), "");

    // "New Parameter..." asks for a parameter of the property's quantity.
    std::vector<int> asked;
    // The chooser captures answer by reference, so the same handler first acts as a cancelled
    // dialog (null) and later returns "Width". It stands in for the modal dialog that would
    // otherwise open.
    CCmdParameter* answer = nullptr;
    page->SetParameterChooser(
        [&](CWnd*, int quantity)
        {
            asked.push_back(quantity);
            return answer;
        });
    Choose(2, 0, "New Parameter...");
    EXPECT_EQ(study->GetCaseDefinition(0)->GetParameter(), library->FindByName("Offset"))
        << "nothing chosen, nothing changed";
    answer = library->FindByName("Width");
    Choose(2, 0, "New Parameter...");
    // Two entries, because the cancelled request asked as well. Both carry 9, the quantity of the
    // row's property, and not the property's own index 0.
    EXPECT_EQ(asked, (std::vector<int>{kStudyLength, kStudyLength}));
    EXPECT_EQ(study->GetCaseDefinition(0)->GetParameter(), answer);
}

TEST_F(COptCenterParamPageTest, AnObjectWithoutTheRowsPropertyClearsIt)
{
    CNodeObj* interior = doc.GetPackageRoot()->GetInterior();
    // Finds the first kind the box supports and the interior does not, so the test does not depend
    // on a particular entry of the table. The ASSERT after the loop stops the test if no such kind
    // exists, as -1 would make the row look already cleared.
    int property = -1;
    for (int kind = 0; kind < GetParamTypeCount() && property < 0; ++kind)
        if (blocks[0]->IsParamSupported(kind) && !interior->IsParamSupported(kind))
            property = kind;
    ASSERT_GE(property, 0);
    AddRow(blocks[0], property, nullptr);
    Open();
    ASSERT_TRUE(page->GetGrid().GotoCell(0, 0));
    page->OpenEditor();
    // The object column opens a button instead of a list; the button brings up the picker.
    ASSERT_NE(page->GetOpenObjectButton(), nullptr);
    // The answer has to be in place before the button is clicked: the picker runs modally inside
    // that click, which returns only after the handler has pressed OK.
    m_host.OnModal(
        [&](CDialog& picker)
        {
            auto& select = dynamic_cast<CSelectObjectDlg&>(picker);
            (void)select.GetTree().SelectItem(select.FindItem(interior));
            CHeadlessHost::Click(picker, IDOK);
        });
    doc.SetModifiedFlag(FALSE);
    ASSERT_TRUE(CHeadlessHost::Click(*page, CDialogCallButton::kControlId));
    EXPECT_EQ(study->GetCaseDefinition(0)->GetObject(), interior);
    // The new object is stored, but the property it does not support falls back to -1. The status
    // line therefore moves on to the next missing item, the property, instead of complaining about
    // the object.
    EXPECT_EQ(study->GetCaseDefinition(0)->GetProperty(), -1);
    EXPECT_EQ(page->GetGrid().QuickGetText(1, 0), "");
    EXPECT_EQ(page->GetStatusLine().GetText(), "Property not selected");
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(COptCenterParamPageTest, RowCommandsKeepEmptyObjectRowsAndMarkTheDocument)
{
    AddRow(blocks[0], kStudyPositionX, nullptr);
    Open();
    CMyUG& grid = page->GetGrid();
    ASSERT_TRUE(grid.GotoCell(1, 0));
    // Key presses go to the focused window, so without this the Insert below would not reach the
    // grid.
    ASSERT_TRUE(CHeadlessHost::Focus(*page, ParamPage::IDC_GRID));

    // Insert needs a valid last row.
    doc.SetModifiedFlag(FALSE);
    // The key is handled, yet nothing is added: row 0 has an object and a property but no
    // parameter, so it is not valid.
    ASSERT_TRUE(m_host.KeyDown(VK_INSERT));
    EXPECT_EQ(study->GetCaseDefinitionCount(), 1);
    EXPECT_FALSE(doc.IsModified());
    // Completes row 0 directly in the study, without refilling the grid. The changed flag is then
    // cleared so that the check after Insert sees only the new row's effect.
    study->GetCaseDefinition(0)->SetParameter(library->FindByName("Width"));
    study->SetDefinitionsChanged(false);
    ASSERT_TRUE(m_host.KeyDown(VK_INSERT));
    ASSERT_EQ(study->GetCaseDefinitionCount(), 2);
    // Insert leaves the cursor in the object cell of the new row, the first thing to fill in. The
    // Delete and Remove passes below depend on it, as they act on this row 1.
    EXPECT_EQ(grid.GetCurrentCol(), 0);
    EXPECT_EQ(grid.GetCurrentRow(), 1);
    EXPECT_TRUE(study->AreDefinitionsChanged());
    EXPECT_TRUE(doc.IsModified()) << "a new row is a stored change";

    // A row without object stays under Delete and Remove.
    for (const bool key : {true, false})
    {
        doc.SetModifiedFlag(FALSE);
        if (key)
            ASSERT_TRUE(m_host.KeyDown(VK_DELETE));
        else
            ASSERT_TRUE(CHeadlessHost::Click(*page, ParamPage::IDC_REMOVE));
        EXPECT_EQ(study->GetCaseDefinitionCount(), 2);
        EXPECT_FALSE(doc.IsModified());
    }
    // Delete takes a row with an object, as Remove does, and both mark the document.
    AddRow(blocks[1], -1, nullptr);
    // One row for each pass of the loop: the count goes from 4 to 3 with Delete and from 3 to 2
    // with Remove.
    AddRow(blocks[1], -1, nullptr);
    page->FillGrid();
    for (const bool key : {true, false})
    {
        SCOPED_TRACE(key ? "Delete" : "Remove");
        doc.SetModifiedFlag(FALSE);
        const int before = study->GetCaseDefinitionCount();
        ASSERT_TRUE(grid.GotoCell(0, before - 1));
        if (key)
        {
            // Focus is set again because the Remove click further up went to another control.
            ASSERT_TRUE(CHeadlessHost::Focus(*page, ParamPage::IDC_GRID));
            ASSERT_TRUE(m_host.KeyDown(VK_DELETE));
        }
        else
            ASSERT_TRUE(CHeadlessHost::Click(*page, ParamPage::IDC_REMOVE));
        EXPECT_EQ(study->GetCaseDefinitionCount(), before - 1);
        EXPECT_TRUE(doc.IsModified());
    }

    // Remove All asks; No keeps every row, Yes takes the empty one too.
    ASSERT_EQ(study->GetCaseDefinitionCount(), 2);
    m_host.ClearMessageBoxes();
    // Answers are queued before the click, since the message box is asked and answered inside it.
    m_host.AnswerMessageBox(IDNO);
    ASSERT_TRUE(CHeadlessHost::Click(*page, ParamPage::IDC_REMOVE_ALL));
    ASSERT_EQ(Messages(), (std::vector<std::string>{"Are you sure you want to delete all Items?"}));
    EXPECT_EQ(study->GetCaseDefinitionCount(), 2);
    doc.SetModifiedFlag(FALSE);
    m_host.AnswerMessageBox(IDYES);
    ASSERT_TRUE(CHeadlessHost::Click(*page, ParamPage::IDC_REMOVE_ALL));
    EXPECT_EQ(study->GetCaseDefinitionCount(), 0);
    EXPECT_EQ(grid.GetNumberRows(), 0);
    EXPECT_TRUE(doc.IsModified());
    m_host.ClearMessageBoxes();
    ASSERT_TRUE(CHeadlessHost::Click(*page, ParamPage::IDC_REMOVE_ALL));
    EXPECT_TRUE(Messages().empty()) << "nothing to ask about";

    // Add object: a row per chosen object, in tree order, with nothing else chosen.
    m_host.OnModal(
        [&](CDialog& picker)
        {
            auto& select = dynamic_cast<CSelectObjectDlg&>(picker);
            // Selected in the reverse of tree order, "Other" before "Block". The rows still come
            // out as "Block", "Other", so the order cannot stem from the order of selection.
            for (CNodeObj* node : {blocks[1], blocks[0]})
                (void)select.GetTree().SetItemSelection(select.FindItem(node), TVIS_SELECTED,
                                                        TVIS_SELECTED);
            CHeadlessHost::Click(picker, IDOK);
        });
    doc.SetModifiedFlag(FALSE);
    ASSERT_TRUE(CHeadlessHost::Click(*page, ParamPage::IDC_ADD_OBJECT));
    ASSERT_EQ(study->GetCaseDefinitionCount(), 2);
    EXPECT_EQ(study->GetCaseDefinition(0)->GetObject(), blocks[0]);
    EXPECT_EQ(study->GetCaseDefinition(1)->GetObject(), blocks[1]);
    EXPECT_EQ(study->GetCaseDefinition(1)->GetProperty(), -1);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(COptCenterParamPageTest, RemoveTakesEveryRowOfTheBlockButThoseWithoutObject)
{
    Open();
    CMyUG& grid = page->GetGrid();
    for (const bool key : {true, false})
    {
        SCOPED_TRACE(key ? "Delete" : "Remove");
        // Empties the study so the second pass starts from the same four rows. Removing index 0
        // repeatedly avoids any index shifting under the loop.
        while (study->GetCaseDefinitionCount() > 0)
            ASSERT_TRUE(study->RemoveCaseDefinition(0));
        AddRow(blocks[0], -1, nullptr);
        AddRow(nullptr, -1, nullptr);
        AddRow(blocks[1], -1, nullptr);
        AddRow(blocks[0], kStudyPositionX, nullptr);
        page->FillGrid();
        // The block from the third row up to the first, over two columns.
        ASSERT_TRUE(grid.SelectBlock(1, 2, 0, 0));
        doc.SetModifiedFlag(FALSE);
        if (key)
        {
            ASSERT_TRUE(CHeadlessHost::Focus(*page, ParamPage::IDC_GRID));
            ASSERT_TRUE(m_host.KeyDown(VK_DELETE));
        }
        else
            ASSERT_TRUE(CHeadlessHost::Click(*page, ParamPage::IDC_REMOVE));
        ASSERT_EQ(study->GetCaseDefinitionCount(), 2);
        EXPECT_EQ(study->GetCaseDefinition(0)->GetObject(), nullptr) << "the row without object";
        EXPECT_EQ(study->GetCaseDefinition(1)->GetProperty(), kStudyPositionX)
            << "the row below the block";
        EXPECT_TRUE(doc.IsModified());
    }
}

TEST_F(COptCenterParamPageTest, TheObjectCellShowsTheObjectsIcon)
{
    AddRow(blocks[0], kStudyPositionX, nullptr);
    AddRow(nullptr, -1, nullptr);
    // A strip of our own: picture i is green i, with a white (transparent) top-left pixel.
    CBitmap strip;
    ASSERT_TRUE(strip.CreateCompatibleBitmap(nullptr, 16 * CSelectObjectDlg::kKindCount, 16));
    for (int x = 0; x < 16 * CSelectObjectDlg::kKindCount; ++x)
        for (int y = 0; y < 16; ++y)
            strip.SetPixelColor(x, y,
                                x % 16 == 0 && y == 0 ? RGB(255, 255, 255) : RGB(10, x / 16, 20));
    // Registered before Open so that the page builds its icons from this strip. It is replaced by
    // an empty bitmap straight afterwards, so the checks below read the page's own images.
    AddResourceBitmap(CSelectObjectDlg::kKindBitmap, strip);
    Open();
    AddResourceBitmap(CSelectObjectDlg::kKindBitmap, CBitmap());
    const CImageList& icons = page->GetObjectIcons();
    ASSERT_EQ(icons.GetImageCount(), CSelectObjectDlg::kKindCount);
    // 16 pixels of picture plus a one-pixel border on each side.
    EXPECT_EQ(icons.GetImageSize(), CSize(18, 18));
    // Each picture sits on a white square one pixel in; its white shows the square.
    const auto pixel = [&](int image, int x, int y)
    { return icons.GetImage(image).pixels[static_cast<std::size_t>(y * 18 + x)]; };
    for (int i = 0; i < 18; ++i)
    {
        EXPECT_EQ(pixel(7, i, 0), 0xFFFFFFFFu) << i;
        EXPECT_EQ(pixel(7, i, 17), 0xFFFFFFFFu) << i;
        EXPECT_EQ(pixel(7, 0, i), 0xFFFFFFFFu) << i;
        EXPECT_EQ(pixel(7, 17, i), 0xFFFFFFFFu) << i;
    }
    // Icon pixel (1, 1) is the picture's (0, 0), the transparent one, so the white square shows
    // through. Pixel (2, 1) is the picture's (1, 0): opaque, red 10, green 7 for picture 7, blue
    // 20, which reads 0xFF0A0714. Pixel (16, 16) is the picture's last one.
    EXPECT_EQ(pixel(7, 1, 1), 0xFFFFFFFFu);
    EXPECT_EQ(pixel(7, 2, 1), 0xFF0A0714u);
    EXPECT_EQ(pixel(7, 16, 16), 0xFF0A0714u);
    const CImageList* list = nullptr;
    int image = -1;
    ASSERT_TRUE(page->GetGrid().GetCellPicture(0, 0, &list, &image));
    EXPECT_EQ(list, &icons);
    EXPECT_EQ(image, blocks[0]->GetImageIndex());
    EXPECT_FALSE(page->GetGrid().GetCellPicture(0, 1, nullptr, nullptr)) << "no object, no icon";
    EXPECT_FALSE(page->GetGrid().GetCellPicture(1, 0, nullptr, nullptr))
        << "the object column only";
}

TEST_F(COptCenterParamPageTest, TheTipNamesTheRowTheGridShowsUnderTheMouse)
{
    // Eight rows of "Block" and a ninth, index 8, of "Other": a tip worked out for a wrong row
    // would show the other object's path.
    for (int i = 0; i < 8; ++i)
        AddRow(blocks[0], kStudyPositionX, "Width");
    AddRow(blocks[1], kStudyPositionX, "Width");
    Open();
    page->GetGrid().MoveWindow(10, 10, 300, 260);
    // The middle of the last row as the grid lays it out (its rows need not be the page's
    // height apart, and the rows above may be scrolled away).
    CRect cell;
    ASSERT_TRUE(page->GetGrid().GetCellRect(1, 8, &cell));
    CPoint over = cell.CenterPoint();
    page->GetGrid().ClientToScreen(&over);
    m_host.SetCursorScreenPos(over);
    // Time goes forward in steps so that the page sees the mouse resting over several ticks. The
    // further 150 ms let the show timer run out.
    for (int tick = 0; tick < 5; ++tick)
        m_host.AdvanceTime(100);
    m_host.AdvanceTime(150);
    ASSERT_TRUE(page->IsTipShown());
    EXPECT_EQ(page->GetTip().m_strText, GetNodePath(blocks[1], doc.GetModelRoot(), false));
    EXPECT_EQ(page->GetTip().m_nItem, 8);
}

TEST_F(COptCenterParamPageTest, TypedLettersDoNothingAndTheTipFollowsAStillMouse)
{
    AddRow(blocks[1], kStudyPositionX, "Width");
    Open();
    ASSERT_TRUE(page->GetGrid().GotoCell(0, 0));
    ASSERT_TRUE(CHeadlessHost::Focus(*page, ParamPage::IDC_GRID));
    // The grid takes the character, but no editor may open and the cell text must stay as it was.
    ASSERT_TRUE(m_host.Char('a'));
    EXPECT_EQ(page->GetOpenList(), nullptr);
    EXPECT_EQ(page->GetOpenTextBox(), nullptr);
    EXPECT_EQ(page->GetGrid().QuickGetText(0, 0), "Other");

    page->GetGrid().MoveWindow(10, 10, 300, 200);
    CRect grid;
    page->GetGrid().GetWindowRect(&grid);
    // The middle of the first row, below the title row.
    const CPoint over(grid.left + 10, grid.top + COptCenterRowPage::kRowHeight + 5);
    m_host.SetCursorScreenPos(over);
    for (int tick = 0; tick < 5; ++tick)
        m_host.AdvanceTime(100);
    EXPECT_FALSE(page->IsTipShown()) << "the show timer has not run yet";
    m_host.AdvanceTime(150);
    ASSERT_TRUE(page->IsTipShown());
    EXPECT_EQ(page->GetTip().m_strText, GetNodePath(blocks[1], doc.GetModelRoot(), false));
    // The tip opens 20 pixels below the mouse position. A move of only 3 pixels, within the same
    // row, is enough to hide it at the next tick.
    EXPECT_EQ(page->GetTip().m_ptOrigin, CPoint(over.x, over.y + 20));
    m_host.SetCursorScreenPos(CPoint(over.x + 3, over.y));
    m_host.AdvanceTime(100);
    EXPECT_FALSE(page->IsTipShown());
}
