// The modeller's 3-D panel on the toolkit: a project opened in the program shows in the
// perspective panel in its kinds' colours, a middle-button drag turns the picture and View Undo
// gives the same pixels back. With SORVIK_SCREENSHOT set, the panel's picture is kept in
// that folder for a look.
#include "tests/app/frame/MainFrameGuiSession.h"
#include "tests/app/frame/View3DPicture.h"
#include "tests/platform/TempFolder.h"

#include "app/frame/CMainFrameWnd.h"
#include "app/frame/CObjectsManagerFrame.h"
#include "app/frame/CObjectsManagerView.h"
#include "app/frame/CProjPanelView.h"

#include "views/model3d/C3DView.h"

#include "document/CSorvikDoc.h"

#include "common/looks/IColorLookupTable.h"
#include "model/props/PropsKindTable.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <gtest/gtest.h>

#include <wx/image.h>

#include <cstdlib>
#include <vector>

namespace
{
namespace fs = std::filesystem;

int CountColor(const TPicture& picture, COLORREF color)
{
    int count = 0;
    for (std::size_t i = 0; i + 2 < picture.rgb.size(); i += 3)
        if (std::abs(picture.rgb[i] - GetRValue(color)) <= 40 &&
            std::abs(picture.rgb[i + 1] - GetGValue(color)) <= 40 &&
            std::abs(picture.rgb[i + 2] - GetBValue(color)) <= 40)
            ++count;
    return count;
}

LPARAM PointParam(CPoint point)
{
    return static_cast<LPARAM>((static_cast<unsigned>(point.y) << 16) |
                               (static_cast<unsigned>(point.x) & 0xFFFF));
}
} // namespace

TEST(View3DPanelGuiTest, AnOpenedProjectShowsAndADragIsUndone)
{
    ASSERT_TRUE(StartWxForTests());
    const TempFolder testFolder("view3d-gui");
    const fs::path folder = testFolder.Path();
    CMainFrameGuiSession session;
    session.Start(folder);
    if (!session.IsUp())
        return;
    CAppObj& app = *session.GetApp();
    CSorvikDoc* document = app.GetCurrentDocument();
    ASSERT_NE(document, nullptr);

    // A project of a few solid blocks, written and opened as the user opens one.
    for (int i = 0; i < 3; ++i)
    {
        ObjRefHolder<CCompObj> block = CreateComponent(PROPS_SBL, 1);
        block->SetSize(TPoint3D(0.25, 0.25, 0.25));
        block->GetTransform().SetTranslation(TPoint3D(0.05 + 0.3 * i, 0.2, 0.3));
        document->GetPackageRoot()->GetInterior()->AddChild(block.Get());
    }
    const std::string path = (folder / "blocks.hcc").string();
    ASSERT_NE(document->WriteToFile(path.c_str()), 0);
    document->SetModifiedFlag(FALSE);
    ASSERT_TRUE(document->OpenDocumentFile(path.c_str()));
    Pump();

    auto* frame = dynamic_cast<CMainFrameWnd*>(app.GetUiMainWnd());
    ASSERT_NE(frame, nullptr);
    auto* panel = dynamic_cast<CProjPanelView*>(frame->GetActiveProjView());
    ASSERT_NE(panel, nullptr) << "the perspective panel shows no 3-D view";
    auto* view = dynamic_cast<C3DView*>(&panel->GetView());
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->HasContext());

    const TPicture before = Grab(*view);
    ASSERT_GT(before.width, 50);
    if (const auto shot = KeptPicturePath("view-3d.png"))
    {
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        wxImage image(before.width, before.height);
        std::copy(before.rgb.begin(), before.rgb.end(), image.GetData());
        EXPECT_TRUE(image.SaveFile(shot->string(), wxBITMAP_TYPE_PNG));
    }
    const COLORREF blockColor =
        TRegistry<const IColorLookupTable>::Get().GetColor(GetKindColorId(PROPS_SBL));
    EXPECT_GT(CountColor(before, blockColor), 100) << "the blocks' kind colour is not shown";

    // A middle-button drag turns the camera; View Undo gives the picture back.
    CRect client;
    view->GetClientRect(&client);
    const CPoint press = client.CenterPoint();
    view->SendMessage(WM_MBUTTONDOWN, MK_MBUTTON, PointParam(press));
    for (int step = 1; step <= 6; ++step)
        view->SendMessage(WM_MOUSEMOVE, MK_MBUTTON, PointParam(CPoint(press.x + 12 * step, press.y + 4 * step)));
    view->SendMessage(WM_MBUTTONUP, 0, PointParam(CPoint(press.x + 72, press.y + 24)));
    Pump();
    const TPicture turned = Grab(*view);
    EXPECT_NE(turned.rgb, before.rgb);
    ASSERT_TRUE(view->CanUndoView());
    view->UndoViewChange();
    Pump();
    const TPicture back = Grab(*view);
    EXPECT_EQ(back.rgb, before.rgb);
    session.Finish();
}

