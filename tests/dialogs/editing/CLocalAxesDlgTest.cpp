// Transform Local Triad through the document's commands (the current object and the
// selection), with its preview, Cancel and the objects it leaves alone; Project Properties and
// Internal Settings through theirs.
#include "dialogs/editing/CLocalAxesDlg.h"
#include "dialogs/editing/CDocDialogs.h"
#include "dialogs/editing/CDocPropertiesDlg.h"

#include "tests/dialogs/editing/EditToolTestSupport.h"

#include "document/CDocProperties.h"
#include "document/CDocUndo.h"
#include "document/IDocDialogs.h"

#include "model/tree/NodeFlags.h"

#include "foundation/CommandIds.h"
#include "foundation/UpdateHints.h"

#include "platform/window/CDialogTemplate.h"

#include <string>
#include <vector>

namespace
{
// Room for the rounding that turning adds to sizes and coordinates, all of them around 1 or
// smaller here.
constexpr double kNear = 1e-12;

// Fixture for the dialogs opened by the document's commands. Tests queue a handler in `m_host`,
// send the command, and then look at the block, the undo records and the modified flag.
class CLocalAxesDlgTest : public CEditToolTest
{
protected:
    // Compares all six faces and names the axis that is off.
    static void ExpectBox(const TBox3D& actual, const TBox3D& expected)
    {
        for (int axis = 0; axis < 3; ++axis)
        {
            EXPECT_NEAR(actual.min[axis], expected.min[axis], kNear) << axis;
            EXPECT_NEAR(actual.max[axis], expected.max[axis], kNear) << axis;
        }
    }
    static void ExpectPoint(const TPoint3D& actual, const TPoint3D& expected)
    {
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(actual[axis], expected[axis], kNear) << axis;
    }
    int Records() { return doc.GetUndo().GetRecordCount(); }

    // Declared before its registration so that it is destroyed after it; the other order would
    // leave a registration to a dead object.
    CDocDialogs docDialogs;
    TScopedRegistration<IDocDialogs> docRegistration{docDialogs};
};
} // namespace

// A turn renames the edges without moving the box. With IDC_TURN_XY local x ends up along world z,
// where the block measures 0.3, so the size reads (0.3, 0.1, 0.2). A reversed axis still spans the
// same edge, so the three reversals leave the size alone.
TEST_F(CLocalAxesDlgTest, EachChoiceTurnsTheAxesAndTheBoxKeepsItsSpace)
{
    // The block is 0.1 x 0.2 x 0.3 at (0.2, 0.3, 0.4).
    struct TCase
    {
        // Control id of the choice to click, also used to name the case when it fails.
        int radio;
        TPoint3D size;
        /// Where the local x axis points in the world afterwards.
        TPoint3D xAxis;
    } const cases[] = {
        {CLocalAxesDlg::IDC_TURN_XY, {0.3, 0.1, 0.2}, {0, 0, 1}},
        {CLocalAxesDlg::IDC_TURN_YZ, {0.2, 0.3, 0.1}, {0, 1, 0}},
        {CLocalAxesDlg::IDC_REVERSE_X, {0.1, 0.2, 0.3}, {-1, 0, 0}},
        {CLocalAxesDlg::IDC_REVERSE_Y, {0.1, 0.2, 0.3}, {1, 0, 0}},
        {CLocalAxesDlg::IDC_REVERSE_Z, {0.1, 0.2, 0.3}, {-1, 0, 0}},
    };
    // Taken once for all cases, which works only because each one ends with an undo.
    const TBox3D before = WorldBox(block);
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.radio);
        // Needed in every round, since `block` is fetched again after the undo.
        ASSERT_EQ(doc.SetCurrentObject(block, true, true, true), 1);
        m_host.OnModal(
            [&](CDialog& d)
            {
                // Another choice first: each one starts from the state at the start.
                ASSERT_TRUE(CHeadlessHost::Click(d, CLocalAxesDlg::IDC_REVERSE_Z));
                // Were the choices added up, the last case, which clicks IDC_REVERSE_Z twice,
                // would bring x back to (1, 0, 0); (-1, 0, 0) is expected.
                ASSERT_TRUE(CHeadlessHost::Click(d, c.radio));
                // Sent while the dialog is still open and before OK, so it comes from the preview.
                EXPECT_EQ(recorder.Last(), kHintTreeChanged | kHintMoving);
                ASSERT_TRUE(CHeadlessHost::Click(d, IDOK));
            });
        EXPECT_TRUE(Command(ID_EDIT_LOCAL_AXES));
        ExpectPoint(block->GetSize(), c.size);
        TPoint3D xAxis;
        // The orientation alone is applied, without the position, so the unit vector comes out as
        // a direction in the world.
        block->GetTransform().GetOrientation().Apply(TPoint3D(1, 0, 0), xAxis);
        ExpectPoint(xAxis, c.xAxis);
        ExpectBox(WorldBox(block), before);
        EXPECT_TRUE(doc.IsModified());
        // One undo step gives the block back as it was, for the next case.
        EXPECT_TRUE(Command(ID_EDIT_UNDO));
        // The pointer from before the undo is not relied on. The cast is unchecked and counts on
        // the block being the interior's first child.
        block = static_cast<CCompObj*>(doc.GetPackageRoot()->GetInterior()->GetChild(0));
        ExpectPoint(block->GetSize(), TPoint3D(0.1, 0.2, 0.3));
    }
}

