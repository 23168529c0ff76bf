// The Parameterization dialog on the toolkit: Solver > Parameterization opens it on the
// project, the "..." button of an object cell opens Select Object, and the object chosen there
// fills the row; the document's Optimization Parameters command opens the user parameters
// dialog on the project's library. The windows are saved as pictures (kept in the folder
// SORVIK_SCREENSHOT names, when set).
#include "tests/app/frame/MainFrameGuiSession.h"
#include "tests/app/frame/ModalSteps.h"
#include "tests/platform/TempFolder.h"
#include "tests/platform/wx/CPointerWatch.h"

#include "app/CAppObj.h"

#include "studies/dialogs/CCmdParametersDlg.h"
#include "studies/dialogs/CParametrizationDlg.h"
#include "studies/dialogs/CSelectObjectDlg.h"

#include "studies/CCmdParameter.h"
#include "studies/CParametrizationCenter.h"

#include "document/CSorvikDoc.h"

#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"

#include "platform/window/CWndPeer.h"
#include "platform/wx/CWxHost.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/event.h>
#include <wx/grid.h>
#include <wx/uiaction.h>

#include <filesystem>

namespace
{
// Runs the parameter dialogs in a live main window by means of steps that answer each modal dialog
// as it appears. A test first fills the document, then sets up its CModalSteps, and only then
// sends the command that opens the dialog, since the steps have to be waiting by that time.
// DialogOf turns the toolkit dialog given to a step into the program's own dialog object, or null
// when there is no peer or the class differs. The steps work through that object and close the
// dialog themselves; the checks on the step count and the study's rows follow.
template <class T> T* DialogOf(wxDialog& shown)
{
    // The cast to a reference throws if the registered host is of another class, while an unknown
    // dialog only gives a null result.
    auto& host = dynamic_cast<CWxHost&>(TRegistry<IWindowHost>::Get());
    CWndPeer* peer = host.PeerOf(&shown);
    return peer ? dynamic_cast<T*>(peer->GetWnd()) : nullptr;
}
} // namespace

// Two modal dialogs are nested here. The first step clicks the call button and stays on the stack
// while the second step answers Select Object; control then returns to the first step, which reads
// the filled row.
TEST(ParameterizationGuiTest, ObjectChosenThroughTheCallButtonFillsTheRow)
{
    ASSERT_TRUE(StartWxForTests());
    const TempFolder testFolder("parameterization-gui");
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
            auto* study = dynamic_cast<CParametrizationCenter*>(doc.GetParametrizationCenter());
            ASSERT_NE(study, nullptr);
            // A row without an object gives the grid a cell (0, 0) to edit.
            study->InsertRow(-1, nullptr);

            // An ASSERT that fails inside a step leaves only that lambda, so this flag tells the
            // test body that the second step got as far as its OK.
            bool picked = false;
            CModalSteps steps({
                [&](wxDialog& shown)
                {
                    CParametrizationDlg* dialog = DialogOf<CParametrizationDlg>(shown);
                    ASSERT_NE(dialog, nullptr) << shown.GetTitle();
                    Pump();
                    SaveScreenshot(shown, ScreenshotPath(folder, "parameterization.png").c_str());
                    ASSERT_TRUE(dialog->GetGrid().GotoCell(0, 0));
                    // The call button is looked up only after editing has begun in the object cell
                    // made current above.
                    dialog->StartCellEdit(0);
                    Pump();
                    CWnd* button = dialog->GetDlgItem(CDialogCallButton::kControlId);
                    ASSERT_NE(button, nullptr);
                    // The click runs Select Object modally: the next step answers it.
                    wxWindow* face = CWxHost::WindowOf(button->GetPeer());
                    ASSERT_NE(face, nullptr);
                    wxCommandEvent click(wxEVT_BUTTON, face->GetId());
                    click.SetEventObject(face);
                    // ProcessEvent handles the click before it returns, so Select Object has been
                    // opened, answered and closed by the next line.
                    face->GetEventHandler()->ProcessEvent(click);
                    Pump();
                    EXPECT_EQ(dialog->GetGrid().QuickGetText(0, 0), "Heater Block");
                    // Arguments are column, then row. Only the object was chosen, yet the property
                    // column is filled as well.
                    EXPECT_EQ(dialog->GetGrid().QuickGetText(1, 0), "X Position (mm)");
                    SaveScreenshot(shown,
                                   ScreenshotPath(folder, "parameterization-row.png").c_str());
                    dialog->SendMessage(WM_COMMAND, IDCANCEL);
                },
                [&](wxDialog& shown)
                {
                    CSelectObjectDlg* select = DialogOf<CSelectObjectDlg>(shown);
                    ASSERT_NE(select, nullptr) << shown.GetTitle();
                    // The tree item is found by the object itself and not by its label.
                    const HTREEITEM item = select->FindItem(block.Get());
                    ASSERT_NE(item, nullptr);
                    select->GetTree().SelectItem(item);
                    Pump();
                    SaveScreenshot(shown, ScreenshotPath(folder, "select-object.png").c_str());
                    picked = true;
                    select->SendMessage(WM_COMMAND, IDOK);
                },
            });
            ASSERT_TRUE(ChooseMenu(frame, "Solver", "Parameterization..."));
            Pump();
            EXPECT_EQ(steps.Taken(), 2u);
            EXPECT_TRUE(picked);
            ASSERT_EQ(study->GetRowCount(), 1);
            // The dialog was left with IDCANCEL, and the row still holds the block: the choice
            // goes into the study's row when it is made, without waiting for an OK.
            EXPECT_EQ(study->GetRow(0)->GetObject(), block.Get());
        });
}

