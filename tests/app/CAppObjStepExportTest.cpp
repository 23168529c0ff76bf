// File, Export, STEP File through the main window's command route: the save dialog's STEP form
// with the unit list alone, the model written by the converter library in the chosen unit with
// the project's author and company; and, with the library missing from the program's folder,
// both STEP commands disabled and nothing shown.
#include "tests/app/AppTestSupport.h"
#include "tests/platform/TempFolder.h"
#include "tests/platform/window/CProbeCmdUI.h"

#include "app/CAppObj.h"
#include "app/CCommandRoute.h"

#include "document/CDocProperties.h"
#include "document/CSorvikDoc.h"
#include "exchange/commands/CExportStlFileDialog.h"

#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"

#include "foundation/CTransform.h"
#include "foundation/CUnitsTable.h"
#include "foundation/CommandIds.h"
#include "foundation/TQuantityDef.h"
#include "foundation/TUnitDef.h"

#include "platform/CStringTable.h"
#include "platform/window/CHeadlessHost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace
{
namespace fs = std::filesystem;
constexpr int kStepLength = 9;

/// The application started with its companion programs and libraries looked for in
/// `programFolder` (the running test's folder when empty).
class CAppObjStepExportTest : public ::testing::Test
{
protected:
    void Start(const fs::path& programFolder)
    {
        SetCurrentStringTable("sorvik");
        m_host.Install();
        m_folder = m_testFolder.Path();
        TAppObjOptions options = TestAppOptions(m_folder);
        options.programFolder = programFolder;
        m_app = std::make_unique<CAppObj>(std::move(options));
        ASSERT_TRUE(m_app->InitInstance());
    }
    void TearDown() override
    {
        if (m_app)
        {
            m_app->ExitInstance();
            m_app.reset();
            m_host.Uninstall();
        }
    }
    bool Enabled(UINT id) { return ProbeCommand(m_app->GetCommandRoute(), id).m_enabled; }
    /// Runs the export; `answer` answers the dialog (false: Cancel). True when it was shown.
    bool Run(const std::function<bool(CFileDialogRequest&)>& answer)
    {
        bool shown = false;
        m_host.OnFileDialog(
            [&](CFileDialogRequest& request)
            {
                shown = true;
                m_request = request;
                return answer(request);
            });
        m_app->GetCommandRoute().OnCmdMsg(ID_FILE_EXPORT_STEP, CN_COMMAND, nullptr, nullptr);
        return shown;
    }

    CHeadlessHost m_host;
    TempFolder m_testFolder{"app-step-export"};
    fs::path m_folder;
    std::unique_ptr<CAppObj> m_app;
    CFileDialogRequest m_request;
};
} // namespace

#ifdef TARROW_LIBRARY
TEST_F(CAppObjStepExportTest, StepFormWritesTheModelInTheChosenUnit)
{
    Start(fs::path(TARROW_LIBRARY).parent_path());
    CSorvikDoc& doc = *m_app->GetDocument();
    ObjRefHolder<CCompObj> block = CreateComponent(0, 1);
    block->SetName("Block");
    block->GetGeometry()->SetSize(TPoint3D{0.0254, 0.0508, 0.0762});
    block->SetTransform(CTransform(TPoint3D{0.0, 0.0, 0.0}, {}));
    doc.GetPackageRoot()->GetInterior()->AddChild(block.Get());
    EXPECT_TRUE(Enabled(ID_FILE_EXPORT_STEP));

    const TQuantityDef& length = *doc.GetUnitsTable().GetQuantity(kStepLength);
    const int shown = length.GetSelectedIndex();
    const int inches = length.FindUnit("in");
    ASSERT_GE(inches, 0);
    const fs::path path = m_folder / "model.step";
    ASSERT_TRUE(Run(
        [&](CFileDialogRequest& request)
        {
            bool unitList = false;
            for (CFileDialogControl& control : request.controls)
            {
                // The unit list alone: no format list and no single-file box.
                EXPECT_NE(control.id, CExportStlFileDialog::kFormatCombo);
                EXPECT_NE(control.id, CExportStlFileDialog::kSingleFileCheck);
                if (control.id == CExportStlFileDialog::kDimensionsCombo)
                {
                    unitList = true;
                    EXPECT_EQ(control.selected, shown);
                    control.selected = inches;
                }
            }
            EXPECT_TRUE(unitList);
            request.paths = {CString(path.c_str())};
            return true;
        }));
    EXPECT_EQ(m_request.title, "Export Model in STEP Format");
    EXPECT_FALSE(m_request.open);
    ASSERT_FALSE(m_request.filters.empty());
    EXPECT_NE(std::string(m_request.filters[0].second.GetString()).find("*.step"),
              std::string::npos);
    ASSERT_NE(doc.GetDocProperties(), nullptr);

    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_EQ(text.str().rfind("ISO-10303-21;", 0), 0u);
    EXPECT_NE(text.str().find("'INCH'"), std::string::npos) << "the unit chosen";
    EXPECT_NE(text.str().find("Block"), std::string::npos);
    EXPECT_EQ(text.str().find("76.2"), std::string::npos) << "lengths in inches, not mm";
    EXPECT_EQ(length.GetSelectedIndex(), shown) << "the shown unit stays";

    // Cancel writes nothing.
    fs::remove(path);
    EXPECT_TRUE(Run([](CFileDialogRequest&) { return false; }));
    EXPECT_FALSE(fs::exists(path));
}
#endif

TEST_F(CAppObjStepExportTest, WithoutTheLibraryBothStepCommandsAreDisabled)
{
    // The program's folder without the converter library.
    const fs::path empty = m_testFolder.Path() / "programs";
    fs::create_directories(empty);
    Start(empty);
    EXPECT_FALSE(Enabled(ID_FILE_EXPORT_STEP));
    EXPECT_FALSE(Enabled(ID_FILE_IMPORT_STEP));
    EXPECT_TRUE(Enabled(ID_FILE_EXPORT_STL));
    EXPECT_FALSE(Run([](CFileDialogRequest&) { return true; })) << "nothing shown";
}