// Three runs: Cancel after a preview, a selection holding only a cylinder, and an empty selection.
// The later ones use the document as the first left it, so Cancel must really have restored
// everything.
TEST_F(CLocalAxesDlgTest, CancelRestoresThePreviewAndOtherShapesAreLeftAlone)
{
    // A copy, not a reference, as the preview changes the block's own transform.
    const CTransform placement = block->GetTransform();
    ASSERT_EQ(doc.SetCurrentObject(block, true, true, true), 1);
    const int records = Records();
    m_host.OnModal(
        [&](CDialog& d)
        {
            // The start state the rest depends on: preview on and no turn chosen.
            EXPECT_EQ(d.IsDlgButtonChecked(CLocalAxesDlg::IDC_PREVIEW), BST_CHECKED);
            EXPECT_EQ(d.IsDlgButtonChecked(CLocalAxesDlg::IDC_NONE), BST_CHECKED);
            ASSERT_TRUE(CHeadlessHost::Click(d, CLocalAxesDlg::IDC_TURN_YZ));
            // The preview works on the block itself, so its size has changed before OK.
            ExpectPoint(block->GetSize(), TPoint3D(0.2, 0.3, 0.1));
            // Without preview a choice waits for OK; the last preview stays.
            ASSERT_TRUE(CHeadlessHost::Click(d, CLocalAxesDlg::IDC_PREVIEW));
            ASSERT_TRUE(CHeadlessHost::Click(d, CLocalAxesDlg::IDC_REVERSE_X));
            // IDC_REVERSE_X worked out from the start state would give 0.1 x 0.2 x 0.3, so the
            // unchanged turned size shows that the click was not applied.
            ExpectPoint(block->GetSize(), TPoint3D(0.2, 0.3, 0.1));
            ASSERT_TRUE(CHeadlessHost::Click(d, IDCANCEL));
        });
    EXPECT_TRUE(Command(ID_EDIT_LOCAL_AXES));
    ExpectPoint(block->GetSize(), TPoint3D(0.1, 0.2, 0.3));
    // Compared exactly, without kNear: Cancel has to bring back the very same placement, with no
    // rounding left from turning to and fro.
    EXPECT_TRUE(block->GetTransform() == placement);
    // A preview that is cancelled must leave neither an undo record nor a modified document.
    EXPECT_EQ(Records(), records);
    EXPECT_FALSE(doc.IsModified());

    // A cylinder is no box: the selection's command changes nothing and says nothing.
    ObjRefHolder<CCompObj> cylinder = CreateComponent(0, 3);
    cylinder->SetName("Cylinder");
    cylinder->SetSize(TPoint3D(0.1, 0.1, 0.2));
    doc.GetPackageRoot()->GetInterior()->AddChild(cylinder.Get());
    // The first argument holds the flags to set and the second those to clear; further down the
    // same flag is passed second to deselect.
    cylinder->ModifyFlags(NODE_SELECTED, 0);
    const TPoint3D cylinderSize = cylinder->GetSize();
    // Counted after the cylinder is added and selected, so anything above this number comes from
    // the command.
    const std::size_t hints = recorder.hints.size();
    m_host.OnModal(
        [](CDialog& d)
        {
            ASSERT_TRUE(CHeadlessHost::Click(d, CLocalAxesDlg::IDC_TURN_XY));
            ASSERT_TRUE(CHeadlessHost::Click(d, IDOK));
        });
    EXPECT_TRUE(Command(ID_SELECTED_LOCAL_AXES));
    EXPECT_EQ(cylinder->GetSize(), cylinderSize);
    // No new hint at all, neither from the preview nor from OK, so the views are not told of a
    // change that did not happen.
    EXPECT_EQ(recorder.hints.size(), hints);

    // Nothing selected: the command says so.
    cylinder->ModifyFlags(0, NODE_SELECTED);
    // No handler is queued, as the command should stop at its message and open no dialog.
    EXPECT_TRUE(Command(ID_SELECTED_LOCAL_AXES));
    // The whole list is compared, so this also shows that the cylinder run above gave no message.
    EXPECT_EQ(doc.messages, std::vector<std::string>{"Please select at least one component."});
}

