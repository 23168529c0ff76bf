// Clone through the document's command: names and places of the copies, Apply that replaces
// its previous result, Cancel that takes it back, the count's refusal and its limit, assembling
// into a new group at the corner of the common box, and the pitch rows of a flat plate.
#include "dialogs/editing/CCloneDlg.h"
#include "dialogs/editing/CDocDialogs.h"

#include "tests/dialogs/editing/EditToolTestSupport.h"

#include "document/CDocUndo.h"
#include "document/IDocDialogs.h"

#include "model/tree/NodeFlags.h"

#include "foundation/CommandIds.h"
#include "foundation/UpdateHints.h"
#include "foundation/dialogs/DialogUtils.h"

#include <functional>
#include <string>
#include <vector>

namespace
{
// Tolerance for coordinates that come out of sums such as x + 0.1 * k, where two doubles meant to
// be equal may differ in their last bits.
constexpr double kPlace = 1e-9;

// Fixture that drives the dialog through the Clone command of the document instead of constructing
// it, so a test covers the command, the dialog and the undo records together.
class CCloneDlgTest : public CEditToolTest
{
protected:
    CInteriorObj* Interior() const { return doc.GetPackageRoot()->GetInterior(); }
    // Lists the children in their order in the group, so comparing the result with an expected
    // list checks the places of the copies as well as their names.
    std::vector<std::string> Names(const CGroupObj* group) const
    {
        std::vector<std::string> names;
        for (int i = 0; i < group->GetChildCount(); ++i)
            names.emplace_back(group->GetChild(i)->GetName().GetString());
        return names;
    }
    /// Runs Clone on the node with the script.
    void Clone(CNodeObj* node, std::function<void(CDialog&)> script)
    {
        // The command works on the current object, so the node is made current first. A failed
        // ASSERT here leaves this helper, not the test that called it.
        ASSERT_EQ(doc.SetCurrentObject(node, true, true, true), 1);
        // The script is handed over before the command is run, because the command returns after
        // its modal dialog has closed.
        m_host.OnModal(std::move(script));
        EXPECT_TRUE(Command(ID_EDIT_CLONE));
    }
    // Types the count and the three pitches as text, which lets a test pass an expression as well
    // as a plain number. It presses no button, so the caller decides between Apply, OK and Cancel.
    static void Fill(CDialog& d, const char* count, const char* x, const char* y, const char* z)
    {
        ASSERT_TRUE(CHeadlessHost::Type(d, CCloneDlg::IDC_COUNT, count));
        const char* pitch[] = {x, y, z};
        for (std::size_t axis = 0; axis < 3; ++axis)
        {
            // An axis without a pitch has its edit disabled. Its value is skipped, so a test may
            // pass a string for all three axes whatever the object's shape is.
            if (!IsDlgItemEnabled(d.GetSafeHwnd(), CCloneDlg::kEdits[axis]))
                continue;
            ASSERT_TRUE(CHeadlessHost::Type(d, CCloneDlg::kEdits[axis], pitch[axis]));
        }
    }
    int Records() { return doc.GetUndo().GetRecordCount(); }

    // The registration below refers to this object. Members are built in order and destroyed in
    // reverse, so it has to stay declared ahead of the registration.
    CDocDialogs docDialogs;
    TScopedRegistration<IDocDialogs> docRegistration{docDialogs};
};
} // namespace

TEST_F(CCloneDlgTest, CopiesFollowTheSourceOnePitchApartWithTheNextFreeNames)
{
    // A second child whose name already ends in a number: cloning it has to count on from 3 to
    // Fan-4, while Block starts at Block-1. It also shows that the copies of Block go in before
    // Fan-3 and not at the end.
    AddBlock("Fan-3", TPoint3D(0.5, 0.5, 0.5), TPoint3D(0.1, 0.1, 0.1));
    struct TCase
    {
        const char* source;
        int count;
        std::vector<std::string> names;
    } const cases[] = {
        {"Block", 2, {"Block", "Block-1", "Block-2", "Fan-3"}},
        {"Fan-3", 1, {"Block", "Fan-3", "Fan-4"}},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.source);
        // Undo replaces the objects: each case looks its source up again.
        CNodeObj* source = Interior()->FindChildByName(c.source);
        ASSERT_NE(source, nullptr);
        // Read before the clone, since the places expected below are measured from where the
        // source stood.
        const double x = source->GetTransform().GetTranslation().x;
        Clone(source,
              [&](CDialog& d)
              {
                  // The pitch starts as the object's extent.
                  EXPECT_NEAR(Number(d, CCloneDlg::kEdits[0]), 0.1, kPlace);
                  EXPECT_NEAR(Number(d, CCloneDlg::kEdits[2]), source->GetSize().z, kPlace);
                  // The x field takes an expression: 10*0.01 gives a pitch of 0.1, so the two
                  // copies of Block are expected at x + 0.1 and x + 0.2.
                  Fill(d, std::to_string(c.count).c_str(), "10*0.01", "0", "0");
                  ASSERT_TRUE(CHeadlessHost::Click(d, IDOK));
              });
        EXPECT_EQ(Names(Interior()), c.names);
        // The source keeps its place and copy k is its k-th next sibling, which is why the copies
        // are found by index from here.
        const int first = Interior()->IndexOfChild(source);
        for (int k = 1; k <= c.count; ++k)
        {
            const CNodeObj* copy = Interior()->GetChild(first + k);
            EXPECT_NEAR(copy->GetTransform().GetTranslation().x, x + 0.1 * k, kPlace);
            EXPECT_FALSE(copy->HasFlags(NODE_SELECTED | NODE_IN_CURRENT));
        }
        EXPECT_TRUE(doc.IsModified());
        // The clone is one undo step, which takes every copy away.
        EXPECT_TRUE(Command(ID_EDIT_UNDO));
        // Back to Block and Fan-3, which is also the state the next case starts from.
        EXPECT_EQ(Interior()->GetChildCount(), 2);
    }
}

