// The enclosure dialog and the numeric tools in the real program: Package > Enclosure
// Properties, Tools > Distance Toolkit, Set Reference Point and Measure open from their menus,
// and a Min X typed into the toolkit moves the current block in the 3-D view.
#include "tests/app/frame/MainFrameGuiSession.h"
#include "tests/platform/TempFolder.h"

#include "app/frame/MainMenu.h"

#include "dialogs/editing/CBoxPlacementPage.h"
#include "dialogs/editing/CEnclosurePropertiesDlg.h"
#include "dialogs/editing/CObjPlacementDlg.h"

#include "document/CSorvikDoc.h"

#include "model/tree/CCompObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"

#include "foundation/CommandIds.h"

#include "platform/window/IWindowHost.h"
#include "platform/wx/CWxHost.h"

#include <gtest/gtest.h>
#include <wx/wx.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>

namespace
{
namespace fs = std::filesystem;

TEST(EditToolsGuiTest, TheToolsOpenFromTheirMenusAndTheToolkitMovesTheBlock)
{
    ASSERT_TRUE(StartWxForTests());
    const TempFolder testFolder("edit-tools-gui");
    const fs::path folder = testFolder.Path();
    RunSession(
        folder,
        [&](CAppObj& app, CWxMainFrame& frame)
        {
            std::set<UINT> menu;
            const std::vector<TMenuNode> nodes = LoadMainMenu();
            for (const TMenuNode* item : ListMenuCommands(nodes))
                menu.insert(item->id);
            for (const int id : {ID_PACKAGE_EPROPS, ID_EDIT_OBJPLACEMENT, ID_EDIT_REFPOINT,
                                 ID_EDIT_DIST_MEASURE})
                EXPECT_TRUE(menu.count(static_cast<UINT>(id))) << id;

            CSorvikDoc* doc = app.GetCurrentDocument();
            ASSERT_NE(doc, nullptr);
            AddMiddleBlock(*doc);
            CNodeObj* block = doc->GetPackageRoot()->GetInterior()->GetChild(0);
            ASSERT_NE(block, nullptr);

            // The enclosure dialog is modal: looked at, then cancelled.
            bool looked = false;
            int tries = 0;
            std::function<void()> look;
            look = [&]
            {
                wxDialog* shown = TopModal();
                if (!shown)
                {
                    if (++tries < 200)
                        wxTheApp->CallAfter(look);
                    else
                        ADD_FAILURE() << "no enclosure dialog came up";
                    return;
                }
                looked = true;
                auto* dialog = dynamic_cast<CEnclosurePropertiesDlg*>(
                    dynamic_cast<CWxHost&>(TRegistry<IWindowHost>::Get()).PeerOf(shown)->GetWnd());
                EXPECT_NE(dialog, nullptr) << shown->GetTitle();
                Pump();
                SaveScreenshot(*shown, ScreenshotPath(folder, "enclosure.png").c_str());
                shown->EndModal(IDCANCEL);
            };
            wxTheApp->CallAfter(look);
            EXPECT_TRUE(ChooseMenu(frame, "Package", "Enclosure Properties..."));
            EXPECT_TRUE(looked);

            ASSERT_EQ(doc->SetCurrentObject(block, true, true, true), 1);
            Pump();
            ASSERT_TRUE(ChooseMenu(frame, "Tools", "Distance Toolkit"));
            auto* toolkit = dynamic_cast<CObjPlacementDlg*>(doc->GetPlacementDialog());
            ASSERT_NE(toolkit, nullptr);
            CBoxPlacementPage* page = toolkit->GetShownPage();
            ASSERT_NE(page, nullptr);
            Shoot(*toolkit, ScreenshotPath(folder, "toolkit-before.png"));
            const int minX = CBoxPlacementPage::kEdits[0][CBoxPlacementPage::kMin];
            page->SetDlgItemText(minX, "100");
            page->SendMessage(WM_COMMAND, MAKEWPARAM(minX, EN_CHANGE), 0);
            page->SendMessage(WM_COMMAND, MAKEWPARAM(CBoxPlacementPage::kApplyCommand, BN_CLICKED),
                              0);
            Pump();
            // 100 mm from the reference point at the origin.
            EXPECT_NEAR(block->GetTransform().GetTranslation().x, 0.1, 1e-9);
            Shoot(*toolkit, ScreenshotPath(folder, "toolkit-after.png"));
            SaveScreenshot(frame, ScreenshotPath(folder, "model-moved.png").c_str());

            ASSERT_TRUE(ChooseMenu(frame, "Tools", "Set Reference Point"));
            ASSERT_NE(doc->GetRefPointDialog(), nullptr);
            Shoot(*doc->GetRefPointDialog(), ScreenshotPath(folder, "reference-point.png"));
            ASSERT_TRUE(ChooseMenu(frame, "Tools", "Measure"));
            ASSERT_NE(doc->GetMeasureDialog(), nullptr);
            EXPECT_TRUE(doc->IsMeasureActive());
            Shoot(*doc->GetMeasureDialog(), ScreenshotPath(folder, "measure.png"));

            doc->CloseToolWindows();
            Pump();
            EXPECT_EQ(doc->GetMeasureDialog(), nullptr);
        });
}
} // namespace
