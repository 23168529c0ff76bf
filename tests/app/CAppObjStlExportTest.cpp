// File, Export, STL File through the main window's command route: the save dialog's name,
// options and button, the model written with the chosen unit, format and grouping, a cancel
// that writes nothing and a file that cannot be written named in a box.
#include "THeadlessAppTest.h"

#include "document/CSorvikDoc.h"
#include "exchange/commands/CExportStlFileDialog.h"

#include "exchange/model/CStlImportData.h"
#include "exchange/model/StlReader.h"

#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"

#include "foundation/CTransform.h"
#include "foundation/CUnitsTable.h"
#include "foundation/CommandIds.h"
#include "foundation/TQuantityDef.h"
#include "foundation/TUnitDef.h"

#include "platform/CScriptedUiService.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

namespace
{
namespace fs = std::filesystem;
// Passed to both GetQuantity and ToUnit, so the unit indices and the converted lengths in these
// tests refer to the same quantity.
constexpr int kLength = 9;

// Fixture that runs the STL export command with a scripted file dialog and with message boxes
// collected in m_boxes, so a test can check both what was offered and what was reported.
class CAppObjStlExportTest : public THeadlessAppTest<>
{
protected:
    CAppObjStlExportTest() : THeadlessAppTest("app-stl-export") {}
    void SetUp() override
    {
        THeadlessAppTest::SetUp();
        // Registered after the base set-up and released before the base tear-down, so the box
        // service's registration nests inside the application's lifetime.
        m_ui.emplace(m_boxes);
    }
    void TearDown() override
    {
        m_ui.reset();
        THeadlessAppTest::TearDown();
    }

    // Adds a 0.01 x 0.02 x 0.03 block at the given x to the open document. It needs m_app, so call
    // it only after SetUp.
    void AddBlock(const char* name, double x)
    {
        ObjRefHolder<CCompObj> block = CreateComponent(0, 1);
        block->SetName(name);
        block->GetGeometry()->SetSize(TPoint3D{0.01, 0.02, 0.03});
        block->SetTransform(CTransform(TPoint3D{x, 0.0, 0.0}, {}));
        m_app->GetDocument()->GetPackageRoot()->GetInterior()->AddChild(block.Get());
    }
    const TQuantityDef& Length() { return *m_app->GetDocument()->GetUnitsTable().GetQuantity(kLength); }
    /// The control of the request with the id; fails the test when there is none.
    static CFileDialogControl* Control(CFileDialogRequest& request, int id)
    {
        // Iterates by reference because the returned pointer must reach the request's own control:
        // callers change the selection through it.
        for (CFileDialogControl& control : request.controls)
            if (control.id == id)
                return &control;
        // A non-fatal failure, since gtest's fatal assertions cannot be used in a function that
        // returns a value. The test goes on with a null pointer.
        ADD_FAILURE() << "no control " << id;
        return nullptr;
    }
    /// Runs the command; `answer` looks at the dialog and answers it (false: Cancel).
    void Run(const std::function<bool(CFileDialogRequest&)>& answer)
    {
        m_host.OnFileDialog(
            [&](CFileDialogRequest& request)
            {
                // Copied before the answer edits the request, so m_request holds what the command
                // offered, not what the test chose.
                m_request = request;
                return answer(request);
            });
        // The tests look at files and boxes straight after Run, so they rely on the export having
        // finished when this call returns.
        m_app->GetCommandRoute().OnCmdMsg(ID_FILE_EXPORT_STL, CN_COMMAND, nullptr, nullptr);
    }

