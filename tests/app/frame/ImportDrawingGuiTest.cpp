// File, Import, IC Package File and the Import DXF file command in the running program, as a
// user goes through them: the package file chosen in the open chooser becomes a group of its
// boxes; the drawing chosen in the chooser, the "DXF Import Options" dialog set to Entities and
// the "Component Type" dialog for the solid shapes and then for the first planar one (with
// "&Assume this type for all components" ticked) give the group of the drawing's shapes. Each
// import is one undo step. The dialogs and the main window are saved as pictures (kept in the
// folder SORVIK_SCREENSHOT names, when set).
#include "tests/app/frame/DialogCloser.h"
#include "tests/app/frame/MainFrameGuiSession.h"
#include "tests/platform/SourceFolder.h"
#include "tests/platform/TempFolder.h"
#include "tests/platform/wx/WxFileChooserDriver.h"

#include "document/CDocUndo.h"
#include "document/CSorvikDoc.h"

#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CContainerObj.h"
#include "model/tree/CGroupObj.h"

#include "foundation/CommandIds.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/wx.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

constexpr UINT kImportDxf = 32807;
constexpr int kAssumeForAll = 10074;
constexpr int kShapeName = 10076;
constexpr int kKinds = 10080;
constexpr int kEntities = 10077;

/// The bytes of an IC package file: little-endian counts and name lengths, float64 values.
class CIcpBytes
{
public:
    CIcpBytes& Int(std::int32_t value)
    {
        const auto bits = static_cast<std::uint32_t>(value);
        for (int i = 0; i < 4; ++i)
            text.push_back(static_cast<char>(bits >> (8 * i)));
        return *this;
    }
    CIcpBytes& Record(const std::string& name, std::initializer_list<double> values)
    {
        Int(static_cast<std::int32_t>(name.size()));
        text += name;
        for (const double v : values)
        {
            std::uint64_t bits = 0;
            std::memcpy(&bits, &v, sizeof bits);
            for (int i = 0; i < 8; ++i)
                text.push_back(static_cast<char>(bits >> (8 * i)));
        }
        return *this;
    }
    std::string text;
};

/// Answers the next open chooser with `path`; `chosen` tells whether the chooser took it.
std::function<void()> ChooseInChooser(CFileDialogHook& hook, const TChooserDriver& driver,
                                      const fs::path& path, bool& chosen)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    auto answer = std::make_shared<std::function<void()>>();
    *answer = [&hook, &driver, path, &chosen, deadline, answer]
    {
        // The answer holds itself while it waits; once done it lets go (after this call).
        const auto done = [answer] { wxTheApp->CallAfter([answer] { *answer = nullptr; }); };
        if (!hook.dialog || !driver.isMapped(hook.dialog->GetHandle()))
        {
            if (!GaveUpOn(hook, deadline))
                wxTheApp->CallAfter(*answer);
            else
                done();
            return;
        }
        chosen = driver.setFilename(hook.dialog->GetHandle(), path.c_str()) != 0;
        Pump();
        driver.respond(hook.dialog->GetHandle(), TChooserDriver::kAccept);
        hook.dialog = nullptr;
        done();
    };
    return [answer] { (*answer)(); };
}

wxString SelectedKind(wxDialog& dialog)
{
    auto* list = wxDynamicCast(dialog.FindWindow(kKinds), wxListBox);
    return list ? list->GetStringSelection() : wxString();
}
} // namespace

