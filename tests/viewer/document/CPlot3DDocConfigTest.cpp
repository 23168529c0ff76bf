// Tests of configuration files on plot files of the shared writer: the paths, a whole state
// written, read into another document and written again byte for byte, hand-built files of
// every older schema restoring what that schema holds, damaged files that apply nothing, a
// full disk that keeps the previous file, the automatic file on close, open and reload, and
// the File menu's commands with their failures.
#include "viewer/document/CPlot3DDoc.h"

#include "viewer/document/CPlot3DState.h"
#include "viewer/document/IPlotViewHistory.h"
#include "viewer/document/IRangeView.h"

#include "tests/platform/TempFolder.h"
#include "tests/viewer/reader/PlotFileSamples.h"

#include "viewer/views/scene3d/C3DViewState.h"
#include "viewer/views/section/CSectViewState.h"

#include "viewer/xyplotdata/CXyPlotMultipleGraphs.h"

#include "viewer/treenodes/CObjManComp.h"
#include "viewer/treenodes/CObjManLabel.h"
#include "viewer/treenodes/CObjManSection.h"
#include "viewer/treenodes/CObjManTable.h"
#include "viewer/treenodes/ObjManRootGroups.h"

#include "viewer/settings/CModelViewSettings.h"
#include "viewer/settings/CSectionViewSettings.h"
#include "viewer/settings/CStreamtraceSettings.h"

#include "viewer/fields/CPlotSection.h"
#include "viewer/fields/CSVarDescriptor.h"
#include "viewer/fields/CSVarState.h"

#include "external/plotfile/CPlotFileWriter.h"

#include "platform/CArchive.h"
#include "platform/CFile.h"
#include "platform/CFileReplacement.h"
#include "platform/CScriptedUiService.h"
#include "platform/CStringTable.h"
#include "platform/TRegistry.h"
#include "platform/window/CHeadlessHost.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

using namespace plotfile_test;

namespace
{

/// The 3-D view's camera as one zoom value.
class CSceneCamera : public IPlotViewHistory
{
public:
    std::unique_ptr<CObject> CreateViewSnapshot() const override
    {
        auto state = std::make_unique<C3DViewState>();
        state->m_zoom = zoom;
        return state;
    }
    void ApplyViewSnapshot(const CObject* snapshot) override
    {
        if (const auto* state = dynamic_cast<const C3DViewState*>(snapshot))
            zoom = state->m_zoom;
    }
    void OnPreviousView() override {}
    void OnNextView() override {}
    double zoom = 0.8;
};

/// The section view's camera as one zoom value.
class CSectionCamera : public IPlotViewHistory
{
public:
    std::unique_ptr<CObject> CreateViewSnapshot() const override
    {
        auto state = std::make_unique<CSectViewState>();
        state->m_zoom = zoom;
        return state;
    }
    void ApplyViewSnapshot(const CObject* snapshot) override
    {
        if (const auto* state = dynamic_cast<const CSectViewState*>(snapshot))
            zoom = state->m_zoom;
    }
    void OnPreviousView() override {}
    void OnNextView() override {}
    double zoom = 1.0;
};

/// The palette window: the variable it shows.
class CRangeWindow : public IRangeView
{
public:
    void OnUpdate(IPlotUpdateReceiver*, std::uint32_t) override {}
    CSVarDescriptor* GetCurrentVariable() const override { return variable; }
    void SetVariable(CSVarDescriptor* shown) override { variable = shown; }
    void SetMarkerValue(double) override {}
    CSVarDescriptor* variable = nullptr;
};

std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

/// One document on the plot file with the views, palette window and settings the program
/// gives it.
struct TViewedDoc
{
    TViewedDoc()
    {
        doc.SetComponentDataFactory([] { return nullptr; });
        doc.SetModelViewSettings(&modelSettings);
        doc.SetSectionViewSettings(&sectionSettings);
        doc.GetStreamlinePart().SetStreamtraceSettings(&streamSettings);
        doc.GetHistoryPart().SetViewHistory(CPlotUndoSteps::step3DView, &scene);
        doc.GetHistoryPart().SetViewHistory(CPlotUndoSteps::stepSectionView, &section);
        doc.SetRangeView(&range);
    }
    ~TViewedDoc()
    {
        doc.SetRangeView(nullptr);
        doc.GetHistoryPart().SetViewHistory(CPlotUndoSteps::step3DView, nullptr);
        doc.GetHistoryPart().SetViewHistory(CPlotUndoSteps::stepSectionView, nullptr);
    }
    TViewedDoc(const TViewedDoc&) = delete;
    TViewedDoc& operator=(const TViewedDoc&) = delete;

