// Tests of the variables toolbar over plot files of our own: which variables each combo
// offers when a scalar has no field in the current step and a vector lacks a component, what
// is selected, when each combo is offered, and what a choice changes in the document.
#include "viewer/mainframe/CToolBar_Variables.h"

#include "viewer/mainframe/CPlotDocVariableSource.h"

#include "viewer/document/CPlot3DDoc.h"

#include "tests/platform/TempFolder.h"
#include "tests/viewer/reader/PlotFileSamples.h"

#include "viewer/fields/CPlotSection.h"
#include "viewer/fields/CSVarDescriptor.h"

#include "external/plotfile/CPlotFileWriter.h"

#include "platform/CScriptedUiService.h"
#include "platform/CStringTable.h"
#include "platform/TRegistry.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{

// The document's source with what the views would say set by the test.
class CViewsSaySource : public CPlotDocVariableSource
{
public:
    using CPlotDocVariableSource::CPlotDocVariableSource;
    bool HasSceneView() const override { return m_scene; }
    const CSVarDescriptor* GetSceneScalarVariable() const override { return m_sceneScalar; }
    const CSVarDescriptor* GetStreamlineScalarVariable() const override { return m_streamline; }
    bool IsStreamlineCurrent() const override { return m_streamlineCurrent; }
    void ShowVariableInPalette(const CSVarDescriptor* variable) override
    {
        m_palette.push_back(variable);
    }

    bool m_scene = false;
    const CSVarDescriptor* m_sceneScalar = nullptr;
    const CSVarDescriptor* m_streamline = nullptr;
    bool m_streamlineCurrent = false;
    std::vector<const CSVarDescriptor*> m_palette;
};

std::vector<std::string> Texts(const CToolBarCombo& combo)
{
    std::vector<std::string> texts;
    for (const TComboEntry& entry : combo.GetEntries())
        texts.push_back(entry.text.str());
    return texts;
}

std::string Selected(const CToolBarCombo& combo)
{
    return combo.GetCurSel() < 0 ? "-" : combo.GetEntry(combo.GetCurSel()).text.str();
}

class CToolBar_VariablesTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { SetCurrentStringTable("quenvale"); }
    void SetUp() override { m_folder = m_temp.Path(); }

    /// The richer sample with one step, whose p and V_z have no field in it (the reader names
    /// the velocity components Vx, Vy and Vz).
    void OpenWithGaps()
    {
        TPlotFileModel model = plotfile_test::RichModel(1);
        std::vector<TPlotField>& fields = model.steps[0].fields;
        std::erase_if(fields, [](const TPlotField& f)
                      { return f.variableIndex == 2 || f.variableIndex == 5; });
        const std::string path = (m_folder / "gaps.plt").string();
        std::string cause;
        ASSERT_TRUE(CPlotFileWriter::Write(path, model, cause)) << cause;
        ASSERT_TRUE(m_doc.OpenDocumentFile(path.c_str()));
    }

    TempFolder m_temp{"variables-bar"};
    std::filesystem::path m_folder;
    CScriptedUiService m_ui;
    TScopedRegistration<IUiService> m_uiRegistration{m_ui};
    CPlot3DDoc m_doc;
    CViewsSaySource m_source{m_doc};
    CToolBar_Variables m_bar{m_source};
};

TEST_F(CToolBar_VariablesTest, OnlyVariablesWithFieldsInTheStepAreOfferedForTheSection)
{
    OpenWithGaps();
    m_bar.Refill();
    using V = std::vector<std::string>;
    EXPECT_EQ(Texts(*m_bar.GetCombo(1288)), (V{"None", "T", "Vx", "Vy"}));
    EXPECT_EQ(Texts(*m_bar.GetCombo(1290)), (V{"None (Solid Color)", "T", "Vx", "Vy"}));
    EXPECT_EQ(Texts(*m_bar.GetCombo(1292)), (V{"None (Solid Color)", "T", "Vx", "Vy"}));
    // The surfaces take every scalar (the reader adds V's magnitude), and have no "None".
    EXPECT_EQ(Texts(*m_bar.GetCombo(1291)), (V{"T", "p", "Vx", "Vy", "Vz", "| V |"}));
    // V lacks its z component in this step.
    EXPECT_EQ(Texts(*m_bar.GetCombo(1289)), (V{"None"}));
}

