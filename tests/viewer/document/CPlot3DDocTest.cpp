// Tests of the viewer document on files of the shared plot-file writer: the state a file
// opens into, bad and cancelled loads, time steps (a damaged step, a changed file, reload),
// the variables' ranges and default choice, and the batching of updates.
#include "viewer/document/CPlot3DDoc.h"

#include "viewer/document/IPlotProgressHost.h"
#include "viewer/document/IPlotUpdateReceiver.h"

#include "tests/platform/TempFolder.h"
#include "tests/viewer/reader/PlotFileSamples.h"

#include "viewer/xyplotdata/CXyPlotMultipleGraphs.h"

#include "viewer/treenodes/CObjManComp.h"
#include "viewer/treenodes/ObjManRootGroups.h"

#include "viewer/reader/CModelParam.h"
#include "viewer/reader/IPlotLoadProgress.h"

#include "viewer/fields/CDeviceParamValues.h"
#include "viewer/fields/CPlotComponent.h"
#include "viewer/fields/CScalarField.h"
#include "viewer/fields/CScalarFieldBlock.h"
#include "viewer/fields/CScalarFieldContainer.h"
#include "viewer/fields/CSurfaceValues.h"

#include "external/plotfile/CPlotFileWriter.h"

#include "platform/CScriptedUiService.h"
#include "platform/CStringTable.h"
#include "platform/TRegistry.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

using namespace plotfile_test;

namespace
{

// The box shows both lines as one text, and the test compares it whole, line break included.
const char kChangedText[] = "Unable to load plotting data for the specified time step\n"
                            "The file has been changed, please reload it or load another one";

// Writing and opening are separate helpers here, because some tests need the path to cut or
// replace the file behind an open document.
class CPlot3DDocTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { SetCurrentStringTable("quenvale"); }
    void SetUp() override { m_folder = m_temp.Path(); }

    // The default name is the same on each call, so a second Write replaces the file that a
    // document already has open. The path is returned even if the write failed; the failure is
    // reported with its cause.
    std::string Write(const TPlotFileModel& model, const char* name = "case.plt")
    {
        const std::string path = (m_folder / name).string();
        std::string cause;
        EXPECT_TRUE(CPlotFileWriter::Write(path, model, cause)) << cause;
        return path;
    }

    bool Open(CPlot3DDoc& doc, const TPlotFileModel& model)
    {
        return doc.OpenDocumentFile(Write(model).c_str()) != FALSE;
    }

    TempFolder m_temp{"plot3ddoc"};
    std::filesystem::path m_folder;
    CScriptedUiService m_ui;
    TScopedRegistration<IUiService> m_uiRegistration{m_ui};
};

// A grid of 3 x 3 x 4 nodes (as the small sample) and one step with a field per given
// variable (node values from `fill`); variables without values get no field.
TPlotFileModel FieldModel(const std::vector<TPlotVariable>& variables,
                          const std::vector<std::pair<int, float>>& uniformFields)
{
    TPlotFileModel model = SmallModel();
    model.variables = variables;
    // The small sample's fields refer to its own variables, which were just replaced.
    model.steps[0].fields.clear();
    // The index of a variable counts from 1: {1, 5.0f} fills the first one. Each field has 36
    // values, one for each of the 3 * 3 * 4 nodes.
    for (const auto& [index, value] : uniformFields)
        model.steps[0].fields.push_back({index, {{1, std::vector<float>(36, value)}}});
    return model;
}

TPlotVariable Scalar(const char* name, std::int32_t flags = 3)
{
    return {name, "", flags, 0, 3, {0, 0, 0}};
}

// Reads one node of the root block. A variable without a field gives -1.0, so a test that expects
// a positive value fails there instead of following a null pointer.
double RootValue(const CPlot3DDoc& doc, const char* variable)
{
    const CScalarField* field = doc.GetData().m_fields->FindField(doc.FindScalarVariable(variable));
    return field ? field->GetRootBlock().At(1, 1, 1) : -1.0;
}

// Lists the rows in their order, with the empty name of the last row, so a test compares the
// complete list.
std::vector<CString> ParamNames(const CPlot3DDoc& doc)
{
    std::vector<CString> names;
    for (const std::unique_ptr<CModelParam>& param : doc.GetModelParams())
        names.push_back(param->m_name);
    return names;
}

