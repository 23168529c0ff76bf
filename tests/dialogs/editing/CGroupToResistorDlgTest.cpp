// Edit > Convert to Resistor Model on a group of ours in a real document: the refusals before the
// window shows, the side preselected, the typed and the computed resistances, the new block's
// place, a failed solver run, and the document's bookkeeping of the modeless window.
#include "dialogs/editing/CGroupToResistorDlg.h"
#include "dialogs/editing/CNodeWalker.h"

#include "tests/dialogs/editing/EditToolTestSupport.h"

#include "model/props/CProps_HSx.h"
#include "model/props/CProps_PLT.h"
#include "model/props/CProps_RES.h"
#include "model/props/CProps_SBL.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/NodeFlags.h"
#include "model/tree/NodeTree.h"

#include "foundation/CommandIds.h"
#include "foundation/dialogs/DialogUtils.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
/// A fake resistor-network solver: it keeps its arguments beside its files and answers the
/// given text (nothing and a non-zero exit for "fail").
class CFakeSolver
{
public:
    // Writes a shell script and points the override environment variable at it, so the conversion
    // runs the script instead of the real solver. The answer is pasted into a single-quoted printf
    // format, so it must contain neither quotes nor percent signs.
    explicit CFakeSolver(const char* answer) : m_folder("fake rnetcalc")
    {
        const std::filesystem::path script = m_folder.Path() / "solver.sh";
        std::ofstream out(script);
        // The script first saves its whole command line. Unless it is to fail, it then looks for
        // the -out: argument, strips that prefix to get the file name and writes the answer there.
        out << "#!/bin/sh\n"
            << "echo \"$@\" > '" << (m_folder.Path() / "args.txt").string() << "'\n";
        if (std::string(answer) == "fail")
            out << "exit 3\n";
        else
            out << "for a in \"$@\"; do case \"$a\" in -out:*) printf '" << answer
                << "\\n' > \"${a#-out:}\";; esac; done\n";
        // Closed before the script is used, so that its text is flushed and the file is no longer
        // open for writing when it is run.
        out.close();
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        const char* previous = std::getenv(CCompactModel::kProgramOverride);
        // getenv gives null for a variable that is not set, which becomes an empty string here.
        // The destructor reads empty as "was not set" and removes the variable again.
        m_previous = previous ? previous : "";
        ::setenv(CCompactModel::kProgramOverride, script.string().c_str(), 1);
    }
    ~CFakeSolver()
    {
        if (m_previous.empty())
            ::unsetenv(CCompactModel::kProgramOverride);
        else
            ::setenv(CCompactModel::kProgramOverride, m_previous.c_str(), 1);
    }
    // A copy would restore the environment a second time, possibly while the first object is still
    // in use.
    CFakeSolver(const CFakeSolver&) = delete;
    CFakeSolver& operator=(const CFakeSolver&) = delete;
    // Empty when the script has not run yet. It has to be called while this object lives, because
    // the file lies in its folder.
    std::string Arguments() const
    {
        std::ifstream in(m_folder.Path() / "args.txt");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    // Declared first because the constructor writes into it. It is destroyed after the
    // destructor's body, by which time the variable no longer names the script.
    TempFolder m_folder;
    std::string m_previous;
};

class CGroupToResistorTest : public CEditToolTest
{
protected:
    /// A group "Chip" in the interior: a 5 W conducting block between two passive plates.
    void SetUp() override
    {
        CEditToolTest::SetUp();
        group.Assign(new CGroupObj);
        group->SetName("Chip");
        // Moved away from the origin, so that a block placed by the group's local coordinates
        // would not match its world box.
        group->SetTransform(CTransform(TPoint3D(0.3, 0.2, 0.1), TAxesOrientation()));
        doc.GetPackageRoot()->GetInterior()->AddChild(group.Get());
        // The order of the children matters: the powered block is child 1, and the refusal test
        // reaches it by that index.
        Add(Plate(0.0));
        Add(Block({0.005, 0.005, 0.001}, {0.01, 0.01, 0.002}, 5.0));
        // The upper plate starts where the block ends, at 0.001 + 0.002 = 0.003. With its own
        // 0.001 of thickness the group is 0.004 high, against 0.02 along x and y.
        Add(Plate(0.003));
    }
    void TearDown() override
    {
        // A test that stops at a failed ASSERT can leave its modeless window open, so the tools
        // are closed while the document is still there.
        doc.GetWindows().CloseTools();
        CEditToolTest::TearDown();
    }
    CNodeObj* Add(const ObjRefHolder<CCompObj>& node)
    {
        group->AddChild(node.Get());
        return node.Get();
    }
    // A power of 0 makes a passive block. Any other value counts as the group's heat source, of
    // which the conversion accepts exactly one.
    static ObjRefHolder<CCompObj> Block(const TPoint3D& corner, const TPoint3D& size, double power,
                                        int shape = GEOM_BOX)
    {
        ObjRefHolder<CCompObj> block = CreateComponent(0, shape);
        auto* props = dynamic_cast<CProps_SBL*>(block->GetProps());
        props->SetType(1);
        props->SetConductivity(100.0, 100.0, 100.0);
        props->GetHeatSource().SetPower(power);
        block->SetSize(size);
        block->SetTransform(CTransform(corner, TAxesOrientation()));
        return block;
    }
    static ObjRefHolder<CCompObj> Plate(double z, int shape = GEOM_RECT)
    {
        ObjRefHolder<CCompObj> plate = CreateComponent(3, shape);
        auto* props = dynamic_cast<CProps_PLT*>(plate->GetProps());
        props->SetType(1);
        props->SetThickness(0.001);
        props->SetConductivity(10.0, 10.0, 2.0);
        // The size has no height of its own; the plate's thickness is set in its properties, and
        // the group's measured extent includes it.
        plate->SetSize({0.02, 0.02, 0.0});
        plate->SetTransform(CTransform(TPoint3D(0.0, 0.0, z), TAxesOrientation()));
        return plate;
    }
    CGroupToResistorDlg* Open()
    {
        // The command works on the current object, so the group has to be selected first.
        EXPECT_EQ(doc.SetCurrentObject(group.Get(), true, true, true), 1);
        EXPECT_TRUE(Enabled(ID_EDIT_GROUPTORM));
        EXPECT_TRUE(Command(ID_EDIT_GROUPTORM));
        // Null when the conversion was refused. The command itself still returns true in that
        // case, so callers have to test the pointer.
        return dynamic_cast<CGroupToResistorDlg*>(
            doc.GetWindows().GetTool(EEditTool::groupToResistor));
    }
    /// The block the conversion put before the group; null when there is none.
    CCompObj* Converted() const
    {
        CGroupObj* parent = group->GetParent();
        const int index = parent->IndexOfChild(group.Get());
        // A first child has no sibling before it, so index 0 gives null and not an index of -1.
        CNodeObj* before = index > 0 ? parent->GetChild(index - 1) : nullptr;
        return before && before->GetName() == "Chip-2Resistor" ? before->AsCompObj() : nullptr;
    }
    // Passes null through, so a test can hand over the result of Converted() directly and check
    // once.
    static const CProps_RES* Resistor(const CCompObj* block)
    {
        return block ? dynamic_cast<const CProps_RES*>(block->GetProps()) : nullptr;
    }

