// Tests of the document's sections and probes on plot files of the shared writer: the first
// section of a loaded file, the naming rules, deletion, plane steps, and a probe and a section
// that agree with a field we know.
#include "viewer/document/CPlot3DDoc.h"

#include "viewer/document/IPlotUpdateReceiver.h"

#include "tests/platform/TempFolder.h"
#include "tests/viewer/document/ProbeAndSection.h"
#include "tests/viewer/reader/PlotFileSamples.h"

#include "viewer/treenodes/CObjManSection.h"
#include "viewer/treenodes/ObjManRootGroups.h"

#include "viewer/fields/CPlotSection.h"
#include "viewer/fields/CProbe.h"

#include "external/plotfile/CPlotFileWriter.h"

#include "platform/CScriptedUiService.h"
#include "platform/CStringTable.h"
#include "platform/TRegistry.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace plotfile_test;

namespace
{

// Keeps the hints in their order of arrival and ignores the sender, so a test can compare the
// exact list: a batch shows as one element with its bits combined. The tests declare it after the
// document, so it is destroyed first and must be taken off with RemoveView before the test ends.
class CHintRecorder : public IPlotUpdateReceiver
{
public:
    void OnUpdate(IPlotUpdateReceiver*, std::uint32_t hint) override { m_hints.push_back(hint); }
    std::vector<std::uint32_t> m_hints;
};

// GoogleTest builds a new fixture object for each test, so the folder, the plot file and the
// scripted UI service are not shared between tests; the string table is set once for the suite.
class CPlot3DDocSectionsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { SetCurrentStringTable("quenvale"); }
    void SetUp() override { m_folder = m_temp.Path(); }

    // Returns the outcome of the open so that callers can stop with ASSERT_TRUE. The file name is
    // fixed, so a second call within one test would overwrite the first file.
    bool Open(CPlot3DDoc& doc, const TPlotFileModel& model)
    {
        const std::string path = (m_folder / "case.plt").string();
        std::string cause;
        // EXPECT rather than ASSERT, because the ASSERT macros need a function that returns void;
        // a failed write is reported with its cause and the open is still tried.
        EXPECT_TRUE(CPlotFileWriter::Write(path, model, cause)) << cause;
        return doc.OpenDocumentFile(path.c_str()) != FALSE;
    }

    TempFolder m_temp{"plot3ddoc-sections"};
    std::filesystem::path m_folder;
    CScriptedUiService m_ui;
    // Must stay below m_ui: it is built from that member, and members are destroyed in reverse
    // order.
    TScopedRegistration<IUiService> m_uiRegistration{m_ui};
};

/// The small sample's T is 300 + i + 10 j + 100 k on lines x 0, 0.5, 1, y 0, 1, 2 and
/// z 0..3: 300 + 2x + 10y + 100z, which interpolation reproduces.
double SmallModelT(double x, double y, double z)
{
    // The factor of x is 2 because one step of i is 0.5 in x. Node i 1, j 1, k 2 lies at (0.5, 1,
    // 2) and holds 300 + 1 + 10 + 200 = 511, which the formula gives too.
    return 300.0 + 2.0 * x + 10.0 * y + 100.0 * z;
}

// The index counts from 0 in child order, so "S1" of a fresh file is index 0. The result is null
// if the child is not a section node.
CObjManSection* SectionNode(const CPlot3DDoc& doc, int index)
{
    return dynamic_cast<CObjManSection*>(doc.GetSections()->GetChild(index));
}

// Keeps the child order instead of sorting, so the comparison also shows where a new section was
// inserted.
std::vector<CString> SectionNames(const CPlot3DDoc& doc)
{
    std::vector<CString> names;
    for (int i = 0; i < doc.GetSections()->GetChildCount(); ++i)
        names.push_back(doc.GetSections()->GetChild(i)->GetName());
    return names;
}

} // namespace