TEST_F(CPlot3DDocTest, AFileOpensWithItsStepVariablesComponentsAndGroups)
{
    CPlot3DDoc doc;
    EXPECT_EQ(CPlot3DDoc::GetDoc(), &doc);
    ASSERT_TRUE(Open(doc, RichModel(3)));
    EXPECT_TRUE(doc.IsDataLoaded());
    EXPECT_EQ(doc.GetTimeStepCount(), 3);
    EXPECT_EQ(doc.GetCurrentTimeStep(), 0);
    // Loading opens update batches of its own; a depth other than 0 would hold back later
    // notifications.
    EXPECT_EQ(doc.GetUpdateDepth(), 0);
    ASSERT_NE(doc.GetVariablePart().GetCurrentScalarVariable(), nullptr);
    EXPECT_EQ(doc.GetVariablePart().GetCurrentScalarVariable()->m_name, "T");
    ASSERT_NE(doc.GetVariablePart().GetCurrentVectorVariable(), nullptr);
    EXPECT_EQ(doc.GetVariablePart().GetCurrentVectorVariable()->m_name, "V");
    EXPECT_EQ(doc.GetVariablePart().GetVelocityVariable(),
              doc.GetVariablePart().GetCurrentVectorVariable());

    // The magnitude of V is a scalar variable with a field of its own in the step.
    const CVVarDescriptor* velocity = doc.GetVariablePart().GetCurrentVectorVariable();
    // The name is built from the vector's name with bars and spaces around it, and the lookup
    // needs exactly this form.
    CSVarDescriptor* magnitude = doc.FindScalarVariable("| V |");
    ASSERT_NE(magnitude, nullptr);
    EXPECT_EQ(doc.GetVariablePart().GetMagnitudeVariable(velocity), magnitude);
    EXPECT_EQ(magnitude->m_title, velocity->m_title + " Magnitude");
    EXPECT_NE(doc.GetData().m_fields->FindField(magnitude), nullptr);
    // The vector knows its magnitude's range over the steps read: arrows are scaled by it.
    EXPECT_GT(magnitude->m_fullMax, 0.0);
    EXPECT_EQ(velocity->GetMaxMagnitude(), magnitude->m_fullMax);

    // Without a component tree, the flat list: one node per part, enclosure parts hidden.
    const CObjManGroupComp* root = doc.GetComponentsRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetName(), "Components list");
    EXPECT_EQ(root->GetKind(), CObjManGroupComp::kComponentsListKind);
    EXPECT_EQ(doc.GetCurrentObject(), root);
    EXPECT_TRUE(root->HasFlags(CObjManNode::kCurrent | CObjManNode::kCollapsed));
    const auto& parts = doc.GetData().m_components;
    // The loop uses one index for both lists, so their lengths must agree before it starts.
    ASSERT_EQ(root->GetChildCount(), static_cast<int>(parts.size()));
    for (int i = 0; i < root->GetChildCount(); ++i)
    {
        const auto* node = dynamic_cast<const CObjManComp*>(root->GetChild(i));
        ASSERT_NE(node, nullptr);
        const CPlotComponent& part = *parts[static_cast<std::size_t>(i)];
        EXPECT_EQ(node->GetName(), part.GetName());
        EXPECT_EQ(node->GetParts(), std::vector<CPlotComponent*>{parts[i].get()});
        // Part types 1 to 3 are the enclosure parts. Their nodes exist but are hidden, so the
        // indexes of nodes and parts still match.
        EXPECT_EQ(node->HasFlags(CObjManNode::kHidden), part.GetType() >= 1 && part.GetType() <= 3)
            << part.GetName().str();
        // The root is the current object, so each node below it carries this mark.
        EXPECT_TRUE(node->HasFlags(CObjManNode::kInsideCurrent));
    }

    // Each part derives its T extremes as device values 1 and 2 of the step.
    for (const auto& part : parts)
    {
        const CVariableStats* stats = part->FindVariableStats(doc.FindScalarVariable("T"));
        ASSERT_NE(stats, nullptr);
        double low = 0.0, high = 0.0;
        const bool hasLow = part->GetDeviceParams(0)->FindValue(1, low);
        // A minimum of DBL_MAX means that the part has no values of T. Such a part must lack the
        // device value altogether and not show DBL_MAX as a temperature.
        EXPECT_EQ(hasLow, stats->minimum != DBL_MAX) << part->GetName().str();
        if (hasLow)
        {
            EXPECT_EQ(low, stats->minimum);
            ASSERT_TRUE(part->GetDeviceParams(0)->FindValue(2, high));
            EXPECT_EQ(high, stats->maximum);
        }
    }

    // The six groups, named, neither renamable nor checkable, expanded.
    const std::pair<const CObjManNode*, const char*> groups[] = {
        {doc.GetSections(), "Sections"}, {doc.GetStreamlines(), "Streamlines"},
        {doc.GetProbes(), "Probes"},     {doc.GetMarkUps(), "Mark Ups"},
        {doc.GetTables(), "Tables"},     {doc.GetXyPlots(), "XY Plot"}};
    for (const auto& [group, name] : groups)
    {
        ASSERT_NE(group, nullptr) << name;
        EXPECT_EQ(group->GetName(), name);
        // None of the three bits may be set, which is why the masked flags are compared with 0.
        EXPECT_EQ(group->GetFlags() &
                      (CObjManNode::kRenamable | CObjManNode::kCheckable | CObjManNode::kCollapsed),
                  0u)
            << name;
    }
}

