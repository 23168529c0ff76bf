// The materials dialogs in the running program: Tools > Materials opens the library with the
// standard folders, and a standard gas dragged with the mouse onto the library lands
// there; the picker opened from a solid block's dialog shows the solid page. The dialogs are
// saved as pictures (kept in the folder SORVIK_SCREENSHOT names, when set).
#include "tests/app/frame/MainFrameGuiSession.h"
#include "tests/platform/TempFolder.h"

#include "dialogs/editing/CEditMaterialsDlg.h"
#include "dialogs/editing/CSelectMaterialDlg.h"
#include "dialogs/properties/CPropDlgSBL.h"
#include "dialogs/properties/ThermalDialogIds.h"

#include "model/library/CMaterialsLib.h"
#include "model/materials/CMaterialsContainer.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"

#include "foundation/CommandIds.h"

#include "platform/wx/CWxHost.h"

#include <gtest/gtest.h>

#include <wx/treectrl.h>
#include <wx/uiaction.h>
#include <wx/wx.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

/// Acts on the modal dialogs as they come up, in order: each expected by its title and acted
/// on a few event rounds after it is shown; the action closes it.
class CModalScript
{
public:
    // The handler keeps a pointer to this object, so a script has to stay where it was built. The
    // timer fires inside a dialog's own modal loop too, which is how a step gets its turn while
    // the test is blocked there.
    CModalScript()
    {
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Tick(); });
        m_timer.Start(30);
    }
    ~CModalScript() { m_timer.Stop(); }
    // Steps run in the order they are added. Add them before the command that opens the dialog,
    // and not from inside a running step: growing the vector would move the function being
    // executed.
    void When(const wxString& title, std::function<void(wxDialog&)> act)
    {
        m_steps.push_back({title, std::move(act)});
    }
    // m_next moves on before its action has run, so the count alone would report the last step as
    // finished too early; m_busy covers that gap. True at once when there are no steps.
    bool Done() const { return m_next == m_steps.size() && !m_busy; }

private:
    struct TStep
    {
        wxString title;
        std::function<void(wxDialog&)> act;
    };
    // Polls for the next expected dialog and queues its action once that dialog has stayed on top
    // long enough.
    void Tick()
    {
        // Actions pump events, so ticks keep arriving while one runs; without the busy check the
        // following step could start inside it.
        if (m_busy || m_next >= m_steps.size())
            return;
        wxDialog* dialog = TopModal();
        // Any other dialog on top, or none, restarts the count and is left alone: the script waits
        // until the expected title appears.
        if (!dialog || dialog->GetTitle() != m_steps[m_next].title)
        {
            m_rounds = 0;
            return;
        }
        // Nine ticks in a row only count and the tenth goes on: at 30 ms each, the dialog has
        // about 300 ms to lay out and paint.
        if (++m_rounds < 10)
            return;
        m_rounds = 0;
        m_busy = true;
        const std::size_t step = m_next++;
        // The action is queued rather than called here, so it runs from the event loop after the
        // timer handler has returned.
        wxTheApp->CallAfter(
            [this, dialog, step]
            {
                m_steps[step].act(*dialog);
                m_busy = false;
            });
    }

    wxTimer m_timer;
    std::vector<TStep> m_steps;
    std::size_t m_next = 0;
    // Ticks in a row that found the expected dialog on top.
    int m_rounds = 0;
    bool m_busy = false;
};

// Texts of the direct children only, in tree order; deeper levels are not visited.
std::vector<std::string> ChildTexts(wxTreeCtrl& tree, const wxTreeItemId& parent)
{
    std::vector<std::string> texts;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId item = tree.GetFirstChild(parent, cookie); item.IsOk();
         item = tree.GetNextChild(parent, cookie))
        texts.emplace_back(tree.GetItemText(item).ToStdString());
    return texts;
}