    CScriptedUiService m_boxes;
    // Empty until SetUp fills it. Declared after m_boxes, so it is destroyed before the service it
    // was given.
    std::optional<TScopedRegistration<IUiService>> m_ui;
    CFileDialogRequest m_request;
};

TEST_F(CAppObjStlExportTest, TheDialogOffersTheShownUnitAndWritesTheChosenOptions)
{
    AddBlock("Block1", 0.0);
    AddBlock("Block2", 0.05);
    const int shownUnit = Length().GetSelectedIndex();
    // Written in another unit than the one shown.
    const int other = Length().FindUnit(shownUnit == Length().FindUnit("in") ? "mm" : "in");
    // The index is later cast to std::size_t to subscript the unit list, where a negative value
    // would become a huge one.
    ASSERT_GE(other, 0);
    ASSERT_NE(other, shownUnit);
    const CUnitsTable& units = m_app->GetDocument()->GetUnitsTable();
    EXPECT_TRUE(ProbeCommand(m_app->GetCommandRoute(), ID_FILE_EXPORT_STL).m_enabled);

    const fs::path path = m_folder / "model.stl";
    Run(
        [&](CFileDialogRequest& request)
        {
            CFileDialogControl* unit = Control(request, CExportStlFileDialog::kDimensionsCombo);
            CFileDialogControl* format = Control(request, CExportStlFileDialog::kFormatCombo);
            CFileDialogControl* single = Control(request, CExportStlFileDialog::kSingleFileCheck);
            // Cancels the dialog instead of dereferencing a null control; Control has already
            // recorded the failure.
            if (!unit || !format || !single)
                return false;
            EXPECT_EQ(unit->selected, shownUnit);
            EXPECT_EQ(static_cast<int>(unit->items.size()), Length().GetUnitCount());
            // The list follows the quantity's unit order, which is why a unit index can be
            // assigned directly to the control's selection below.
            EXPECT_EQ(unit->items[static_cast<std::size_t>(other)],
                      Length().GetUnit(other)->GetName());
            EXPECT_EQ(format->items, (std::vector<CString>{"STL Binary", "STL Ascii"}));
            EXPECT_EQ(format->selected, 0);
            EXPECT_EQ(single->text, "Save &all components in a single file");
            EXPECT_FALSE(single->checked);
            unit->selected = other;
            format->selected = 1;
            single->checked = true;
            request.paths = {CString(path.c_str())};
            return true;
        });
    EXPECT_FALSE(m_request.open);
    EXPECT_TRUE(m_request.overwritePrompt);
    EXPECT_EQ(m_request.title, "Export Model in STL Format");
    EXPECT_EQ(m_request.acceptLabel, "&Export");
    ASSERT_FALSE(m_request.filters.empty());
    EXPECT_EQ(m_request.filters[0].second, "*.stl");
    EXPECT_TRUE(m_boxes.GetBoxes().empty());

    // One ASCII file of both blocks, in the chosen unit; the shown unit is left as it was.
    std::ifstream in(path);
    std::string first;
    in >> first;
    EXPECT_EQ(first, "solid");
    CStlImportData data;
    ASSERT_TRUE(ReadStlFile(data, path.c_str()));
    // Two blocks of six faces, two triangles to a face: 2 x 6 x 2 = 24.
    EXPECT_EQ(data.m_triangles.GetCount(), 24);
    // The second block starts at 0.05 and is 0.01 long, so the pair spans 0.06 in x; both are 0.03
    // high. The tolerances are relative, so they suit either unit.
    const double length = units.ToUnit(kLength, other, 0.06, false);
    const double height = units.ToUnit(kLength, other, 0.03, false);
    EXPECT_NEAR(data.m_max[0] - data.m_min[0], length, 1e-4 * length);
    EXPECT_NEAR(data.m_max[2] - data.m_min[2], height, 1e-4 * height);
    EXPECT_EQ(Length().GetSelectedIndex(), shownUnit);
}

TEST_F(CAppObjStlExportTest, ByDefaultEachObjectGetsABinaryFileOfItsOwn)
{
    AddBlock("Block1", 0.0);
    AddBlock("Block2", 0.05);
    const fs::path path = m_folder / "parts.stl";
    Run(
        [&](CFileDialogRequest& request)
        {
            request.paths = {CString(path.c_str())};
            return true;
        });
    // The chosen path serves only as a pattern: parts.stl with Block1 gives parts-Block1.stl, and
    // no file takes the plain name.
    EXPECT_FALSE(fs::exists(path));
    for (const char* name : {"parts-Block1.stl", "parts-Block2.stl"})
    {
        SCOPED_TRACE(name);
        // Must stop here when the file is absent, because this form of file_size throws on a
        // missing file.
        ASSERT_TRUE(fs::exists(m_folder / name));
        // Binary STL has an 80-byte header, a 4-byte count and 50 bytes per triangle, so one block
        // of 12 triangles takes 684 bytes.
        EXPECT_EQ(fs::file_size(m_folder / name), 84u + 50u * 12u);
    }
}

TEST_F(CAppObjStlExportTest, TheOfferedNameIsTheProjectPathWithoutItsExtension)
{
    // Never saved: the new project's own name, in the folder it would be saved in.
    Run([](CFileDialogRequest&) { return false; });
    // Nine characters include the slash, so a bare name without a folder would fail too.
    EXPECT_EQ(m_request.fileName.Right(9), "/Untitled") << m_request.fileName;
    // Only a dot in the last path component starts an extension, so v1.2 stays whole, and only the
    // last extension goes: box.old.hcc becomes box.old.
    const struct
    {
        const char* project;
        const char* offered;
    } cases[] = {
        {"/data/box.hcc", "/data/box"},
        {"/data/v1.2/box", "/data/v1.2/box"},
        {"/data/box.old.hcc", "/data/box.old"},
    };
    for (const auto& each : cases)
    {
        SCOPED_TRACE(each.project);
        m_app->GetDocument()->SetPathName(each.project, FALSE);
        Run([](CFileDialogRequest&) { return false; });
        EXPECT_EQ(m_request.fileName, each.offered);
    }
    EXPECT_TRUE(fs::is_empty(m_folder) || !fs::exists(m_folder / "box.stl"));
}

TEST_F(CAppObjStlExportTest, AFileThatCannotBeWrittenIsNamedInABox)
{
    AddBlock("Block1", 0.0);
    // The folder "missing" is never created, so the file cannot be opened for writing.
    const fs::path path = m_folder / "missing" / "model.stl";
    Run(
        [&](CFileDialogRequest& request)
        {
            // With a single file the chosen path is the one written, so the box can be searched
            // for exactly that path; separate files would carry the object's name.
            Control(request, CExportStlFileDialog::kSingleFileCheck)->checked = true;
            request.paths = {CString(path.c_str())};
            return true;
        });
    // Fatal, because the next check reads the first box.
    ASSERT_EQ(m_boxes.GetBoxes().size(), 1u);
    EXPECT_NE(m_boxes.GetBoxes()[0].text.Find(path.c_str()), -1) << m_boxes.GetBoxes()[0].text;
    EXPECT_FALSE(fs::exists(path));
}
} // namespace