TEST_F(CPlot3DDocTest, ViewerRowsFollowTheFileVersion)
{
    struct TCase
    {
        std::int32_t version;
        std::vector<CString> names;
    };
    // Version 9 gets rows for the temperature extremes from the viewer, while version 14 does not.
    // In both cases a row with an empty name ends the list.
    const TCase cases[] = {
        {9, {"Min Temperature", "Max Temperature", ""}},
        {14, {""}},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.version);
        TPlotFileModel model = SmallModel();
        model.version = c.version;
        CPlot3DDoc doc;
        ASSERT_TRUE(Open(doc, model));
        EXPECT_EQ(ParamNames(doc), c.names);
    }
    // With a pressure "p" the pressure extremes come too, from its raw range.
    CPlot3DDoc doc;
    ASSERT_TRUE(Open(doc, RichModel(1)));
    // The file's own rows come first, then those the viewer adds, which puts "Min Pressure" at
    // index 2.
    EXPECT_EQ(ParamNames(doc),
              (std::vector<CString>{"power", "iterations", "Min Pressure", "Max Pressure", ""}));
    const auto& minimum = dynamic_cast<const CScalarModelParam&>(*doc.GetModelParams()[2]);
    // The raw minimum is the one before widening, so the row shows a value that occurs in the
    // field.
    EXPECT_EQ(minimum.m_value, doc.FindScalarVariable("p")->m_rawMin);
    EXPECT_EQ(minimum.m_unitKind, 15);
}

// A refused file does not bring the previous one back. The document is loaded first, so that the
// checks show the old steps, groups and variables being cleared.
TEST_F(CPlot3DDocTest, ARefusedFileLeavesAnEmptyDocumentAfterItsMessage)
{
    CPlot3DDoc doc;
    ASSERT_TRUE(Open(doc, RichModel(2)));
    const std::string bad = (m_folder / "bad.plt").string();
    std::ofstream(bad) << "not a plot file at all, just some bytes";
    // Drops what the first open may have shown, so the count of one belongs to the bad file.
    m_ui.Reset();
    EXPECT_FALSE(doc.OpenDocumentFile(bad.c_str()));
    ASSERT_EQ(m_ui.GetBoxes().size(), 1u);
    EXPECT_EQ(m_ui.GetBoxes()[0].text, "Invalid Quenvale file format");
    EXPECT_FALSE(doc.IsDataLoaded());
    EXPECT_EQ(doc.GetTimeStepCount(), 0);
    // -1 stands for no step, as 0 would be a valid index.
    EXPECT_EQ(doc.GetCurrentTimeStep(), -1);
    EXPECT_EQ(doc.GetComponentsRoot(), nullptr);
    EXPECT_EQ(doc.GetSections(), nullptr);
    EXPECT_EQ(doc.GetVariablePart().GetCurrentScalarVariable(), nullptr);
    EXPECT_TRUE(doc.GetData().m_scalars.empty());
}

// A progress window whose Cancel the user pressed.
class CCancelledProgress : public IPlotLoadProgress
{
public:
    void SetText(const CString&) override {}
    // False tells the loader to stop, so the load is cancelled at its first report of progress.
    bool SetPercent(int) override { return false; }
};

class CCancellingHost : public IPlotProgressHost
{
public:
    // The caller owns the window it gets. The counter shows that a load asks for one window and
    // not one per stage.
    std::unique_ptr<IPlotLoadProgress> ShowLoadProgress() override
    {
        ++m_shown;
        return std::make_unique<CCancelledProgress>();
    }
    int m_shown = 0;
};

TEST_F(CPlot3DDocTest, CancelStopsTheLoadWithoutAMessage)
{
    CCancellingHost host;
    CPlot3DDoc doc;
    // Must be set before the file is opened, because the load asks the host for its window. The
    // host is declared above the document and so outlives it.
    doc.SetProgressHost(&host);
    EXPECT_FALSE(Open(doc, RichModel(2)));
    EXPECT_EQ(host.m_shown, 1);
    // This is the difference from a refused file: the document ends up just as empty, but no box
    // appears.
    EXPECT_TRUE(m_ui.GetBoxes().empty());
    EXPECT_FALSE(doc.IsDataLoaded());
    EXPECT_EQ(doc.GetTimeStepCount(), 0);
}