TEST_F(CCloneDlgTest, ApplyReplacesItsPreviousResultAndCancelTakesItBack)
{
    // Taken before the dialog opens, to show at the end that two Apply results and an assembled
    // one leave no undo record behind after Cancel.
    const int records = Records();
    std::vector<std::vector<std::string>> seen;
    Clone(block,
          [&](CDialog& d)
          {
              Fill(d, "3", "0.1", "0", "0");
              ASSERT_TRUE(CHeadlessHost::Click(d, CCloneDlg::IDC_APPLY));
              seen.push_back(Names(Interior()));
              // The second Apply starts again from the source. Adding to the first result would
              // give 1 + 3 + 2 = 6 children, while replacing it gives 1 + 2 = 3.
              Fill(d, "2", "0.1", "0", "0");
              ASSERT_TRUE(CHeadlessHost::Click(d, CCloneDlg::IDC_APPLY));
              seen.push_back(Names(Interior()));
              // Assembled, then taken back by Cancel.
              ASSERT_TRUE(CHeadlessHost::Click(d, CCloneDlg::IDC_ASSEMBLE));
              ASSERT_TRUE(CHeadlessHost::Click(d, CCloneDlg::IDC_APPLY));
              // The row, source included, has moved into the group, so the interior shows one
              // child here.
              seen.push_back(Names(Interior()));
              ASSERT_TRUE(CHeadlessHost::Click(d, IDCANCEL));
          });
    EXPECT_EQ(seen,
              (std::vector<std::vector<std::string>>{{"Block", "Block-1", "Block-2", "Block-3"},
                                                     {"Block", "Block-1", "Block-2"},
                                                     {"Obj-1"}}));
    EXPECT_EQ(Names(Interior()), std::vector<std::string>{"Block"});
    // Compared by pointer: Cancel has to leave the very object the test holds, not an equal one
    // made in its place.
    EXPECT_EQ(Interior()->GetChild(0), block);
    EXPECT_NEAR(block->GetTransform().GetTranslation().x, 0.2, kPlace);
    EXPECT_EQ(doc.GetCurrentObject(), block);
    EXPECT_EQ(Records(), records);
}

TEST_F(CCloneDlgTest, AssembleGathersTheRowIntoAGroupAtTheCornerOfTheirBox)
{
    // Occupies the name Obj-1, so the new group has to take Obj-2. It also fills index 1, which
    // puts the turned block, and later its group, at index 2.
    AddBlock("Obj-1", TPoint3D(0.8, 0.8, 0.8), TPoint3D(0.05, 0.05, 0.05));
    // A turned block: its pitch in world x is its own -y.
    CCompObj* turned = AddBlock("Turned", TPoint3D(0.6, 0.2, 0.1), TPoint3D(0.1, 0.2, 0.3),
                                TAxesOrientation::QuarterTurn(2, 1));
    // Measured in world coordinates before cloning, since the members get a new parent and their
    // local positions alone could not be compared.
    const TBox3D before = WorldBox(turned);
    Clone(turned,
          [&](CDialog& d)
          {
              Fill(d, "2", "0.25", "0", "0");
              ASSERT_TRUE(CHeadlessHost::Click(d, CCloneDlg::IDC_ASSEMBLE));
              ASSERT_TRUE(CHeadlessHost::Click(d, IDOK));
          });
    CNodeObj* group = Interior()->GetChild(2);
    ASSERT_NE(group->AsGroupObj(), nullptr);
    EXPECT_EQ(group->GetName(), "Obj-2");
    EXPECT_EQ(Names(group->AsGroupObj()),
              (std::vector<std::string>{"Turned", "Turned-1", "Turned-2"}));
    // The source stays current although it now lies inside the group.
    EXPECT_EQ(doc.GetCurrentObject(), turned);
    // The group's origin is the corner of the common box; every member stays where it was.
    const TPoint3D corner(before.min.x, before.min.y, before.min.z);
    EXPECT_NEAR(group->GetTransform().GetTranslation().x, corner.x, kPlace);
    EXPECT_NEAR(group->GetTransform().GetTranslation().y, corner.y, kPlace);
    EXPECT_NEAR(group->GetTransform().GetTranslation().z, corner.z, kPlace);
    for (int k = 0; k < 3; ++k)
    {
        const TBox3D box = WorldBox(group->AsGroupObj()->GetChild(k));
        EXPECT_NEAR(box.min.x, before.min.x + 0.25 * k, kPlace);
        EXPECT_NEAR(box.min.y, before.min.y, kPlace);
        EXPECT_NEAR(box.max.z, before.max.z, kPlace);
    }
}