    CModelViewSettings modelSettings;
    CSectionViewSettings sectionSettings;
    CStreamtraceSettings streamSettings;
    CSceneCamera scene;
    CSectionCamera section;
    CRangeWindow range;
    CPlot3DDoc doc;
};

class CPlot3DDocConfigTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { SetCurrentStringTable("quenvale"); }
    void SetUp() override
    {
        m_folder = m_temp.Path();
        m_plot = (m_folder / "case.plt").string();
        std::string cause;
        ASSERT_TRUE(CPlotFileWriter::Write(m_plot, RichModel(1), cause)) << cause;
    }

    std::string Path(const char* name) const { return (m_folder / name).string(); }

    /// Changes every part of the state away from what a file opens with.
    static void ChangeEverything(TViewedDoc& v)
    {
        CPlot3DDoc& doc = v.doc;
        v.scene.zoom = 2.5;
        v.section.zoom = 3.25;
        v.modelSettings.m_backgroundColor = 0x123456;
        v.sectionSettings = CSectionViewSettings();
        v.sectionSettings.m_bVectorsEqualSize = !v.sectionSettings.m_bVectorsEqualSize;
        v.streamSettings.m_lastStreamlineCommand = 33186;
        CPlotSection* second = doc.GetSectionPart().CreateSection("Cut", true, nullptr, nullptr);
        ASSERT_NE(second, nullptr);
        doc.GetSectionPart().SetSectionPlane(1, 0.75, second);
        const TPoint3D seed{0.5, 1.0, 1.0};
        ASSERT_NE(doc.GetStreamlinePart().CreateStreamline(nullptr, nullptr, nullptr, false, &seed,
                                                           false),
                  nullptr);
        ASSERT_NE(doc.GetXyPlotPart().CreateXyPlot(nullptr, nullptr, true), nullptr);
        ASSERT_NE(doc.GetSectionPart().CreateProbe({0.25, 1, 1}, nullptr, false), nullptr);
        ASSERT_NE(doc.AddMarkUpLabel({40, 30}, CObjManLabel::kEllipse), nullptr);
        ASSERT_NE(doc.AddTable(std::make_unique<CObjManTable>(doc.GetTables())), nullptr);
        CSVarDescriptor* t = doc.FindScalarVariable("T");
        doc.GetVariablePart().SetVariablePaletteRange(t, t->m_domainMin + 1, t->m_domainMax - 1);
        v.range.variable = doc.FindScalarVariable("p");
        CObjManGroup* root = doc.GetComponentsRoot();
        ASSERT_TRUE(doc.ToggleObjectHidden(root->BeginLeaves().GetLeaf()));
    }

    /// What the parts hold, as text.
    static std::string Fingerprint(const TViewedDoc& v)
    {
        const CPlot3DDoc& doc = v.doc;
        std::ostringstream out;
        out << "cameras " << v.scene.zoom << "," << v.section.zoom;
        out << " | background " << v.modelSettings.m_backgroundColor;
        out << " | grid " << v.sectionSettings.m_bVectorsEqualSize;
        out << " | last streamline command " << v.streamSettings.m_lastStreamlineCommand;
        out << " | sections";
        for (int i = 0; i < doc.GetSections()->GetChildCount(); ++i)
        {
            const auto* node = dynamic_cast<CObjManSection*>(doc.GetSections()->GetChild(i));
            out << " " << node->GetName().str() << "@" << node->GetSection()->GetNormal() << ","
                << node->GetSection()->GetPosition();
        }
        out << " | streamlines " << doc.GetStreamlines()->GetChildCount();
        out << " | xy plots " << doc.GetXyPlots()->GetChildCount();
        out << " | probes " << doc.GetProbes()->GetChildCount();
        out << " | mark-ups " << doc.GetMarkUps()->GetChildCount();
        out << " | tables " << doc.GetTables()->GetChildCount();
        const CSVarDescriptor* t = doc.FindScalarVariable("T");
        out << " | T " << t->m_paletteMin << ".." << t->m_paletteMax;
        out << " | range view " << (v.range.variable ? v.range.variable->m_name.str() : "-");
        CObjManGroup* root = doc.GetComponentsRoot();
        out << " | hidden";
        for (auto it = root->BeginLeaves(); !it.IsEqual(root->EndLeaves()); it.Next())
            out << " " << it.GetLeaf()->HasFlags(CObjManNode::kHidden);
        return out.str();
    }

