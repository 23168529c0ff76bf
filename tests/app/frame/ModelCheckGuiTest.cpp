// The model check as a user meets it in the program on the toolkit: a solid block and a
// submodel inserted through the program's commands and placed so that the block reaches out
// of the submodel; Start then says "This model contains conflicts." and no solver starts.
// Moved apart, the same model gets past the check. Package > Model Check opens the window
// with the conflict, leads to the block and follows the model as it is moved apart.
#include "tests/app/frame/MainFrameGuiSession.h"

#include "app/CAppObj.h"

#include "dialogs/check/CModelErrorsBasePage.h"
#include "dialogs/check/CModelErrorsDlg.h"
#include "dialogs/check/ModelCheckIds.h"

#include "solver/run/CRunPreparation.h"

#include "document/CSorvikDoc.h"
#include "model/props/CModelProps.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"

#include "foundation/CommandIds.h"
#include "foundation/UpdateHints.h"

#include "tests/platform/TempFolder.h"

#include "platform/window/CHeadlessHost.h"
#include "platform/window/CListBox.h"
#include "platform/window/CListCtrl.h"

#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
/// Keeps the text of every message box and closes it; answers No to questions.
class CBoxReader : public wxModalDialogHook
{
public:
    CBoxReader() { Register(); }
    ~CBoxReader() override { Unregister(); }
    std::vector<std::string> boxes;

protected:
    int Enter(wxDialog* shown) override
    {
        if (auto* box = dynamic_cast<wxMessageDialog*>(shown))
        {
            boxes.push_back(box->GetMessage().ToStdString());
            return (box->GetMessageDialogStyle() & wxYES_NO) ? wxID_NO : wxID_OK;
        }
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}
};

/// The last component of the props kind at or below the node, in tree order.
CCompObj* LastOfKind(CNodeObj* node, int kind)
{
    if (!node)
        return nullptr;
    if (CCompObj* component = node->AsCompObj())
        return component->GetProps() && component->GetProps()->GetTypeCode() == kind ? component
                                                                                  : nullptr;
    CCompObj* found = nullptr;
    if (CGroupObj* group = node->AsGroupObj())
        for (int i = 0; i < group->GetChildCount(); ++i)
            if (CCompObj* inChild = LastOfKind(group->GetChild(i), kind))
                found = inChild;
    return found;
}

void Place(CSorvikDoc& doc, CCompObj& component, const TPoint3D& at, const TPoint3D& size)
{
    component.GetGeometry()->SetSize(size);
    component.SetTransform(CTransform(at, {}));
    doc.NotifyUpdate(nullptr, kHintTreeChanged | kHintGeometryChanged, &component);
}

/// A submodel and a solid block inserted through the document's insert commands (32848
/// Submodel, 32842 Solid Block), the block reaching out of the submodel; null when either
/// is missing.
CCompObj* InsertBlockAcrossSubmodel(CSorvikDoc& doc)
{
    if (!doc.OnCmdMsg(32848, CN_COMMAND, nullptr, nullptr))
        return nullptr;
    Pump();
    if (!doc.OnCmdMsg(32842, CN_COMMAND, nullptr, nullptr))
        return nullptr;
    Pump();
    CCompObj* submodel = LastOfKind(doc.GetPackageRoot(), PROPS_SMO);
    CCompObj* block = LastOfKind(doc.GetPackageRoot(), PROPS_SBL);
    if (!submodel || !block)
        return nullptr;
    Place(doc, *submodel, {0.1, 0.1, 0.1}, {0.4, 0.4, 0.4});
    Place(doc, *block, {0.3, 0.3, 0.3}, {0.4, 0.4, 0.4});
    return block;
}

