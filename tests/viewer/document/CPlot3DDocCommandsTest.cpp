// Tests of the document's command table on plot files of the shared writer: every command's
// enable and check rule with no result, one step and three steps and with each kind of current
// object, and the actions the table adds: Delete by kind, the section normals, Create
// Streamline, the streamline range, the appearance of all objects, the mesh switch, unhiding.
#include "viewer/document/CPlot3DDoc.h"

#include "viewer/document/IRangeView.h"

#include "tests/platform/TempFolder.h"
#include "tests/viewer/reader/PlotFileSamples.h"

#include "viewer/xyplotdata/CXyPlotMultipleGraphs.h"
#include "viewer/xyplotdata/CXyPlotPoint.h"
#include "viewer/xyplotdata/CXyPlotSingleGraph.h"

#include "viewer/treenodes/CObjManComp.h"
#include "viewer/treenodes/CObjManLabel.h"
#include "viewer/treenodes/CObjManSection.h"
#include "viewer/treenodes/CObjManStreamtrace.h"
#include "viewer/treenodes/CObjManTable.h"
#include "viewer/treenodes/ObjManRootGroups.h"

#include "viewer/settings/CModelViewSettings.h"
#include "viewer/settings/CStreamtraceSettings.h"
#include "viewer/settings/CXyPlotViewSettings.h"

#include "viewer/fields/CPlotSection.h"
#include "viewer/fields/CPlotStreamtrace.h"
#include "viewer/fields/CSVarDescriptor.h"

#include "external/plotfile/CPlotFileWriter.h"

#include "platform/CScriptedUiService.h"
#include "platform/CStringTable.h"
#include "platform/TRegistry.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace plotfile_test;

namespace
{

/// The palette window showing a variable.
class CCommandsRangeWindow : public IRangeView
{
public:
    void OnUpdate(IPlotUpdateReceiver*, std::uint32_t) override {}
    CSVarDescriptor* GetCurrentVariable() const override { return variable; }
    void SetVariable(CSVarDescriptor* shown) override { variable = shown; }
    void SetMarkerValue(double) override {}
    CSVarDescriptor* variable = nullptr;
};

// The commands of the table in the order of the rule strings below. The results table (33212),
// Find (33210) and the project report (33119) run dialogs of their own issue.
const unsigned int kCommands[] = {33008, 33035, 33038, 33039, 33040, 33041, 33043, 33044, 33046,
                                  33047, 33184, 33185, 33186, 33198, 33187, 33192, 33049, 33052,
                                  33051, 33050, 33053, 33054, 33098, 33099, 33102, 33103, 33147,
                                  33149, 33127, 33128, 33129, 33130, 33131, 33144, 33191, 33200,
                                  33201, 33209, 57643, 57644, 33007, 33012, 33017, 33018};

// Each test gets a fresh document wired to settings, a range window and a UI service that the
// fixture owns, so a test can set or read these directly. A test calls Open to load a written
// file, makes some object current and then runs commands by their ids.
class CPlot3DDocCommandsTest : public ::testing::Test
{
protected:
    // Runs once, before the first fixture and so before any CPlot3DDoc member is constructed.
    static void SetUpTestSuite() { SetCurrentStringTable("quenvale"); }
    void SetUp() override
    {
        m_folder = m_temp.Path();
        // With no component library the components come as a flat list, whatever library lies
        // beside the test.
        m_doc.SetComponentDataFactory([] { return nullptr; });
        // The document is handed pointers to fixture members. These are not part of the file, so a
        // value set before a loop of cases holds for every Open in it.
        m_doc.SetModelViewSettings(&m_modelSettings);
        m_doc.GetXyPlotPart().SetViewSettings(&m_xySettings);
        m_doc.SetRangeView(&m_range);
    }
    // Detaches the window while both it and the document still exist; the members are destroyed
    // only after this.
    void TearDown() override { m_doc.SetRangeView(nullptr); }