TEST_F(CPlot3DDocSectionsTest, ALoadedFileShowsItsFirstSectionOnTheDefaultPlane)
{
    struct TCase
    {
        const char* name;
        bool gravityAlongX;
        // The axis across the plane, numbered 0 for z, 1 for y and 2 for x, whatever the order of
        // the section's own axes.
        int normal;
        double position;
        // One letter per section axis: the main one, the second one, then the normal. "XZY"
        // therefore goes with normal 1, which is y.
        const char* axes;
    };
    // Without a fan or gravity the main axis is z and the longest other extent y (2 against
    // 1): the plane holds both, normal to x through the domain's middle. Gravity along x
    // makes x the main axis, z (3) the second, and the plane normal to y.
    const TCase cases[] = {{"no gravity", false, 2, 0.5, "ZYX"},
                           {"gravity along x", true, 1, 1.0, "XZY"}};
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        TPlotFileModel model = SmallModel();
        if (c.gravityAlongX)
        {
            TPlotModelParam gravity = Param("Gravity Vector", "", 2);
            // The vector points against x and x is still expected as the main axis, so the sign of
            // gravity does not matter here.
            gravity.vector = {-9.81f, 0.0f, 0.0f};
            model.steps[0].params.push_back(gravity);
        }
        CPlot3DDoc doc;
        ASSERT_TRUE(Open(doc, model));
        ASSERT_EQ(doc.GetSections()->GetChildCount(), 1);
        CObjManSection* node = SectionNode(doc, 0);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->GetName(), CString("S1"));
        EXPECT_EQ(doc.GetSectionPart().GetCurrentSectionNode(), node);
        EXPECT_TRUE(node->HasFlags(CObjManNode::kActive));
        // The current section and the current object are separate: loading makes S1 the current
        // section without selecting its node.
        EXPECT_FALSE(node->HasFlags(CObjManNode::kCurrent));
        const CPlotSection* section = doc.GetCurrentSection();
        ASSERT_NE(section, nullptr);
        EXPECT_EQ(section->GetNormal(), c.normal);
        // An exact comparison is possible since both middles, 0.5 of x 0..1 and 1.0 of y 0..2,
        // have exact binary values.
        EXPECT_EQ(section->GetPosition(), c.position);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(section->GetAxisName(i), CString(std::string(1, c.axes[i]).c_str()));
        EXPECT_EQ(section->GetScalarVariable(), doc.FindScalarVariable("T"));
        EXPECT_EQ(doc.GetSectionPart().GetCurrentSectionVariable(), doc.FindScalarVariable("T"));
        ASSERT_NE(section->GetRootPiece(), nullptr);
    }
}

TEST_F(CPlot3DDocSectionsTest, NewSectionsTakeTheSmallestFreeNameAndStopAt999)
{
    CPlot3DDoc doc;
    ASSERT_TRUE(Open(doc, SmallModel()));
    // The file already brought S1, so these three become S2 to S4. A null name asks for a default
    // one, and false leaves the new section unselected.
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(doc.GetSectionPart().CreateSection(nullptr, false, nullptr, nullptr), nullptr);
    EXPECT_EQ(SectionNames(doc), (std::vector<CString>{"S1", "S2", "S3", "S4"}));
    // Index 1 is S2. Its name becomes the smallest free one, but the section that takes it next is
    // appended at the end and does not fill the gap in the order.
    doc.GetSectionPart().DeleteSection(SectionNode(doc, 1));
    ASSERT_NE(doc.GetSectionPart().CreateSection(nullptr, true, nullptr, nullptr), nullptr);
    EXPECT_EQ(SectionNames(doc), (std::vector<CString>{"S1", "S3", "S4", "S2"}));
    // The selected one is the current object and the current section.
    EXPECT_EQ(doc.GetCurrentObject(), SectionNode(doc, 3));
    EXPECT_EQ(doc.GetSectionPart().GetCurrentSectionNode(), SectionNode(doc, 3));

    // With every default name taken, a section without a name is refused and nothing is
    // recorded or announced.
    for (int n = 5; n <= 999; ++n)
        ASSERT_NE(doc.GetSectionPart().CreateSection(("S" + std::to_string(n)).c_str(), false,
                                                     nullptr, nullptr),
                  nullptr);
    const int count = doc.GetSections()->GetChildCount();
    EXPECT_EQ(count, 999);
    // Attached only now, so that the hints of the many creations above are not recorded.
    CHintRecorder view;
    doc.AddView(&view);
    EXPECT_EQ(doc.GetSectionPart().CreateSection(nullptr, false, nullptr, nullptr), nullptr);
    EXPECT_EQ(doc.GetSections()->GetChildCount(), count);
    EXPECT_TRUE(view.m_hints.empty());
    // A given name is still taken as it stands.
    EXPECT_NE(doc.GetSectionPart().CreateSection("Extra", false, nullptr, nullptr), nullptr);
    // The limit is on default names, not on the number of sections: this is the 1000th. As it is
    // not selected, only the list of sections is announced as changed.
    EXPECT_EQ(view.m_hints, std::vector<std::uint32_t>{CPlot3DDoc::hintSections});
    doc.RemoveView(&view);
}