TEST_F(CToolBar_VariablesTest, SelectionFollowsTheSectionAndTheViews)
{
    // Without a result every combo but the surfaces' holds its "None" only.
    m_bar.Refill();
    EXPECT_EQ(Selected(*m_bar.GetCombo(1288)), "None");
    EXPECT_EQ(Selected(*m_bar.GetCombo(1291)), "-");

    OpenWithGaps();
    m_bar.Refill();
    CPlotSection* section = m_doc.GetCurrentSection();
    ASSERT_NE(section, nullptr);
    ASSERT_NE(section->GetScalarVariable(), nullptr);
    EXPECT_EQ(Selected(*m_bar.GetCombo(1288)), section->GetScalarVariable()->m_name.str());
    EXPECT_EQ(Selected(*m_bar.GetCombo(1289)), "None");
    EXPECT_EQ(Selected(*m_bar.GetCombo(1292)), "None (Solid Color)");

    // Streamlines: a variable the toolbar does not list shows the solid colour.
    const CSVarDescriptor* p = m_doc.FindScalarVariable("p");
    const CSVarDescriptor* vx = m_doc.FindScalarVariable("Vx");
    m_source.m_streamline = vx;
    m_bar.UpdateSelection(false);
    EXPECT_EQ(Selected(*m_bar.GetCombo(1290)), "Vx");
    m_source.m_streamline = p;
    m_bar.UpdateSelection(false);
    EXPECT_EQ(Selected(*m_bar.GetCombo(1290)), "None (Solid Color)");

    // The surfaces follow the 3-D view while there is one.
    m_source.m_sceneScalar = p;
    m_bar.UpdateSelection(false);
    EXPECT_EQ(Selected(*m_bar.GetCombo(1291)), "-");
    m_source.m_scene = true;
    m_source.m_palette.clear();
    m_bar.UpdateSelection(true);
    EXPECT_EQ(Selected(*m_bar.GetCombo(1291)), "p");
    EXPECT_EQ(m_source.m_palette.size(), 1u);

    // No current section: "None".
    m_doc.GetSectionPart().SetCurrentSection(nullptr);
    m_bar.UpdateSelection(false);
    EXPECT_EQ(Selected(*m_bar.GetCombo(1288)), "None");
}

TEST_F(CToolBar_VariablesTest, CombosAreOfferedWhileTheyApply)
{
    const UINT ids[] = {1288, 1289, 1290, 1291, 1292};
    const struct
    {
        const char* what;
        bool open;
        bool scene;
        bool section;
        bool streamlineCurrent;
        bool expected[5];
    } cases[] = {
        {"no result", false, true, false, false, {false, false, false, false, false}},
        {"no 3-D view", true, false, true, false, {false, false, false, false, false}},
        {"view and section", true, true, true, false, {true, true, false, true, true}},
        {"view, no section", true, true, false, false, {false, false, false, true, false}},
        {"a streamline current", true, false, false, true, {false, false, true, false, false}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        CPlot3DDoc doc;
        CViewsSaySource source(doc);
        CToolBar_Variables bar(source);
        if (c.open)
        {
            const std::string path = (m_folder / "rich.plt").string();
            std::string cause;
            ASSERT_TRUE(CPlotFileWriter::Write(path, plotfile_test::RichModel(1), cause));
            ASSERT_TRUE(doc.OpenDocumentFile(path.c_str()));
            if (!c.section)
                doc.GetSectionPart().SetCurrentSection(nullptr);
        }
        source.m_scene = c.scene;
        source.m_streamlineCurrent = c.streamlineCurrent;
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(bar.IsEnabled(ids[i]), c.expected[i]) << ids[i];
    }
}

TEST_F(CToolBar_VariablesTest, ChoicesChangeTheCurrentSection)
{
    OpenWithGaps();
    m_bar.Refill();
    CPlotSection* section = m_doc.GetCurrentSection();
    ASSERT_NE(section, nullptr);
    CToolBarCombo& scalar = *m_bar.GetCombo(1288);
    const int vy = scalar.GetCount() - 1;
    m_bar.OnChoose(1288, vy);
    EXPECT_EQ(section->GetScalarVariable(), m_doc.FindScalarVariable("Vy"));
    m_bar.OnChoose(1292, 1);
    EXPECT_EQ(section->GetVectorColorVariable(), m_doc.FindScalarVariable("T"));
    // No entry chosen, or one past the list: nothing changes.
    m_bar.OnChoose(1288, -1);
    m_bar.OnChoose(1288, 99);
    EXPECT_EQ(section->GetScalarVariable(), m_doc.FindScalarVariable("Vy"));
    EXPECT_EQ(scalar.GetCurSel(), vy);
    // "None" takes the section's scalar away.
    m_bar.OnChoose(1288, 0);
    EXPECT_EQ(section->GetScalarVariable(), nullptr);
}

} // namespace
