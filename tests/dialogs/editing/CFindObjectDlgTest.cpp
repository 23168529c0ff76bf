// Find Object on a model of ours: names, paths and case, the type list chosen by its text and
// back on "Solid Block" at every opening, objects hidden in paths, the power filters over a
// transient power, the selection marks of what was found, a click that makes a result current,
// and the settings kept between openings.
#include "dialogs/editing/CFindObjectDlg.h"

#include "tests/dialogs/editing/EditToolTestSupport.h"
#include "tests/model/FakeDocumentSource.h"

#include "document/CSolverSettings.h"

#include "model/props/CProps_HSx.h"
#include "model/props/CProps_SBL.h"
#include "model/tree/CContainerObj.h"
#include "model/tree/NodeFlags.h"

#include "foundation/CPieceLinearFunc.h"
#include "foundation/dialogs/DialogUtils.h"

#include "platform/window/CComboBox.h"

#include <functional>
#include <set>
#include <string>

namespace
{
// Searches a small known model through the dialog and checks the names listed, the power filters,
// the marks and the kept settings. SetUp builds the tree: beside the fixture's Block there are a
// fan, a box, a cylinder and a group whose hidden subgroup holds Deep, while Spare sits in the
// components tree. Find opens the dialog modally, lets the test set the controls, presses the
// button and collects the names while the dialog is still open. The saved settings outlive a
// dialog, so they are reset wherever a search needs the defaults.
class CFindObjectDlgTest : public CEditToolTest
{
protected:
    void SetUp() override
    {
        CEditToolTest::SetUp();
        CFindObjectSearch::GetSavedSettings() = TFindObjectSettings();
        CInteriorObj* interior = doc.GetPackageRoot()->GetInterior();
        Add(interior, CreateComponent(5, 2), "Fan-1");
        Add(interior, CreateComponent(0, 1), "Enclosure FAN");
        Add(interior, CreateComponent(0, 3), "Cyl");
        ObjRefHolder<CGroupObj> rack(new CGroupObj);
        rack->SetName("Rack");
        interior->AddChild(rack.Get());
        ObjRefHolder<CGroupObj> hidden(new CGroupObj);
        hidden->SetName("Hidden");
        hidden->ModifyFlags(NODE_INTERNAL, 0);
        rack->AddChild(hidden.Get());
        deep = Add(hidden.Get(), CreateComponent(0, 1), "Deep");
        Add(doc.GetComponentsRoot(), CreateComponent(0, 1), "Spare");
    }
    CCompObj* Add(CGroupObj* parent, ObjRefHolder<CCompObj> node, const char* name)
    {
        node->SetName(name);
        node->SetSize(TPoint3D(0.1, 0.1, 0.1));
        parent->AddChild(node.Get());
        // The holder gives up its reference on return, so the pointer relies on the parent's hold
        // on the node.
        return node.Get();
    }
    /// Opens the dialog, runs `setup` on it, presses Find and returns the names found.
    std::set<std::string> Find(const std::function<void(CDialog&)>& setup)
    {
        std::set<std::string> names;
        m_host.OnModal(
            [&](CDialog& d)
            {
                auto& dialog = dynamic_cast<CFindObjectDlg&>(d);
                setup(d);
                EXPECT_TRUE(CHeadlessHost::Click(d, CFindObjectDlg::IDC_FIND));
                const int count = dialog.GetResults().GetItemCount();
                EXPECT_EQ(d.GetDlgItemText(CFindObjectDlg::IDC_COUNT), FormatString("%d", count));
                for (int row = 0; row < count; ++row)
                    names.insert(dialog.GetResultNode(row)->GetName().GetString());
            });
        // The script is registered before DoModal, and its captured references stay valid because
        // DoModal returns before names and setup go. Pressing Find does not close the dialog, so
        // the result is IDCANCEL.
        CFindObjectDlg dialog(&doc, nullptr);
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        return names;
    }
    static void Type(CDialog& d, const char* text)
    {
        ASSERT_TRUE(CHeadlessHost::Type(d, CFindObjectDlg::IDC_TEXT, text));
    }
    static void ChooseType(CDialog& d, const char* text)
    {
        auto* types = dynamic_cast<CComboBox*>(d.GetDlgItem(CFindObjectDlg::IDC_TYPE));
        ASSERT_NE(types, nullptr);
        // Looking the index up by its text keeps the tests free of the list's order; a missing
        // text gives -1 and fails the check below.
        const int index = types->FindStringExact(-1, text);
        ASSERT_GE(index, 0) << text;
        ASSERT_TRUE(CHeadlessHost::Select(d, CFindObjectDlg::IDC_TYPE, index));
    }
    static void Mode(CDialog& d, int combo, int index)
    {
        ASSERT_TRUE(CHeadlessHost::Select(d, combo, index));
    }