TEST(ImportDrawingGuiTest, PackageFileAndDrawingBecomeGroupsOfComponents)
{
    ASSERT_TRUE(StartWxForTests());
    const TempFolder testFolder("import-drawing-gui");
    const fs::path folder = testFolder.Path();
    // Two blocks, a thin heat source and a thin plate.
    CIcpBytes icp;
    icp.Int(2)
        .Record("Die", {0.002, 0.008, 0.002, 0.008, 0.001, 0.0015, 150, 150, 150, 2330, 700})
        .Record("Body", {0, 0.01, 0, 0.01, 0, 0.001, 0.8, 0.8, 0.8, 1900, 1100});
    icp.Int(1).Record("Junction", {0.004, 0.006, 0.004, 0.006, 0.0015, 0.0015, 2.5});
    icp.Int(1).Record("Lid", {0, 0.01, 0, 0.01, 0.002, 0.002, 0.0003, 390});
    std::ofstream(folder / "chip.icp", std::ios::binary) << icp.text;
    fs::copy_file(SourceFolderOf(__FILE__) / ".." / ".." / "exchange" / "artwork" / "dxfboxes" /
                      "shapes.dxf",
                  folder / "shapes.dxf");

    const TChooserDriver driver;
    ASSERT_NE(driver.setFilename, nullptr);
    CFileDialogHook hook;
    CDialogCloser closer;
    RunSession(
        folder,
        [&](CAppObj& app, CWxMainFrame& frame)
        {
            CSorvikDoc* doc = app.GetCurrentDocument();
            ASSERT_NE(doc, nullptr);
            CContainerObj* objects = doc->GetComponentsRoot();
            const int before = objects->GetChildCount();
            int records = doc->GetUndo().GetRecordCount();

            // File > Import > IC Package File...
            bool chosen = false;
            wxTheApp->CallAfter(ChooseInChooser(hook, driver, folder / "chip.icp", chosen));
            ASSERT_TRUE(ChooseMenu(frame, "File", "IC Package File..."));
            EXPECT_TRUE(chosen);
            ASSERT_EQ(objects->GetChildCount(), before + 1);
            const CNodeObj* package = objects->GetChild(before);
            EXPECT_EQ(package->GetName(), "chip");
            ASSERT_EQ(package->AsGroupObj()->GetChildCount(), 4);
            EXPECT_EQ(package->AsGroupObj()->GetChild(0)->GetName(), "Body") << "largest first";
            EXPECT_EQ(PropsCodeOf(package->AsGroupObj()->GetChild(2)), PROPS_HS2);
            EXPECT_EQ(PropsCodeOf(package->AsGroupObj()->GetChild(3)), PROPS_PLT);
            EXPECT_EQ(doc->GetCurrentObject(), package);
            EXPECT_EQ(doc->GetUndo().GetRecordCount(), ++records);
            Pump();
            Capture(frame, "import-icp-main-window.png");

            // Import DXF file: Entities; the three solid shapes asked about and kept as
            // solid blocks, then the first planar one made a 2-D heat source for all.
            closer.Expect("DXF Import Options", IDOK,
                          [](wxDialog& dialog)
                          {
                              // As it opens: on Layers.
                              Capture(dialog, "dxf-import-options.png");
                              ChooseRadio(dialog, kEntities);
                          });
            for (const char* solid : {"SOLID1", "3DFACE2", "POLYLINE3"})
                closer.Expect("Component Type", IDOK,
                              [solid](wxDialog& dialog)
                              {
                                  EXPECT_EQ(SelectedKind(dialog), "Solid Block") << solid;
                                  wxWindow* name = dialog.FindWindow(kShapeName);
                                  ASSERT_NE(name, nullptr);
                                  EXPECT_EQ(name->GetLabel(), solid);
                                  if (std::strcmp(solid, "SOLID1") == 0)
                                      Capture(dialog, "dxf-component-type-solid.png");
                              });
            closer.Expect("Component Type", IDOK,
                          [](wxDialog& dialog)
                          {
                              EXPECT_EQ(SelectedKind(dialog), "Plate");
                              auto* list = wxDynamicCast(dialog.FindWindow(kKinds), wxListBox);
                              ASSERT_NE(list, nullptr);
                              EXPECT_EQ(list->FindString("Solid Block"), wxNOT_FOUND)
                                  << "only planar kinds for a planar shape";
                              list->SetStringSelection("Heat Source 2D");
                              wxCommandEvent select(wxEVT_LISTBOX, kKinds);
                              select.SetEventObject(list);
                              select.SetInt(list->GetSelection());
                              list->GetEventHandler()->ProcessEvent(select);
                              auto* all =
                                  wxDynamicCast(dialog.FindWindow(kAssumeForAll), wxCheckBox);
                              ASSERT_NE(all, nullptr);
                              all->SetValue(true);
                              wxCommandEvent tick(wxEVT_CHECKBOX, kAssumeForAll);
                              tick.SetEventObject(all);
                              tick.SetInt(1);
                              all->GetEventHandler()->ProcessEvent(tick);
                              Pump();
                              Capture(dialog, "dxf-component-type-planar.png");
                          });
            chosen = false;
            wxTheApp->CallAfter(ChooseInChooser(hook, driver, folder / "shapes.dxf", chosen));
            EXPECT_TRUE(app.GetCommandRoute().OnCmdMsg(kImportDxf, CN_COMMAND, nullptr, nullptr));
            Pump();
            EXPECT_TRUE(chosen);
            EXPECT_TRUE(closer.Done());
            ASSERT_EQ(objects->GetChildCount(), before + 2);
            const CNodeObj* drawing = objects->GetChild(before + 1);
            EXPECT_EQ(drawing->GetName(), "shapes.dxf");
            const char* const names[] = {"SOLID1", "3DFACE2", "POLYLINE3", "CIRCLE4", "ARC5"};
            const int kinds[] = {PROPS_SBL, PROPS_SBL, PROPS_SBL, PROPS_HS2, PROPS_HS2};
            ASSERT_EQ(drawing->AsGroupObj()->GetChildCount(), 5);
            for (int i = 0; i < 5; ++i)
            {
                const CNodeObj* shape = drawing->AsGroupObj()->GetChild(i);
                EXPECT_EQ(shape->GetName(), names[i]);
                EXPECT_EQ(PropsCodeOf(shape), kinds[i]) << names[i];
                EXPECT_EQ(GeomCodeOf(shape), i < 3 ? GEOM_BOX : GEOM_RECT) << names[i];
            }
            EXPECT_EQ(doc->GetCurrentObject(), drawing);
            EXPECT_EQ(doc->GetUndo().GetRecordCount(), ++records);
            Pump();
            Capture(frame, "import-dxf-main-window.png");
        });
}