    TempFolder m_temp{"plot3ddoc-config"};
    std::filesystem::path m_folder;
    std::string m_plot;
    CScriptedUiService m_ui;
    TScopedRegistration<IUiService> m_uiRegistration{m_ui};
};

TEST(CPlot3DDocConfigPathsTest, ConfigurationAndAutomaticPaths)
{
    struct TCase
    {
        const char* plot;
        const char* configuration;
        const char* automatic;
    };
    const TCase cases[] = {
        {"/data/run.plt", "/data/run.pcf", "/data/run.autosave.pcf"},
        {"run", "run.pcf", "run.autosave.pcf"},
        {"/data/results.v2/run", "/data/results.v2/run.pcf", "/data/results.v2/run.autosave.pcf"},
        {"/data/a.b.plt", "/data/a.b.pcf", "/data/a.b.autosave.pcf"},
    };
    CPlot3DDoc doc;
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.plot);
        EXPECT_EQ(CPlotDocConfiguration::GetConfigurationPath(c.plot), c.configuration);
        CString automatic = "x";
        EXPECT_TRUE(doc.GetConfigurationPart().GetAutosavePath(c.plot, automatic));
        EXPECT_EQ(automatic, c.automatic);
    }
    CString automatic = "x";
    EXPECT_FALSE(
        doc.GetConfigurationPart().GetAutosavePath(nullptr, automatic)); // the document has no path
    EXPECT_TRUE(automatic.IsEmpty());
    EXPECT_FALSE(doc.GetConfigurationPart().GetAutosavePath("", automatic));
}

TEST_F(CPlot3DDocConfigTest, AWholeStateReadsBackAndWritesTheSameBytes)
{
    const std::string first = Path("first.pcf");
    const std::string second = Path("second.pcf");
    std::string changed;
    {
        TViewedDoc v;
        ASSERT_TRUE(v.doc.OpenDocumentFile(m_plot.c_str()));
        const std::string opened = Fingerprint(v);
        ChangeEverything(v);
        changed = Fingerprint(v);
        ASSERT_NE(changed, opened);
        ASSERT_TRUE(v.doc.GetConfigurationPart().WriteConfigurationFile(first.c_str()));
        EXPECT_EQ(v.doc.GetConfigurationPart().GetLastConfigurationPath(), first.c_str());
    }
    TViewedDoc v;
    ASSERT_TRUE(v.doc.OpenDocumentFile(m_plot.c_str()));
    const std::unique_ptr<CPlot3DState> state =
        v.doc.GetConfigurationPart().ReadConfigurationFile(first.c_str());
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->GetParts(), 0x3FF);
    v.doc.GetHistoryPart().ApplyState(state.get());
    EXPECT_EQ(Fingerprint(v), changed);
    ASSERT_TRUE(v.doc.GetConfigurationPart().WriteConfigurationFile(second.c_str()));
    EXPECT_EQ(ReadAll(second), ReadAll(first));
    // Applying records nothing to undo.
    EXPECT_FALSE(v.doc.GetHistoryPart().CanUndo());
}