TEST_F(CPlot3DDocTest, AStepBecomesCurrentWithItsOwnParameters)
{
    CPlot3DDoc doc;
    ASSERT_TRUE(Open(doc, RichModel(3)));
    const std::size_t rows = doc.GetModelParams().size();
    ASSERT_TRUE(doc.GetTimeStepPart().LoadTimeStep(2));
    EXPECT_EQ(doc.GetCurrentTimeStep(), 2);
    EXPECT_TRUE(doc.IsDataLoaded());
    // The rows are replaced with those of the new step and not added to the old ones.
    EXPECT_EQ(doc.GetModelParams().size(), rows);
    EXPECT_EQ(dynamic_cast<const CScalarModelParam&>(*doc.GetModelParams()[0]).m_value, 210.0);
    // T's values of step 2 (the sample's base is 100 per step).
    EXPECT_EQ(RootValue(doc, "T"), 200.0 + 1000.0 + 111.0);
    // With three steps the valid indexes are 0 to 2. Both refused calls leave step 2 current.
    EXPECT_FALSE(doc.GetTimeStepPart().LoadTimeStep(3));
    EXPECT_FALSE(doc.GetTimeStepPart().LoadTimeStep(-1));
    EXPECT_EQ(doc.GetCurrentTimeStep(), 2);
}

TEST_F(CPlot3DDocTest, AStepThatCannotBeReadLeavesTheCurrentStepWhole)
{
    CPlot3DDoc doc;
    const std::string path = Write(RichModel(3));
    ASSERT_TRUE(doc.OpenDocumentFile(path.c_str()));
    ASSERT_TRUE(doc.GetTimeStepPart().LoadTimeStep(1));
    // Kept as an address: finding the same container afterwards shows that the fields were never
    // replaced, which equal values alone would not prove.
    const CScalarFieldContainer* fields = doc.GetData().m_fields.get();
    const double before = RootValue(doc, "T");
    const std::vector<CString> names = ParamNames(doc);

    // The file is cut inside step 2's fields, its time stamp kept: it looks unchanged.
    const std::uint64_t cut = doc.GetData().m_steps[2].m_offset + 200;
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(cut)), 0);
    // Access and modification time, both set to the stamp the document remembers. The truncation
    // changed the stamp, and without this the load would report a changed file before it reached
    // the damaged data.
    const std::timespec times[2] = {doc.GetData().m_modified, doc.GetData().m_modified};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);

    m_ui.Reset();
    EXPECT_FALSE(doc.GetTimeStepPart().LoadTimeStep(2));
    ASSERT_EQ(m_ui.GetBoxes().size(), 1u);
    EXPECT_EQ(m_ui.GetBoxes()[0].text, "Invalid Quenvale file format");
    EXPECT_EQ(doc.GetCurrentTimeStep(), 1);
    EXPECT_TRUE(doc.IsDataLoaded());
    EXPECT_EQ(doc.GetData().m_fields.get(), fields);
    EXPECT_EQ(RootValue(doc, "T"), before);
    EXPECT_EQ(ParamNames(doc), names);
    // A damaged step stays in the list; the steps are cut down only when the file itself has
    // changed.
    EXPECT_EQ(doc.GetTimeStepCount(), 3);
    // Step 0 still reads: it lies before the cut.
    EXPECT_TRUE(doc.GetTimeStepPart().LoadTimeStep(0));
}

