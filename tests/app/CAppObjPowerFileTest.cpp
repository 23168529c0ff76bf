// File, Export, Power File through the main window's command route: all objects or the
// selected ones go to the workbook or text table the user names, a model without powers
// gets the notice and no file dialog, and the import stays disabled until its confirmation
// dialog exists.
#include "THeadlessAppTest.h"

#include "document/CSorvikDoc.h"
#include "document/PowerFile.h"

#include "model/tree/CCompObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"

#include "foundation/CommandIds.h"

#include "platform/CScriptedUiService.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
namespace fs = std::filesystem;

class CAppObjPowerFileTest : public THeadlessAppTest<>
{
protected:
    CAppObjPowerFileTest() : THeadlessAppTest("app-power-file") {}
    // The boxes are ours once the headless host has put its own service in place.
    void SetUp() override
    {
        THeadlessAppTest::SetUp();
        m_ui.emplace(m_boxes);
    }
    void TearDown() override
    {
        m_ui.reset();
        THeadlessAppTest::TearDown();
    }

    CNodeObj* AddBlock(const char* name)
    {
        ObjRefHolder<CCompObj> block = CreateComponent(0, 1);
        block->SetName(name);
        m_app->GetDocument()->GetPackageRoot()->GetInterior()->AddChild(block.Get());
        return block.Get();
    }
    /// Runs the command with the file dialog answering `path`; whether the dialog was asked.
    bool Run(UINT command, const fs::path& path)
    {
        bool asked = false;
        m_host.OnFileDialog(
            [&](CFileDialogRequest& request)
            {
                asked = true;
                m_request = request;
                request.paths = {CString(path.c_str())};
                return true;
            });
        m_app->GetCommandRoute().OnCmdMsg(command, CN_COMMAND, nullptr, nullptr);
        return asked;
    }
    std::vector<CString> ReadNames(const fs::path& path)
    {
        std::vector<TPowerEntry> entries;
        EXPECT_TRUE(ReadPowerFile(CString(path.c_str()), entries).ok);
        std::vector<CString> names;
        for (const TPowerEntry& entry : entries)
            names.push_back(entry.name);
        return names;
    }

    CScriptedUiService m_boxes;
    std::optional<TScopedRegistration<IUiService>> m_ui;
    CFileDialogRequest m_request;
};

TEST_F(CAppObjPowerFileTest, ExportWritesThePowersOfAllOrOfTheSelectedObjects)
{
    AddBlock("Block1");
    CNodeObj* second = AddBlock("Block2");
    CCmdTarget& route = m_app->GetCommandRoute();
    EXPECT_TRUE(ProbeCommand(route, ID_FILE_EXPORT_PWL).m_enabled);
    // The import has its confirmation list now: both commands are there.
    EXPECT_TRUE(ProbeCommand(route, ID_FILE_IMPORT_PWL).m_enabled);

    const fs::path all = m_folder / "all.xlsx";
    ASSERT_TRUE(Run(ID_FILE_EXPORT_PWL, all));
    EXPECT_FALSE(m_request.open);
    EXPECT_TRUE(m_request.overwritePrompt);
    EXPECT_EQ(m_request.fileName, "Untitled");
    EXPECT_EQ(ReadNames(all), (std::vector<CString>{"/Interior/Block1", "/Interior/Block2"}));

    // Selected objects only: disabled without a selection.
    EXPECT_FALSE(ProbeCommand(route, ID_FILE_EXPORT_PWL_SELECTED).m_enabled);
    m_app->GetDocument()->GetSelection().SelectNodes({second});
    m_app->GetDocument()->OnIdle();
    ASSERT_TRUE(ProbeCommand(route, ID_FILE_EXPORT_PWL_SELECTED).m_enabled);
    const fs::path selected = m_folder / "selected.csv";
    ASSERT_TRUE(Run(ID_FILE_EXPORT_PWL_SELECTED, selected));
    EXPECT_EQ(ReadNames(selected), std::vector<CString>{"/Interior/Block2"});
    EXPECT_TRUE(m_boxes.GetBoxes().empty());
}

TEST_F(CAppObjPowerFileTest, AModelWithoutPowersGetsTheNoticeAndNoFileDialog)
{
    EXPECT_FALSE(Run(ID_FILE_EXPORT_PWL, m_folder / "none.xlsx"));
    ASSERT_EQ(m_boxes.GetBoxes().size(), 1u);
    EXPECT_EQ(m_boxes.GetBoxes()[0].text, "Objects with power were not found.");
    EXPECT_EQ(m_boxes.GetBoxes()[0].type & 0xF0u, static_cast<unsigned>(MB_ICONINFORMATION));
    EXPECT_FALSE(fs::exists(m_folder / "none.xlsx"));
}
} // namespace