TEST_F(CPlot3DDocSectionsTest, DeletingTheCurrentSectionClearsIt)
{
    CPlot3DDoc doc;
    ASSERT_TRUE(Open(doc, SmallModel()));
    // Loading does not select the section's node, so it is made current here; otherwise the
    // deletion would have no selection to move. With no sibling left, the selection goes to the
    // parent group.
    doc.SetCurrentObject(SectionNode(doc, 0));
    CHintRecorder view;
    doc.AddView(&view);
    doc.GetSectionPart().DeleteSection(SectionNode(doc, 0));
    EXPECT_EQ(doc.GetSections()->GetChildCount(), 0);
    EXPECT_EQ(doc.GetCurrentSection(), nullptr);
    EXPECT_EQ(doc.GetCurrentObject(), doc.GetSections());
    ASSERT_EQ(view.m_hints.size(), 1u);
    // Masked, because the one combined hint may carry further bits; the test asks only that both
    // of these are set.
    EXPECT_EQ(view.m_hints[0] & (CPlot3DDoc::hintCurrentSection | CPlot3DDoc::hintSections),
              CPlot3DDoc::hintCurrentSection | CPlot3DDoc::hintSections);
    // Section operations without a current section do nothing.
    doc.GetSectionPart().StepSection(true, 0, nullptr);
    doc.GetSectionPart().SetSectionScalarVariable(nullptr, nullptr);
    doc.RemoveView(&view);
}

TEST_F(CPlot3DDocSectionsTest, StepSizesAreSharesOfTheExtentAlongTheNormal)
{
    // z runs 0 .. 3; a second section, normal to y (0 .. 2), stays current while the first is
    // stepped by name.
    CPlot3DDoc doc;
    ASSERT_TRUE(Open(doc, SmallModel()));
    CPlotSection* stepped = doc.GetCurrentSection();
    ASSERT_NE(stepped, nullptr);
    CPlotSection* other = doc.GetSectionPart().CreateSection(nullptr, true, nullptr, nullptr);
    ASSERT_NE(other, nullptr);
    // Given a normal of its own, so that a step applied to the wrong section would show in its
    // position or in that of the first.
    doc.GetSectionPart().SetSectionPlane(1, 1.0, other);
    ASSERT_EQ(doc.GetCurrentSection(), other);
    struct TCase
    {
        bool upward;
        int step;
        double expected;
    };
    // With an extent of 3, step 0 is 2 % (0.06), step 1 is 0.2 % (0.006) and step 2 is 10 % (0.3).
    // Steps 3 and 4 go to the lower and upper bound in either direction. Step 5 ends at 1.5, which
    // is both the starting position and the middle.
    const TCase cases[] = {
        {true, 0, 1.56}, {false, 0, 1.44}, {true, 1, 1.506}, {false, 1, 1.494},
        {true, 2, 1.8},  {false, 2, 1.2},  {true, 3, 0.0},   {false, 3, 0.0},
        {true, 4, 3.0},  {false, 4, 3.0},  {true, 5, 1.5},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.upward << " " << c.step);
        // Back to the middle before each case, so that the expected positions do not depend on the
        // order of the table.
        doc.GetSectionPart().SetSectionPlane(0, 1.5, stepped);
        doc.GetSectionPart().StepSection(c.upward, c.step, stepped);
        EXPECT_NEAR(stepped->GetPosition(), c.expected, 1e-12);
        EXPECT_EQ(stepped->GetNormal(), 0);
        EXPECT_EQ(other->GetPosition(), 1.0);
    }
    // Null steps the current section along its own normal: 2 % of y's extent.
    doc.GetSectionPart().StepSection(true, 0, nullptr);
    // 1.0 + 0.02 * 2 = 1.04; with z's extent of 3 it would be 1.06.
    EXPECT_NEAR(other->GetPosition(), 1.04, 1e-12);
}

