// The material picker: the closest material for the caller's mask preselected, only the
// admitted kinds offered, the last chosen name used without a current material (the library's
// one winning), the surface values in surface mode, the choice read back, and a material picked
// in the library dialog taken over.
#include "dialogs/editing/CSelectMaterialDlg.h"

#include "dialogs/editing/CEditMaterialsDlg.h"

#include "tests/dialogs/editing/MaterialsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace
{
using PickDlg = CSelectMaterialDlg;

// The tests describe a material by its values, let the picker find the closest one, and check both
// what the dialog showed and which object it returned. Run opens the dialog, takes a snapshot of
// its controls, lets the test's callback act, then presses OK or Cancel. Results are compared by
// pointer, which tells apart materials that share a name. The masks choose which properties count
// in the search; kAll sets every bit.
constexpr unsigned int kAll = ~0u;
/// Solids: only the three conductivities count.
constexpr unsigned int kConductivities = 0x07;

// Adds an open library with one solid and one surface to the materials of the base fixture, so the
// searches run over built-in and library entries together.
class CSelectMaterialDlgTest : public CMaterialsDialogTest
{
protected:
    void SetUp() override
    {
        CMaterialsDialogTest::SetUp();
        CMaterialsContainer& library = m_materials.OpenLibrary("/data/mine.sml");
        library.Add(MakeSolid("Board", 8, 0.3, 1900.0, 1200.0).release());
        // Close to the surface values the surface test asks for, 0.79 and 0.61, so it is expected
        // as the preselection there.
        library.Add(MakeMaterial<CMaterialSurface>("Anodised", {{kMatPropEmissivity, 0.8},
                                                                {kMatPropSolarAbsorptivity, 0.6}})
                        .release());
    }

    // State of the dialog as it opened, taken before the callback runs. Later changes have to be
    // read by the callback itself or from the dialog's getters.
    struct TShown
    {
        std::vector<std::string> materials;
        std::string material;
        std::string surface;
        // Stays -1 if the handler never ran, which no expected page matches.
        int page = -1;
        bool surfaceEnabled = false;
        std::string emissivity;
    };

    /// Runs the picker; `act` may change the selection before OK (or Cancel when it says).
    TShown Run(PickDlg& dialog, const std::function<bool(PickDlg&)>& act = nullptr)
    {
        TShown shown;
        m_host.OnModal(
            [&](CDialog& d)
            {
                CComboBox* combo = static_cast<CComboBox*>(d.GetDlgItem(PickDlg::IDC_MATERIAL));
                for (int i = 0; i < combo->GetCount(); ++i)
                {
                    CString text;
                    combo->GetLBText(i, text);
                    shown.materials.emplace_back(text.GetString());
                }
                // Sorted so that the expected lists do not depend on the order in the combo box.
                std::sort(shown.materials.begin(), shown.materials.end());
                shown.material = d.GetDlgItemText(PickDlg::IDC_MATERIAL).GetString();
                shown.surface = d.GetDlgItemText(PickDlg::IDC_SURFACE).GetString();
                shown.page = dialog.GetShownPage();
                shown.surfaceEnabled = d.GetDlgItem(PickDlg::IDC_SURFACE)->IsWindowEnabled();
                shown.emissivity = d.GetDlgItemText(PickDlg::IDC_EMISSIVITY).GetString();
                // Comes after the snapshot on purpose. Without a callback the dialog is simply
                // accepted; a callback that returns false cancels it.
                const bool ok = !act || act(dialog);
                CHeadlessHost::Click(d, ok ? IDOK : IDCANCEL);
            });
        (void)dialog.DoModal();
        return shown;
    }
};
} // namespace