TEST_F(CCloneDlgTest, RefusalsAndTheCountLimit)
{
    // The enclosure's sides may not leave their group: assembling one is refused.
    CNodeObj* side = doc.GetPackageRoot()->GetEnclosure()->GetChild(0);
    ASSERT_TRUE(side->HasFlags(NODE_NO_DELETE));
    struct TCase
    {
        const char* count;
        bool assemble;
        std::string message;
    } const cases[] = {
        {"0", false, "Please enter a number greater than 0"},
        {"-2", false, "Please enter a number greater than 0"},
        {"2", true,
         "Unable to assemble selected objects.\nNon-removable objects like Package, Interior and "
         "Enclosure can not be assembled."},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.count);
        // Cleared for each case, so that the single message expected below belongs to the case at
        // hand.
        m_host.ClearMessageBoxes();
        const int records = Records();
        const int children = Interior()->GetChildCount();
        Clone(c.assemble ? side : block,
              [&](CDialog& d)
              {
                  Fill(d, c.count, "0.1", "0", "0");
                  if (c.assemble)
                  {
                      ASSERT_TRUE(CHeadlessHost::Click(d, CCloneDlg::IDC_ASSEMBLE));
                  }
                  ASSERT_TRUE(CHeadlessHost::Click(d, IDOK));
                  // The dialog stays open.
                  EXPECT_TRUE(d.GetSafeHwnd() != nullptr);
                  // The refusal left the dialog running, so the script has to close it. Cancel
                  // must add no message of its own, or the count of one below fails.
                  ASSERT_TRUE(CHeadlessHost::Click(d, IDCANCEL));
              });
        ASSERT_EQ(m_host.GetMessageBoxes().size(), 1u);
        EXPECT_EQ(m_host.GetMessageBoxes()[0].text.GetString(), c.message);
        EXPECT_EQ(Interior()->GetChildCount(), children);
        EXPECT_EQ(Records(), records);
    }
    // A count typed past the arrows' limit is taken.
    Clone(block,
          [&](CDialog& d)
          {
              // The source plus 1001 copies make the 1002 children expected below. The small pitch
              // keeps the row about 1 long.
              Fill(d, "1001", "0.001", "0", "0");
              ASSERT_TRUE(CHeadlessHost::Click(d, IDOK));
          });
    EXPECT_EQ(Interior()->GetChildCount(), 1002);
}

TEST_F(CCloneDlgTest, AFlatPlateHasNoPitchAlongItsNormal)
{
    ObjRefHolder<CCompObj> plate = CreateComponent(3, 2);
    plate->SetName("Plate");
    // A size of 0 along z is what makes the plate flat and leaves that axis without a pitch.
    plate->SetSize(TPoint3D(0.2, 0.1, 0.0));
    Interior()->AddChild(plate.Get());
    std::vector<bool> enabled;
    Clone(plate.Get(),
          [&](CDialog& d)
          {
              // The edit and its label are joined with "and", so a true entry proves that both are
              // enabled. The script clones nothing, which leaves Block and the plate as the two
              // children counted at the end.
              for (std::size_t axis = 0; axis < 3; ++axis)
                  enabled.push_back(IsDlgItemEnabled(d.GetSafeHwnd(), CCloneDlg::kEdits[axis]) &&
                                    IsDlgItemEnabled(d.GetSafeHwnd(), CCloneDlg::kRowLabels[axis]));
          });
    EXPECT_EQ(enabled, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(Interior()->GetChildCount(), 2);
}