    // Writes a plot file with the given number of steps and loads it in place of what the document
    // held. A failing ASSERT leaves only this function, so the calling test runs on after it.
    void Open(int steps)
    {
        // Each case starts from the file as written: no automatic configuration of the case
        // before.
        ASSERT_TRUE(m_doc.OnNewDocument());
        // Cases with the same step count share a name: two cases of one step both write case1.plt,
        // the second over the first.
        const std::string path = (m_folder / ("case" + std::to_string(steps) + ".plt")).string();
        std::string cause;
        ASSERT_TRUE(CPlotFileWriter::Write(path, RichModel(steps), cause)) << cause;
        ASSERT_TRUE(m_doc.OpenDocumentFile(path.c_str()));
        // Looked up again after each load, because the variable belongs to the file just opened.
        // Before the first Open the window shows no variable, which is the state of the check
        // without a result.
        m_range.variable = m_doc.FindScalarVariable("T");
    }

    /// Each command's state as one character: E enabled, D disabled, C enabled and checked,
    /// - left as it was.
    std::string Rules() const
    {
        // The character at position n belongs to kCommands[n], so strings and table must keep the
        // same order and length: 44 ids give 44 characters, and 33035, the second id, is the
        // second character. A new id needs its character at the same place in every expected
        // string.
        std::string rules;
        for (const unsigned int id : kCommands)
        {
            // These count only when GetDocCommandState returns true; a false return gives -
            // whatever they hold. A command checked but disabled gives c, which no expected string
            // contains, so it would show as a mismatch.
            bool enabled = false;
            bool checked = false;
            if (!m_doc.GetDocCommandState(id, enabled, checked))
                rules += '-';
            else
                rules += checked ? (enabled ? 'C' : 'c') : (enabled ? 'E' : 'D');
        }
        return rules;
    }

public:
    // Public because the case lambdas call these through a CPlot3DDocCommandsTest reference. A
    // TEST_F body is a derived class, and C++ does not let it reach protected members through a
    // reference to its base.
    CObjManNode* FirstComponent() const
    {
        return m_doc.GetComponentsRoot()->BeginLeaves().GetLeaf();
    }
    CObjManSection* Section(int index) const
    {
        // Null when the child at this index is not a section.
        return dynamic_cast<CObjManSection*>(m_doc.GetSections()->GetChild(index));
    }

protected:
    TempFolder m_temp{"plot3ddoc-commands"};
    std::filesystem::path m_folder;
    CScriptedUiService m_ui;
    // Declared after m_ui, so it is destroyed first and the registration does not outlive the
    // service.
    TScopedRegistration<IUiService> m_uiRegistration{m_ui};
    CModelViewSettings m_modelSettings;
    CXyPlotViewSettings m_xySettings;
    CCommandsRangeWindow m_range;
    // The last member, so it is destroyed first, while the settings, the window and the registered
    // UI service still exist.
    CPlot3DDoc m_doc;
};

TEST_F(CPlot3DDocCommandsTest, EveryRuleOverResultsAndCurrentObjects)
{
    // Set here and not left to the defaults, since every expected string fixes one C at 33147.
    // With opposite values in the two switches, a rule that read the wrong one would show.
    m_xySettings.m_bShowGrid = 1;
    m_xySettings.m_bShowCoordinates = 0;
    // Without a result only what needs none is enabled.
    //                           Delete..streamlines   fog..ranges  XY      all  opt unhide undo
    //                           config
    EXPECT_EQ(Rules(), "DED---DDDDDDDDDEDDDDDDDDDDCEEEEEEEDDDDDDEEEE");
    struct TCase
    {
        const char* name;
        int steps;
        // Runs after Open and brings the document to the state the case names, both the current
        // object and what can be undone.
        std::function<void(CPlot3DDocCommandsTest&, CPlot3DDoc&)> make;
        // With a section current, the three characters that are - in every other case (33039 to
        // 33041) read EEC, the C standing for its normal X. 33038 is E in that case alone.
        const char* rules;
    };
    // Two columns explain many differences. Delete (33008) is E for a single section, streamline,
    // XY plot, XY point, probe, mark-up or table, but among the groups only for the sections and
    // the streamlines. Undo (57643) is E where make hid or created something and D where it only
    // set the current object.
    const TCase cases[] = {
        {"one step, the components root current", 1, [](auto&, auto&) {},
         "DED---EDEEEEEEDEEEEDDDEDDDCEEEEEEEDDDDDDEEEE"},
        {"three steps, a component hidden and current", 3,
         [](auto& t, CPlot3DDoc& doc)
         {
             (void)doc.ToggleObjectHidden(t.FirstComponent());
             // Delete is D although an object is current, because it is a component. The E at
             // 57643 comes from the hiding, not from this call.
             doc.SetCurrentObject(t.FirstComponent());
         },
         "DED---EDEEEEEEDEEEEDDDEDDDCEEEEEEEDEDDEDEEEE"},
        {"a section with normal X", 1,
         [](auto& t, CPlot3DDoc& doc) { doc.SetCurrentObject(t.Section(0)); },
         "EEEEECEDEEEEEEDEEEEDDDEDDDCEEEEEEEDDDDDDEEEE"},
        {"the sections", 1, [](auto&, CPlot3DDoc& doc) { doc.SetCurrentObject(doc.GetSections()); },
         "EED---EDEEEEEEDEEEEDDDEDDDCEEEEEEEDDDDDDEEEE"},
        {"a streamline", 1,
         [](auto&, CPlot3DDoc& doc)
         {
             // The new streamline is left current, which turns 33044 and 33054 to E, as in no
             // other case.
             const TPoint3D seed{0.5, 1.0, 1.0};
             (void)doc.GetStreamlinePart().CreateStreamline(nullptr, nullptr, nullptr, true, &seed,
                                                            false);
         },
         "EED---EEEEEEEEDEEEEDDEEDDDCEEEEEEEDDDDEDEEEE"},
        {"the streamlines", 1,
         [](auto&, CPlot3DDoc& doc) { doc.SetCurrentObject(doc.GetStreamlines()); },
         "EED---EDEEEEEEDEEEEDDDEDDDCEEEEEEEDDDDDDEEEE"},
        {"an XY point of a plot of three", 1,
         [](auto&, CPlot3DDoc& doc)
         {
             (void)doc.GetXyPlotPart().CreateXyPlot(nullptr, nullptr, true);
             (void)doc.GetXyPlotPart().AddXyPlotPoint(nullptr, nullptr, -1, false);
         },
         "EED---EDEEEEEEDEEEEDDDEEEECEEEEEEEDDDDEDEEEE"},
        {"an XY plot of two points", 1,
         [](auto&, CPlot3DDoc& doc)
         { (void)doc.GetXyPlotPart().CreateXyPlot(nullptr, nullptr, true); },
         "EED---EDEEEEEEDEEEEDDDEEDDCEEEEEEEDDDDEDEEEE"},
        {"the XY plots", 1, [](auto&, CPlot3DDoc& doc) { doc.SetCurrentObject(doc.GetXyPlots()); },
         "DED---EDEEEEEEDEEEEDDDEDDDCEEEEEEEDDDDDDEEEE"},
        {"a probe", 1,
         [](auto&, CPlot3DDoc& doc) {
             (void)doc.GetSectionPart().CreateProbe({0.25, 1, 1}, nullptr, true);
         },
         "EED---EDEEEEEEDEEEEDDDEDDDCEEEEEEEDDDDEDEEEE"},
        {"the probes", 1, [](auto&, CPlot3DDoc& doc) { doc.SetCurrentObject(doc.GetProbes()); },
         "DED---EDEEEEEEDEEEEDDDEDDDCEEEEEEEDDDDDDEEEE"},
        {"a mark-up", 1,
         [](auto&, CPlot3DDoc& doc) {
             (void)doc.AddMarkUpLabel({10, 10}, CObjManLabel::kText);
         },
         "EED---EDEEEEEEDEEEEDDDEDDDCEEEEEEEDDDDEDEEEE"},
        {"the mark-ups", 1, [](auto&, CPlot3DDoc& doc) { doc.SetCurrentObject(doc.GetMarkUps()); },
         "DED---EDEEEEEEDEEEEDDDEDDDCEEEEEEEDDDDDDEEEE"},
        {"a table", 1,
         [](auto&, CPlot3DDoc& doc)
         { (void)doc.AddTable(std::make_unique<CObjManTable>(doc.GetTables())); },
         "EED---EDEEEEEEDEEEEDDDEDDDCEEEEEEEDDDDEDEEEE"},
        {"the tables", 1, [](auto&, CPlot3DDoc& doc) { doc.SetCurrentObject(doc.GetTables()); },
         "DED---EDEEEEEEDEEEEDDDEDDDCEEEEEEEDDDDDDEEEE"},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Opening afresh drops the objects and the undo steps of the case before, so the order of
        // the cases does not matter.
        Open(c.steps);
        c.make(*this, m_doc);
        EXPECT_EQ(Rules(), c.rules);
    }
}

// Each case counts the children of one group before Delete, after it and, where something was
// deleted, after a single Undo.
TEST_F(CPlot3DDocCommandsTest, DeleteTakesTheCurrentObjectByItsKind)
{
    struct TCase
    {
        const char* name;
        std::function<void(CPlot3DDocCommandsTest&, CPlot3DDoc&)> make;
        // Starts from the document on each call and keeps no group or node, because it runs again
        // after Delete and Undo have changed the tree.
        std::function<int(const CPlot3DDoc&)> count; // of the group the object was in
        // A negative value means that no fixed number is expected: the count before is then not
        // checked, and the count after has to equal it.
        int before, after;
    };
    const TPoint3D seed{0.5, 1.0, 1.0};
    const TCase cases[] = {
        {"a section", [](auto& t, CPlot3DDoc& doc) { doc.SetCurrentObject(t.Section(0)); },
         [](const CPlot3DDoc& doc) { return doc.GetSections()->GetChildCount(); }, 1, 0},
        {"the sections, which stay",
         [](auto&, CPlot3DDoc& doc)
         {
             (void)doc.GetSectionPart().CreateSection(nullptr, false, nullptr, nullptr);
             // One section comes with the file and one is created, hence 2. Delete on the group
             // takes the children and leaves the group, so the count is 0; a missing group would
             // give -1.
             doc.SetCurrentObject(doc.GetSections());
         },
         [](const CPlot3DDoc& doc)
         { return doc.GetSections() ? doc.GetSections()->GetChildCount() : -1; },
         2, 0},
        {"a streamline",
         [seed](auto&, CPlot3DDoc& doc) {
             (void)doc.GetStreamlinePart().CreateStreamline(nullptr, nullptr, nullptr, true, &seed,
                                                            false);
         },
         [](const CPlot3DDoc& doc) { return doc.GetStreamlines()->GetChildCount(); }, 1, 0},
        {"the streamlines, emptied",
         [seed](auto&, CPlot3DDoc& doc)
         {
             (void)doc.GetStreamlinePart().CreateStreamline(nullptr, nullptr, nullptr, false, &seed,
                                                            false);
             (void)doc.GetStreamlinePart().CreateStreamline(nullptr, nullptr, nullptr, false, &seed,
                                                            false);
             // The group is made current so that Delete takes both streamlines in one go, and the
             // single Undo further down has to bring back both.
             doc.SetCurrentObject(doc.GetStreamlines());
         },
         [](const CPlot3DDoc& doc)
         { return doc.GetStreamlines() ? doc.GetStreamlines()->GetChildCount() : -1; },
         2, 0},
        {"an XY point of three",
         [](auto&, CPlot3DDoc& doc)
         {
             (void)doc.GetXyPlotPart().CreateXyPlot(nullptr, nullptr, true);
             (void)doc.GetXyPlotPart().AddXyPlotPoint(nullptr, nullptr, -1, false);
         },
         [](const CPlot3DDoc& doc)
         {
             // CreateXyPlot gives two points and AddXyPlotPoint a third, which is left current.
             // Delete therefore takes the point and not its plot, and 3 becomes 2. Without a
             // single-graph plot the result is -1.
             const auto* plot =
                 dynamic_cast<const CXyPlotSingleGraph*>(doc.GetXyPlots()->GetChild(0));
             return plot ? plot->GetPointCount() : -1;
         },
         3, 2},
        {"an XY plot",
         [](auto&, CPlot3DDoc& doc)
         { (void)doc.GetXyPlotPart().CreateXyPlot(nullptr, nullptr, true); },
         [](const CPlot3DDoc& doc) { return doc.GetXyPlots()->GetChildCount(); }, 1, 0},
        {"a probe",
         [](auto&, CPlot3DDoc& doc) {
             (void)doc.GetSectionPart().CreateProbe({0.25, 1, 1}, nullptr, true);
         },
         [](const CPlot3DDoc& doc) { return doc.GetProbes()->GetChildCount(); }, 1, 0},
        {"a mark-up",
         [](auto&, CPlot3DDoc& doc) {
             (void)doc.AddMarkUpLabel({10, 10}, CObjManLabel::kLine);
         },
         [](const CPlot3DDoc& doc) { return doc.GetMarkUps()->GetChildCount(); }, 1, 0},
        {"a table",
         [](auto&, CPlot3DDoc& doc)
         { (void)doc.AddTable(std::make_unique<CObjManTable>(doc.GetTables())); },
         [](const CPlot3DDoc& doc) { return doc.GetTables()->GetChildCount(); }, 1, 0},
        {"a component stays",
         [](auto& t, CPlot3DDoc& doc) { doc.SetCurrentObject(t.FirstComponent()); },
         [](const CPlot3DDoc& doc) { return doc.GetComponentsRoot()->GetChildCount(); }, -2, -2},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Open(1);
        c.make(*this, m_doc);
        // The baseline for the checks after Delete and after Undo, read from the document so that
        // the component case needs no number of its own.
        const int before = c.count(m_doc);
        if (c.before >= 0)
        {
            EXPECT_EQ(before, c.before);
        }
        // True says that the command is one of the document's, not that something was deleted: the
        // component case gets true as well and keeps its count.
        ASSERT_TRUE(m_doc.RunDocCommand(kDeleteCommand));
        // For the sections c.after is 0, so 2 has to become 0. For the component it is -2, so the
        // count has to be the one read before.
        EXPECT_EQ(c.count(m_doc), c.after >= 0 ? c.after : before);
        // The component case skips this part, as it has no deletion to bring back.
        if (c.after >= 0)
        {
            // One undo step brings it back.
            m_doc.GetHistoryPart().Undo();
            EXPECT_EQ(c.count(m_doc), before);
        }
    }
}

// The normal is an axis number that runs against the letters: X is 2, Y is 1 and Z is 0. The
// commands change the current section in place, so the node taken at the start serves the whole
// test.
TEST_F(CPlot3DDocCommandsTest, SectionNormals)
{
    Open(1);
    CObjManSection* node = Section(0);
    m_doc.SetCurrentObject(node);
    // The later checks are relative to this count, so they do not depend on what opening the file
    // or choosing the section leaves in the list.
    const int steps = m_doc.GetHistoryPart().GetUndoSteps().GetCount();
    // The normal it has already: no change, no step.
    ASSERT_TRUE(m_doc.RunDocCommand(kXNormalCommand));
    EXPECT_EQ(node->GetSection()->GetNormal(), 2);
    EXPECT_EQ(m_doc.GetHistoryPart().GetUndoSteps().GetCount(), steps);
    ASSERT_TRUE(m_doc.RunDocCommand(kZNormalCommand));
    EXPECT_EQ(node->GetSection()->GetNormal(), 0);
    EXPECT_EQ(m_doc.GetHistoryPart().GetUndoSteps().GetCount(), steps + 1);
    bool enabled = false;
    bool checked = false;
    ASSERT_TRUE(m_doc.GetDocCommandState(kZNormalCommand, enabled, checked));
    // The check mark follows the section's own normal, which the command has just changed to Z.
    EXPECT_TRUE(enabled && checked);
    ASSERT_TRUE(m_doc.RunDocCommand(kYNormalCommand));
    EXPECT_EQ(node->GetSection()->GetNormal(), 1);
    // Without a current section nothing happens.
    m_doc.SetCurrentObject(m_doc.GetProbes());
    ASSERT_TRUE(m_doc.RunDocCommand(kZNormalCommand));
    // Still the Y set before. The command returns true without a current section and does not fall
    // back on the one in the tree.
    EXPECT_EQ(node->GetSection()->GetNormal(), 1);
}

TEST_F(CPlot3DDocCommandsTest, CreateStreamlineBesideTheCurrentOne)
{
    Open(1);
    // Nothing current of the streamlines: into "Streamlines" at the 3-D cursor.
    m_doc.GetStreamlinePart().SetCursorPoint({0.5, 1.0, 1.0});
    ASSERT_TRUE(m_doc.RunDocCommand(kCreateStreamlineCommand));
    ASSERT_EQ(m_doc.GetStreamlines()->GetChildCount(), 1);
    // Besides the new node, the command leaves an id in the streamtrace settings.
    EXPECT_EQ(m_doc.GetStreamlinePart().GetStreamtraceSettings().m_lastStreamlineCommand, 33043);
    // The new streamline has become the current object, and the second half of the test relies on
    // that.
    auto* first = dynamic_cast<CObjManStreamtrace*>(m_doc.GetCurrentObject());
    ASSERT_NE(first, nullptr);
    // A streamline current: the new one at its seed, in its group, made current.
    m_doc.MoveStreamlineSeed({0.25, 1.5, 0.5}, first->GetStreamtrace());
    // The cursor moves to a point that differs from the first streamline's seed on all three axes.
    // A new streamline placed at the cursor would therefore fail the comparison below.
    m_doc.GetStreamlinePart().SetCursorPoint({0.75, 0.5, 1.5});
    ASSERT_TRUE(m_doc.RunDocCommand(kCreateStreamlineCommand));
    ASSERT_EQ(m_doc.GetStreamlines()->GetChildCount(), 2);
    auto* second = dynamic_cast<CObjManStreamtrace*>(m_doc.GetCurrentObject());
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->GetParent(), m_doc.GetStreamlines());
    // The seeds are compared with each other, not with the numbers passed to MoveStreamlineSeed,
    // so only the copying from the first to the second is tested.
    const double* a = first->GetStreamtrace()->GetSeedPoint();
    const double* b = second->GetStreamtrace()->GetSeedPoint();
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_EQ(a[axis], b[axis]) << axis;
}

