// Object Rotate through the document's command: the dialog's start state and axis choice,
// quarter turns about each axis giving a box block again, a slanted turn giving an imported
// body and its turn back, a turn too small to count, one undo step, and a turn of the
// slanted body about its other axes.
#include "dialogs/editing/CObjectRotateDlg.h"
#include "dialogs/editing/CEditToolCommands.h"

#include "tests/dialogs/editing/EditToolTestSupport.h"

#include "objects/parametric/CImportObj.h"

#include "model/looks/CVisualProps.h"
#include "model/props/CModelProps.h"
#include "model/tree/NodeFlags.h"

#include "foundation/CommandIds.h"
#include "foundation/dialogs/CUnitLabel.h"
#include "foundation/dialogs/DialogUtils.h"

#include <cmath>

namespace
{
constexpr double kTight = 1e-9;
constexpr int kAngle = CObjectRotateDlg::kQuantityAngle;

class CObjectRotateDlgTest : public CEditToolTest
{
protected:
    void SetUp() override
    {
        CEditToolTest::SetUp();
        TQuantityDef* angles = m_units->GetQuantity(kAngle);
        m_angleUnit = angles->GetSelectedIndex();
        for (int i = 0; i < angles->GetUnitCount(); ++i)
            if (angles->GetUnit(i)->GetName() == "deg")
                ASSERT_TRUE(angles->SetSelectedIndex(i));
        block->GetVisualProps()->SetColor(0x123456);
        block->ModifyFlags(NODE_WIREFRAME, 0);
        ASSERT_EQ(doc.SetCurrentObject(block, true, true, true), 1);
    }
    void TearDown() override
    {
        (void)m_units->GetQuantity(kAngle)->SetSelectedIndex(m_angleUnit);
        CEditToolTest::TearDown();
    }

    /// Runs Object Rotate on the current object, turning by `degrees` about `axis`.
    void Rotate(int axis, double degrees)
    {
        m_host.OnModal(
            [&](CDialog& d)
            {
                EXPECT_TRUE(CHeadlessHost::Click(d, CObjectRotateDlg::kRadios[axis]));
                EXPECT_TRUE(CHeadlessHost::Type(d, CObjectRotateDlg::kEdits[axis],
                                                FormatString("%g", degrees)));
                EXPECT_TRUE(CHeadlessHost::Click(d, IDOK));
            });
        ASSERT_TRUE(Enabled(ID_OBJECT_ROTATE));
        ASSERT_TRUE(Command(ID_OBJECT_ROTATE));
    }
    /// The only object of the interior, which must be the current one.
    CNodeObj* OnlyObject() const
    {
        const CGroupObj* interior = doc.GetPackageRoot()->GetInterior();
        EXPECT_EQ(interior->GetChildCount(), 1);
        CNodeObj* node = interior->GetChildCount() ? interior->GetChild(0) : nullptr;
        EXPECT_EQ(doc.GetCurrentObject(), node);
        return node;
    }
    /// Checks that the only object is a box block of `size` with the block's name, place,
    /// colour and look flag.
    void ExpectBlock(const TPoint3D& size)
    {
        CCompObj* box = OnlyObject() ? OnlyObject()->AsCompObj() : nullptr;
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(GeomCodeOf(box), GEOM_BOX);
        EXPECT_EQ(box->GetName(), "Block");
        EXPECT_EQ(box->GetProps()->GetTypeCode(), 0);
        EXPECT_EQ(box->GetVisualProps()->GetColor(), 0x123456u);
        EXPECT_EQ(box->GetFlags() & (NODE_WIREFRAME | NODE_CUSTOM_LOOK), NODE_WIREFRAME);
        const TPoint3D origin = box->GetTransform().GetTranslation();
        EXPECT_NEAR(origin.x, 0.2, kTight);
        EXPECT_NEAR(origin.y, 0.3, kTight);
        EXPECT_NEAR(origin.z, 0.4, kTight);
        const TPoint3D got = box->GetSize();
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(got[k], size[k], kTight) << k;
    }

    CEditToolCommands commands;
    CDocCommandSetScope commandScope{EDocFeature::editTools, commands};
    int m_angleUnit = 0;
};
} // namespace