    ObjRefHolder<CGroupObj> group;
};

TEST_F(CGroupToResistorTest, RefusedGroupsAreToldWhyAndLeaveNoWindow)
{
    const struct
    {
        const char* name;
        // Added to the group for one case and removed again at the end of it, so the cases do not
        // build on each other.
        std::vector<ObjRefHolder<CCompObj>> extra;
        bool unpower;
        std::string message;
    } cases[] = {
        {"fan",
         {CreateComponent(5, GEOM_BOX)},
         false,
         "Selected Complex Object contains prohibited component type(s): Fan.\nRemove "
         "prohibited component types and try again."},
        {"cylinder and baffle, in flag order",
         {Block({0, 0, 0.01}, {0.01, 0.01, 0.01}, 0.0, 3), Plate(0.02, 2)},
         false,
         "Selected Complex Object contains prohibited component type(s): Baffle, Cylinder.\n"
         "Remove prohibited component types and try again."},
        {"two powered blocks",
         {Block({0, 0, 0.01}, {0.01, 0.01, 0.01}, 5.0)},
         false,
         "Selected Complex Object must contain only one component with non - zero power.\n"
         "Please specify power in one component only."},
        {"no power",
         {},
         true,
         "Selected Complex Object must contain components with non-zero power.\nPlease "
         "specify power in at least one component."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (const auto& node : c.extra)
            Add(node);
        auto* block = dynamic_cast<CProps_SBL*>(group->GetChild(1)->AsCompObj()->GetProps());
        // Set in every case, so the power taken away for one is back in the next.
        block->GetHeatSource().SetPower(c.unpower ? 0.0 : 5.0);
        m_host.ClearMessageBoxes();
        EXPECT_EQ(Open(), nullptr);
        ASSERT_EQ(Messages().size(), 1u);
        // The text is compared in full, including the order of the names: in the second case the
        // plate was added after the cylinder, yet Baffle comes first.
        EXPECT_EQ(Messages()[0], c.message);
        // The document holds no pointer to the gone window, and other edits may open.
        EXPECT_EQ(doc.GetWindows().GetTool(EEditTool::groupToResistor), nullptr);
        EXPECT_FALSE(doc.IsObjectEditOpen());
        EXPECT_EQ(Converted(), nullptr);
        for (const auto& node : c.extra)
            group->RemoveChild(node.Get());
    }
    // The last case left the block without power, and the group has to be acceptable for the rest
    // of the test.
    dynamic_cast<CProps_SBL*>(group->GetChild(1)->AsCompObj()->GetProps())
        ->GetHeatSource()
        .SetPower(5.0);
    // A disabled powered block and a monitor probe inside take no part.
    ObjRefHolder<CCompObj> disabled = Block({0, 0, 0.01}, {0.01, 0.01, 0.01}, 5.0);
    disabled->ModifyFlags(NODE_DISABLED, 0);
    Add(disabled);
    Add(CreateComponent(17, GEOM_POINT));
    m_host.ClearMessageBoxes();
    CGroupToResistorDlg* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(Messages().empty());
    // The disabled block also has 5 W. Had it been counted, the group would have been refused for
    // two powered components.
    EXPECT_DOUBLE_EQ(dialog->GetTotalPower(), 5.0);
    EXPECT_TRUE(doc.IsObjectEditOpen());
    // The command again brings the same window forward.
    EXPECT_TRUE(Command(ID_EDIT_GROUPTORM));
    // The same pointer shows that no second window was made, which would have lost what was
    // entered in the first.
    EXPECT_EQ(doc.GetWindows().GetTool(EEditTool::groupToResistor), dialog);
    EXPECT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
    EXPECT_EQ(doc.GetWindows().GetTool(EEditTool::groupToResistor), nullptr);
    EXPECT_FALSE(doc.IsObjectEditOpen());
    EXPECT_EQ(Converted(), nullptr);
}

TEST_F(CGroupToResistorTest, ThinnestExtentPreselectsTheTopSide)
{
    // The group is 20 x 20 x 4 mm: +z. Turned so that its thin side lies along y: +y; along x: +x.
    const struct
    {
        TAxesOrientation turn;
        int expected;
    } cases[] = {
        {TAxesOrientation(), CGroupToResistorDlg::kTopPlusZ},
        {TAxesOrientation::QuarterTurn(0, 1), CGroupToResistorDlg::kTopPlusY},
        {TAxesOrientation::QuarterTurn(1, 1), CGroupToResistorDlg::kTopPlusX},
    };
    for (const auto& c : cases)
    {
        // Only the turn changes. A quarter turn about x makes the world box 20 x 4 x 20 mm, so the
        // thinnest extent now lies along y.
        group->SetTransform(CTransform(TPoint3D(0.3, 0.2, 0.1), c.turn));
        CGroupToResistorDlg* dialog = Open();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->GetTopSide(), c.expected);
        // The side's value is also its index in the row of radio buttons, so the stored choice and
        // the one shown can be compared directly.
        EXPECT_EQ(GetRadioIndex(dialog->GetSafeHwnd(), CGroupToResistorDlg::IDC_TOP_FIRST),
                  c.expected);
        // Without closing it, the next command would bring this window forward again, with the
        // side chosen for the previous turn.
        doc.GetWindows().CloseTool(EEditTool::groupToResistor);
    }
}

TEST_F(CGroupToResistorTest, CustomResistancesMakeTheBlockInOneUndoStep)
{
    CGroupToResistorDlg* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    // Measured before the conversion, as the place the new block has to fill.
    const TBox3D before = WorldBox(group.Get());
    const int undoIndex = doc.GetUndo().GetIndex();
    // Orvo 2R+ at first: the resistances are shut and empty.
    EXPECT_FALSE(IsDlgItemEnabled(dialog->GetSafeHwnd(), CGroupToResistorDlg::IDC_R_BOARD));
    EXPECT_TRUE(CHeadlessHost::Click(*dialog, CGroupToResistorDlg::IDC_TYPE_CUSTOM));
    EXPECT_EQ(dialog->GetResistorType(), CGroupToResistorDlg::kTypeCustom);
    // The custom type swaps what can be edited: the resistances open, and the heat sink choice,
    // which matters only for a solver run, is shut.
    EXPECT_FALSE(IsDlgItemEnabled(dialog->GetSafeHwnd(), CGroupToResistorDlg::IDC_HEAT_SINK));
    EXPECT_EQ(Number(*dialog, CGroupToResistorDlg::IDC_R_BOARD), 0.0);

    // A resistance that does not read keeps the window open and converts nothing.
    EXPECT_TRUE(CHeadlessHost::Type(*dialog, CGroupToResistorDlg::IDC_R_BOARD, "2.5 C/W"));
    EXPECT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    EXPECT_EQ(doc.GetWindows().GetTool(EEditTool::groupToResistor), dialog);
    EXPECT_EQ(Converted(), nullptr);
    // The refused OK has touched nothing: the window is the same, there is no block and there is
    // no undo step.
    EXPECT_EQ(doc.GetUndo().GetIndex(), undoIndex);

    EXPECT_TRUE(CHeadlessHost::Type(*dialog, CGroupToResistorDlg::IDC_R_BOARD, "2.5"));
    EXPECT_TRUE(CHeadlessHost::Type(*dialog, CGroupToResistorDlg::IDC_R_CASE, "10"));
    EXPECT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    EXPECT_EQ(doc.GetWindows().GetTool(EEditTool::groupToResistor), nullptr);
    EXPECT_FALSE(doc.IsObjectEditOpen());

    CCompObj* block = Converted();
    ASSERT_NE(block, nullptr);
    const CProps_RES* props = Resistor(block);
    ASSERT_NE(props, nullptr);
    EXPECT_DOUBLE_EQ(props->GetResistanceJB(), 2.5);
    EXPECT_DOUBLE_EQ(props->GetResistanceJC(), 10.0);
    // No value was typed for this one. A resistance this large lets practically no heat through,
    // so the path is as good as absent.
    EXPECT_DOUBLE_EQ(props->GetResistanceJS(), 1e10);
    EXPECT_DOUBLE_EQ(props->GetHeatSource().GetPowerInUse().GetIndependentValue(), 5.0);
    EXPECT_EQ(props->GetNetworkType(), 5);
    EXPECT_EQ(props->GetModelType(), RESISTOR_MODEL_NETWORK);
    EXPECT_EQ(GeomCodeOf(block), GEOM_BOX);
    // The group stays in the tree but is disabled, so its 5 W are not counted again beside those
    // of the new block.
    EXPECT_TRUE(group->HasFlags(NODE_DISABLED));
    EXPECT_EQ(doc.GetCurrentObject(), block);
    EXPECT_TRUE(doc.IsModified());
    // Inserting the block and disabling the group count as one step, so a single undo takes back
    // both.
    EXPECT_EQ(doc.GetUndo().GetIndex(), undoIndex + 1);
    const TBox3D after = WorldBox(block);
    // A small tolerance is allowed, because the block's box is worked out through a different
    // transform from the group's.
    for (int axis = 0; axis < 3; ++axis)
    {
        EXPECT_NEAR(after.min[axis], before.min[axis], 1e-12) << axis;
        EXPECT_NEAR(after.max[axis], before.max[axis], 1e-12) << axis;
    }
}

TEST_F(CGroupToResistorTest, EverySideOnTopKeepsTheGroupsPlace)
{
    // The block takes the group's measured size with the chosen side up and lies where the
    // group's box was.
    const TBox3D before = WorldBox(group.Get());
    for (int side = 0; side < 6; ++side)
    {
        SCOPED_TRACE(side);
        // The first argument after the node sets flags and the second clears them. The previous
        // round disabled the group, and it has to be enabled again for the next conversion.
        ModifyFlagsTree(group.Get(), 0, NODE_DISABLED);
        CGroupToResistorDlg* dialog = Open();
        ASSERT_NE(dialog, nullptr);
        SetRadioIndex(dialog->GetSafeHwnd(), CGroupToResistorDlg::IDC_TOP_FIRST, side);
        EXPECT_TRUE(CHeadlessHost::Click(*dialog, CGroupToResistorDlg::IDC_TYPE_CUSTOM));
        EXPECT_TRUE(CHeadlessHost::Type(*dialog, CGroupToResistorDlg::IDC_R_BOARD, "1"));
        EXPECT_TRUE(CHeadlessHost::Type(*dialog, CGroupToResistorDlg::IDC_R_CASE, "1"));
        EXPECT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
        CCompObj* block = Converted();
        ASSERT_NE(block, nullptr);
        const TPoint3D size = block->GetSize();
        // Sides come in pairs for each axis: 0 and 1 for x, 2 and 3 for y, 4 and 5 for z. For side
        // 5, 5 / 2 = 2 gives the 0.004 along z; for side 2, 2 / 2 = 1 gives the 0.02 along y.
        EXPECT_NEAR(size.z, before.GetSize()[side / 2], 1e-12);
        // The block was turned to bring the chosen side up, yet in world coordinates it has to
        // fill the same box as the group.
        const TBox3D after = WorldBox(block);
        for (int axis = 0; axis < 3; ++axis)
        {
            EXPECT_NEAR(after.min[axis], before.min[axis], 1e-12) << axis;
            EXPECT_NEAR(after.max[axis], before.max[axis], 1e-12) << axis;
        }
        (void)doc.RemoveNode(block, true);
    }
}

TEST_F(CGroupToResistorTest, ComputedResistancesComeFromTheSolverRun)
{
    // Orvo 2R+ with heat sink and free convection passes the top-heat value 50; JEDEC 2R none.
    const struct
    {
        int type;
        bool heatSinkFree;
        // Null means that no top-heat argument may be passed at all, whatever its value.
        const char* argument;
        int network;
    } cases[] = {
        {CGroupToResistorDlg::kTypeOrvo, true, "-qtop:50", 3},
        {CGroupToResistorDlg::kTypeOrvo, false, "-qtop:15", 3},
        {CGroupToResistorDlg::kTypeJedec, false, nullptr, 5},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.type);
        ModifyFlagsTree(group.Get(), 0, NODE_DISABLED);
        // Made before the window opens and kept to the end of the round, since the override holds
        // only while this object lives.
        const CFakeSolver solver("3.5 7.25");
        CGroupToResistorDlg* dialog = Open();
        ASSERT_NE(dialog, nullptr);
        if (c.type == CGroupToResistorDlg::kTypeJedec)
        {
            EXPECT_TRUE(CHeadlessHost::Click(*dialog, 11298));
        }
        if (c.heatSinkFree)
        {
            EXPECT_TRUE(CHeadlessHost::Click(*dialog, CGroupToResistorDlg::IDC_HEAT_SINK));
            EXPECT_TRUE(CHeadlessHost::Click(*dialog, CGroupToResistorDlg::IDC_FREE));
        }
        EXPECT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
        const std::string arguments = solver.Arguments();
        if (c.argument)
            EXPECT_NE(arguments.find(c.argument), std::string::npos) << arguments;
        else
            EXPECT_EQ(arguments.find("-qtop"), std::string::npos) << arguments;
        CCompObj* block = Converted();
        const CProps_RES* props = Resistor(block);
        ASSERT_NE(props, nullptr);
        // The first number in the answer is the junction-to-board resistance and the second the
        // junction-to-case one. Two different values are used so that a swap would be noticed.
        EXPECT_DOUBLE_EQ(props->GetResistanceJB(), 3.5);
        EXPECT_DOUBLE_EQ(props->GetResistanceJC(), 7.25);
        EXPECT_EQ(props->GetNetworkType(), c.network);
        (void)doc.RemoveNode(block, true);
    }
}