// What is typed lives in the controls until OK. The same title is typed twice, first with Cancel
// and then with OK, so the button is what makes the difference.
TEST_F(CLocalAxesDlgTest, ProjectPropertiesAndInternalSettings)
{
    CDocProperties* properties = doc.GetDocProperties();
    ASSERT_NE(properties, nullptr);
    // Set directly on the properties, which does not mark the document: the check after Cancel
    // relies on it being unmodified.
    properties->m_strAuthor = "Ann";
    m_host.OnModal(
        [](CDialog& d)
        {
            EXPECT_EQ(d.GetWindowText(), "Project Properties");
            EXPECT_EQ(d.GetDlgItemText(CDocPropertiesDlg::IDC_AUTHOR), "Ann");
            ASSERT_TRUE(CHeadlessHost::Type(d, CDocPropertiesDlg::IDC_TITLE, "Cooling study"));
            ASSERT_TRUE(CHeadlessHost::Click(d, IDCANCEL));
        });
    EXPECT_TRUE(Command(ID_FILE_PROPERTIES));
    EXPECT_EQ(properties->m_strTitle, "");
    EXPECT_FALSE(doc.IsModified());
    m_host.OnModal(
        [](CDialog& d)
        {
            ASSERT_TRUE(CHeadlessHost::Type(d, CDocPropertiesDlg::IDC_TITLE, "Cooling study"));
            ASSERT_TRUE(CHeadlessHost::Type(d, CDocPropertiesDlg::IDC_COMMENTS, "one\ntwo"));
            ASSERT_TRUE(CHeadlessHost::Click(d, IDOK));
        });
    EXPECT_TRUE(Command(ID_FILE_PROPERTIES));
    EXPECT_EQ(properties->m_strTitle, "Cooling study");
    // The line break must arrive as the single "\n" that was typed.
    EXPECT_EQ(properties->m_strComments, "one\ntwo");
    // Never typed in, so OK has to write back the value the dialog showed.
    EXPECT_EQ(properties->m_strAuthor, "Ann");
    EXPECT_TRUE(doc.IsModified());

    // Internal Settings opens and changes nothing, whatever it ends with.
    doc.SetModifiedFlag(FALSE);
    // Filled in by the handler and checked after the command: if no dialog opened it would still
    // be empty and the check would fail.
    std::string caption;
    m_host.OnModal(
        [&](CDialog& d)
        {
            caption = d.GetWindowText().GetString();
            ASSERT_TRUE(CHeadlessHost::Click(d, IDOK));
        });
    EXPECT_TRUE(Command(ID_INTERNAL_SETTINGS));
    EXPECT_EQ(caption, "Internal Settings");
    EXPECT_FALSE(doc.IsModified());
}

/// The document's dialogs, noting the parent each Transform Local Triad is given.
class CParentWatchDialogs : public CDocDialogs
{
public:
    // Notes the parent and then forwards to the real dialog, so the command runs as usual.
    int RunLocalAxes(CSorvikDoc& document, const std::vector<CNodeObj*>* nodes,
                     CWnd* parent) override
    {
        parents.push_back(parent);
        return CDocDialogs::RunLocalAxes(document, nodes, parent);
    }
    std::vector<CWnd*> parents;
};

// The two commands need different things to get as far as their dialog: ID_EDIT_LOCAL_AXES works
// on the current object, ID_SELECTED_LOCAL_AXES on objects flagged as selected. The block is made
// both.
TEST_F(CLocalAxesDlgTest, BothCommandsOpenOverTheFrameThatHasTheFocus)
{
    // The frame the user works in (a second frame too) owns the dialog.
    CParentWatchDialogs watch;
    // Declared after `watch`, so it ends before the object it refers to.
    const TScopedRegistration<IDocDialogs> watchRegistration{watch};
    CDialog frame;
    // A real window without controls is enough, since only its address is compared.
    ASSERT_TRUE(frame.CreateIndirect(CDialogTemplate::Parse(
        R"({"id": 9201, "caption": "Frame", "style": ["caption"], "controls": []})", "inline")));
    host.focusFrame = &frame;
    ASSERT_EQ(doc.SetCurrentObject(block, true, true, true), 1);
    block->ModifyFlags(NODE_SELECTED, 0);
    for (const UINT command : {ID_EDIT_LOCAL_AXES, ID_SELECTED_LOCAL_AXES})
    {
        // A handler serves one dialog, so each command gets its own. Cancel keeps the block
        // unchanged for the second.
        m_host.OnModal([](CDialog& d) { ASSERT_TRUE(CHeadlessHost::Click(d, IDCANCEL)); });
        EXPECT_TRUE(Command(command));
    }
    // Exactly two entries, one per command; a dialog opened twice or not at all would fail here
    // too.
    EXPECT_EQ(watch.parents, (std::vector<CWnd*>{&frame, &frame}));
    // Reset before the frame goes: it is a local of this test, and the host would be left with a
    // dangling pointer.
    host.focusFrame = nullptr;
    frame.DestroyWindow();
}