TEST_F(CPlot3DDocSectionsTest, PlaneStepsClampToTheDomainAndSkipNoChanges)
{
    CPlot3DDoc doc;
    ASSERT_TRUE(Open(doc, SmallModel()));
    CPlotSection* section = doc.GetCurrentSection();
    ASSERT_NE(section, nullptr);
    CHintRecorder view;
    doc.AddView(&view);
    // Step 3 jumps from the default 0.5 to the lower bound of x. The normal stays, so the hint
    // says moved but not turned.
    doc.GetSectionPart().StepSection(true, 3, nullptr);
    EXPECT_EQ(section->GetPosition(), 0.0);
    EXPECT_EQ(view.m_hints, std::vector<std::uint32_t>{CPlot3DDoc::hintSectionPlane |
                                                       CPlot3DDoc::hintCurrentSectionMoved});
    view.m_hints.clear();
    doc.GetSectionPart().StepSection(false, 2,
                                     nullptr); // below the lower bound: clamped, unchanged
    EXPECT_EQ(section->GetPosition(), 0.0);
    EXPECT_TRUE(view.m_hints.empty());
    doc.GetSectionPart().StepSection(true, 2, nullptr);
    // 10 % of x's extent of 1, counted from the bound at 0.
    EXPECT_DOUBLE_EQ(section->GetPosition(), 0.1);
    view.m_hints.clear();
    // Turns the plane from x to z. The position is clamped to the range of the new normal, giving
    // 3.0; the old normal's range would give 1.0.
    doc.GetSectionPart().SetSectionPlane(0, 9.0, section);
    EXPECT_EQ(section->GetNormal(), 0);
    EXPECT_EQ(section->GetPosition(), 3.0);
    EXPECT_EQ(view.m_hints, std::vector<std::uint32_t>{CPlot3DDoc::hintSectionPlane |
                                                       CPlot3DDoc::hintCurrentSectionTurned |
                                                       CPlot3DDoc::hintCurrentSectionMoved});
    doc.RemoveView(&view);
}