/// A configuration record of an older schema, written as that schema stored it.
class COldStateWriter
{
public:
    COldStateWriter(unsigned int schema, const CPlot3DState& state)
        : m_schema(schema), m_state(state)
    {
    }
    void Write(CArchive& ar) const
    {
        static const CRuntimeClass oldClass = {"CPlot3DState",         0, 0,      nullptr,
                                               RUNTIME_CLASS(CObject), 0, nullptr};
        CRuntimeClass tagged = oldClass;
        tagged.m_wSchema = VERSIONABLE_SCHEMA | m_schema;
        ar.WriteClass(&tagged);
        ar.MapObject(&m_placeholder); // the object's own index
        ar.WriteObject(m_state.m_3DViewState.get());
        if (m_schema >= 5)
            ar.WriteObject(m_state.m_3DViewSettings.get());
        else
        {
            ar.MapObject(&m_placeholder2);
            WriteLegacySettings(ar, *m_state.m_3DViewSettings);
        }
        ar << static_cast<std::int32_t>(m_state.m_variableStates.size());
        for (const auto& variable : m_state.m_variableStates)
            ar.WriteObject(variable.get());
        if (m_schema < 1)
            return;
        ar << static_cast<std::int32_t>(m_state.m_nodeStates.size());
        for (const CObjManNodeState& node : m_state.m_nodeStates)
            ar.WriteObject(&node);
        ar.WriteObject(m_state.m_sections.get());
        ar.WriteObject(m_state.m_streamlines.get());
        if (m_schema < 2)
            return;
        ar << static_cast<std::int32_t>(1);
        ar.WriteObject(m_state.m_sectViewState.get());
        if (m_schema >= 5)
            ar.WriteObject(m_state.m_sectViewSettings.get());
        if (m_schema < 3)
            return;
        ar.WriteObject(m_state.m_xyPlots.get());
        if (m_schema < 4)
            return;
        ar << m_state.m_rangeViewVariable;
        if (m_schema < 6)
            return;
        ar.WriteObject(m_state.m_streamtraceSettings.get());
        if (m_schema < 7)
            return;
        ar.WriteObject(m_state.m_probes.get());
        if (m_schema < 8)
            return;
        ar.WriteObject(m_state.m_markUps.get());
    }

private:
    /// The inline settings of the oldest files: five colours, the variable, the view's
    /// old fields and three switches.
    static void WriteLegacySettings(CArchive& ar, const CModelViewSettings& settings)
    {
        ar << settings.m_backgroundColor << settings.m_componentsColor << settings.m_arrowheadsColor
           << settings.m_framesColor << settings.m_sectionsColor;
        ar << std::int32_t(0);
        const std::string name = settings.m_scalarVariable.str();
        ar << static_cast<std::int32_t>(name.size());
        ar.Write(name.data(), static_cast<unsigned int>(name.size()));
        ar << 0.0 << 0.0 << 0.0 << 0.0 << std::int32_t(0) << settings.m_bFastRepaint
           << std::int32_t(0) << std::int32_t(0) << settings.m_bShowAxesTriad;
    }

    unsigned int m_schema;
    const CPlot3DState& m_state;
    CSVarState m_placeholder;
    CSVarState m_placeholder2;
};

