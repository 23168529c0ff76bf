// Properties on an inserted inclined block: the solid-block dialog on the segments' material,
// Apply and OK rebuilding the segments from it as one undo step, Cancel after Apply giving
// the material and the segments back, and a block whose material is not a solid opening none.
#include "dialogs/parametric/CInclinedMaterialDlg.h"

#include "tests/dialogs/parametric/ParametricDialogTestSupport.h"

#include "dialogs/properties/ThermalDialogIds.h"

#include "objects/parametric/CInclinedObj.h"
#include "objects/parametric/CInclinedObjLayout.h"

#include "model/tree/CCompObj.h"

#include <gtest/gtest.h>

namespace
{
class CInclinedMaterialDlgTest : public CParametricDialogTest
{
protected:
    void SetUp() override
    {
        CParametricDialogTest::SetUp();
        CParametricObj* object = Insert(33011);
        ASSERT_NE(object, nullptr);
        m_name = object->GetName().str();
    }
    CInclinedObj& Block() const { return *dynamic_cast<CInclinedObj*>(Interior(m_name.c_str())); }
    CProps_SBL& Material() const
    {
        return *dynamic_cast<CProps_SBL*>(Block().GetInclinedLayout()->MaterialProps.Get());
    }
    /// The power of each segment's own copy of the material.
    std::vector<double> SegmentPowers() const
    {
        std::vector<double> powers;
        for (const CNodeObj* part : Parts(Block()))
        {
            const auto* segment = dynamic_cast<const CCompObj*>(part);
            const auto* props =
                segment ? dynamic_cast<const CProps_SBL*>(segment->GetProps()) : nullptr;
            powers.push_back(props ? props->GetHeatSource().GetTemperaturePower()
                                         .GetIndependentValue()
                                   : -1.0);
        }
        return powers;
    }
    static bool AllAre(const std::vector<double>& values, double expected)
    {
        for (double value : values)
            if (value != expected)
                return false;
        return !values.empty();
    }

    std::string m_name;
};
} // namespace

TEST_F(CInclinedMaterialDlgTest, ApplyAndOkRebuildTheSegmentsAsOneUndoStep)
{
    const std::vector<double> before = SegmentPowers();
    ASSERT_FALSE(before.empty());
    const double original = before.front();
    const int records = doc.GetUndo().GetRecordCount();
    auto* dialog = Open<CInclinedMaterialDlg>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(&dialog->GetObject(), &Block());
    CPropPanelHeatTransferSBL& panel = dialog->GetHeatTransferPanel();
    ASSERT_TRUE(CHeadlessHost::Type(panel, thermal::IDC_POWER, "12"));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, CPropDlgBase::kApplyCommand));
    // The material and every segment made from it carry the new value at once.
    EXPECT_EQ(Material().GetHeatSource().GetTemperaturePower().GetIndependentValue(), 12.0);
    EXPECT_TRUE(AllAre(SegmentPowers(), 12.0));
    EXPECT_EQ(SegmentPowers().size(), before.size());
    ASSERT_TRUE(CHeadlessHost::Type(panel, thermal::IDC_POWER, "15"));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    EXPECT_TRUE(AllAre(SegmentPowers(), 15.0));
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), records + 1);
    doc.GetUndo().OnEditUndo();
    EXPECT_TRUE(AllAre(SegmentPowers(), original));

    // Cancel after Apply: the material and the segments come back, no step is left.
    const int kept = doc.GetUndo().GetRecordCount();
    dialog = Open<CInclinedMaterialDlg>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(CHeadlessHost::Type(dialog->GetHeatTransferPanel(), thermal::IDC_POWER, "20"));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, CPropDlgBase::kApplyCommand));
    EXPECT_TRUE(AllAre(SegmentPowers(), 20.0));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
    EXPECT_EQ(Material().GetHeatSource().GetTemperaturePower().GetIndependentValue(), original);
    EXPECT_TRUE(AllAre(SegmentPowers(), original));
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), kept);
}

TEST_F(CInclinedMaterialDlgTest, NoDialogWithoutASolidMaterial)
{
    // A block read from a file may hold a set of another kind, or none: Properties opens
    // nothing rather than editing the wrong set.
    CInclinedObjLayout& layout = *Block().GetInclinedLayout();
    layout.MaterialProps = ObjRefHolder<CModelProps>();
    EXPECT_EQ(CInclinedMaterialDlg::Make(Block(), &doc, nullptr), nullptr);
    EXPECT_EQ(Block().EditProperties(&doc, nullptr), 0);
}