TEST_F(CPlot3DDocTest, AChangedFileKeepsOnlyTheCurrentStepUntilReloaded)
{
    CPlot3DDoc doc;
    const std::string path = Write(RichModel(3));
    ASSERT_TRUE(doc.OpenDocumentFile(path.c_str()));
    ASSERT_TRUE(doc.GetTimeStepPart().LoadTimeStep(1));
    const double current = RootValue(doc, "T");
    // A copy, since the list of steps is cut down below and a reference into it could dangle.
    const CTimeStep step = doc.GetData().m_steps[1];

    // Written again (four steps now), with another time stamp.
    Write(RichModel(4));
    // Ten seconds later than the remembered stamp, so the two differ even if the file was
    // rewritten within one tick of the clock.
    const std::timespec later{doc.GetData().m_modified.tv_sec + 10, 0};
    const std::timespec times[2] = {later, later};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);

    m_ui.Reset();
    EXPECT_FALSE(doc.GetTimeStepPart().LoadTimeStep(2));
    ASSERT_EQ(m_ui.GetBoxes().size(), 1u);
    EXPECT_EQ(m_ui.GetBoxes()[0].text, kChangedText);
    // The offsets of the other steps no longer fit the file, so only the step in memory stays. It
    // moves from index 1 to index 0, with its old offset and time.
    ASSERT_EQ(doc.GetTimeStepCount(), 1);
    EXPECT_EQ(doc.GetCurrentTimeStep(), 0);
    EXPECT_EQ(doc.GetData().m_steps[0].m_offset, step.m_offset);
    EXPECT_EQ(doc.GetData().m_steps[0].m_time, step.m_time);
    EXPECT_EQ(RootValue(doc, "T"), current);
    // Data kept per step must shrink with the list, or index 0 would refer to the values of the
    // former first step.
    for (const auto& part : doc.GetData().m_components)
        EXPECT_EQ(part->GetTimeStepCount(), 1);
    for (const CMonitorPoint& point : doc.GetData().m_monitorPoints)
    {
        ASSERT_EQ(point.m_series.size(), 1u);
        // The one row left starts with the time of the kept step.
        EXPECT_EQ(point.m_series[0][0], static_cast<float>(step.m_time));
    }

    // Reads the list of steps from the new file, so the fourth step can be loaded, and starts
    // again at step 0.
    doc.OnReload();
    EXPECT_EQ(doc.GetTimeStepCount(), 4);
    EXPECT_EQ(doc.GetCurrentTimeStep(), 0);
    EXPECT_TRUE(doc.GetTimeStepPart().LoadTimeStep(3));
}

TEST_F(CPlot3DDocTest, StepsWalkedOverHaveTheirMagnitudeFields)
{
    CPlot3DDoc doc;
    ASSERT_TRUE(Open(doc, RichModel(3)));
    // Visits the steps without making them current and notes whether each brought the magnitude's
    // field, which the loader has to derive because the file holds only the components.
    class CProcessor : public IFrameProcessor
    {
    public:
        explicit CProcessor(const CSVarDescriptor* magnitude) : m_magnitude(magnitude) {}
        int ProcessFrame(int step, const CScalarFieldContainer* fields) override
        {
            m_withMagnitude.push_back(fields && fields->FindField(m_magnitude));
            // The result is the next step to visit, so each step is seen once; after step 2 the
            // walk ends, which gives three entries.
            return step + 1;
        }
        const CSVarDescriptor* m_magnitude;
        std::vector<bool> m_withMagnitude;
    } processor(doc.FindScalarVariable("| V |"));
    ASSERT_TRUE(doc.ForEachTimeStep(processor, 0));
    EXPECT_EQ(processor.m_withMagnitude, (std::vector<bool>{true, true, true}));
}

TEST_F(CPlot3DDocTest, StepRangesOfUniformZeroAndMissingFields)
{
    CPlot3DDoc doc;
    // U and Z have uniform fields, 5 and 0, while M has none.
    ASSERT_TRUE(
        Open(doc, FieldModel({Scalar("U"), Scalar("Z"), Scalar("M")}, {{1, 5.0f}, {2, 0.0f}})));
    struct TCase
    {
        const char* name;
        double low;
        double high;
    };
    // A range without width is widened so that it can be used as a scale: by 1 % of the value, 5 -
    // 0.05 and 5 + 0.05, or by 0.01 around zero. A variable without a field gets -1 to 1.
    const TCase cases[] = {{"U", 4.95, 5.05}, {"Z", -0.01, 0.01}, {"M", -1.0, 1.0}};
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const CSVarDescriptor* variable = doc.FindScalarVariable(c.name);
        ASSERT_NE(variable, nullptr);
        EXPECT_NEAR(variable->m_stepMin, c.low, 1e-12);
        EXPECT_NEAR(variable->m_stepMax, c.high, 1e-12);
        EXPECT_EQ(variable->m_domainMin, variable->m_stepMin);
        EXPECT_EQ(variable->m_domainMax, variable->m_stepMax);
        EXPECT_EQ(variable->m_paletteMin, variable->m_stepMin);
        EXPECT_EQ(variable->m_paletteMax, variable->m_stepMax);
    }
    // The raw range is the values before widening.
    EXPECT_EQ(doc.FindScalarVariable("U")->m_rawMin, 5.0);
    // DBL_MAX is the starting value of the search for a minimum and stays if there were no values.
    EXPECT_EQ(doc.FindScalarVariable("M")->m_rawMin, DBL_MAX);
}

// Each call adds one entry to both lists, so the same index gives the hint and its sender.
class CRecorder : public IPlotUpdateReceiver
{
public:
    void OnUpdate(IPlotUpdateReceiver* sender, std::uint32_t hint) override
    {
        m_hints.push_back(hint);
        m_senders.push_back(sender);
    }
    std::vector<std::uint32_t> m_hints;
    std::vector<IPlotUpdateReceiver*> m_senders;
};