TEST_F(CPlot3DDocConfigTest, EachOlderSchemaRestoresThePartsItHolds)
{
    // What each schema restores of a changed state in a document just opened.
    struct TCase
    {
        unsigned int schema;
        bool nodes, sectionView, sectionSettings, xyPlots, rangeView, streamSettings, probes,
            markUps;
    };
    const TCase cases[] = {
        {0, false, false, false, false, false, false, false, false},
        {1, true, false, false, false, false, false, false, false},
        {2, true, true, false, false, false, false, false, false},
        {3, true, true, false, true, false, false, false, false},
        {4, true, true, false, true, true, false, false, false},
        {5, true, true, true, true, true, false, false, false},
        {6, true, true, true, true, true, true, false, false},
        {7, true, true, true, true, true, true, true, false},
        {8, true, true, true, true, true, true, true, true},
    };
    std::string opened;
    const auto pathOf = [this](unsigned int schema)
    { return Path(("schema" + std::to_string(schema) + ".pcf").c_str()); };
    {
        // The records hold the objects' variables: all are written while their document lives.
        TViewedDoc v;
        ASSERT_TRUE(v.doc.OpenDocumentFile(m_plot.c_str()));
        opened = Fingerprint(v);
        ChangeEverything(v);
        const std::unique_ptr<CPlot3DState> changed =
            v.doc.GetHistoryPart().CaptureState(0x3FF, nullptr);
        for (const TCase& c : cases)
        {
            const COldStateWriter writer(c.schema, *changed);
            ASSERT_TRUE(
                StoreArchiveReplacing(pathOf(c.schema), [&](CArchive& ar) { writer.Write(ar); }));
        }
    }
    for (const TCase& c : cases)
    {
        SCOPED_TRACE("schema " + std::to_string(c.schema));
        const std::string path = pathOf(c.schema);
        TViewedDoc v;
        ASSERT_TRUE(v.doc.OpenDocumentFile(m_plot.c_str()));
        ASSERT_EQ(Fingerprint(v), opened);
        const CSVarDescriptor* p = v.doc.FindScalarVariable("p");
        v.range.variable = v.doc.FindScalarVariable("T");
        const std::unique_ptr<CPlot3DState> state =
            v.doc.GetConfigurationPart().ReadConfigurationFile(path.c_str());
        ASSERT_NE(state, nullptr);
        v.doc.GetHistoryPart().ApplyState(state.get());
        // Every schema has the 3-D camera, its settings and the palette ranges.
        EXPECT_EQ(v.scene.zoom, 2.5);
        EXPECT_EQ(v.modelSettings.m_backgroundColor, 0x123456u);
        const CSVarDescriptor* t = v.doc.FindScalarVariable("T");
        EXPECT_EQ(t->m_paletteMin, t->m_domainMin + 1);
        CObjManGroup* root = v.doc.GetComponentsRoot();
        EXPECT_EQ(root->BeginLeaves().GetLeaf()->HasFlags(CObjManNode::kHidden), c.nodes);
        EXPECT_EQ(v.doc.GetSections()->GetChildCount(), c.nodes ? 2 : 1);
        EXPECT_EQ(v.doc.GetStreamlines()->GetChildCount(), c.nodes ? 1 : 0);
        EXPECT_EQ(v.section.zoom, c.sectionView ? 3.25 : 1.0);
        EXPECT_EQ(v.sectionSettings.m_bVectorsEqualSize !=
                      CSectionViewSettings().m_bVectorsEqualSize,
                  c.sectionSettings);
        EXPECT_EQ(v.doc.GetXyPlots()->GetChildCount(), c.xyPlots ? 1 : 0);
        EXPECT_EQ(v.range.variable == p, c.rangeView);
        EXPECT_EQ(v.streamSettings.m_lastStreamlineCommand == 33186, c.streamSettings);
        EXPECT_EQ(v.doc.GetProbes()->GetChildCount(), c.probes ? 1 : 0);
        EXPECT_EQ(v.doc.GetMarkUps()->GetChildCount(), c.markUps ? 1 : 0);
        EXPECT_EQ(v.doc.GetTables()->GetChildCount(), 0);
    }
}

