// The heat source dialog on a real document: the power type chosen in it reaches the heat
// source only with Apply or OK, together with its power and the Joule values; Cancel keeps
// the heat source as it was; the dialog is headed by the kind name.
#include "dialogs/properties/CPropDlgHSx.h"

#include "dialogs/properties/CPropDlgJoule.h"
#include "dialogs/properties/ThermalDialogIds.h"

#include "tests/dialogs/properties/ThermalDialogTestSupport.h"

#include "model/props/CProps_HSx.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"

#include "foundation/CommandIds.h"

#include <gtest/gtest.h>

using namespace thermal;

namespace
{
// Builds a document with a 3D and a 2D heat source and drives their dialog from opening to OK,
// Apply or Cancel. Open() makes the named source current before it calls OpenProperties(), and
// Source() reads the model directly, so the checks can tell what the dialog holds from what the
// source has received. Menu answers and modal handlers are set up before the click that uses them,
// because the nested menu or dialog is served during that click.
class CPropDlgHSxTest : public CThermalDialogTest
{
protected:
    void SetUp() override
    {
        CThermalDialogTest::SetUp();
        // The kind decides shape and thickness together: the 3D source is a box 0.1 deep, the 2D
        // one a rectangle with a depth of 0.
        for (const auto& [kind, name] : {std::pair{PROPS_HS3, "Source3"},
                                         std::pair{PROPS_HS2, "Source2"}})
        {
            ObjRefHolder<CCompObj> source =
                CreateComponent(kind, kind == PROPS_HS3 ? GEOM_BOX : GEOM_RECT);
            ASSERT_TRUE(source);
            source->SetName(name);
            source->SetSize(TPoint3D(0.1, 0.1, kind == PROPS_HS3 ? 0.1 : 0.0));
            doc.GetPackageRoot()->GetInterior()->AddChild(source.Get());
        }
    }
    CProps_HSx& Source(const char* name = "Source3") const
    {
        return *dynamic_cast<CProps_HSx*>(dynamic_cast<CCompObj*>(Interior(name))->GetProps());
    }
    CPropDlgHSx* Open(const char* name = "Source3")
    {
        // EXPECT is used here because the ASSERT macros need a function returning void; callers
        // test the returned pointer for null themselves.
        EXPECT_EQ(doc.SetCurrentObject(Interior(name), true, true, true), 1);
        auto* dialog = dynamic_cast<CPropDlgHSx*>(OpenProperties());
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }
};
} // namespace

TEST_F(CPropDlgHSxTest, TheTypeReachesTheHeatSourceOnlyWithApplyOrOk)
{
    Source().SetPower(4.0);
    CPropDlgHSx* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(std::string(dialog->GetWindowText().GetString()), "Heat Source 3D");
    m_propHost.menuAnswers = {ID_POWER_JOULE};
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDC_POWER_TYPE));
    m_host.OnModal(
        [](CDialog& joule)
        {
            ASSERT_TRUE(CHeadlessHost::Type(joule, CPropDlgJoule::IDC_CURRENT, "3"));
            ASSERT_TRUE(CHeadlessHost::Click(joule, IDOK));
        });
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDC_JOULE_EDIT));
    // OK in the Joule dialog has handed the 3 only to the outer dialog, so the source still has
    // its constant mode and a current of 0.
    EXPECT_EQ(Source().GetMode(), HEAT_SOURCE_CONSTANT) << "not before Apply";
    EXPECT_EQ(Source().GetCurrent(), 0.0);
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
    EXPECT_EQ(Source().GetMode(), HEAT_SOURCE_CONSTANT) << "Cancel keeps the type";
    EXPECT_EQ(Source().GetCurrent(), 0.0);

    dialog = Open();
    ASSERT_NE(dialog, nullptr);
    m_propHost.menuAnswers = {ID_POWER_JOULE};
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDC_POWER_TYPE));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, CPropDlgBase::kApplyCommand));
    EXPECT_EQ(Source().GetMode(), HEAT_SOURCE_JOULE);
    // Clearing "Joule" returns to a constant; Cancel after that Apply gives Joule back.
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDC_JOULE_CHECK));
    EXPECT_TRUE(CThermalDialogTest::Shown(*dialog, IDC_POWER));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
    // Cancel returns to the mode the source had when this dialog was opened, constant, and not to
    // the Joule mode applied in between.
    EXPECT_EQ(Source().GetMode(), HEAT_SOURCE_CONSTANT) << "Apply undone by Cancel";
}

TEST_F(CPropDlgHSxTest, BothPowersCarryTheTypedConstantInEitherKind)
{
    for (const char* name : {"Source3", "Source2"})
    {
        SCOPED_TRACE(name);
        CPropDlgHSx* dialog = Open(name);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(std::string(dialog->GetWindowText().GetString()),
                  std::string(name) == "Source3" ? "Heat Source 3D" : "Heat Source 2D");
        ASSERT_TRUE(CHeadlessHost::Type(*dialog, IDC_POWER, "6.5"));
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
        // A single typed constant has to land in both the temperature and the time power, so 6.5
        // is expected twice.
        EXPECT_EQ(Source(name).GetTemperaturePower().GetIndependentValue(), 6.5);
        EXPECT_EQ(Source(name).GetTimePower().GetIndependentValue(), 6.5);
        EXPECT_EQ(Source(name).GetMode(), HEAT_SOURCE_CONSTANT);
    }
}