    CCompObj* deep = nullptr;
};

using Names = std::set<std::string>;
} // namespace

TEST_F(CFindObjectDlgTest, NamesPathsCaseAndTypes)
{
    struct TCase
    {
        const char* title;
        std::function<void(CDialog&)> setup;
        Names found;
    } const cases[] = {
        // Defaults: partial name, empty text, type "Solid Block": every box-shaped solid block
        // of the model and the components tree, hidden levels passed through.
        {"defaults", [](CDialog&) {}, {"Block", "Enclosure FAN", "Deep", "Spare"}},
        {"cylinder", [](CDialog& d) { ChooseType(d, "Cylinder"); }, {"Cyl"}},
        {"fan without case",
         [](CDialog& d)
         {
             Type(d, "fan");
             // Index 0 takes the type filter away; otherwise the type Solid Block would leave out
             // the fan.
             Mode(d, CFindObjectDlg::IDC_TYPE_MODE, 0);
         },
         {"Fan-1", "Enclosure FAN"}},
        {"Fan with case",
         [](CDialog& d)
         {
             Type(d, "Fan");
             ASSERT_TRUE(CHeadlessHost::Click(d, CFindObjectDlg::IDC_CASE));
             Mode(d, CFindObjectDlg::IDC_TYPE_MODE, 0);
         },
         {"Fan-1"}},
        {"fan by type", [](CDialog& d) { ChooseType(d, "Fan"); }, {"Fan-1"}},
        {"exact name",
         [](CDialog& d)
         {
             // Case is still ignored in this mode, so BLOCK finds Block.
             Mode(d, CFindObjectDlg::IDC_NAME_MODE, 1);
             Type(d, "BLOCK");
         },
         {"Block"}},
        // The hidden group is passed through but not listed.
        {"path",
         [](CDialog& d)
         {
             // The text is matched against the path here: Deep has no rack in its own name, and
             // the lower-case text still meets Rack.
             Mode(d, CFindObjectDlg::IDC_NAME_MODE, 3);
             Type(d, "rack/");
             Mode(d, CFindObjectDlg::IDC_TYPE_MODE, 0);
         },
         {"Deep"}},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.title);
        // Without the defaults, the tick for case from the Fan search would still be on for the
        // exact name case, and BLOCK would not find Block.
        CFindObjectSearch::GetSavedSettings() = TFindObjectSettings();
        EXPECT_EQ(Find(c.setup), c.found);
    }
}