TEST_F(CPlot3DDocConfigTest, DamagedFilesApplyNothing)
{
    const std::string good = Path("good.pcf");
    std::string opened;
    {
        TViewedDoc v;
        ASSERT_TRUE(v.doc.OpenDocumentFile(m_plot.c_str()));
        ChangeEverything(v);
        ASSERT_TRUE(v.doc.GetConfigurationPart().WriteConfigurationFile(good.c_str()));
    }
    const std::string bytes = ReadAll(good);
    ASSERT_GT(bytes.size(), 64u);
    std::string newer = bytes;
    // The class tag's schema follows the new-class mark.
    ASSERT_EQ(static_cast<unsigned char>(newer[2]), 9);
    newer[2] = 10;
    std::string otherClass = bytes;
    otherClass[6 + 4] = 'X'; // "CPlot3DState" becomes "CPloX3DState"
    const struct
    {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", std::string()},
        {"cut after the camera", bytes.substr(0, 40)},
        {"cut before the tables", bytes.substr(0, bytes.size() - 3)},
        {"a newer schema", newer},
        {"another class", otherClass},
        {"a null record", std::string("\0\0", 2)},
        {"text", std::string("not a configuration file at all")},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = Path("damaged.pcf");
        WriteAll(path, c.bytes);
        TViewedDoc v;
        ASSERT_TRUE(v.doc.OpenDocumentFile(m_plot.c_str()));
        const std::string before = Fingerprint(v);
        EXPECT_EQ(v.doc.GetConfigurationPart().ReadConfigurationFile(path.c_str()), nullptr);
        EXPECT_EQ(Fingerprint(v), before);
        EXPECT_TRUE(v.doc.GetConfigurationPart().GetLastConfigurationPath().IsEmpty());
    }
    TViewedDoc v;
    EXPECT_EQ(v.doc.GetConfigurationPart().ReadConfigurationFile(Path("missing.pcf").c_str()),
              nullptr);
    EXPECT_EQ(v.doc.GetConfigurationPart().ReadConfigurationFile(nullptr),
              nullptr); // nothing remembered
}

TEST_F(CPlot3DDocConfigTest, AFailedWriteKeepsThePreviousFile)
{
    const std::string path = Path("kept.pcf");
    TViewedDoc v;
    ASSERT_TRUE(v.doc.OpenDocumentFile(m_plot.c_str()));
    ASSERT_TRUE(v.doc.GetConfigurationPart().WriteConfigurationFile(path.c_str()));
    const std::string before = ReadAll(path);
    ChangeEverything(v);
    for (const CFileReplacement::Step step :
         {CFileReplacement::Step::Create, CFileReplacement::Step::Sync,
          CFileReplacement::Step::Rename})
    {
        const CReplacementFailurePoint full(step, ENOSPC);
        EXPECT_FALSE(v.doc.GetConfigurationPart().WriteConfigurationFile(path.c_str()));
        EXPECT_EQ(ReadAll(path), before);
    }
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names.size(), 2u) << "no new file left behind";
    // No path: nothing written.
    TViewedDoc empty;
    EXPECT_FALSE(empty.doc.GetConfigurationPart().WriteConfigurationFile(nullptr));
}

TEST_F(CPlot3DDocConfigTest, TheRememberedPath)
{
    TViewedDoc v;
    ASSERT_TRUE(v.doc.OpenDocumentFile(m_plot.c_str()));
    const std::string run = Path("run.pcf");
    ASSERT_TRUE(v.doc.GetConfigurationPart().WriteConfigurationFile(run.c_str()));
    EXPECT_EQ(v.doc.GetConfigurationPart().GetLastConfigurationPath(), run.c_str());
    // Automatic files and the remembered file in another case leave it alone.
    const std::string automatic = Path("run.autosave.pcf");
    ASSERT_TRUE(v.doc.GetConfigurationPart().WriteConfigurationFile(automatic.c_str()));
    EXPECT_NE(v.doc.GetConfigurationPart().ReadConfigurationFile(automatic.c_str()), nullptr);
    EXPECT_EQ(v.doc.GetConfigurationPart().GetLastConfigurationPath(), run.c_str());
    const std::string upper = Path("RUN.PCF");
    std::filesystem::copy_file(run, upper);
    EXPECT_NE(v.doc.GetConfigurationPart().ReadConfigurationFile(upper.c_str()), nullptr);
    EXPECT_EQ(v.doc.GetConfigurationPart().GetLastConfigurationPath(), run.c_str());
    // With no path, the remembered one is read and written.
    EXPECT_NE(v.doc.GetConfigurationPart().ReadConfigurationFile(nullptr), nullptr);
    EXPECT_TRUE(v.doc.GetConfigurationPart().WriteConfigurationFile(nullptr));
    // Another file becomes the remembered one; a new file forgets it.
    const std::string other = Path("other.pcf");
    ASSERT_TRUE(v.doc.GetConfigurationPart().WriteConfigurationFile(other.c_str()));
    EXPECT_EQ(v.doc.GetConfigurationPart().GetLastConfigurationPath(), other.c_str());
    ASSERT_TRUE(v.doc.OpenDocumentFile(m_plot.c_str()));
    EXPECT_TRUE(v.doc.GetConfigurationPart().GetLastConfigurationPath().IsEmpty());
}

