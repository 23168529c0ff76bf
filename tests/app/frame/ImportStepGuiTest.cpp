// File, Import, STEP File in the running program: the command opens the import window in STEP
// mode under its picture toolbar, a STEP file of one part comes in as one body through the
// converter library, the body set to "Solid Block" is imported, and the block stands in the
// model and in the main 3-D view; an STL file dropped on the window adds its body. The window and
// the view are saved as pictures (kept in the folder SORVIK_SCREENSHOT names, when set).
#include "tests/app/frame/MainFrameGuiSession.h"
#include "tests/app/frame/View3DPicture.h"
#include "tests/platform/TempFolder.h"

#include "app/frame/CMainFrameWnd.h"
#include "exchange/model/dialog/C3DViewStl.h"
#include "exchange/model/dialog/CStlImportWnd.h"
#include "exchange/model/dialog/CToolBarSTL.h"

#include "document/CSorvikDoc.h"
#include "document/IStepConverter.h"

#include "ui/ResourceBitmaps.h"

#include "model/props/CModelProps.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CContainerObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"

#include "foundation/CommandIds.h"
#include "foundation/CUnitsTable.h"

#include "platform/window/CComboBox.h"
#include "platform/wx/CWxHost.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <wx/dnd.h>
#include <wx/image.h>
#include <wx/wx.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#ifdef TARROW_LIBRARY
namespace
{
/// What the import window's preview shows: one frame drawn and read back from its buffer.
TPicture GrabPreview(C3DViewStl& view)
{
    if (!view.MakeCurrent())
        return TPicture();
    view.DrawScene();
    glFinish();
    return ReadBack(view);
}

/// Pixels of the picture that are not the colour of its corner (the background).
int CountDrawnPixels(const TPicture& picture)
{
    int count = 0;
    for (std::size_t i = 0; i + 2 < picture.rgb.size(); i += 3)
        if (picture.rgb[i] != picture.rgb[0] || picture.rgb[i + 1] != picture.rgb[1] ||
            picture.rgb[i + 2] != picture.rgb[2])
            ++count;
    return count;
}

void KeepPicture(const TPicture& picture, const std::filesystem::path& path)
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    wxImage image(picture.width, picture.height);
    std::copy(picture.rgb.begin(), picture.rgb.end(), image.GetData());
    EXPECT_TRUE(image.SaveFile(path.string(), wxBITMAP_TYPE_PNG));
}
} // namespace