TEST_F(CFindObjectDlgTest, PowerModesOverATransientPower)
{
    CFakeDocumentSource active(&doc);
    // The registration is declared after the source, so it is destroyed first and does not outlast
    // the object it refers to.
    TScopedRegistration<IActiveDocumentSource> activeRegistration(active);
    doc.GetSolverSettings()->nTemporalMode = 1;
    auto& props = dynamic_cast<CProps_SBL&>(*block->GetProps());
    props.GetHeatSource().SetMode(HEAT_SOURCE_TIME);
    Array<CPieceLinearFunc::TPoint> points;
    // The power rises from 0 at time 0 to 5 at time 10, which gives the bounds that the thresholds
    // below are set against.
    points.Add({0.0, 0.0});
    points.Add({10.0, 5.0});
    ObjRefHolder<CPieceLinearFunc> table(new CPieceLinearFunc(std::move(points)));
    props.GetHeatSource().GetTimePower().SetDependenceFunc(table.Get());
    ASSERT_TRUE(props.GetHeatSource().GetTimePower().SetDependent(true));
    // Mode 3 finds the block over 4 but not over 5, so it goes by the highest power, 5, and
    // equality does not count. Mode 4 finds it under 1 but not under 0, so it goes by the lowest,
    // 0, again without equality. Mode 1 finds it and mode 2 does not, although the power is 0 at
    // the start.
    struct TCase
    {
        int mode;
        const char* threshold;
        bool found;
    } const cases[] = {
        {1, "0", true},  {2, "0", false}, {3, "4", true},
        {3, "5", false}, {4, "1", true},  {4, "0", false},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.mode);
        SCOPED_TRACE(c.threshold);
        const Names names = Find(
            [&](CDialog& d)
            {
                Type(d, "Block");
                Mode(d, CFindObjectDlg::IDC_NAME_MODE, 1);
                Mode(d, CFindObjectDlg::IDC_POWER_MODE, c.mode);
                EXPECT_EQ(IsDlgItemEnabled(d.GetSafeHwnd(), CFindObjectDlg::IDC_THRESHOLD),
                          c.mode >= 3);
                // The threshold field is shut in modes 1 and 2, so nothing is typed there. The
                // return leaves just the setup, and Find is still pressed.
                if (c.mode < 3)
                    return;
                ASSERT_TRUE(CHeadlessHost::Type(d, CFindObjectDlg::IDC_THRESHOLD, c.threshold));
            });
        EXPECT_EQ(names.count("Block"), c.found ? 1u : 0u);
    }
}

TEST_F(CFindObjectDlgTest, SelectionMarksClicksAndKeptSettings)
{
    // Ticked: the found objects get the selection mark.
    Find(
        [](CDialog& d)
        {
            Type(d, "fan");
            Mode(d, CFindObjectDlg::IDC_TYPE_MODE, 0);
            ASSERT_TRUE(CHeadlessHost::Click(d, CFindObjectDlg::IDC_SELECT_FOUND));
        });
    CNodeObj* fan = doc.GetPackageRoot()->GetInterior()->FindChildByName("Fan-1");
    EXPECT_TRUE(fan->HasFlags(NODE_SELECTED));
    EXPECT_FALSE(block->HasFlags(NODE_SELECTED));
    EXPECT_EQ(recorder.Last(), kHintAppearance);

    // The next opening starts with the kept settings but the type list on "Solid Block";
    // unticking right away and finding clears the marks.
    m_host.OnModal(
        [&](CDialog& d)
        {
            auto& dialog = dynamic_cast<CFindObjectDlg&>(d);
            EXPECT_EQ(d.GetDlgItemText(CFindObjectDlg::IDC_TEXT), "fan");
            EXPECT_EQ(d.GetDlgItemText(CFindObjectDlg::IDC_TYPE), "Solid Block");
            // The type list is shut because the kept type mode is still 0 from the first search.
            EXPECT_FALSE(IsDlgItemEnabled(d.GetSafeHwnd(), CFindObjectDlg::IDC_TYPE));
            EXPECT_EQ(d.IsDlgButtonChecked(CFindObjectDlg::IDC_SELECT_FOUND), BST_CHECKED);
            ASSERT_TRUE(CHeadlessHost::Click(d, CFindObjectDlg::IDC_SELECT_FOUND));
            EXPECT_TRUE(CHeadlessHost::Click(d, CFindObjectDlg::IDC_FIND));
            // Checked while the dialog is open: the search itself has to clear the marks, not the
            // closing.
            EXPECT_FALSE(fan->HasFlags(NODE_SELECTED));
            // A click on a result makes its object current, in whichever tree it is.
            ASSERT_EQ(dialog.GetResults().GetItemCount(), 2);
            // Going from row 1 to row 0 makes the second click change the current object again,
            // whichever was current before.
            for (int row : {1, 0})
            {
                ASSERT_TRUE(CHeadlessHost::ClickItem(d, CFindObjectDlg::IDC_RESULTS, row));
                EXPECT_EQ(doc.GetCurrentObject(), dialog.GetResultNode(row));
            }
        });
    CFindObjectDlg dialog(&doc, nullptr);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // The settings are kept even though the dialog ended with IDCANCEL.
    EXPECT_EQ(CFindObjectSearch::GetSavedSettings().selectFound, 0);
    EXPECT_EQ(CFindObjectSearch::GetSavedSettings().text, "fan");
}