namespace
{
/// Where a model point shows in the view's client area, with the matrices of its last frame.
CPoint ClientPointOf(C3DView& view, const TPoint3D& p)
{
    double wx = 0, wy = 0, wz = 0;
    EXPECT_EQ(gluProject(p.x, p.y, p.z, view.GetFrameModelview(), view.GetFrameProjection(),
                         view.GetFrameViewport(), &wx, &wy, &wz),
              GL_TRUE);
    return CPoint(static_cast<int>(wx), view.GetFrameViewport()[3] - static_cast<int>(wy));
}

/// The middle of every face of the box and of the box.
std::vector<TPoint3D> FacePoints(const TBox3D& box)
{
    const TPoint3D c((box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2,
                     (box.min.z + box.max.z) / 2);
    return {c,
            {box.min.x, c.y, c.z},
            {box.max.x, c.y, c.z},
            {c.x, box.min.y, c.z},
            {c.x, box.max.y, c.z},
            {c.x, c.y, box.min.z},
            {c.x, c.y, box.max.z}};
}
} // namespace

TEST(View3DPanelGuiTest, TheSavedCurrentObjectOfAProjectOpenedAtStartIsShownAndPicked)
{
    ASSERT_TRUE(StartWxForTests());
    const TempFolder testFolder("view3d-current-gui");
    const fs::path project = testFolder.Path() / "current.hcc";
    {
        CSorvikDoc doc;
        ASSERT_TRUE(doc.NewDocument());
        AddMiddleBlock(doc);
        CInteriorObj* interior = doc.GetPackageRoot()->GetInterior();
        CNodeObj* block = interior->GetChild(interior->GetChildCount() - 1);
        block->SetName("Saved Current");
        ASSERT_EQ(doc.SetCurrentObject(block, true, true, true), 1);
        ASSERT_TRUE(doc.OnSaveDocument(project.c_str()));
    }
    RunSession(
        testFolder.Path(),
        [&](CAppObj& app, CWxMainFrame& wxFrame)
        {
            // The project opens before the window is made: the Control Bar, the objects
            // manager and the perspective view all show its current object.
            Pump();
            CSorvikDoc* document = app.GetCurrentDocument();
            ASSERT_NE(document, nullptr);
            CNodeObj* current = document->GetCurrentObject();
            ASSERT_NE(current, nullptr);
            EXPECT_EQ(current->GetName(), "Saved Current");
            CParametersBar* bar = wxFrame.GetMainFrameWnd().GetParametersBarWnd();
            EXPECT_EQ(bar->GetPackageModeBar().GetDlgItemText(CPckgModeBar::kNameEdit),
                      "Saved Current");
            CObjectsManagerFrame* manager = wxFrame.GetMainFrameWnd().GetObjectsManager();
            ASSERT_NE(manager, nullptr);
            EXPECT_EQ(manager->GetView().GetCurrentRow(), current);
            auto* frame = dynamic_cast<CMainFrameWnd*>(app.GetUiMainWnd());
            auto* panel = dynamic_cast<CProjPanelView*>(frame->GetActiveProjView());
            ASSERT_NE(panel, nullptr);
            auto* view = dynamic_cast<C3DView*>(&panel->GetView());
            ASSERT_NE(view, nullptr);
            (void)Grab(*view);
            // The middle block's faces, where it lies in the enclosure.
            const TBox3D placed(TPoint3D(0.3, 0.3, 0.3), TPoint3D(0.7, 0.7, 0.7));
            for (const TPoint3D& p : FacePoints(placed))
            {
                const CPoint at = ClientPointOf(*view, p);
                EXPECT_EQ(view->PickObject(at.x, at.y).node, current);
            }
        },
        [&](TAppObjOptions& options) { options.arguments = {CString(project.c_str())}; });
}