TEST(ModelCheckGuiTest, StartStopsOnConflictsWithTheirMessage)
{
    ASSERT_TRUE(StartWxForTests());
    const TempFolder testFolder("model-check-gui");
    CMainFrameGuiSession session;
    session.Start(testFolder.Path());
    if (!session.IsUp())
        return;
    CAppObj& app = *session.GetApp();
    CSorvikDoc* doc = app.GetCurrentDocument();
    ASSERT_NE(doc, nullptr);

    CCompObj* block = InsertBlockAcrossSubmodel(*doc);
    ASSERT_NE(block, nullptr);

    {
        CBoxReader reader;
        ASSERT_TRUE(doc->OnCmdMsg(ID_SOLVER_START, CN_COMMAND, nullptr, nullptr));
        Pump();
        ASSERT_FALSE(reader.boxes.empty());
        EXPECT_EQ(reader.boxes.front(), "This model contains conflicts.");
    }
    EXPECT_FALSE(app.IsSolverRunning());
    EXPECT_EQ(doc->GetRunState().GetRunCheckResult(), kRunCheckConflicts);
    // The status line counts the conflict; a picture of the window for whoever looks.
    if (const char* picture = std::getenv("SORVIK_MODEL_CHECK_PICTURE"))
        SaveScreenshot(*session.GetFrame(), picture);

    // Apart, the model passes the check (the run may still stop later for other reasons).
    Place(*doc, *block, {0.6, 0.6, 0.6}, {0.2, 0.2, 0.2});
    {
        CBoxReader reader;
        doc->GetPackageRoot()->RenewObjectId();
        EXPECT_NE(CRunPreparation::CheckModelBeforeRun(*doc, 1), 0);
        EXPECT_TRUE(reader.boxes.empty());
    }
    session.Finish();
}

TEST(ModelCheckGuiTest, TheWindowLeadsToTheConflictAndFollowsTheModel)
{
    ASSERT_TRUE(StartWxForTests());
    const TempFolder testFolder("model-check-window-gui");
    CMainFrameGuiSession session;
    session.Start(testFolder.Path());
    if (!session.IsUp())
        return;
    CAppObj& app = *session.GetApp();
    CSorvikDoc* doc = app.GetCurrentDocument();
    ASSERT_NE(doc, nullptr);
    CCompObj* block = InsertBlockAcrossSubmodel(*doc);
    ASSERT_NE(block, nullptr);

    // Package > Model Check.
    ASSERT_TRUE(doc->OnCmdMsg(ID_PACKAGE_MODELCHECK, CN_COMMAND, nullptr, nullptr));
    Pump();
    auto* window = dynamic_cast<CModelErrorsDlg*>(doc->GetWindows().GetModelCheckDialog());
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->IsWindowVisible());
    constexpr int kComponents = 2;
    const auto countText = [window]
    {
        return std::string(
            window->GetTree().GetItemText(window->GetPageEntry(kComponents).item).GetString());
    };
    EXPECT_EQ(countText(), "Component Conflicts (1)");
    window->ShowCategoryPage(0, CString());
    Pump();
    CWnd& page = *window->GetPageEntry(kComponents).page;
    ASSERT_TRUE(CHeadlessHost::ClickItem(page, mc::IDC_CONFLICT_LIST, 0));
    Pump();
    ASSERT_TRUE(CHeadlessHost::ClickItem(page, mc::IDC_FIRST_OBJECT, 0, true));
    Pump();
    EXPECT_EQ(doc->GetCurrentObject(), block);
    if (const char* folder = std::getenv("SORVIK_MODEL_CHECK_PICTURES"))
    {
        SaveScreenshot(*session.GetFrame(), (std::string(folder) + "/frame-conflict.png").c_str());
        Shoot(*window, std::string(folder) + "/window-conflict.png");
    }

    // Moved apart with Automatic Update on: the count follows without a click.
    ASSERT_TRUE(window->IsDlgButtonChecked(mc::IDC_AUTO_UPDATE));
    Place(*doc, *block, {0.6, 0.6, 0.6}, {0.2, 0.2, 0.2});
    Pump();
    EXPECT_EQ(countText(), "Component Conflicts (0)");
    if (const char* folder = std::getenv("SORVIK_MODEL_CHECK_PICTURES"))
        Shoot(*window, std::string(folder) + "/window-apart.png");
    session.Finish();
}
} // namespace