TEST_F(CObjectRotateDlgTest, OpensAboutXWithOnlyTheChosenAngleToType)
{
    bool opened = false;
    m_host.OnModal(
        [&](CDialog& d)
        {
            opened = true;
            const HWND w = d.GetSafeHwnd();
            EXPECT_EQ(d.GetWindowText(), "Object Rotate");
            const auto* label =
                dynamic_cast<const CUnitLabel*>(d.GetDlgItem(CObjectRotateDlg::IDC_UNIT_LABEL));
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->GetPrefix(), "&Rotate around (");
            EXPECT_EQ(label->GetUnitName(), "deg");
            EXPECT_EQ(d.IsDlgButtonChecked(CObjectRotateDlg::kRadios[0]), BST_CHECKED);
            const bool enabledAtStart[3] = {true, false, false};
            for (std::size_t k = 0; k < 3; ++k)
            {
                EXPECT_EQ(IsDlgItemEnabled(w, CObjectRotateDlg::kEdits[k]), enabledAtStart[k]);
                EXPECT_EQ(Number(d, CObjectRotateDlg::kEdits[k]), 0.0);
            }
            EXPECT_TRUE(CHeadlessHost::Click(d, CObjectRotateDlg::kRadios[2]));
            EXPECT_FALSE(IsDlgItemEnabled(w, CObjectRotateDlg::kEdits[0]));
            EXPECT_TRUE(IsDlgItemEnabled(w, CObjectRotateDlg::kEdits[2]));
            EXPECT_TRUE(CHeadlessHost::Click(d, IDCANCEL));
        });
    ASSERT_TRUE(Command(ID_OBJECT_ROTATE));
    EXPECT_TRUE(opened);
    EXPECT_EQ(OnlyObject(), block);
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(CObjectRotateDlgTest, QuarterTurnsGiveABoxBlockOfTheTurnedSize)
{
    // The block is 0.1 x 0.2 x 0.3; a quarter turn swaps the two other axes' lengths.
    struct TCase
    {
        int axis;
        double degrees;
        TPoint3D size;
    } const cases[] = {
        {0, 90, {0.1, 0.3, 0.2}},
        {1, -90, {0.3, 0.2, 0.1}},
        {2, 270, {0.2, 0.1, 0.3}},
        {0, 180, {0.1, 0.2, 0.3}},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.axis);
        SCOPED_TRACE(c.degrees);
        Rotate(c.axis, c.degrees);
        ExpectBlock(c.size);
        EXPECT_NE(OnlyObject(), block);
        EXPECT_TRUE(doc.IsModified());
        // One step takes the turn back: the block as it was.
        ASSERT_TRUE(Command(ID_EDIT_UNDO));
        ExpectBlock({0.1, 0.2, 0.3});
        block = OnlyObject()->AsCompObj();
        ASSERT_EQ(doc.SetCurrentObject(block, true, true, true), 1);
    }
}

TEST_F(CObjectRotateDlgTest, ASlantedTurnMakesAnImportedBodyAndTurningBackABlock)
{
    Rotate(2, 45);
    auto* body = dynamic_cast<CImportObj*>(OnlyObject());
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetName(), "Block");
    ASSERT_NE(body->GetImportLayout(), nullptr);
    const CImportObjLayout& layout = *body->GetImportLayout();
    EXPECT_EQ(layout.Triangles.size(), 12u);
    EXPECT_EQ(layout.Color, 0x123456);
    EXPECT_EQ(layout.GetPropsCode(), 0);
    // 0.1 x 0.2 turned by 45 degrees about z: x from -0.2 sin 45 to 0.1 cos 45.
    const double r = std::sqrt(0.5);
    EXPECT_NEAR(layout.BoundsMin.x, -0.2 * r, 1e-9);
    EXPECT_NEAR(layout.BoundsMax.x, 0.1 * r, 1e-9);
    EXPECT_NEAR(layout.BoundsMax.y, 0.3 * r, 1e-9);
    EXPECT_NEAR(layout.BoundsMax.z - layout.BoundsMin.z, 0.3, 1e-9);
    EXPECT_FALSE(body->GetFlags() & NODE_CUSTOM_LOOK);

    // About another axis the body stays slanted; then back about z to an upright box.
    Rotate(0, 90);
    EXPECT_EQ(OnlyObject(), body);
    Rotate(0, -90);
    EXPECT_EQ(OnlyObject(), body);
    Rotate(2, -45);
    ExpectBlock({0.1, 0.2, 0.3});
}

TEST_F(CObjectRotateDlgTest, ATurnBelowATenthOfADegreeChangesNothing)
{
    const int records = doc.GetUndo().GetRecordCount();
    Rotate(1, 0.05);
    EXPECT_EQ(OnlyObject(), block);
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), records);
    EXPECT_FALSE(doc.IsModified());
    ExpectBlock({0.1, 0.2, 0.3});
}