TEST_F(CSelectMaterialDlgTest, TheClosestAdmittedMaterialForTheMaskIsPreselected)
{
    // Conductivity of Alloy A, density and heat capacity of Copper.
    const auto probe = MakeSolid("", 0, 100.0, 8900.0, 385.0);
    // The null entry ends the list of admitted classes.
    const CRuntimeClass* const solids[] = {RUNTIME_CLASS(CMaterialSolid), nullptr};
    struct TCase
    {
        unsigned int mask;
        const char* preselected;
    };
    // The probe mixes two materials. With all bits set, the matching density 8900 and heat
    // capacity 385 outweigh the conductivity and Copper wins; with 0x07 only the conductivity of
    // 100 counts, which is Alloy A's.
    const TCase cases[] = {{kAll, "Copper"}, {kConductivities, "Alloy A"}};
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.preselected);
        PickDlg dialog(nullptr, probe.get(), 0, nullptr, c.mask);
        dialog.SetAdmittedKinds(solids);
        const TShown shown = Run(dialog);
        // Board comes from the library, the others are built in. Surfaces, liquids and the wax are
        // missing because only solids are admitted.
        EXPECT_EQ(shown.materials,
                  (std::vector<std::string>{"Alloy A", "Alloy B", "Board", "Copper"}));
        EXPECT_EQ(shown.material, c.preselected);
        EXPECT_EQ(shown.page, 0);
        EXPECT_FALSE(shown.surfaceEnabled) << "no surface mode";
        ASSERT_NE(dialog.GetSelectedMaterial(), nullptr);
        // Compares the object itself, so a copy with equal values would not pass.
        EXPECT_EQ(dialog.GetSelectedMaterial(), BuiltIn(c.preselected));
    }
}

TEST_F(CSelectMaterialDlgTest, WithoutCurrentMaterialTheLastChosenNameWinsInTheLibrary)
{
    // A library material of a built-in name: listed twice, told apart by the item data.
    const CMaterialObj* libraryCopper =
        m_materials.m_library->GetContent()->GetAt(
            m_materials.m_library->GetContent()->InsertNear(
                MakeSolid("Copper", 8, 380.0, 8800.0, 390.0).release(), nullptr, false));
    const CRuntimeClass* const solids[] = {RUNTIME_CLASS(CMaterialSolid), nullptr};
    // No material and no surface are given, so there are no values to search by and the last names
    // decide.
    PickDlg dialog(nullptr, nullptr, 0, nullptr, kAll);
    dialog.SetAdmittedKinds(solids);
    dialog.SetLastNames("Copper", "");
    std::string shownConductivity;
    const TShown shown = Run(dialog,
                             [&](PickDlg& d)
                             {
                                 // Read from the page while the dialog is open. The 380 was given
                                 // to the library's Copper above, so the page shows the same entry
                                 // that is returned.
                                 shownConductivity =
                                     d.GetPage(0).GetDlgItemText(12525).GetString();
                                 return true;
                             });
    // Both entries carry the same text, so the name cannot show which one was chosen; the pointer
    // check below does.
    EXPECT_EQ(std::count(shown.materials.begin(), shown.materials.end(), "Copper"), 2);
    EXPECT_EQ(dialog.GetSelectedMaterial(), libraryCopper);
    EXPECT_EQ(shownConductivity, "380");
}

