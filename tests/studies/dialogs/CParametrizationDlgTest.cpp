// The Parameterization dialog on the headless host: the grid's columns and texts, rows made
// through Select Object, the object and property editors keeping the shown numbers, the value
// editor, paste of one and of many lines, undo and redo, the case map with its list, renamed
// cases, and Save Files with its question and its shortfall message.
#include "studies/dialogs/CParametrizationDlg.h"

#include "studies/dialogs/CSelectObjectDlg.h"

#include "studies/CParametrizationCenter.h"

#include "document/CSorvikDoc.h"

#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"

#include "tests/dialogs/properties/DialogTestSupport.h"
#include "tests/document/DocCommandTestSupport.h"
#include "tests/model/FakeDocumentSource.h"
#include "tests/platform/TempFolder.h"

#include "foundation/TQuantityDef.h"
#include "foundation/TUnitDef.h"

#include "platform/window/CFileDialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// Scripts drive the dialog inside its modal loop, and the outcome is read mostly from the
// document's study object, not from the window. A test fills the study with rows, opens the dialog
// through Run, acts by clicks, keys or direct calls, and compares the stored values, the grid
// texts and the messages. Rows are usually added before Run, so the dialog finds them at opening.
// Grid columns 0 and 1 hold object and property, so value n of a row stands in column n + 2.
// Answers for nested dialogs must be registered before the click that opens them.
constexpr int kPositionX = 0;
constexpr int kPowerProperty = 7;
constexpr int kTemperatureQuantity = 19;
constexpr int kLengthQuantity = 9;

class CParametrizationDlgTest : public CDialogTest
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
            // The holder ends with each pass, so the raw pointers kept in blocks count on the tree
            // holding the components. Both get the same size and place; name and tree order tell
            // them apart.
            ObjRefHolder<CCompObj> component = CreateComponent(PROPS_SBL, GEOM_BOX);
            component->SetName(name);
            component->GetGeometry()->SetSize({0.1, 0.1, 0.1});
            component->SetTransform(CTransform({0.3, 0.4, 0.4}, {}));
            interior->AddChild(component.Get());
            blocks.push_back(component.Get());
        }
        // The assertion ends SetUp when the cast gives null, and the test body is then not run, so
        // tests use study without checking it.
        study = dynamic_cast<CParametrizationCenter*>(doc.GetParametrizationCenter());
        ASSERT_NE(study, nullptr);
        // Lengths in metres, so that shown and stored numbers read alike.
        TQuantityDef& length = *m_units->GetQuantity(kLengthQuantity);
        // The selection is noted before the loop changes it, because TearDown has to put it back
        // in a table that the fixture reaches through a pointer and does not create here.
        m_lengthUnit = length.GetSelectedIndex();
        for (int i = 0; i < length.GetUnitCount(); ++i)
            if (length.GetUnit(i)->GetName() == "m")
            {
                ASSERT_TRUE(length.SetSelectedIndex(i));
            }
    }
    void TearDown() override
    {
        (void)m_units->GetQuantity(kLengthQuantity)->SetSelectedIndex(m_lengthUnit);
        CDialogTest::TearDown();
    }

    // Writes to the study directly, past the dialog. The values go in as given, in stored units
    // and without conversion. Tests number rows by the order of these calls, so the row must land
    // at the end.
    COptCaseInstance* AddRow(CNodeObj* object, int property, std::vector<double> values)
    {
        COptCaseInstance* row = study->InsertRow(-1, nullptr);
        row->SetObject(object);
        row->SetProperty(property);
        row->GetParameter()->values = std::move(values);
        return row;
    }
    /// Runs the dialog with the script; the dialog closes afterwards.
    void Run(std::function<void(CParametrizationDlg&)> script)
    {
        // The script has to be registered before DoModal, which runs it and returns after the
        // cancel click. A nested dialog is handled likewise from within a script.
        CParametrizationDlg dialog(doc);
        m_host.OnModal(
            [&](CDialog& d)
            {
                script(static_cast<CParametrizationDlg&>(d));
                // A failed ASSERT inside the script returns from the script alone, so this click
                // still closes the dialog and the test goes on after Run.
                CHeadlessHost::Click(d, IDCANCEL);
            });
        (void)dialog.DoModal();
    }
    // Gives a copy of what the study stores, so a check sees the effect on the data even when the
    // grid has not been filled again.
    std::vector<double> Values(int row) const
    {
        return study->GetRow(row)->GetParameter()->values;
    }
    std::vector<std::string> RowTexts(CParametrizationDlg& d, int row) const
    {
        std::vector<std::string> texts;
        for (int c = 0; c < d.GetGrid().GetNumberCols(); ++c)
            texts.emplace_back(d.GetGrid().QuickGetText(c, row).GetString());
        // The grid keeps spare columns at the right; dropping the empty ends makes the size mean
        // something. Eight values give 2 + 8 = 10 texts out of 12 columns. Empty texts between
        // filled ones stay.
        while (!texts.empty() && texts.back().empty())
            texts.pop_back();
        return texts;
    }

    int m_lengthUnit = 0;
    CQuietDoc doc;
    CFakeDocumentSource source{&doc};
    // Members are destroyed in reverse order: the registration goes first, then the source, then
    // the document the source points to. Moving these declarations would leave a registered source
    // with a dead object behind it.
    TScopedRegistration<IActiveDocumentSource> sourceRegistration{source};
    std::vector<CCompObj*> blocks;
    CParametrizationCenter* study = nullptr;
};
} // namespace