/// The screen point in the middle of an item's label.
wxPoint ItemCentre(wxTreeCtrl& tree, const wxTreeItemId& item)
{
    wxRect rect;
    // With true the rectangle covers the label alone, not the whole row. The call fails for an
    // item that is not visible, so callers scroll to it first.
    EXPECT_TRUE(tree.GetBoundingRect(item, rect, true));
    return tree.ClientToScreen(wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2));
}

// Captures the window as it stands, without the raise and event rounds of SaveScreenshot.
void Keep(wxWindow& window, const fs::path& folder, const char* name)
{
    CaptureWindow(window, ScreenshotPath(folder, name).c_str());
}

TEST(MaterialsDialogsGuiTest, TheLibraryShowsTheStandardFoldersAndTakesADraggedMaterial)
{
    ASSERT_TRUE(StartWxForTests());
    const TempFolder testFolder("materials-gui");
    const fs::path folder = testFolder.Path();
    RunSession(folder,
               [&](CAppObj& app, CWxMainFrame& frame)
               {
                   // A new library to drop into.
                   static_cast<CMaterialsLib::CUiManager&>(app.GetMaterialsLibUi()).OnNew();
                   ASSERT_NE(app.GetMaterialsLib(), nullptr);
                   CMaterialsContainer* library = app.GetMaterialsLib()->GetContent();
                   ASSERT_NE(library, nullptr);
                   // Starting empty is what lets the final count of 1 prove the drag.
                   ASSERT_EQ(library->GetCount(), 0);

                   // The step fills these while the dialog is open and the checks follow after it
                   // has closed, so they are declared before the script that refers to them.
                   std::vector<std::string> folders;
                   std::string dropped;
                   bool updateEnabled = false;
                   CModalScript script;
                   script.When(
                       "Materials Library",
                       [&](wxDialog& dialog)
                       {
                           auto* tree = wxDynamicCast(
                               dialog.FindWindow(CEditMaterialsDlg::IDC_TREE), wxTreeCtrl);
                           ASSERT_NE(tree, nullptr);
                           wxTreeItemIdValue cookie;
                           // The standard folders come first under the root and the library is the
                           // next sibling.
                           const wxTreeItemId standard = tree->GetFirstChild(tree->GetRootItem(), cookie);
                           const wxTreeItemId libraryRoot = tree->GetNextSibling(standard);
                           ASSERT_TRUE(libraryRoot.IsOk());
                           tree->Expand(standard);
                           folders = ChildTexts(*tree, standard);
                           // The first gas, dragged onto the library folder: the gases
                           // lie close enough to it for both to be shown at once.
                           wxTreeItemId gases = tree->GetFirstChild(standard, cookie);
                           // Ends on an invalid item when no folder has that text, which the
                           // assertion below catches.
                           while (gases.IsOk() && tree->GetItemText(gases) != "Gases")
                               gases = tree->GetNextChild(standard, cookie);
                           ASSERT_TRUE(gases.IsOk());
                           tree->Expand(gases);
                           const wxTreeItemId gas = tree->GetFirstChild(gases, cookie);
                           ASSERT_TRUE(gas.IsOk());
                           dropped = tree->GetItemText(gas).ToStdString();
                           // The gas is scrolled to last, so its position wins; the points are
                           // taken only afterwards, because scrolling would make them stale.
                           tree->EnsureVisible(libraryRoot);
                           tree->EnsureVisible(gas);
                           Pump();
                           Keep(dialog, folder, "materials-library.png");
                           const wxPoint from = ItemCentre(*tree, gas);
                           const wxPoint to = ItemCentre(*tree, libraryRoot);
                           wxUIActionSimulator mouse;
                           mouse.MouseMove(from);
                           Pump();
                           mouse.MouseDown();
                           Pump();
                           // A toolkit starts a drag only after the pointer has moved with the
                           // button down, so the way is cut into ten moves. Multiplying before
                           // dividing makes the last one exact: for a distance of 105, step 2 is
                           // 21 along and step 10 is 105.
                           for (int step = 1; step <= 10; ++step)
                           {
                               mouse.MouseMove(from + (to - from) * step / 10);
                               Pump();
                           }
                           mouse.MouseUp();
                           Pump();
                           Keep(dialog, folder, "materials-library-dropped.png");
                           // The new library material is selected: it can be updated.
                           wxWindow* update = dialog.FindWindow(CEditMaterialsDlg::IDC_UPDATE);
                           ASSERT_NE(update, nullptr);
                           updateEnabled = update->IsEnabled();
                           // Cancel only closes the dialog: the dropped material is still counted
                           // in the library afterwards.
                           Press(dialog, IDCANCEL);
                       });
                   frame.ProcessCommand(frame.WxIdOf(ID_TOOLS_MATERIALS));
                   WaitFor([&] { return script.Done(); });
                   EXPECT_TRUE(script.Done());
                   const std::vector<std::string> expected = {
                       "Alloys", "Leadframes", "Solders",        "Ceramics", "Laminates",
                       "Metals", "Resins",     "Semiconductors", "Others",   "Liquids",
                       "Gases",  "Surfaces",   "PCM"};
                   EXPECT_EQ(folders, expected);
                   // Stops here on any other count, since the next line reads the first element.
                   ASSERT_EQ(library->GetCount(), 1) << "the dragged " << dropped;
                   EXPECT_EQ(std::string(library->GetAt(0)->GetName().GetString()), dropped);
                   EXPECT_TRUE(updateEnabled);
                   // The session's Finish clears only the document's modified flag; the library
                   // carries its own.
                   app.GetMaterialsLib()->SetModified(false);
               });
}

