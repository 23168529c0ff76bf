// The heat pipe's dialog on a real document: caption from the kind name, the resistance check,
// the material and resistance OK stores, and Cancel after Apply.
#include "dialogs/properties/CPropDlgHPP.h"

#include "tests/dialogs/properties/ComponentDialogTestSupport.h"

#include "model/props/CProps_HPP.h"
#include "model/props/PropsKindTable.h"

#include <gtest/gtest.h>

namespace
{
// Puts a heat pipe into a document and works its property dialog through control ids, as a user
// would, then reads the property set back through Pipe(). One test runs a table of resistances and
// materials through OK, and each row ends with its dialog closed, by OK or by Cancel, before the
// next row opens one. The other stores known values, applies new ones and cancels.
class CPropDlgHPPTest : public CComponentDialogTest
{
protected:
    void SetUp() override
    {
        CComponentDialogTest::SetUp();
        Add(PROPS_HPP, "Pipe", TPoint3D(0.1, 0.01, 0.01));
    }
    CProps_HPP& Pipe() const { return Props<CProps_HPP>("Pipe"); }
};
} // namespace

TEST_F(CPropDlgHPPTest, ResistanceAndMaterialByCase)
{
    struct TCase
    {
        const char* resistance;
        int material;
        bool accepted;
    };
    // Zero itself is refused, while 1e-6 passes. The refused rows come last and pick material 1,
    // so they must leave the 1e-6 and material 2 of the second row untouched.
    const TCase cases[] = {{"0.2", 0, true}, {"1e-6", 2, true}, {"0", 1, false},
                           {"-0.5", 1, false}};
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.resistance);
        // Without this the second refused row would count two messages where one is expected.
        m_host.ClearMessageBoxes();
        const CProps_HPP before = Pipe();
        auto* dialog = Open<CPropDlgHPP>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(std::string(dialog->GetWindowText().GetString()), "Heat Pipe");
        ASSERT_TRUE(CHeadlessHost::Type(*dialog, CPropDlgHPP::IDC_RESISTANCE, c.resistance));
        ASSERT_TRUE(CHeadlessHost::Select(*dialog, CPropDlgHPP::IDC_MATERIAL_COMBO, c.material));
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
        if (c.accepted)
        {
            EXPECT_EQ(doc.GetEditDialog(), nullptr);
            EXPECT_EQ(Pipe().GetThermalResistance(), std::stod(c.resistance));
            EXPECT_EQ(Pipe().GetPipeMaterial(), c.material);
            continue;
        }
        ASSERT_EQ(Messages().size(), 1u);
        EXPECT_EQ(Messages()[0], "Please enter a number greater than 0.");
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
        EXPECT_EQ(Pipe().GetThermalResistance(), before.GetThermalResistance());
        EXPECT_EQ(Pipe().GetPipeMaterial(), before.GetPipeMaterial());
    }
}

TEST_F(CPropDlgHPPTest, CancelAfterApplyGivesTheValuesBack)
{
    Pipe().SetThermalResistance(0.5);
    Pipe().SetPipeMaterial(0);
    auto* dialog = Open<CPropDlgHPP>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(CHeadlessHost::Type(*dialog, CPropDlgHPP::IDC_RESISTANCE, "0.9"));
    ASSERT_TRUE(CHeadlessHost::Select(*dialog, CPropDlgHPP::IDC_MATERIAL_COMBO, 2));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, CPropDlgBase::kApplyCommand));
    // Shows that Apply had really written to the pipe, so the 0.5 after Cancel is a restored value
    // and not one that never changed.
    EXPECT_EQ(Pipe().GetThermalResistance(), 0.9);
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
    EXPECT_EQ(Pipe().GetThermalResistance(), 0.5);
    EXPECT_EQ(Pipe().GetPipeMaterial(), 0);
}