TEST_F(CParametrizationDlgTest, GridShowsRowsInDisplayUnitsWithEnoughColumns)
{
    AddRow(blocks[0], kPositionX, {0.001, 0.002, 0.003, 0.004, 0.005, 0.006, 0.007, 0.008});
    AddRow(blocks[1], 6, {1});
    Run(
        [&](CParametrizationDlg& d)
        {
            EXPECT_EQ(d.GetGrid().GetNumberCols(), 12) << "eight values fit";
            const std::vector<std::string> first = RowTexts(d, 0);
            ASSERT_EQ(first.size(), 10u);
            EXPECT_EQ(first[0], "Block");
            EXPECT_EQ(first[1], "X Position (m)");
            EXPECT_EQ(first[2], "0.001");
            // The enable switch has no unit kind: no parentheses.
            EXPECT_EQ(RowTexts(d, 1)[1], "Enable/Disable Object");
            // No case map has been made yet, so there is nothing to save; the case map test sees
            // the button come alive.
            EXPECT_FALSE(d.GetDlgItem(CParametrizationDlg::IDC_SAVE_FILES)->IsWindowEnabled());
        });
    // The resize keeps the eight values and adds two of 1.0. Two fixed columns and ten values need
    // 12, and the grid then gives 13, so an empty column is left for typing a further value. The
    // change is made between two runs, and the second dialog counts anew.
    study->GetRow(0)->GetParameter()->values.resize(10, 1.0);
    Run([&](CParametrizationDlg& d) { EXPECT_EQ(d.GetGrid().GetNumberCols(), 13); });
}

