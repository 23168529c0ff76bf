// A project saved in each of the document's modes and opened again in the running program: the
// 3-D view draws the model at once, whatever mode was current when it was saved (components
// mode with no project objects showed four empty views).
#include "tests/app/frame/MainFrameGuiSession.h"
#include "tests/app/frame/View3DPicture.h"
#include "tests/platform/TempFolder.h"

#include "document/CSorvikDoc.h"

#include "model/props/PropsKindTable.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"

#include "foundation/CommandIds.h"
#include "foundation/UpdateHints.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{
namespace fs = std::filesystem;

TEST(ReopenedProjectGuiTest, TheModelIsDrawnWhateverModeItWasSavedIn)
{
    ASSERT_TRUE(StartWxForTests());
    const TempFolder testFolder("reopened-project-gui");
    const fs::path folder = testFolder.Path();
    struct TCase
    {
        const char* item; // the Package menu's mode item chosen before the save
        const char* file; // the project's name
        int savedMode;    // the document's mode when saved
        int reopenedMode; // and when opened again
    };
    // Components mode shows the project objects; with none, the project opens on its model.
    const TCase cases[] = {
        {"Package Mode", "package.hcc", 0, 0},
        {"Grid Mode", "grid.hcc", 2, 2},
        {"Components Mode", "components.hcc", 1, 0},
    };
    RunSession(
        folder,
        [&](CAppObj& app, CWxMainFrame& frame)
        {
            C3DView* view = ActivePanel3DView(app);
            ASSERT_NE(view, nullptr);
            ASSERT_TRUE(view->HasContext());
            CSorvikDoc* doc = app.GetCurrentDocument();
            ASSERT_NE(doc, nullptr);
            // What the view shows of a new project (its enclosure), and of nothing at all.
            ChooseCommand(frame, ID_VIEW_DEFAULT);
            const TPicture enclosure = Grab(*view);
            ASSERT_TRUE(ChooseMenu(frame, "Package", "Components Mode"));
            const TPicture nothing = Grab(*view);
            ASSERT_GT(CountChangedPixels(enclosure, nothing), 500);
            ASSERT_TRUE(ChooseMenu(frame, "Package", "Package Mode"));
            for (const TCase& item : cases)
            {
                SCOPED_TRACE(item.item);
                ASSERT_TRUE(doc->OnNewDocument());
                AddMiddleBlock(*doc);
                // As the user goes: the grid first, then the mode saved.
                ASSERT_TRUE(ChooseMenu(frame, "Package", "Grid Mode"));
                ASSERT_TRUE(ChooseMenu(frame, "Package", item.item));
                ASSERT_EQ(doc->GetMode(), item.savedMode);
                const std::string path = (folder / item.file).string();
                ASSERT_NE(doc->WriteToFile(path.c_str()), 0);
                doc->SetModifiedFlag(FALSE);
                ASSERT_TRUE(doc->OnNewDocument());
                ASSERT_TRUE(doc->OpenDocumentFile(path.c_str()));
                ASSERT_TRUE(WaitFor(
                    [&] { return doc->GetPackageRoot()->GetInterior()->GetChildCount() > 0; }));
                EXPECT_EQ(doc->GetMode(), item.reopenedMode);
                // The model is drawn: the view shows more than nothing, and more than an
                // enclosure alone.
                EXPECT_TRUE(WaitFor(
                    [&]
                    {
                        const TPicture shown = Grab(*view);
                        return CountChangedPixels(nothing, shown) > 500 &&
                               CountChangedPixels(enclosure, shown) > 500;
                    },
                    10))
                    << "the reopened project shows nothing";
                SaveScreenshot(
                    frame, ScreenshotPath(folder, (fs::path(path).stem().string() + ".png").c_str())
                               .c_str());
            }
        });
}
} // namespace