TEST_F(CPlot3DDocTest, PaletteRangesStayInsideTheDomainRange)
{
    CPlot3DDoc doc;
    ASSERT_TRUE(Open(doc, FieldModel({Scalar("U")}, {{1, 5.0f}})));
    CRecorder view;
    doc.AddView(&view);
    CSVarDescriptor* u = doc.FindScalarVariable("U");
    // A domain wider than the field's own range, so that the cases below can lie inside it, across
    // its ends and outside it.
    doc.GetVariablePart().SetVariableDomainRange(u, 4.0, 6.0);
    struct TCase
    {
        double low;
        double high;
        double shownLow;
        double shownHigh;
    };
    // In the last case, cutting each end by itself would leave 7.0 as the low end and 6.0 as the
    // high one, so a range outside the domain is replaced as a whole.
    const TCase cases[] = {
        {10.0, 10.0, 4.0, 6.0}, // degenerate: the domain range
        {3.0, 7.0, 4.0, 6.0},   // wider than the domain: cut to it
        {4.5, 5.5, 4.5, 5.5},   // inside: kept
        {3.0, 5.0, 4.0, 5.0},   // one end outside: cut
        {7.0, 8.0, 4.0, 6.0},   // wholly outside: the domain range, never upside down
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.low);
        // Each case must produce exactly one hint of its own, so the earlier ones are dropped.
        view.m_hints.clear();
        doc.GetVariablePart().SetVariablePaletteRange(u, c.low, c.high);
        EXPECT_EQ(u->m_paletteMin, c.shownLow);
        EXPECT_EQ(u->m_paletteMax, c.shownHigh);
        // U is the scalar of the file's first section, which shows the range too.
        EXPECT_EQ(view.m_hints, std::vector<std::uint32_t>{CPlot3DDoc::hintVariableRange |
                                                           CPlot3DDoc::hintShownVariableRange});
    }
    // A degenerate domain range takes the full range.
    doc.GetVariablePart().SetVariableDomainRange(u, 1.0, 1.0);
    EXPECT_EQ(u->m_domainMin, u->m_fullMin);
    EXPECT_EQ(u->m_domainMax, u->m_fullMax);
    // Without a variable the current section's is meant; without a section, nothing happens.
    view.m_hints.clear();
    doc.GetVariablePart().SetVariablePaletteRange(nullptr, 4.2, 4.8);
    EXPECT_EQ(view.m_hints, std::vector<std::uint32_t>{CPlot3DDoc::hintVariableRange |
                                                       CPlot3DDoc::hintShownVariableRange});
    // With no section left, a null variable cannot be resolved to one, and the call must end
    // without a hint.
    doc.GetSectionPart().DeleteAllSections(doc.GetSections());
    view.m_hints.clear();
    doc.GetVariablePart().SetVariablePaletteRange(nullptr, 0.0, 1.0);
    EXPECT_TRUE(view.m_hints.empty());
    doc.RemoveView(&view);
}

TEST_F(CPlot3DDocTest, TheDefaultScalarVariableIsTThenPThenTheFirst)
{
    struct TCase
    {
        std::vector<TPlotVariable> variables;
        std::vector<std::pair<int, float>> fields;
        const char* current; // null: none
        const char* view;
    };
    // T wins over P even when it comes second in the file. In the last case T is still the choice,
    // but it has no field, so none is current; A does not step in although it has values. The
    // view's variable stays T.
    const TCase cases[] = {
        {{Scalar("P"), Scalar("T")}, {{1, 1.0f}, {2, 2.0f}}, "T", "T"},
        {{Scalar("A"), Scalar("P")}, {{1, 1.0f}, {2, 2.0f}}, "P", "P"},
        {{Scalar("A"), Scalar("B")}, {{1, 1.0f}, {2, 2.0f}}, "A", "A"},
        {{Scalar("T"), Scalar("A")}, {{2, 2.0f}}, nullptr, "T"},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.variables[0].name + c.variables[1].name);
        CPlot3DDoc doc;
        ASSERT_TRUE(Open(doc, FieldModel(c.variables, c.fields)));
        const CSVarDescriptor* current = doc.GetVariablePart().GetCurrentScalarVariable();
        // Compared as text, so that an expected null can be written in the table and a mismatch
        // prints a name.
        EXPECT_EQ(current ? current->m_name.str() : std::string("(none)"),
                  c.current ? c.current : "(none)");
        ASSERT_NE(doc.GetVariablePart().GetViewScalarVariable(), nullptr);
        EXPECT_EQ(doc.GetVariablePart().GetViewScalarVariable()->m_name, c.view);
    }
}