TEST_F(CPlot3DDocCommandsTest, AppearanceMeshAndUnhide)
{
    Open(1);
    // The appearance of every object at once: one change of the components root.
    ASSERT_TRUE(m_doc.RunDocCommand(kAllWireframeCommand + 2));
    // The offset from kAllWireframeCommand is the appearance value: + 2 gives 2, and the bare id
    // gives 0.
    EXPECT_EQ(m_doc.GetComponentsRoot()->GetAppearance(), 2u);
    ASSERT_TRUE(m_doc.RunDocCommand(kAllWireframeCommand));
    EXPECT_EQ(m_doc.GetComponentsRoot()->GetAppearance(), 0u);
    // Takes back only the second of the two changes, so the root returns from 0 to 2.
    m_doc.GetHistoryPart().Undo();
    EXPECT_EQ(m_doc.GetComponentsRoot()->GetAppearance(), 2u);
    // The mesh switch.
    const int mesh = m_modelSettings.m_bMeshDisplay;
    // The command flips the settings object of the fixture, so the result is compared with the
    // value read before and no default is assumed.
    ASSERT_TRUE(m_doc.RunDocCommand(kMeshDisplayCommand));
    EXPECT_NE(m_modelSettings.m_bMeshDisplay, mesh);
    // Unhiding the recently hidden: [A, B, C], C last.
    std::vector<CObjManNode*> parts;
    CObjManGroup* root = m_doc.GetComponentsRoot();
    // Stops at three leaves or at the end of the tree. The tests below use parts[2], so a file
    // with fewer components has to fail at the ASSERT after the loop.
    for (auto it = root->BeginLeaves(); !it.IsEqual(root->EndLeaves()) && parts.size() < 3;
         it.Next())
        parts.push_back(it.GetLeaf());
    ASSERT_EQ(parts.size(), 3u);
    // The order of hiding matters, since the unhide commands count back from the object hidden
    // last.
    for (CObjManNode* part : parts)
        (void)m_doc.SetObjectHidden(part, true);
    // The offset counts from the end of the list. With [A, B, C], + 1 is B and leaves [A, C]; the
    // bare id is then C and leaves [A].
    ASSERT_TRUE(m_doc.RunDocCommand(kUnhideRecentFirstCommand + 1));
    EXPECT_FALSE(parts[1]->HasFlags(CObjManNode::kHidden));
    EXPECT_EQ(m_doc.GetRecentlyHidden(), (std::vector<CObjManNode*>{parts[0], parts[2]}));
    ASSERT_TRUE(m_doc.RunDocCommand(kUnhideRecentFirstCommand));
    EXPECT_FALSE(parts[2]->HasFlags(CObjManNode::kHidden));
    EXPECT_EQ(m_doc.GetRecentlyHidden(), (std::vector<CObjManNode*>{parts[0]}));
    // Only A is left, so + 5 points past the list: the command still returns true and changes
    // nothing.
    ASSERT_TRUE(m_doc.RunDocCommand(kUnhideRecentFirstCommand + 5));
    EXPECT_EQ(m_doc.GetRecentlyHidden().size(), 1u);
    // Ids of no command of the document: the main frame's objects manager and window list.
    EXPECT_FALSE(m_doc.RunDocCommand(33062));
    // False marks an id that is not the document's, unlike a command of its own that finds nothing
    // to do, which returns true as above.
    EXPECT_FALSE(m_doc.RunDocCommand(33083));
}

} // namespace