TEST(MaterialsDialogsGuiTest, ThePickerFromASolidBlockShowsTheSolidPage)
{
    ASSERT_TRUE(StartWxForTests());
    const TempFolder testFolder("material-picker-gui");
    const fs::path folder = testFolder.Path();
    RunSession(folder,
               [&](CAppObj& app, CWxMainFrame& frame)
               {
                   CSorvikDoc* doc = app.GetCurrentDocument();
                   ASSERT_NE(doc, nullptr);
                   ObjRefHolder<CCompObj> block = CreateComponent(PROPS_SBL, GEOM_BOX);
                   block->SetName("Block");
                   block->SetSize(TPoint3D(0.05, 0.05, 0.01));
                   doc->GetPackageRoot()->GetInterior()->AddChild(block.Get());
                   // The block has to be the current object before the button is clicked, so that
                   // the dialog opened is the one for a solid block.
                   ASSERT_EQ(doc->SetCurrentObject(block.Get(), true, true, true), 1);
                   ASSERT_TRUE(ClickPropertiesButton(frame));
                   auto* dialog = dynamic_cast<CPropDlgSBL*>(doc->GetEditDialog());
                   ASSERT_NE(dialog, nullptr);
                   wxWindow* window = CWxHost::WindowOf(dialog->GetPeer());
                   ASSERT_NE(window, nullptr);

                   // Both start at the wrong answer, so the expectations fail if the step never
                   // runs.
                   bool solidShown = false;
                   bool liquidShown = true;
                   CModalScript script;
                   script.When("Select Material",
                               [&](wxDialog& picker)
                               {
                                   // The solid page's x conductivity and the liquid page's
                                   // conductivity.
                                   wxWindow* kx = picker.FindWindow(12525);
                                   wxWindow* k = picker.FindWindow(12524);
                                   // A missing control counts as not shown.
                                   solidShown = kx && kx->IsShownOnScreen();
                                   liquidShown = k && k->IsShownOnScreen();
                                   Keep(picker, folder, "select-material.png");
                                   Press(picker, IDCANCEL);
                               });
                   // The handler runs within this call, so the script must already hold its step
                   // for the picker.
                   Press(*window, thermal::IDC_MATERIAL);
                   WaitFor([&] { return script.Done(); });
                   EXPECT_TRUE(script.Done());
                   EXPECT_TRUE(solidShown);
                   EXPECT_FALSE(liquidShown);
                   Press(*window, IDCANCEL);
                   // Lets the properties dialog go before the session closes the main window.
                   WaitFor([&] { return doc->GetEditDialog() == nullptr; });
               });
}
} // namespace