TEST_F(CParametrizationDlgTest, AddObjectAndTheObjectAndPropertyEditors)
{
    Run(
        [&](CParametrizationDlg& d)
        {
            // Two objects chosen: a row each, on the first property each supports.
            m_host.OnModal(
                [&](CDialog& picker)
                {
                    auto& select = dynamic_cast<CSelectObjectDlg&>(picker);
                    // Picked in reverse on purpose: if rows followed the order of picking, the
                    // first would belong to the second block and the tree order check below would
                    // fail.
                    for (CNodeObj* node : {blocks[1], blocks[0]})
                        (void)select.GetTree().SetItemSelection(select.FindItem(node),
                                                                TVIS_SELECTED, TVIS_SELECTED);
                    CHeadlessHost::Click(picker, IDOK);
                });
            // The click returns after the nested picker has closed, so the new rows can be checked
            // at once. The current cell ends on the property column of the last row added.
            CHeadlessHost::Click(d, CParametrizationDlg::IDC_ADD_OBJECT);
            ASSERT_EQ(study->GetRowCount(), 2);
            EXPECT_EQ(study->GetRow(0)->GetObject(), blocks[0]) << "tree order";
            EXPECT_EQ(study->GetRow(0)->GetProperty(), kPositionX);
            EXPECT_TRUE(doc.IsModified());
            EXPECT_EQ(d.GetGrid().GetCurrentCol(), 1);
            EXPECT_EQ(d.GetGrid().GetCurrentRow(), 1);

            // The property list leaves out what another row of the object uses.
            AddRow(blocks[0], 1, {});
            // Rows 0 and 2 now use properties 0 and 1 of this object, which leaves 2 as the first
            // free one. The second argument names a row whose own property counts as free: leaving
            // out row 2 gives 1, leaving out row 0 gives 0.
            EXPECT_EQ(d.FindFreeProperty(blocks[0], nullptr), 2);
            EXPECT_EQ(d.FindFreeProperty(blocks[0], study->GetRow(2)), 1) << "its own counts";
            EXPECT_EQ(d.FindFreeProperty(blocks[0], study->GetRow(0)), kPositionX);

            // A new property keeps the shown numbers: 300 K shown as 300 m.
            COptCaseInstance& row = *study->GetRow(1);
            row.SetProperty(kPowerProperty);
            row.GetParameter()->values = {m_units->FromDisplay(kTemperatureQuantity, 300, false)};
            // The shown number is read back instead of assuming 300, and both sides are compared
            // as displayed. The stored number may change with the property's unit kind while the
            // shown one must not.
            const double shown = m_units->ToDisplay(kTemperatureQuantity, Values(1)[0], false);
            d.ChangeRowProperty(row, kPositionX);
            EXPECT_DOUBLE_EQ(m_units->ToDisplay(kLengthQuantity, Values(1)[0], false), shown);

            // Another object through the "..." chooser: the row's property stays when it fits
            // and no other row of that object has it, else the first free one is taken.
            d.ChangeRowObject(1, blocks[0]);
            EXPECT_EQ(study->GetRow(1)->GetObject(), blocks[0]);
            EXPECT_NE(study->GetRow(1)->GetProperty(), kPositionX) << "row 0 has it";
        });
}

TEST_F(CParametrizationDlgTest, TypedValuesAndTheEditor)
{
    AddRow(blocks[0], kPositionX, {0.1, 0.2});
    Run(
        [&](CParametrizationDlg& d)
        {
            struct TCase
            {
                const char* typed;
                int col;
                bool changed;
                std::vector<double> values;
            };
            // The cases run on one row, each starting from what the one before left, so their
            // order matters. Column 2 is value 0: " 0.5 " is trimmed and replaces it. "1e400" is
            // beyond the range of a double and is refused. Column 4 is value 2, just past the end,
            // so 0.7 is appended. An empty text removes value 0 and the rest move up; in column 8
            // there is nothing to remove.
            const TCase cases[] = {
                {" 0.5 ", 2, true, {0.5, 0.2}},
                {"abc", 2, false, {0.5, 0.2}},
                {"1e400", 3, false, {0.5, 0.2}},
                {"0.7", 4, true, {0.5, 0.2, 0.7}},
                {"", 2, true, {0.2, 0.7}},
                {"", 8, false, {0.2, 0.7}},
            };
            for (const TCase& c : cases)
            {
                SCOPED_TRACE(c.typed);
                EXPECT_EQ(d.SetValueText(c.col, 0, c.typed), c.changed);
                EXPECT_EQ(Values(0), c.values);
            }

            // A digit starts the editor with that digit; a minus sign starts nothing.
            ASSERT_TRUE(d.GetGrid().GotoCell(3, 0));
            UINT key = '-';
            d.OnCharDown(&key);
            EXPECT_EQ(d.GetDlgItem(CParametrizationDlg::kEditorId), nullptr);
            key = '9';
            d.OnCharDown(&key);
            CWnd* editor = d.GetDlgItem(CParametrizationDlg::kEditorId);
            ASSERT_NE(editor, nullptr);
            EXPECT_EQ(editor->GetWindowText(), "9");
            // The focus is put on the editor before Return is sent, so that the key reaches it.
            // Return stores the text, removes the editor window and leaves the current cell where
            // it was.
            editor->SetFocus();
            EXPECT_TRUE(m_host.KeyDown(VK_RETURN));
            EXPECT_EQ(Values(0), (std::vector<double>{0.2, 9.0}));
            EXPECT_EQ(d.GetGrid().GetCurrentCol(), 3);
            EXPECT_EQ(d.GetDlgItem(CParametrizationDlg::kEditorId), nullptr);
        });
}

