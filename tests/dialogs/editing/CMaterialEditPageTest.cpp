// The material edit pages inside the library dialog: optional properties switched off and on,
// values typed in display units stored in SI (a temperature range without the offset), and
// every kind's fields stored and loaded again unchanged.
#include "dialogs/editing/CMaterialEditPage.h"

#include "dialogs/editing/CEditMaterialsDlg.h"

#include "tests/dialogs/editing/MaterialsTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{
// Fixture that works the pages through the whole library dialog: Run opens it, Add turns typed
// texts into a material, and Value reads a stored property back.
class CMaterialEditPageTest : public CMaterialsDialogTest
{
protected:
    void SetUp() override
    {
        CMaterialsDialogTest::SetUp();
        m_materials.OpenLibrary("/data/pages.sml");
    }

    /// Runs the library dialog with its library root selected.
    void Run(const std::function<void(CEditMaterialsDlg&)>& body)
    {
        // Created here so that the body gets the dialog with its own type, with no cast from the
        // CDialog the handler receives.
        CEditMaterialsDlg dialog(nullptr);
        m_host.OnModal(
            [&](CDialog& d)
            {
                EXPECT_TRUE(dialog.GetTree().SelectItem(dialog.GetLibraryRoot()));
                body(dialog);
                // Runs even when an ASSERT in the body fails, because that returns from the body
                // only. Without it nothing here would end the dialog and let DoModal return.
                CHeadlessHost::Click(d, IDCANCEL);
            });
        (void)dialog.DoModal();
    }
    /// Fills the page of a kind and adds the material under `name`; the new library material.
    static const CMaterialObj* Add(CEditMaterialsDlg& d, int kind, const char* name,
                                   std::initializer_list<std::pair<int, const char*>> fields)
    {
        // The kind comes first, as it decides which page the fields belong to. Fields not listed
        // keep what the page holds.
        CHeadlessHost::Select(d, CEditMaterialsDlg::IDC_TYPE, kind);
        CHeadlessHost::Type(d, CEditMaterialsDlg::IDC_NAME, name);
        for (const auto& [id, text] : fields)
            EXPECT_TRUE(CHeadlessHost::Type(d.GetPage(kind), id, text)) << id;
        CHeadlessHost::Click(d, CEditMaterialsDlg::IDC_ADD);
        // When the dialog refuses the input, the material that was current before is returned, so
        // a result that isn't null does not prove that one was added.
        return d.GetCurrentMaterial();
    }
    // Returns -1 for a null material as well as for an undefined property. That works as a marker
    // because the tests store no negative values.
    static double Value(const CMaterialObj* material, int property)
    {
        double value = -1.0;
        return material && material->GetDoubleProperty(property, &value) ? value : -1.0;
    }
};
} // namespace

// Switches density on, off and on again on one page, adding a material in the first two states, to
// tell what is stored from what the page merely remembers.
TEST_F(CMaterialEditPageTest, AnUncheckedOptionalPropertyIsStoredUndefinedAndComesBack)
{
    Run(
        [&](CEditMaterialsDlg& d)
        {
            CMaterialEditPage& page = d.GetPage(0);
            constexpr int kDensityCheck = 12533;
            constexpr int kDensity = 12504;
            CHeadlessHost::Click(page, kDensityCheck);
            // One click has made it defined, so the page starts with density switched off. The 3
            // is the page's index for this property, unrelated to the control ids.
            ASSERT_EQ(page.IsDefined(3), 1);
            EXPECT_TRUE(page.GetDlgItem(kDensity)->IsWindowEnabled());
            const CMaterialObj* with = Add(d, 0, "With", {{12525, "5"}, {12526, "5"},
                                                          {12527, "5"}, {kDensity, "1234"}});
            EXPECT_EQ(Value(with, kMatPropDensity), 1234.0);

            // Unchecked: the edit empties and turns off, the material has no density.
            CHeadlessHost::Click(page, kDensityCheck);
            EXPECT_EQ(page.GetDlgItemText(kDensity), "");
            EXPECT_FALSE(page.GetDlgItem(kDensity)->IsWindowEnabled());
            // Nothing is typed, so the material is made from what the page still holds, now
            // without a density.
            const CMaterialObj* without = Add(d, 0, "Without", {});
            // Needed before the next line, where a null material would give -1 as well and pass as
            // "undefined".
            ASSERT_NE(without, nullptr);
            EXPECT_EQ(Value(without, kMatPropDensity), -1.0);
            // Checked again: the last value typed is back.
            CHeadlessHost::Click(page, kDensityCheck);
            // The edit was emptied in between, so the page must keep the text elsewhere.
            EXPECT_EQ(page.GetDlgItemText(kDensity), "1234");
        });
}

// A temperature and a temperature difference need different conversions from Celsius: 50 becomes
// 50 + 273.15 = 323.15, while a range of 2 stays 2 and must not become 275.15.
TEST_F(CMaterialEditPageTest, DisplayUnitsAreStoredInSiAndARangeWithoutOffset)
{
    // Chosen before Run creates the dialog. The index is only a position in the unit list, so the
    // next line makes sure that it is Celsius.
    SelectTemperatureUnit(1);
    ASSERT_EQ(m_units->GetQuantity(kQuantityTemperature)->GetSelectedUnit()->GetName(), "C");
    Run(
        [&](CEditMaterialsDlg& d)
        {
            const CMaterialObj* pcm =
                Add(d, 4, "Melt", {{12543, "50"}, {12545, "2"}});
            EXPECT_NEAR(Value(pcm, kMatPropMeltingTemperature), 323.15, 1e-9);
            EXPECT_NEAR(Value(pcm, kMatPropMeltingRange), 2.0, 1e-12);
            // The start values of the page for the rest.
            EXPECT_EQ(Value(pcm, kMatPropLatentHeat), 173400.0);
            // A range of 0 is refused, named in the display unit.
            m_host.ClearMessageBoxes();
            // The refused material is not added, so the current one is still `pcm`.
            EXPECT_EQ(Add(d, 4, "Flat", {{12545, "0"}}), pcm);
            // The limit also has to be converted without the offset: taken as a temperature, 0 K
            // would read -273.15.
            EXPECT_EQ(Messages(), std::vector<std::string>{"Please enter a number greater than 0."});
        });
}