// A value typed into a cell of the grid, as the user types it (the first character opens the
// editor), keeps every character, and Tab takes it and moves on without bringing the program
// down.
TEST(ParameterizationGuiTest, AValueTypedIntoACellIsTakenOnTab)
{
    ASSERT_TRUE(StartWxForTests());
    const TempFolder testFolder("parameterization-typing-gui");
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
            auto* study = dynamic_cast<CParametrizationCenter*>(doc.GetParametrizationCenter());
            ASSERT_NE(study, nullptr);
            COptCaseInstance* row = study->InsertRow(-1, nullptr);
            row->SetObject(block.Get());
            // Property 0 of this block is the one the grid shows as "X Position (mm)", a length
            // whose displayed and stored units differ.
            row->SetProperty(0);

            bool typed = false;
            CModalSteps steps({
                [&](wxDialog& shown)
                {
                    CParametrizationDlg* dialog = DialogOf<CParametrizationDlg>(shown);
                    ASSERT_NE(dialog, nullptr) << shown.GetTitle();
                    CMyUG& grid = dialog->GetGrid();
                    // Real pointer input needs the dialog on the screen before a cell's screen
                    // position is of use.
                    ASSERT_TRUE(WaitFor([&shown] { return shown.IsShownOnScreen(); }));
                    ASSERT_EQ(grid.QuickGetText(1, 0), "X Position (mm)");
                    constexpr int kValueCol = CParametrizationDlg::kFirstValueCol;
                    CRect cell;
                    ASSERT_TRUE(grid.GetCellRect(kValueCol, 0, &cell));
                    auto* cells = dynamic_cast<wxGrid*>(CWxHost::WindowOf(grid.GetPeer()));
                    ASSERT_NE(cells, nullptr);
                    wxUIActionSimulator input;
                    // The watch is set on the grid's inner cell window, the part of a wxGrid that
                    // lies under the cells, apart from its label areas.
                    CPointerWatch watch(*cells->GetGridWindow());
                    ASSERT_TRUE(watch.MoveTo(input, ScreenPointOf(grid, cell.CenterPoint())));
                    input.MouseClick();
                    // Typed characters go to the current cell, and the click arrives through the
                    // event queue, so the test waits for the column to change before it types.
                    ASSERT_TRUE(WaitFor([&] { return grid.GetCurrentCol() == kValueCol; }));
                    input.Text("1828.8");
                    CWnd* box = nullptr;
                    ASSERT_TRUE(WaitFor(
                        [&]
                        {
                            // The editor is looked up again on each try because it does not exist
                            // until the first character has arrived. Comparing the whole text also
                            // shows that the character which opened it was not lost.
                            box = dialog->GetDlgItem(CParametrizationDlg::kEditorId);
                            return box && box->GetWindowText() == "1828.8";
                        },
                        10))
                        << (box ? box->GetWindowText().GetString() : "no editor");
                    SaveScreenshot(shown,
                                   ScreenshotPath(folder, "parameterization-typed.png").c_str());
                    // The handle is kept because Tab destroys the editor: IsWindow can still be
                    // asked about an old handle, whereas the `box` pointer must not be used after
                    // that.
                    const HWND editor = box->GetSafeHwnd();
                    input.Char(WXK_TAB);
                    ASSERT_TRUE(WaitFor([editor] { return !IsWindow(editor); }, 10));
                    // The grid shows four significant digits; the row keeps the whole value.
                    EXPECT_EQ(grid.QuickGetText(kValueCol, 0), "1829");
                    EXPECT_EQ(grid.GetCurrentCol(), kValueCol + 1) << "Tab moves on";
                    // Set after the last check, so a step that stopped early is noticed below.
                    typed = true;
                    dialog->SendMessage(WM_COMMAND, IDCANCEL);
                },
            });
            ASSERT_TRUE(ChooseMenu(frame, "Solver", "Parameterization..."));
            // Both conditions are needed: the step has been taken, and its dialog has gone, before
            // the study is read.
            ASSERT_TRUE(WaitFor([&] { return steps.Taken() == 1u && !TopModal(); }));
            EXPECT_TRUE(typed);
            ASSERT_EQ(study->GetRowCount(), 1);
            ASSERT_EQ(study->GetRow(0)->GetParameter()->values.size(), 1u);
            // The typed 1828.8 mm is stored in metres, 1828.8 / 1000 = 1.8288. The tolerance is
            // far finer than the rounded 1829 in the grid, so a value read back from the displayed
            // text would fail.
            EXPECT_NEAR(study->GetRow(0)->GetParameter()->values[0], 1.8288, 1e-9);
        });
}