TEST_F(CParametrizationDlgTest, PasteWritesWhatFitsAndRefusesOutsideValues)
{
    for (int i = 0; i < 3; ++i)
        AddRow(blocks[0], i, {1.0});
    Run(
        [&](CParametrizationDlg& d)
        {
            ASSERT_TRUE(d.GetGrid().GotoCell(3, 1));
            // Three lines into the second-last row: two are written.
            EXPECT_TRUE(d.PasteText("4\t5\r\nx\t6\r\n7\r\n"));
            EXPECT_EQ(Values(0), std::vector<double>{1.0});
            EXPECT_EQ(Values(1), (std::vector<double>{1.0, 4.0, 5.0}));
            EXPECT_EQ(Values(2), (std::vector<double>{1.0, 6.0}));
            // One value over an existing one.
            ASSERT_TRUE(d.GetGrid().GotoCell(2, 0));
            EXPECT_TRUE(d.PasteText("8"));
            EXPECT_EQ(Values(0), std::vector<double>{8.0});
            // A too long text is ignored.
            EXPECT_TRUE(d.PasteText(CString(std::string(5000, '1').c_str())));
            EXPECT_EQ(Values(0), std::vector<double>{8.0});
            EXPECT_EQ(d.CopyText(), "8\r\n");

            // Earlier messages are cleared so that the comparison below sees just the one from
            // pasting into the property column.
            m_host.ClearMessageBoxes();
            ASSERT_TRUE(d.GetGrid().GotoCell(1, 0));
            EXPECT_FALSE(d.PasteText("2"));
            EXPECT_EQ(Messages(), std::vector<std::string>{"Cannot Paste because the Copy area "
                                                           "and Paste area are different in "
                                                           "size and shape."});
        });
}

TEST_F(CParametrizationDlgTest, ABlockIsCopiedPastedIntoDeletedAndRemovedWhole)
{
    AddRow(blocks[0], 0, {1.0, 2.0, 3.0});
    // The rows differ in length so that block actions also meet cells with no value in them.
    AddRow(blocks[0], 1, {4.0, 5.0});
    AddRow(blocks[0], 2, {6.0});
    AddRow(blocks[1], 0, {7.0});
    Run(
        [&](CParametrizationDlg& d)
        {
            CGridCtrl& grid = d.GetGrid();
            // Copy: the block's value cells, a tab within a row, "\r\n" after each; the
            // object and property columns are left out.
            ASSERT_TRUE(grid.SelectBlock(0, 0, 3, 1));
            EXPECT_EQ(d.CopyText(), "1\t2\r\n4\t5\r\n");
            // Paste goes to the block's top-left cell, not to the current (far) corner.
            ASSERT_TRUE(grid.SelectBlock(3, 1, 4, 2));
            EXPECT_TRUE(d.PasteText("9"));
            EXPECT_EQ(Values(1), (std::vector<double>{4.0, 9.0}));
            EXPECT_EQ(Values(2), std::vector<double>{6.0});

            // Delete: the block's value columns in every row, the last first.
            ASSERT_TRUE(grid.SelectBlock(2, 0, 3, 2));
            grid.SetFocus();
            EXPECT_TRUE(m_host.KeyDown(VK_DELETE));
            EXPECT_EQ(Values(0), std::vector<double>{3.0});
            EXPECT_TRUE(Values(1).empty());
            EXPECT_TRUE(Values(2).empty());
            EXPECT_EQ(Values(3), std::vector<double>{7.0}) << "a row below the block";

            // Remove Row takes every row of the block.
            ASSERT_TRUE(grid.SelectBlock(1, 1, 0, 2));
            CHeadlessHost::Click(d, CParametrizationDlg::IDC_REMOVE_ROW);
            ASSERT_EQ(study->GetRowCount(), 2);
            EXPECT_EQ(Values(0), std::vector<double>{3.0});
            EXPECT_EQ(Values(1), std::vector<double>{7.0});
        });
}