TEST_F(CPlot3DDocSectionsTest, AProbeAndASectionThroughItAgreeOnAKnownField)
{
    // Stand-in for a solver result: the shared writer's file of a field we know.
    CPlot3DDoc doc;
    ASSERT_TRUE(Open(doc, SmallModel()));
    CPlotSection* section = doc.GetCurrentSection();
    ASSERT_NE(section, nullptr);
    doc.GetSectionPart().SetSectionPlane(0, 1.25, section);
    // All three lie in the plane z = 1.25: one between grid lines, one on grid lines of x and y,
    // and one on the domain's edge. The first gives 300 + 0.6 + 17 + 125 = 442.6.
    const TPoint3D points[] = {{0.3, 1.7, 1.25}, {0.5, 1.0, 1.25}, {1.0, 2.0, 1.25}};
    for (const TPoint3D& p : points)
    {
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.y);
        const auto values = ProbeAndSectionValues(doc, *section, p);
        ASSERT_TRUE(values);
        const auto [probeValue, sectionValue] = *values;
        // Probe and section must agree far more closely with each other than with the formula.
        EXPECT_NEAR(probeValue, sectionValue, 1e-9);
        EXPECT_NEAR(probeValue, SmallModelT(p.x, p.y, p.z), 1e-4);
    }
    // The helper leaves its probe in the document, so three calls end with the third default name.
    EXPECT_EQ(doc.GetProbes()->GetChild(2)->GetName(), CString("Probe-3"));
}

TEST_F(CPlot3DDocSectionsTest, ProbesTakeTheSmallestFreeNameOrNoneAfter999)
{
    CPlot3DDoc doc;
    ASSERT_TRUE(Open(doc, SmallModel()));
    for (int i = 0; i < 999; ++i)
        ASSERT_NE(doc.GetSectionPart().CreateProbe({0.5, 0.5, 0.5}, nullptr, false), nullptr);
    EXPECT_EQ(doc.GetProbes()->GetChild(998)->GetName(), CString("Probe-999"));
    // Unlike a section, a probe is still made when the default names run out; it just has an empty
    // name.
    CObjManProbe* unnamed = doc.GetSectionPart().CreateProbe({0.5, 0.5, 0.5}, nullptr, true);
    ASSERT_NE(unnamed, nullptr);
    EXPECT_TRUE(unnamed->GetName().IsEmpty());
    EXPECT_EQ(doc.GetCurrentObject(), unnamed);
    // Deleting the current probe makes its next sibling current (the first, wrapping).
    doc.GetSectionPart().DeleteProbe(unnamed);
    // The unnamed probe was the last child, so the search for a next sibling wraps to index 0.
    EXPECT_EQ(doc.GetCurrentObject(), doc.GetProbes()->GetChild(0));
    auto* first = dynamic_cast<CObjManProbe*>(doc.GetProbes()->GetChild(0));
    doc.GetSectionPart().DeleteProbe(first);
    EXPECT_EQ(doc.GetSectionPart().CreateProbe({0.5, 0.5, 0.5}, nullptr, false)->GetName(),
              CString("Probe-1"));
}

TEST_F(CPlot3DDocSectionsTest, SectionsAndProbesFollowTheLoadedStep)
{
    // Each step of the rich file adds 100 to every value.
    CPlot3DDoc doc;
    ASSERT_TRUE(Open(doc, RichModel(2)));
    ASSERT_EQ(doc.GetCurrentTimeStep(), 0);
    // The section and the probe below are used again after the step change, so LoadTimeStep has to
    // refresh these objects in place and not replace them.
    CPlotSection* section = doc.GetCurrentSection();
    ASSERT_NE(section, nullptr);
    CObjManProbe* probe = doc.GetSectionPart().CreateProbe({0.75, 1.5, 2.5}, nullptr, false);
    ASSERT_NE(probe, nullptr);
    double before = 0.0;
    section->ValueAt(2.5, 1.5, &before, nullptr, nullptr);
    double probeBefore = 0.0;
    double vector[3];
    probe->GetProbe()->GetValues(probeBefore, vector);
    ASSERT_TRUE(doc.GetTimeStepPart().LoadTimeStep(1));
    double after = 0.0;
    section->ValueAt(2.5, 1.5, &after, nullptr, nullptr);
    // The same place in the plane is read before and after, so the difference is just the 100 that
    // a step adds.
    EXPECT_NEAR(after - before, 100.0, 1e-3);
    double probeAfter = 0.0;
    probe->GetProbe()->GetValues(probeAfter, vector);
    EXPECT_NEAR(probeAfter - probeBefore, 100.0, 1e-3);
}
