// The thermal via dialog on a real document: preset and custom materials give the stored rows
// and effective values inside and outside a PCB object's board, the via count is checked
// against the patch (exact fits included), an imported patch shows its fixed count, and Cancel
// leaves the set as it was.
#include "dialogs/properties/CPropDlgTHV.h"

#include "dialogs/properties/CPropsDialogs.h"

#include "tests/dialogs/properties/ComponentDialogTestSupport.h"

#include "objects/pcb/CNewPcbObj.h"
#include "objects/pcb/CPcbBoardAccess.h"

#include "model/IPcbBoardPropsQuery.h"
#include "model/props/CProps_THV.h"
#include "model/props/PropsKindTable.h"
#include "model/tree/CGroupObj.h"

#include <gtest/gtest.h>

namespace
{
/// The board's values: nothing in the program tells them yet, so the test does.
class CBoardValues : public IPcbBoardPropsQuery
{
public:
    // The node is ignored and the answer is always true, so any patch gets the same values. A test
    // can therefore call this directly and compute with the same numbers as the dialog.
    bool GetBoardProps(const CNodeObj&, TPcbBoardProps& props) const override
    {
        props.conductivity[0] = props.conductivity[1] = props.conductivity[2] = 0.3;
        props.density = 1200.0;
        props.heatCapacity = 880.0;
        return true;
    }
};

// m_patch points either into the document or into the tree held by m_pcb, whichever was made last,
// and Via() follows it.
class CPropDlgTHVTest : public CComponentDialogTest
{
protected:
    void SetUp() override
    {
        CComponentDialogTest::SetUp();
        // Patch sizes in this file are in metres while the dialog's fields are typed in
        // millimetres: "0.5" in the diameter field is stored as 0.0005.
        SelectLengthUnit("mm");
    }
    /// A patch of the size loose in the document's interior, made current.
    CCompObj* AddPatch(const TPoint3D& size = TPoint3D(0.01, 0.01, 0.0016))
    {
        m_patch = Add(PROPS_THV, "Vias", size);
        return m_patch;
    }
    /// A patch in a group of a PCB object beside its board. The document's history cannot
    /// store a PCB object yet, so this tree stays outside the document.
    CCompObj* AddPatchOnBoard()
    {
        // Assigning here lets go of the PCB object of an earlier call, so a patch pointer from
        // that call must not be used any more.
        m_pcb = ObjRefHolder<CNewPcbObj>(new CNewPcbObj);
        CGroupObj* group = new CGroupObj;
        m_pcb->AddChild(group);
        ObjRefHolder<CCompObj> made = CreateComponent(PROPS_THV, GEOM_BOX);
        group->AddChild(made.Get());
        made->SetSize(TPoint3D(0.01, 0.01, 0.0016));
        // The local holder ends with this function. The pointer stays good because the group in
        // m_pcb's tree has the patch, so it lasts only as long as that tree.
        m_patch = made.Get();
        return m_patch;
    }
    CProps_THV& Via() const { return *dynamic_cast<CProps_THV*>(m_patch->GetProps()); }

    CCompObj* m_patch = nullptr;
    ObjRefHolder<CNewPcbObj> m_pcb;
    CPcbBoardAccess m_boardAccess;
    // Members are destroyed in reverse order, so declaring a registration after the object it
    // registers ends the registration while that object still exists. Keep this order here and for
    // the board values below.
    TScopedRegistration<IPcbBoardAccess> m_boardAccessRegistration{m_boardAccess};
    CBoardValues m_boardValues;
    TScopedRegistration<IPcbBoardPropsQuery> m_boardValuesRegistration{m_boardValues};
};
} // namespace