// For each kind the path is typed text, stored value, and text again after the page has been
// reloaded.
TEST_F(CMaterialEditPageTest, EveryKindStoresItsFieldsAndLoadsThemAgain)
{
    struct TCase
    {
        int kind;
        // Control id and text, worked through in order. A check box has to come before its edit,
        // as {12533, ""} before {12504, "900"}, because the edit is disabled until then.
        std::vector<std::pair<int, const char*>> fields;
        // Property and expected stored value; not every typed field needs an entry.
        std::vector<std::pair<int, double>> stored;
    };
    const TCase cases[] = {
        {1,
         {{12524, "0.5"}, {12533, ""}, {12504, "900"}},
         {{kMatPropConductivity, 0.5}, {kMatPropDensity, 900.0}}},
        {2,
         {{12519, "4"}, {12506, "5193"}, {12502, "2.58"}, {12500, "10.2"}},
         {{kMatPropMolecularMass, 4.0}, {kMatPropCollisionDiameter, 2.58},
          {kMatPropCharacteristicEnergy, 10.2}}},
        {3, {{12536, "0.3"}, {12537, "0.2"}}, {{kMatPropEmissivity, 0.3}, {kMatPropSolarAbsorptivity, 0.2}}},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.kind);
        Run(
            [&](CEditMaterialsDlg& d)
            {
                CHeadlessHost::Select(d, CEditMaterialsDlg::IDC_TYPE, c.kind);
                CMaterialEditPage& page = d.GetPage(c.kind);
                for (const auto& [id, text] : c.fields)
                {
                    // An empty text clicks the check box of an optional property.
                    if (*text)
                    {
                        EXPECT_TRUE(CHeadlessHost::Type(page, id, text)) << id;
                    }
                    else
                        EXPECT_TRUE(CHeadlessHost::Click(page, id)) << id;
                }
                CHeadlessHost::Type(d, CEditMaterialsDlg::IDC_NAME, "Made");
                CHeadlessHost::Click(d, CEditMaterialsDlg::IDC_ADD);
                const CMaterialObj* made = d.GetCurrentMaterial();
                ASSERT_NE(made, nullptr);
                // Checks that the class of the new material leads back to the kind whose page made
                // it.
                EXPECT_EQ(CEditMaterialsDlg::KindOf(made), c.kind);
                for (const auto& [property, value] : c.stored)
                {
                    EXPECT_DOUBLE_EQ(Value(made, property), value) << property;
                }
                // Selecting another material and this one again shows the stored texts.
                d.GetTree().SelectItem(d.GetLibraryRoot());
                // Going to the root and back makes the page load from the material; otherwise the
                // texts below could simply be those typed. The first child is the new material
                // only while the library holds no other.
                d.GetTree().SelectItem(d.GetTree().GetChildItem(d.GetLibraryRoot()));
                for (const auto& [id, text] : c.fields)
                {
                    if (*text)
                    {
                        // Compared as text, so the way to a number and back must not add or drop
                        // digits: "0.5" has to return as "0.5".
                        EXPECT_EQ(page.GetDlgItemText(id), text) << id;
                    }
                }
            });
        // Opened afresh for the next kind, so that its material is again the first child of the
        // root.
        m_materials.OpenLibrary("/data/pages.sml");
    }
}

// The coefficient is not among the values the page offers, so an update built from the page alone
// would lose it. It has to be carried over from the stored material.
TEST_F(CMaterialEditPageTest, TheHiddenExpansionCoefficientSurvivesAnUpdate)
{
    // release() hands the material over to the library's content, which is responsible for it from
    // here on.
    m_materials.m_library->GetContent()->Add(
        MakeMaterial<CMaterialLiquid>("Glycol", {{kMatPropConductivity, 0.25},
                                                 {kMatPropExpansionCoefficient, 0.0007}})
            .release());
    Run(
        [&](CEditMaterialsDlg& d)
        {
            // Update works on the selected material, so Glycol has to be picked in place of the
            // root that Run selects.
            EXPECT_TRUE(d.GetTree().SelectItem(d.GetTree().GetChildItem(d.GetLibraryRoot())));
            EXPECT_TRUE(CHeadlessHost::Type(d.GetPage(1), 12524, "0.3"));
            CHeadlessHost::Click(d, CEditMaterialsDlg::IDC_UPDATE);
            // Fetched after the update and not kept from before, as the update may have put
            // another object in its place.
            const CMaterialObj* glycol = d.GetCurrentMaterial();
            EXPECT_DOUBLE_EQ(Value(glycol, kMatPropConductivity), 0.3);
            EXPECT_DOUBLE_EQ(Value(glycol, kMatPropExpansionCoefficient), 0.0007);
            // The update must not turn a property that was undefined into a stored value either.
            EXPECT_EQ(Value(glycol, kMatPropDensity), -1.0) << "still undefined";
        });
}