TEST_F(CPlot3DDocConfigTest, TheAutomaticFileOnCloseOpenAndReload)
{
    const std::filesystem::path automatic = m_folder / "case.autosave.pcf";
    std::string changed;
    {
        TViewedDoc v;
        ASSERT_TRUE(v.doc.OpenDocumentFile(m_plot.c_str()));
        ChangeEverything(v);
        changed = Fingerprint(v);
        v.doc.CloseDocument();
    }
    ASSERT_TRUE(std::filesystem::exists(automatic));
    {
        // Reopening gives the state back, silently, with nothing to undo.
        TViewedDoc v;
        ASSERT_TRUE(v.doc.OpenDocumentFile(m_plot.c_str()));
        EXPECT_EQ(Fingerprint(v), changed);
        EXPECT_TRUE(m_ui.GetBoxes().empty());
        EXPECT_FALSE(v.doc.GetHistoryPart().CanUndo());
        EXPECT_TRUE(v.doc.GetConfigurationPart().GetLastConfigurationPath().IsEmpty());
        // A reload keeps what was made since.
        ASSERT_NE(v.doc.GetSectionPart().CreateProbe({0.5, 1, 1}, "Late", false), nullptr);
        const std::string withProbe = Fingerprint(v);
        v.doc.OnReload();
        EXPECT_EQ(Fingerprint(v), withProbe);
        EXPECT_FALSE(v.doc.GetHistoryPart().CanUndo());
        // Opening another file writes this one's automatic file first.
        std::filesystem::remove(automatic);
        const std::string other = Path("other.plt");
        std::string cause;
        ASSERT_TRUE(CPlotFileWriter::Write(other, RichModel(1), cause)) << cause;
        ASSERT_TRUE(v.doc.OpenDocumentFile(other.c_str()));
        EXPECT_TRUE(std::filesystem::exists(automatic));
        EXPECT_EQ(v.doc.GetProbes()->GetChildCount(), 0);
    }
    // A document never loaded writes none.
    std::filesystem::remove(automatic);
    {
        TViewedDoc v;
        v.doc.CloseDocument();
    }
    EXPECT_FALSE(std::filesystem::exists(automatic));
}

TEST_F(CPlot3DDocConfigTest, WithoutAnAutomaticFileTheConfigurationFileIsOffered)
{
    const std::string configuration = Path("case.pcf");
    std::string changed;
    {
        TViewedDoc v;
        ASSERT_TRUE(v.doc.OpenDocumentFile(m_plot.c_str()));
        ChangeEverything(v);
        changed = Fingerprint(v);
        ASSERT_TRUE(v.doc.GetConfigurationPart().WriteConfigurationFile(configuration.c_str()));
    }
    for (const int answer : {IDNO, IDYES})
    {
        SCOPED_TRACE(answer);
        m_ui.Reset();
        m_ui.QueueAnswers({answer});
        TViewedDoc v;
        ASSERT_TRUE(v.doc.OpenDocumentFile(m_plot.c_str()));
        ASSERT_EQ(m_ui.GetBoxes().size(), 1u);
        EXPECT_EQ(m_ui.GetBoxes()[0].text,
                  "Would you like to restore the previously saved plotting configuration?");
        EXPECT_EQ(m_ui.GetBoxes()[0].caption, "Loading Configuration File...");
        EXPECT_EQ(Fingerprint(v) == changed, answer == IDYES);
        EXPECT_EQ(v.doc.GetConfigurationPart().GetLastConfigurationPath().IsEmpty(),
                  answer == IDNO);
        if (answer != IDYES)
            continue;
        // A reload whose automatic file cannot be written goes back to the configuration
        // file in use, without asking.
        ASSERT_NE(v.doc.GetSectionPart().CreateProbe({0.5, 1, 1}, "Late", false), nullptr);
        {
            const CReplacementFailurePoint full(CFileReplacement::Step::Sync, ENOSPC);
            v.doc.OnReload();
        }
        EXPECT_EQ(m_ui.GetBoxes().size(), 1u);
        EXPECT_EQ(Fingerprint(v), changed);
        EXPECT_FALSE(std::filesystem::exists(m_folder / "case.autosave.pcf"));
    }
}

