// The model check as a user meets it in the program on the toolkit: a solid block and a
// submodel inserted through the program's commands and placed so that the block reaches out
// of the submodel; Start then says "This model contains conflicts." and no solver starts.
// Moved apart, the same model gets past the check.
#include "tests/app/frame/MainFrameGuiSession.h"

#include "app/CAppObj.h"

#include "document/CSorvikDoc.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"

#include "foundation/CommandIds.h"
#include "foundation/UpdateHints.h"

#include "tests/platform/TempFolder.h"

#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <gtest/gtest.h>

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

/// Runs a command of the main frame as a click on its menu item or button would.
void RunCommand(CWxMainFrame& frame, int id)
{
    wxCommandEvent command(wxEVT_MENU, id);
    command.SetEventObject(&frame);
    frame.GetEventHandler()->ProcessEvent(command);
    Pump();
}

/// The interior's component of the props kind inserted last.
CCompObj* LastOfKind(CSorvikDoc& doc, int kind)
{
    CInteriorObj* interior = doc.GetPackageRoot()->GetInterior();
    for (int i = interior->GetChildCount() - 1; i >= 0; --i)
    {
        CCompObj* component = interior->GetChild(i) ? interior->GetChild(i)->AsCompObj() : nullptr;
        if (component && component->GetProps() && component->GetProps()->GetTypeCode() == kind)
            return component;
    }
    return nullptr;
}

void Place(CSorvikDoc& doc, CCompObj& component, const TPoint3D& at, const TPoint3D& size)
{
    component.GetGeometry()->SetSize(size);
    component.SetTransform(CTransform(at, {}));
    doc.NotifyUpdate(nullptr, kHintTreeChanged | kHintGeometryChanged, &component);
}

TEST(ModelCheckGuiTest, StartStopsOnConflictsWithTheirMessage)
{
    ASSERT_TRUE(StartWxForTests());
    const TempFolder testFolder("model-check-gui");
    CMainFrameGuiSession session;
    session.Start(testFolder.Path());
    if (!session.IsUp())
        return;
    CWxMainFrame& frame = *session.GetFrame();
    CAppObj& app = *session.GetApp();
    CSorvikDoc* doc = app.GetCurrentDocument();
    ASSERT_NE(doc, nullptr);

    // 32848 Submodel and 32842 Solid Block, as the insert buttons send them.
    RunCommand(frame, 32848);
    RunCommand(frame, 32842);
    CCompObj* submodel = LastOfKind(*doc, PROPS_SMO);
    CCompObj* block = LastOfKind(*doc, PROPS_SBL);
    ASSERT_NE(submodel, nullptr);
    ASSERT_NE(block, nullptr);
    Place(*doc, *submodel, {0.1, 0.1, 0.1}, {0.4, 0.4, 0.4});
    Place(*doc, *block, {0.3, 0.3, 0.3}, {0.4, 0.4, 0.4});

    {
        CBoxReader reader;
        RunCommand(frame, static_cast<int>(ID_SOLVER_START));
        ASSERT_FALSE(reader.boxes.empty());
        EXPECT_EQ(reader.boxes.front(), "This model contains conflicts.");
    }
    EXPECT_FALSE(app.IsSolverRunning());
    EXPECT_EQ(doc->GetRunCheckResult(), CSorvikDoc::kRunCheckConflicts);

    // Apart, the model passes the check (the run may still stop later for other reasons).
    Place(*doc, *block, {0.6, 0.6, 0.6}, {0.2, 0.2, 0.2});
    {
        CBoxReader reader;
        doc->GetPackageRoot()->RenewObjectId();
        EXPECT_NE(doc->CheckModelBeforeRun(1), 0);
        EXPECT_TRUE(reader.boxes.empty());
    }
    session.Finish();
}
} // namespace