// Goes through 2 x 3 x 3 = 18 combinations. Materials 0 and 1 are presets and 2 is custom, for
// plating and fill alike.
TEST_F(CPropDlgTHVTest, PresetAndCustomMaterialsInsideAndOutsideABoard)
{
    // The arrays have rows only for the two presets; every use tests for material 2 first, so
    // index 2 is not read.
    const double presetPlating[] = {398.085, 83.0};
    const double presetFill[] = {0.0, 57.1166};
    for (const bool onBoard : {false, true})
        for (int plating = 0; plating < 3; ++plating)
            for (int fill = 0; fill < 3; ++fill)
            {
                SCOPED_TRACE(testing::Message() << "board " << onBoard << " plating " << plating
                                                << " fill " << fill);
                if (onBoard)
                    AddPatchOnBoard();
                else
                    AddPatch();
                // Custom values before: each preset chosen replaces them.
                Via().SetPlatingMaterial(2);
                // The starting values 50 and 20 differ from the preset rows and from the 60 and 30
                // typed later, so a failing check tells which stage a number came from.
                Via().SetPlatingConductivity(50.0);
                Via().SetFillMaterial(2);
                Via().SetFillConductivity(20.0);
                // The same steps serve both ways of running the dialog: called back from inside
                // the modal run for the board, called directly on the open dialog for a loose
                // patch. A failing ASSERT leaves only the lambda, so the checks after it still
                // run.
                const auto drive = [&](CDialog& dialog)
                {
                    auto* via = dynamic_cast<CPropDlgTHV*>(&dialog);
                    ASSERT_NE(via, nullptr);
                    // The dialog must find the board group for the patch inside the PCB object and
                    // find none for the loose one.
                    EXPECT_EQ(via->GetBoardGroup() != nullptr, onBoard);
                    ASSERT_TRUE(CHeadlessHost::Select(dialog, CPropDlgTHV::IDC_PLATING, plating));
                    ASSERT_TRUE(CHeadlessHost::Select(dialog, CPropDlgTHV::IDC_FILL, fill));
                    EXPECT_EQ(Enabled(dialog, CPropDlgTHV::IDC_PLATING_CONDUCTIVITY),
                              plating == 2);
                    EXPECT_EQ(Enabled(dialog, CPropDlgTHV::IDC_FILL_CONDUCTIVITY), fill == 2);
                    // A preset shows its own row at once. Custom shows the stored 50, since
                    // nothing has been typed yet.
                    EXPECT_DOUBLE_EQ(Number(dialog, CPropDlgTHV::IDC_PLATING_CONDUCTIVITY),
                                     plating == 2 ? 50.0 : presetPlating[plating]);
                    EXPECT_DOUBLE_EQ(Number(dialog, CPropDlgTHV::IDC_FILL_CONDUCTIVITY),
                                     fill == 2 ? 20.0 : presetFill[fill]);
                    // The conductivity can be typed only for the custom material; for a preset the
                    // field is disabled, as checked above.
                    if (plating == 2)
                    {
                        ASSERT_TRUE(CHeadlessHost::Type(
                            dialog, CPropDlgTHV::IDC_PLATING_CONDUCTIVITY, "60"));
                    }
                    if (fill == 2)
                    {
                        ASSERT_TRUE(
                            CHeadlessHost::Type(dialog, CPropDlgTHV::IDC_FILL_CONDUCTIVITY, "30"));
                    }
                    ASSERT_TRUE(CHeadlessHost::Type(dialog, CPropDlgTHV::IDC_PERCENT, "50"));
                    // 16 vias of 0.5 mm are well within a 10 x 10 mm patch, which takes 20 x 20 =
                    // 400, so the fit check does not interfere.
                    ASSERT_TRUE(CHeadlessHost::Type(dialog, CPropDlgTHV::IDC_COUNT, "16"));
                    ASSERT_TRUE(CHeadlessHost::Type(dialog, CPropDlgTHV::IDC_DIAMETER, "0.5"));
                    ASSERT_TRUE(CHeadlessHost::Click(dialog, IDOK));
                };
                if (onBoard)
                {
                    // The handler has to be in place before the dialog runs, because
                    // RunPropsDialog returns only after the dialog has closed.
                    m_host.OnModal(drive);
                    EXPECT_TRUE(m_dialogs.RunPropsDialog(Via(), m_patch, nullptr, nullptr,
                                                         nullptr));
                }
                else
                {
                    CDialog* dialog = OpenProperties();
                    ASSERT_NE(dialog, nullptr);
                    drive(*dialog);
                    ASSERT_EQ(doc.GetEditDialog(), nullptr);
                }

                const CProps_THV& via = Via();
                EXPECT_EQ(via.GetPlatingMaterial(), plating);
                EXPECT_EQ(via.GetFillMaterial(), fill);
                EXPECT_EQ(via.GetViaCount(), 16);
                EXPECT_DOUBLE_EQ(via.GetViaDiameter(), 0.0005);
                EXPECT_EQ(via.GetFillPercent(), 50.0);
                // The conductivity of a preset comes from its row; a custom one is stored.
                EXPECT_DOUBLE_EQ(via.GetPlatingConductivity(),
                                 plating == 2 ? 60.0 : presetPlating[plating]);
                EXPECT_DOUBLE_EQ(via.GetFillConductivity(), fill == 2 ? 30.0 : presetFill[fill]);

                // Effective values: on the board smeared with its values; loose, the plating's.
                CProps_THV expected(via);
                // The copy is recomputed from the stored inputs, so the comparison below fails if
                // the dialog stored effective values that do not belong to them.
                if (onBoard)
                {
                    TPcbBoardProps board;
                    ASSERT_TRUE(m_boardValues.GetBoardProps(*m_patch, board));
                    expected.ComputeEffectiveProps(0.01, 0.01, board);
                    // 16 vias of 0.5 mm cover about 3.1 of the 100 square millimetres, and the
                    // board around them has only 0.3, so the smeared value lies below even the
                    // smallest plating conductivity used here, 60.
                    EXPECT_LT(via.GetEffectiveConductivity(0), via.GetPlatingConductivity());
                }
                else
                {
                    // The null pointer stands for a patch without a board around it.
                    expected.ComputeEffectiveProps(0.01, 0.01, nullptr);
                    EXPECT_DOUBLE_EQ(via.GetEffectiveConductivity(2),
                                     via.GetPlatingConductivity());
                }
                for (int axis = 0; axis < 3; ++axis)
                    EXPECT_DOUBLE_EQ(via.GetEffectiveConductivity(axis),
                                     expected.GetEffectiveConductivity(axis));
                EXPECT_DOUBLE_EQ(via.GetEffectiveDensity(), expected.GetEffectiveDensity());
            }
}