// Puts a parameter with a list of values and a second one computed from it into the library, then
// selects each in the dialog's list and reads the fields that the selection fills.
TEST(ParameterizationGuiTest, OptimizationParametersShowTheLibrary)
{
    ASSERT_TRUE(StartWxForTests());
    const TempFolder testFolder("parameters-gui");
    const std::filesystem::path folder = testFolder.Path();
    RunSession(folder,
               [&](CAppObj& app, CWxMainFrame& /*frame*/)
               {
                   CSorvikDoc& doc = *app.GetCurrentDocument();
                   auto* library = dynamic_cast<CCmdParametersLib*>(doc.GetParametersLib());
                   ASSERT_NE(library, nullptr);
                   const ObjRefHolder<CCmdParameter> width(new CCmdParameter());
                   width->SetName("BlockWidth");
                   width->SetType(9);
                   width->values = {0.01, 0.02, 0.03};
                   // BlockWidth is added before the formula that refers to it by name is linked.
                   library->Add(width.Get());
                   const ObjRefHolder<CCmdParameter> area(new CCmdParameter());
                   area->SetName("Area");
                   area->SetFormula("BlockWidth*BlockWidth");
                   area->SetDependencyKind(CCmdParameter::kFunction);
                   library->Add(area.Get());
                   // The formula is linked explicitly after its text and dependency kind have been
                   // set, and the result confirms that BlockWidth was found.
                   ASSERT_EQ(library->LinkFormula(*area), CCmdParametersLib::kFormulaLinked);

                   CModalSteps steps({
                       [&](wxDialog& shown)
                       {
                           CCmdParametersDlg* dialog = DialogOf<CCmdParametersDlg>(shown);
                           ASSERT_NE(dialog, nullptr) << shown.GetTitle();
                           EXPECT_EQ(shown.GetTitle(), "Optimization Parameters");
                           // The second argument is the new state and the third the mask of bits
                           // to change, so the item becomes both selected and focused, as after a
                           // user's click.
                           dialog->GetList().SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED,
                                                          LVIS_SELECTED | LVIS_FOCUSED);
                           Pump();
                           EXPECT_EQ(dialog->GetDlgItemText(CCmdParametersDlg::IDC_NAME),
                                     "BlockWidth");
                           // Column 0, row 1 holds the second of the three values: 0.02 is shown
                           // as 20, a factor of 1000 for this parameter's type.
                           EXPECT_EQ(dialog->GetGrid().QuickGetText(0, 1), "20");
                           SaveScreenshot(shown, ScreenshotPath(folder, "parameters.png").c_str());
                           // Item 1 is Area, the second parameter added, so the formula field must
                           // now show its text.
                           dialog->GetList().SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED,
                                                          LVIS_SELECTED | LVIS_FOCUSED);
                           Pump();
                           EXPECT_EQ(dialog->GetDlgItemText(CCmdParametersDlg::IDC_FORMULA),
                                     "BlockWidth*BlockWidth");
                           SaveScreenshot(
                               shown, ScreenshotPath(folder, "parameters-function.png").c_str());
                           dialog->SendMessage(WM_COMMAND, IDCANCEL);
                       },
                   });
                   // The command has no menu entry: it comes through the program's command route.
                   EXPECT_TRUE(app.GetCommandRoute().OnCmdMsg(ID_OPTIMIZATION_PARAMETERS,
                                                              CN_COMMAND, nullptr, nullptr));
                   Pump();
                   // The dialog is modal, so the command returns only after the step has closed
                   // it; a count of 1 shows that it did open and was answered.
                   EXPECT_EQ(steps.Taken(), 1u);
               });
}