TEST_F(CGroupToResistorTest, RealSolverAnswerReachesTheBlock)
{
    // The same scan solved directly: the block carries exactly what the solver answered.
    CCompactModel direct;
    // The power given here has to equal the group's own 5 W, or the two runs would not solve the
    // same problem.
    CNodeWalker walker(&direct, 5.0);
    NodeTraversalSetup setup;
    setup.processor = &walker;
    setup.visitGroups = true;
    ASSERT_EQ(TraverseNodeTree(setup, group.Get()), 1);
    TCompactRunSetup run = CCompactModel::GetDefaultRunSetup();
    run.program = RNETCALC_PROGRAM;
    CString message;
    ASSERT_TRUE(direct.RunSolver(run, 1, 0, 0, message)) << message.GetString();

    // Set by hand instead of through CFakeSolver, because here the real program has to run.
    const char* previous = std::getenv(CCompactModel::kProgramOverride);
    const std::string kept = previous ? previous : "";
    ::setenv(CCompactModel::kProgramOverride, RNETCALC_PROGRAM, 1);
    CGroupToResistorDlg* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    // Put back as soon as the run is over, before the checks below, which can stop the test.
    if (kept.empty())
        ::unsetenv(CCompactModel::kProgramOverride);
    else
        ::setenv(CCompactModel::kProgramOverride, kept.c_str(), 1);
    const CProps_RES* props = Resistor(Converted());
    ASSERT_NE(props, nullptr);
    // Compared exactly, without a tolerance: both runs scan the same group and use the same
    // solver, so any difference would come from the way into the block.
    EXPECT_EQ(props->GetResistanceJB(), direct.GetJunctionBoard());
    EXPECT_EQ(props->GetResistanceJC(), direct.GetJunctionCase());
    EXPECT_EQ(props->GetNetworkType(), 3);
}

TEST_F(CGroupToResistorTest, FailedSolverRunConvertsNothing)
{
    // Two ways to fail: the first exits with code 3 and writes no answer, the second exits
    // normally but leaves a file that does not read as numbers.
    for (const char* answer : {"fail", "not numbers"})
    {
        SCOPED_TRACE(answer);
        const CFakeSolver solver(answer);
        CGroupToResistorDlg* dialog = Open();
        ASSERT_NE(dialog, nullptr);
        // Read after the window has opened, so only steps made by OK would show.
        const int undoIndex = doc.GetUndo().GetIndex();
        m_host.ClearMessageBoxes();
        EXPECT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
        // Told, nothing inserted, the group still enabled and no undo step; the window closes.
        EXPECT_EQ(Messages().size(), 1u);
        EXPECT_EQ(Converted(), nullptr);
        EXPECT_FALSE(group->HasFlags(NODE_DISABLED));
        EXPECT_EQ(doc.GetUndo().GetIndex(), undoIndex);
        // Unlike a mistyped resistance, which keeps the window open for correction, a failed run
        // closes it.
        EXPECT_EQ(doc.GetWindows().GetTool(EEditTool::groupToResistor), nullptr);
    }
}
} // namespace