TEST_F(CParametrizationDlgTest, UndoAndRedoFollowTheHistory)
{
    AddRow(blocks[0], kPositionX, {});
    Run(
        [&](CParametrizationDlg& d)
        {
            // Opening recorded the first snapshot; twelve edits keep the last ten.
            for (int i = 1; i <= 12; ++i)
            {
                ASSERT_TRUE(d.SetValueText(2, 0, std::to_string(i).c_str()));
                // Each edit is followed by a refill so that it makes a history step of its own.
                d.FillGrid(true);
            }
            int undone = 0;
            // The button's state ends the loop, so this also checks that Undo goes grey at the
            // oldest snapshot. The ten kept snapshots hold 3 to 12, hence nine steps back from 12
            // to 3, and one Redo gives 4.
            while (d.GetDlgItem(CParametrizationDlg::IDC_UNDO)->IsWindowEnabled())
            {
                CHeadlessHost::Click(d, CParametrizationDlg::IDC_UNDO);
                ++undone;
            }
            EXPECT_EQ(undone, 9);
            EXPECT_EQ(Values(0), std::vector<double>{3.0});
            CHeadlessHost::Click(d, CParametrizationDlg::IDC_REDO);
            EXPECT_EQ(Values(0), std::vector<double>{4.0});
        });
    EXPECT_EQ(study->GetHistoryCount(), 0) << "closing forgets the history";
}

TEST_F(CParametrizationDlgTest, CaseMapListRenameAndSaveFiles)
{
    TempFolder temp;
    const std::string project = temp / "study.hcc";
    // The project needs a path first: the names of the cases and of the batch file are built from
    // it, as in "study-1.hcc" and "study-batch.sbf".
    ASSERT_TRUE(doc.OnSaveDocument(project.c_str()));
    doc.SetPathName(project.c_str(), FALSE);
    AddRow(blocks[0], kPositionX, {0.1, 0.2});
    AddRow(blocks[1], kPositionX, {0.3});
    Run(
        [&](CParametrizationDlg& d)
        {
            CHeadlessHost::Click(d, CParametrizationDlg::IDC_CREATE_MAP);
            CListCtrl& list = d.GetCaseList();
            // Two values in one row and one in the other give two cases. The three columns are the
            // case name and one for each row; numbers are padded to eight characters.
            ASSERT_EQ(list.GetItemCount(), 2);
            EXPECT_EQ(list.GetColumnCount(), 3);
            EXPECT_EQ(list.GetItemText(0, 0), "study-1.hcc");
            EXPECT_EQ(list.GetItemText(1, 1), "     0.2");
            EXPECT_TRUE(d.GetDlgItem(CParametrizationDlg::IDC_SAVE_FILES)->IsWindowEnabled());

            // A renamed case keeps the part before its last dot and the project extension.
            d.RenameCase(1, "trial.v2.txt");
            EXPECT_EQ(study->GetCase(1)->name, "trial.v2.hcc");
            EXPECT_EQ(list.GetItemText(1, 0), "trial.v2.hcc");

            // Switching a case off also changes its picture in the list, and the save below must
            // then leave out its file.
            d.ToggleCaseStatus(0);
            EXPECT_EQ(study->GetCase(0)->status, 0);
            EXPECT_EQ(list.GetItemImage(0), 0);

            m_host.OnFileDialog(
                [&](CFileDialogRequest& request)
                {
                    EXPECT_EQ(request.fileName, "study-batch.sbf");
                    request.paths = {CString((temp / "out.sbf").c_str())};
                    return true;
                });
            m_host.ClearMessageBoxes();
            // A complete save shows no message at all.
            CHeadlessHost::Click(d, CParametrizationDlg::IDC_SAVE_FILES);
            EXPECT_TRUE(Messages().empty());
            EXPECT_TRUE(fs::exists(temp / "trial.v2.hcc"));
            EXPECT_FALSE(fs::exists(temp / "study-1.hcc"));
            EXPECT_TRUE(fs::exists(temp / "out.sbf"));

            CHeadlessHost::Click(d, CParametrizationDlg::IDC_CLEAR_MAP);
            EXPECT_EQ(list.GetItemCount(), 0);
            EXPECT_EQ(study->GetCaseCount(), 0);
            EXPECT_FALSE(d.GetDlgItem(CParametrizationDlg::IDC_SAVE_FILES)->IsWindowEnabled());
        });
}