TEST_F(CPlot3DDocTest, AVectorLackingAComponentFieldIsNotCurrent)
{
    // The numbers 1, 2, 3 of V name its components, counted from 1 in this list.
    const std::vector<TPlotVariable> variables = {
        Scalar("V_x"), Scalar("V_y"), Scalar("V_z"), {"V", "", 3, 1, 3, {1, 2, 3}}};
    for (const bool whole : {true, false})
    {
        SCOPED_TRACE(whole);
        // V_z gets its field only in the whole case; without it the vector is incomplete although
        // its variable is still listed.
        std::vector<std::pair<int, float>> fields = {{1, 1.0f}, {2, 2.0f}};
        if (whole)
            fields.push_back({3, 2.0f});
        CPlot3DDoc doc;
        ASSERT_TRUE(Open(doc, FieldModel(variables, fields)));
        EXPECT_EQ(doc.GetVariablePart().GetCurrentVectorVariable() != nullptr, whole);
        EXPECT_EQ(doc.GetVariablePart().GetVelocityVariable() != nullptr, whole);
        // The magnitude field exists only with all three components.
        const CSVarDescriptor* magnitude = doc.FindScalarVariable("| V |");
        // The magnitude's variable exists either way; only its field depends on the components.
        ASSERT_NE(magnitude, nullptr);
        EXPECT_EQ(doc.GetData().m_fields->FindField(magnitude) != nullptr, whole);
        if (whole)
        {
            // The square root of 1 + 4 + 4 is 3.
            EXPECT_NEAR(RootValue(doc, "| V |"), 3.0, 1e-6);
        }
    }
}

TEST_F(CPlot3DDocTest, PartsGetTheSurfaceValuesOfTheMagnitude)
{
    TPlotFileModel model = RichModel(1);
    for (int c = 2; c <= 5; ++c)
        model.variables[static_cast<std::size_t>(c)].flags = 7;
    // Only one part stays, to match the single entry of surface values below.
    model.components = {model.components[0]}; // the solid block, 52 surface values
    model.components[0].surfaceVariableCount = 3;
    // The three component values at each of the 52 places are 3, 4 and 12, and the square root of
    // 9 + 16 + 144 is 13.
    model.steps[0].surfaceValues = {{{3, std::vector<float>(52, 3.0f)},
                                     {4, std::vector<float>(52, 4.0f)},
                                     {5, std::vector<float>(52, 12.0f)}}};
    CPlot3DDoc doc;
    ASSERT_TRUE(Open(doc, model));
    const CSVarDescriptor* magnitude = doc.FindScalarVariable("| V |");
    ASSERT_NE(magnitude, nullptr);
    const CPlotComponent& block = *doc.GetData().m_components[0];
    const CSurfaceValues* values = block.FindSurfaceValues(magnitude);
    ASSERT_NE(values, nullptr);
    ASSERT_EQ(values->GetCount(), 52);
    EXPECT_EQ(values->GetData()[0], 13.0);
    // Its statistics, and so its range, come from them.
    ASSERT_NE(block.FindVariableStats(magnitude), nullptr);
    EXPECT_EQ(block.FindVariableStats(magnitude)->maximum, 13.0);
    // A step read again gets them anew.
    ASSERT_TRUE(doc.GetTimeStepPart().LoadTimeStep(0));
    ASSERT_NE(block.FindSurfaceValues(magnitude), nullptr);
    EXPECT_EQ(block.FindSurfaceValues(magnitude)->GetData()[51], 13.0);
}

TEST_F(CPlot3DDocTest, ComponentNodesSumThePowerOfTheirParts)
{
    CPlot3DDoc doc;
    ASSERT_TRUE(Open(doc, RichModel(1)));
    const auto& parts = doc.GetData().m_components;
    // Adds device value 24 to step 0, the one that SumGroupPowers adds up as power.
    parts[0]->AddDeviceParam(0, 24, 12.5, true);
    parts[1]->AddDeviceParam(0, 24, 1e-17, true); // no power at all
    doc.GetVariablePart().SumGroupPowers(doc.GetComponentsRoot());
    const auto node = [&](int i)
    { return dynamic_cast<const CObjManComp*>(doc.GetComponentsRoot()->GetChild(i)); };
    double power = 0.0;
    ASSERT_TRUE(node(0)->GetTotalPower(power));
    EXPECT_EQ(power, 12.5);
    // A sum as small as 1e-17 counts as no power, with the same result as for the third part,
    // which was given none.
    EXPECT_FALSE(node(1)->GetTotalPower(power));
    EXPECT_FALSE(node(2)->GetTotalPower(power));
}