TEST_F(CSelectMaterialDlgTest, SurfaceModeShowsTheClosestSurfaceAndReadsBothBack)
{
    const auto solid = MakeSolid("", 0, 390.0, 8900.0, 385.0);
    const auto surface = MakeMaterial<CMaterialSurface>(
        "", {{kMatPropEmissivity, 0.79}, {kMatPropSolarAbsorptivity, 0.61}});
    const CRuntimeClass* const solids[] = {RUNTIME_CLASS(CMaterialSolid), nullptr};
    // The 1 turns surface mode on; the other tests pass 0, and the first one checks that the
    // surface combo is disabled then.
    PickDlg dialog(nullptr, solid.get(), 1, surface.get(), kAll);
    dialog.SetAdmittedKinds(solids);
    std::string absorptivity;
    const TShown shown = Run(dialog,
                             [&](PickDlg& d)
                             {
                                 // The user picks the other finish.
                                 auto* combo =
                                     static_cast<CComboBox*>(d.GetDlgItem(PickDlg::IDC_SURFACE));
                                 // The search starts from the beginning with -1 and needs the
                                 // whole text to match.
                                 const int paint = combo->FindStringExact(-1, "Paint");
                                 EXPECT_TRUE(CHeadlessHost::Select(d, PickDlg::IDC_SURFACE, paint));
                                 // Read after the selection, so it must already be Paint's 0.5 and
                                 // no longer the 0.6 of Anodised.
                                 absorptivity = d.GetDlgItemText(PickDlg::IDC_ABSORPTIVITY).GetString();
                                 return true;
                             });
    EXPECT_TRUE(shown.surfaceEnabled);
    // The snapshot was taken before Paint was chosen, so it still holds the preselected finish,
    // while GetSelectedSurface below gives the final one.
    EXPECT_EQ(shown.surface, "Anodised");
    EXPECT_EQ(shown.emissivity, "0.8");
    EXPECT_EQ(shown.material, "Copper");
    EXPECT_EQ(absorptivity, "0.5");
    EXPECT_EQ(dialog.GetSelectedMaterial(), BuiltIn("Copper"));
    EXPECT_EQ(dialog.GetSelectedSurface(), BuiltIn("Paint"));
}

// No admitted kinds are set here, so the selection can move from a liquid to a material of another
// kind.
TEST_F(CSelectMaterialDlgTest, AMaterialPickedInTheLibraryBecomesTheSelection)
{
    const auto liquid = MakeMaterial<CMaterialLiquid>("", {{kMatPropConductivity, 0.6},
                                                          {kMatPropDensity, 998.0},
                                                          {kMatPropHeatCapacity, 4180.0},
                                                          {kMatPropDynamicViscosity, 1e-3}});
    // The expansion coefficient, which neither side sets, left out.
    PickDlg dialog(nullptr, liquid.get(), 0, nullptr, 0x0F);
    std::string before;
    const TShown shown = Run(dialog,
                             [&](PickDlg& d)
                             {
                                 // Keeps the preselection from before the library dialog replaces
                                 // it.
                                 before = d.GetDlgItemText(PickDlg::IDC_MATERIAL).GetString();
                                 // In the library dialog the user selects the wax.
                                 m_host.OnModal(
                                     [&](CDialog& library)
                                     {
                                         auto& lib = static_cast<CEditMaterialsDlg&>(library);
                                         CTreeCtrl& tree = lib.GetTree();
                                         // Walks the groups under the standard root by their text,
                                         // so the test does not depend on where PCM stands among
                                         // them.
                                         HTREEITEM pcm = tree.GetChildItem(lib.GetStandardRoot());
                                         while (pcm && tree.GetItemText(pcm) != "PCM")
                                             pcm = tree.GetNextSiblingItem(pcm);
                                         // The first entry of the group is the one expected back
                                         // as Wax.
                                         EXPECT_TRUE(tree.SelectItem(tree.GetChildItem(pcm)));
                                         // The library is left with Cancel, and the material
                                         // selected in its tree is still taken over.
                                         CHeadlessHost::Click(library, IDCANCEL);
                                     });
                                 // The handler for the library dialog has to be registered before
                                 // this click, because the click opens that dialog and the handler
                                 // closes it again while the picker is still up.
                                 EXPECT_TRUE(CHeadlessHost::Click(d, PickDlg::IDC_LIBRARY));
                                 return true;
                             });
    EXPECT_EQ(before, "Water");
    // The snapshot shows the page of the liquid, 1; after the wax is taken over the dialog reports
    // page 3.
    EXPECT_EQ(shown.page, 1);
    EXPECT_EQ(dialog.GetSelectedMaterial(), BuiltIn("Wax"));
    EXPECT_EQ(dialog.GetShownPage(), 3);
}