TEST(ImportStepGuiTest, AStepPartImportedAsASolidBlockStandsInTheModel)
{
    ASSERT_TRUE(StartWxForTests());
    const TempFolder testFolder("import-step-gui");
    const std::filesystem::path folder = testFolder.Path();
    CMainFrameGuiSession session;
    session.Start(folder);
    if (!session.IsUp())
        return;
    CAppObj& app = *session.GetApp();
    CSorvikDoc* doc = app.GetCurrentDocument();
    ASSERT_NE(doc, nullptr);

    // A STEP file of one 40 x 30 x 10 mm block, written by the converter from a model.
    {
        CSorvikDoc source;
        source.InitNewDocument();
        ObjRefHolder<CCompObj> block = CreateComponent(0, 1);
        block->SetName("Part");
        block->GetGeometry()->SetSize(TPoint3D{0.04, 0.03, 0.01});
        source.GetPackageRoot()->GetInterior()->AddChild(block.Get());
        IPreprocModelData* model = source.GetPreprocModelData();
        ASSERT_NE(model, nullptr);
        int millimetres = 0;
        const TQuantityDef* lengths = source.GetUnitsTable().GetQuantity(9);
        for (int i = 0; lengths && i < lengths->GetUnitCount(); ++i)
            if (lengths->GetUnit(i)->GetName() == "mm")
                millimetres = i;
        TStepExportTexts texts;
        texts.projectName = "part";
        texts.projectExtension = ".hcc";
        TRegistry<IStepConverter>::Get().ExportStep(*model, CString((folder / "part.step").c_str()),
                                                    source.GetUnitsTable(), millimetres, texts);
        ASSERT_TRUE(std::filesystem::exists(folder / "part.step"));
    }

    CWxMainFrame* frame = session.GetFrame();
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    bar->UpdateMenus();
    const int item = frame->WxIdOf(ID_FILE_IMPORT_STEP);
    ASSERT_TRUE(bar->IsEnabled(item)) << "the converter library is beside the program";
    ChooseCommand(*frame, item);

    auto* main = dynamic_cast<CMainFrameWnd*>(app.GetUiMainWnd());
    ASSERT_NE(main, nullptr);
    CStlImportWnd* window = main->GetStlImportWnd();
    ASSERT_NE(window, nullptr) << "the command opened no window";
    ASSERT_NE(window->GetSafeHwnd(), nullptr);
    EXPECT_EQ(CStlImportWnd::GetImportMode(), CStlImportWnd::kModeStep);
    wxWindow* shown = CWxHost::WindowOf(window->GetPeer());
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->IsShown());
    EXPECT_EQ(shown->GetLabel(), "Import STEP Files");
    // The picture toolbar stands over its slot with its strip of pictures; in STEP mode Help
    // has its arrow.
    CToolBarSTL& tools = window->GetToolBar();
    wxWindow* toolsShown = CWxHost::WindowOf(tools.GetPeer());
    ASSERT_NE(toolsShown, nullptr);
    EXPECT_TRUE(toolsShown->IsShownOnScreen());
    EXPECT_GE(toolsShown->GetSize().x, tools.GetFixedSize().cx);
    EXPECT_GE(toolsShown->GetSize().y, tools.GetFixedSize().cy);
    EXPECT_EQ(
        GetResourceBitmapSize(CToolBarSTL::kResourceId),
        CSize(static_cast<int>(CToolBarSTL::GetImageSources().size()) * CToolBarSTL::kImageWidth,
              CToolBarSTL::kImageHeight));
    EXPECT_TRUE(tools.FindButton(ID_TBSTL_HELP)->dropDown);

    // The part comes in on the converter's worker while the "Please Wait..." dialog runs.
    ASSERT_TRUE(window->ConvertStepFile(CString((folder / "part.step").c_str())));
    Pump();
    // The block's part (the enclosure's walls may come as parts of their own), named after the
    // file, in millimetres.
    CStlObject* found = nullptr;
    for (std::size_t i = 1; i < window->GetBodies().size(); ++i)
    {
        CStlObject& each = *window->GetBodies()[i];
        EXPECT_EQ(std::string(each.m_name.GetString()), "part.step-" + std::to_string(i - 1));
        if (std::abs(each.m_max[0] - each.m_min[0] - 40.0) < 1e-3 &&
            std::abs(each.m_max[2] - each.m_min[2] - 10.0) < 1e-3)
            found = &each;
    }
    ASSERT_NE(found, nullptr) << window->GetBodies().size() << " bodies, none of the block";
    CStlObject& body = *found;

    // The body chosen in the tree, its type set to "Solid Block" in the panel.
    window->ClickSelectBody(&body, false);
    Pump();
    ASSERT_TRUE(window->IsInfoPanelShown());
    CStlInfoPage& page = window->GetInfoPage();
    auto* combo = dynamic_cast<CComboBox*>(page.GetDlgItem(CStlInfoPage::IDC_TYPE));
    ASSERT_NE(combo, nullptr);
    int solidBlock = -1;
    for (int i = 0; i < combo->GetCount(); ++i)
        if (combo->GetItemData(i) == kStlSolidBlock)
            solidBlock = i;
    ASSERT_GE(solidBlock, 0);
    combo->SetCurSel(solidBlock);
    page.SendMessage(WM_COMMAND, MAKEWPARAM(CStlInfoPage::IDC_TYPE, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(combo->GetSafeHwnd()));
    EXPECT_EQ(page.GetImportType(), kStlSolidBlock);
    Pump();
    SaveScreenshot(*shown, ScreenshotPath(folder, "import-step-window.png").c_str());
    // The preview shows the body.
    ASSERT_NE(window->GetPreview(), nullptr);
    const TPicture preview = GrabPreview(*window->GetPreview());
    KeepPicture(preview, ScreenshotPath(folder, "preview.png"));
    EXPECT_GT(preview.width, 100);
    EXPECT_GT(CountDrawnPixels(preview), preview.width * preview.height / 50)
        << "the preview shows no body";

    C3DView* view = ActivePanel3DView(app);
    ASSERT_NE(view, nullptr);
    const TPicture before = Grab(*view);
    window->SendMessage(WM_COMMAND, ID_TBSTL_IMPORT, 0);
    Pump();
    CGroupObj* group = window->GetAssemblyGroup();
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->GetChildCount(), 1);
    auto* block = dynamic_cast<CCompObj*>(group->GetChild(0));
    ASSERT_NE(block, nullptr);
    ASSERT_NE(block->GetProps(), nullptr);
    EXPECT_EQ(block->GetProps()->GetTypeCode(), kStlImportTypes[kStlSolidBlock].propsCode)
        << "a solid block";
    const TPicture after = Grab(*view);
    KeepPicture(before, ScreenshotPath(folder, "view-before.png"));
    KeepPicture(after, ScreenshotPath(folder, "view-after.png"));
    EXPECT_GT(CountChangedPixels(before, after), 200) << "the view does not show the block";
    SaveScreenshot(*frame, ScreenshotPath(folder, "main-window.png").c_str());

    // File > Import > STL File shows the same window in STL mode, the bodies kept; a dropped
    // STL file adds its body.
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    bar->UpdateMenus();
    ChooseCommand(*frame, frame->WxIdOf(ID_FILE_IMPORT_STL));
    EXPECT_EQ(main->GetStlImportWnd(), window);
    EXPECT_EQ(CStlImportWnd::GetImportMode(), CStlImportWnd::kModeStl);
    EXPECT_EQ(shown->GetLabel(), "Import STL Files");
    const std::size_t bodies = window->GetBodies().size();
    {
        std::ofstream stl(folder / "wedge.stl");
        stl << "solid wedge\n";
        const double corners[6][3] = {{0, 0, 0},  {30, 0, 0},  {0, 20, 0},
                                      {0, 0, 15}, {30, 0, 15}, {0, 20, 15}};
        const int faces[8][3] = {{0, 2, 1}, {3, 4, 5}, {0, 1, 4}, {0, 4, 3},
                                 {0, 3, 5}, {0, 5, 2}, {1, 2, 5}, {1, 5, 4}};
        for (const auto& f : faces)
        {
            stl << "facet normal 0 0 0\nouter loop\n";
            for (const int k : f)
                stl << "vertex " << corners[k][0] + 60 << ' ' << corners[k][1] << ' '
                    << corners[k][2] << '\n';
            stl << "endloop\nendfacet\n";
        }
        stl << "endsolid wedge\n";
    }
    // Dropped on the window from the desktop: the toolkit's drop target hands it over.
    auto* target = dynamic_cast<wxFileDropTarget*>(shown->GetDropTarget());
    ASSERT_NE(target, nullptr) << "the window takes no dropped files";
    wxArrayString dropped;
    dropped.Add(wxString::FromUTF8((folder / "wedge.stl").string()));
    EXPECT_TRUE(target->OnDropFiles(40, 40, dropped));
    EXPECT_FALSE(tools.FindButton(ID_TBSTL_HELP)->dropDown);
    // Unhide All through its toolbar button.
    const CRect unhide = tools.FindButton(ID_TBSTL_UNHIDEALL)->rect;
    tools.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(unhide.left + 6, unhide.top + 6));
    tools.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(unhide.left + 6, unhide.top + 6));
    for (const auto& each : window->GetBodies())
        EXPECT_EQ(each->m_shown, 1);
    Pump();
    ASSERT_EQ(window->GetBodies().size(), bodies + 1);
    window->ClickSelectBody(window->GetBodies().back().get(), false);
    Pump();
    SaveScreenshot(*shown, ScreenshotPath(folder, "import-stl-window.png").c_str());
    {
        // The wedge never went into the model: closing asks, and No leaves it out.
        CWxBoxAnswers boxes;
        boxes.Queue({IDNO});
        window->SendMessage(WM_CLOSE, 0, 0);
        ASSERT_EQ(boxes.GetBoxes().size(), 1u);
        EXPECT_NE(std::string(boxes.GetBoxes()[0].text.GetString()).find("not been imported"),
                  std::string::npos);
    }
    EXPECT_EQ(window->GetSafeHwnd(), nullptr);
    EXPECT_EQ(group->GetChildCount(), 1);
    Pump();
    session.Finish();
}
#endif