TEST_F(CPlot3DDocTest, BatchesSendCombinedHintsOnce)
{
    using THint = std::uint32_t;
    struct TCase
    {
        const char* what;
        // Gets the range view as well, so that a case can use it as the sender.
        std::function<void(CPlot3DDoc&, IPlotUpdateReceiver* range)> run;
        std::vector<THint> range;
        std::vector<THint> others; // the other view and the main frame
    };
    const TCase cases[] = {
        {"three hints in one batch",
         [](CPlot3DDoc& d, IPlotUpdateReceiver*)
         {
             // The hints are joined bit by bit: 0x8, 0x1 and 0x10000 give 0x10009, sent once when
             // the outermost batch closes.
             d.BeginUpdate();
             d.NotifyViews(nullptr, 0x8);
             d.NotifyViews(nullptr, 0x1);
             d.NotifyViews(nullptr, 0x10000);
             d.EndUpdate(true);
         },
         {0x10009},
         {0x10009}},
        {"nested batch closed without dispatch",
         [](CPlot3DDoc& d, IPlotUpdateReceiver*)
         {
             // The inner batch collects its own hints. Closed without dispatch it loses 0x8, while
             // the 0x1 of the outer batch survives.
             d.BeginUpdate();
             d.NotifyViews(nullptr, 0x1);
             d.BeginUpdate();
             d.NotifyViews(nullptr, 0x8);
             d.EndUpdate(false);
             d.EndUpdate(true);
         },
         {0x1},
         {0x1}},
        {"nested batch closed with dispatch",
         [](CPlot3DDoc& d, IPlotUpdateReceiver*)
         {
             // Closed with dispatch, an inner batch sends nothing itself but hands its hints to
             // the outer one: 0x80000000 and 0x2 arrive together as 0x80000002.
             d.BeginUpdate();
             d.BeginUpdate();
             d.NotifyViews(nullptr, 0x80000000);
             d.EndUpdate(true);
             d.NotifyViews(nullptr, 0x2);
             d.EndUpdate(true);
         },
         {0x80000002},
         {0x80000002}},
        {"outer batch closed without dispatch",
         [](CPlot3DDoc& d, IPlotUpdateReceiver*)
         {
             d.BeginUpdate();
             d.NotifyViews(nullptr, 0x1);
             d.EndUpdate(false);
         },
         {},
         {}},
        {"empty batch",
         [](CPlot3DDoc& d, IPlotUpdateReceiver*)
         {
             // An empty batch closed with dispatch still notifies, with a hint of 0.
             d.BeginUpdate();
             d.EndUpdate(true);
         },
         {0},
         {0}},
        {"the range view as sender",
         [](CPlot3DDoc& d, IPlotUpdateReceiver* range) { d.NotifyViews(range, 0x800); },
         {},
         {0x800}},
        {"deeper than 64 levels",
         [](CPlot3DDoc& d, IPlotUpdateReceiver*)
         {
             // The hint is given at depth 70 and must pass through each level, so nesting deeper
             // than 64 may neither lose it nor send it twice.
             for (int i = 0; i < 70; ++i)
                 d.BeginUpdate();
             d.NotifyViews(nullptr, 0x4);
             for (int i = 0; i < 70; ++i)
                 d.EndUpdate(true);
         },
         {0x4},
         {0x4}},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        CPlot3DDoc doc;
        CRecorder range, view, frame;
        doc.SetRangeView(&range);
        doc.AddView(&range); // the range view is one of the views too: told once
        doc.AddView(&view);
        // The main frame is told the same as an ordinary view; only the sender is left out.
        doc.SetMainFrame(&frame);
        c.run(doc, &range);
        EXPECT_EQ(doc.GetUpdateDepth(), 0);
        EXPECT_EQ(range.m_hints, c.range);
        EXPECT_EQ(view.m_hints, c.others);
        EXPECT_EQ(frame.m_hints, c.others);
    }
}

TEST_F(CPlot3DDocTest, AnOpenedFileIsAnnouncedOnceAfterItsBatch)
{
    CPlot3DDoc doc;
    CRecorder view;
    doc.AddView(&view);
    ASSERT_TRUE(Open(doc, SmallModel()));
    // The load's own batch is closed without dispatch: the open announces the document once.
    EXPECT_EQ(view.m_hints, std::vector<std::uint32_t>{CPlot3DDoc::hintDocument});
    view.m_hints.clear();
    // Loading a step tells the views nothing by itself, even on success, so a caller that wants
    // them redrawn has to notify them.
    ASSERT_TRUE(doc.GetTimeStepPart().LoadTimeStep(0));
    EXPECT_TRUE(view.m_hints.empty());
    doc.RemoveView(&view);
}

} // namespace