TEST_F(CPlot3DDocConfigTest, TheFileMenuCommands)
{
    CHeadlessHost host;
    const TScopedRegistration<IWindowHost> hostRegistration(host);
    TViewedDoc v;
    ASSERT_TRUE(v.doc.OpenDocumentFile(m_plot.c_str()));
    std::vector<CFileDialogRequest> asked;
    const auto choose = [&](const std::string& path)
    {
        host.OnFileDialog(
            [&asked, path](CFileDialogRequest& request)
            {
                asked.push_back(request);
                if (path.empty())
                    return false;
                request.paths = {CString(path)};
                return true;
            });
    };
    // The first Save proposes the plot file's configuration file.
    const std::string proposed = Path("case.pcf");
    choose(proposed);
    ChangeEverything(v);
    const std::string changed = Fingerprint(v);
    v.doc.GetConfigurationPart().OnSaveConfigurationFile();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_FALSE(asked[0].open);
    EXPECT_TRUE(asked[0].overwritePrompt);
    EXPECT_EQ(std::filesystem::path(asked[0].fileName.str()).filename(), "case.pcf");
    ASSERT_TRUE(std::filesystem::exists(proposed));
    // The next Save writes there without asking.
    std::filesystem::remove(proposed);
    v.doc.GetConfigurationPart().OnSaveConfigurationFile();
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(proposed));
    // Save As asks, proposing nothing; a cancel writes nothing.
    choose(std::string());
    v.doc.GetConfigurationPart().OnSaveConfigurationFileAs();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_TRUE(asked[1].fileName.IsEmpty());
    const std::string other = Path("other.pcf");
    choose(other);
    v.doc.GetConfigurationPart().OnSaveConfigurationFileAs();
    EXPECT_TRUE(std::filesystem::exists(other));
    EXPECT_EQ(v.doc.GetConfigurationPart().GetLastConfigurationPath(), other.c_str());
    EXPECT_TRUE(m_ui.GetBoxes().empty());
    // A save that fails says so and keeps the file.
    const std::string before = ReadAll(other);
    ASSERT_NE(v.doc.GetSectionPart().CreateProbe({0.5, 1, 1}, "Late", false), nullptr);
    {
        const CReplacementFailurePoint full(CFileReplacement::Step::Sync, ENOSPC);
        choose(other);
        v.doc.GetConfigurationPart().OnSaveConfigurationFileAs();
    }
    ASSERT_EQ(m_ui.GetBoxes().size(), 1u);
    EXPECT_NE(m_ui.GetBoxes()[0].text.Find("Error saving configuration file!"), -1);
    EXPECT_EQ(ReadAll(other), before);
    // Open applies the file chosen; one that cannot be read says so and applies nothing.
    TViewedDoc fresh;
    m_ui.QueueAnswers({IDNO}); // not case.pcf, which the plot file's opening offers
    ASSERT_TRUE(fresh.doc.OpenDocumentFile(m_plot.c_str()));
    m_ui.Reset();
    choose(other);
    fresh.doc.GetConfigurationPart().OnOpenConfigurationFile();
    EXPECT_TRUE(asked.back().open);
    EXPECT_EQ(Fingerprint(fresh), changed);
    WriteAll(Path("bad.pcf"), "damaged");
    choose(Path("bad.pcf"));
    fresh.doc.GetConfigurationPart().OnOpenConfigurationFile();
    ASSERT_EQ(m_ui.GetBoxes().size(), 1u);
    EXPECT_NE(m_ui.GetBoxes()[0].text.Find("Error loading configuration file!"), -1);
    EXPECT_EQ(Fingerprint(fresh), changed);
    EXPECT_EQ(fresh.doc.GetConfigurationPart().GetLastConfigurationPath(), other.c_str());
}

} // namespace