TEST_F(CPropDlgTHVTest, TheViaCountMustFitThePatch)
{
    struct TCase
    {
        TPoint3D size;
        const char* diameter;
        const char* count;
        const char* message; // null: accepted
    };
    // The limit is whole vias per side, multiplied. 10 mm at 1 mm gives 10 x 10 = 100, so 101 is
    // refused; 0.3 x 0.6 mm at 0.1 mm gives 3 x 6 = 18; 10 x 5 mm at 1 mm gives 50, so 51 is
    // refused. A single via would fit but is refused by its own rule, with its own message.
    const TCase cases[] = {
        {{0.01, 0.01, 0.0016}, "1", "100", nullptr},
        {{0.01, 0.01, 0.0016}, "1", "101",
         "VIAs exceed specified area. Reduce the VIAs' diameter and/or number and try again."},
        {{0.01, 0.01, 0.0016}, "1", "1", "Please enter a number greater than 1."},
        // 11 mm / 1.1 mm falls a rounding error short of 10 in floating point.
        {{0.011, 0.011, 0.0016}, "1.1", "100", nullptr},
        {{0.0003, 0.0006, 0.0016}, "0.1", "18", nullptr},
        {{0.01, 0.005, 0.0016}, "1", "51",
         "VIAs exceed specified area. Reduce the VIAs' diameter and/or number and try again."},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.size.x << " x " << c.size.y << " " << c.count);
        m_host.ClearMessageBoxes();
        // A new patch for every case, so neither a stored nor a refused value carries over to the
        // next.
        AddPatch(c.size);
        auto* dialog = Open<CPropDlgTHV>();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(CHeadlessHost::Type(*dialog, CPropDlgTHV::IDC_DIAMETER, c.diameter));
        ASSERT_TRUE(CHeadlessHost::Type(*dialog, CPropDlgTHV::IDC_COUNT, c.count));
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
        if (c.message)
        {
            ASSERT_EQ(Messages().size(), 1u);
            EXPECT_EQ(Messages()[0], c.message);
            // The box type combines button and icon bits; the mask keeps the icon alone for the
            // comparison.
            EXPECT_EQ(m_host.GetMessageBoxes()[0].type & MB_ICONMASK, UINT(MB_ICONERROR));
            // A refused OK leaves the dialog open, so it must be cancelled before the next case.
            // An accepted one has already closed it.
            ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
        }
        else
        {
            EXPECT_TRUE(Messages().empty());
            EXPECT_EQ(Via().GetViaCount(), std::stoi(c.count));
        }
    }
}