TEST_F(CParametrizationDlgTest, ManyCasesAreConfirmedAndAShortfallIsReported)
{
    TempFolder temp;
    const std::string project = temp / "big.hcc";
    ASSERT_TRUE(doc.OnSaveDocument(project.c_str()));
    doc.SetPathName(project.c_str(), FALSE);
    std::vector<double> values;
    for (int i = 0; i < 101; ++i)
        values.push_back(0.001 * i);
    AddRow(blocks[0], kPositionX, values);
    Run(
        [&](CParametrizationDlg& d)
        {
            CHeadlessHost::Click(d, CParametrizationDlg::IDC_CREATE_MAP);
            struct TCase
            {
                int switchedOn;
                bool asked;
            };
            for (const TCase c : {TCase{101, true}, TCase{100, false}})
            {
                SCOPED_TRACE(c.switchedOn);
                // The map holds 101 cases in both passes; what changes is how many are switched
                // on. The question comes at 101 and not at 100, so the limit is tested on both
                // sides.
                for (int i = 0; i < study->GetCaseCount(); ++i)
                    study->GetCase(i)->status = i < c.switchedOn ? 1 : 0;
                m_host.ClearMessageBoxes();
                m_host.AnswerMessageBox(IDNO);
                // Only a save that goes on reaches the file dialog (which is then cancelled).
                bool dialogShown = false;
                // The comma expression notes the call and yields false, which cancels the file
                // dialog, so this pass writes nothing.
                if (!c.asked)
                    m_host.OnFileDialog([&](CFileDialogRequest&)
                                        { return dialogShown = true, false; });
                CHeadlessHost::Click(d, CParametrizationDlg::IDC_SAVE_FILES);
                EXPECT_EQ(!Messages().empty(), c.asked);
                if (c.asked)
                {
                    EXPECT_EQ(Messages()[0], "Case map contains 101 cases. Proceed?");
                }
                EXPECT_EQ(dialogShown, !c.asked);
            }

            // A folder in the batch file's place: the cases are written, the queue is not.
            fs::create_directory(temp / "queue.sbf");
            // Two cases stay far below the limit for the question, so the shortfall message must
            // be the only one.
            for (int i = 0; i < study->GetCaseCount(); ++i)
                study->GetCase(i)->status = i < 2 ? 1 : 0;
            m_host.ClearMessageBoxes();
            m_host.OnFileDialog(
                [&](CFileDialogRequest& request)
                {
                    request.paths = {CString((temp / "queue.sbf").c_str())};
                    return true;
                });
            CHeadlessHost::Click(d, CParametrizationDlg::IDC_SAVE_FILES);
            EXPECT_EQ(Messages(), std::vector<std::string>{"Some files not created"});
        });
}