TEST_F(CPropDlgTHVTest, AnImportedPatchShowsItsCountAndSkipsTheCountChecks)
{
    AddPatch();
    Via().SetViaCount(500); // far more than fit: an import knows better
    CProps_THV& via = Via();
    // Installed before the call below, which runs the dialog modally. The count field shows the
    // imported number as text and is disabled, so OK must not try to read a number from it.
    m_host.OnModal(
        [](CDialog& dialog)
        {
            EXPECT_EQ(std::string(dialog.GetDlgItemText(CPropDlgTHV::IDC_COUNT).GetString()),
                      "12 (imported)");
            EXPECT_FALSE(IsDlgItemEnabled(dialog.GetSafeHwnd(), CPropDlgTHV::IDC_COUNT));
            ASSERT_TRUE(CHeadlessHost::Click(dialog, IDOK));
        });
    // The last argument is the imported count. It differs from the stored 500 on purpose: the
    // dialog shows 12, and the set must still hold 500 afterwards, so the shown count is not
    // written back.
    EXPECT_TRUE(via.EditPropertiesDialogWith(m_patch, &doc, nullptr, 12));
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(via.GetViaCount(), 500);
}

TEST_F(CPropDlgTHVTest, ZeroFillAcceptsAnyCustomFillAndCancelKeepsTheSet)
{
    AddPatch();
    auto* dialog = Open<CPropDlgTHV>();
    ASSERT_NE(dialog, nullptr);
    // With 0 percent fill, a custom fill conductivity of 0 is accepted and stored. The second half
    // builds on that stored zero.
    ASSERT_TRUE(CHeadlessHost::Select(*dialog, CPropDlgTHV::IDC_FILL, 2));
    ASSERT_TRUE(CHeadlessHost::Type(*dialog, CPropDlgTHV::IDC_FILL_CONDUCTIVITY, "0"));
    ASSERT_TRUE(CHeadlessHost::Type(*dialog, CPropDlgTHV::IDC_PERCENT, "0"));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Via().GetFillConductivity(), 0.0);

    // A copy and not a reference, so it keeps the values from before the second dialog whatever
    // happens to the set.
    const CProps_THV before = Via();
    dialog = Open<CPropDlgTHV>();
    ASSERT_NE(dialog, nullptr);
    // Raising the fill to 10 percent makes the stored conductivity of 0 count, so this OK is
    // refused with one message and the dialog stays open.
    ASSERT_TRUE(CHeadlessHost::Type(*dialog, CPropDlgTHV::IDC_PERCENT, "10"));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    ASSERT_EQ(Messages().size(), 1u) << "a filled via needs a conductivity";
    // Adds a second pending change after the refusal, so Cancel has both a typed value and a
    // selected preset to discard.
    ASSERT_TRUE(CHeadlessHost::Select(*dialog, CPropDlgTHV::IDC_PLATING, 1));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
    EXPECT_TRUE(Via().IsEqual(before));
    // The derived density is compared as well, so a refused OK that had already recomputed it
    // would show up here.
    EXPECT_EQ(Via().GetEffectiveDensity(), before.GetEffectiveDensity());
}
