// Tests of the document's view-state history on plot files of the shared writer: every change
// that exists undone and redone, nested and cancelled brackets, more changes than the history
// holds, view steps between document steps, and a new file.
#include "viewer/document/CPlot3DDoc.h"

#include "viewer/document/CPlot3DState.h"
#include "viewer/document/IPlotViewHistory.h"

#include "tests/platform/TempFolder.h"
#include "tests/viewer/reader/PlotFileSamples.h"

#include "viewer/treenodes/CObjManComp.h"
#include "viewer/treenodes/CObjManSection.h"
#include "viewer/treenodes/ObjManRootGroups.h"

#include "viewer/fields/CPlotSection.h"
#include "viewer/fields/CProbe.h"
#include "viewer/fields/CSVarDescriptor.h"
#include "viewer/fields/CSVarState.h"

#include "external/plotfile/CPlotFileWriter.h"

#include "platform/CScriptedUiService.h"
#include "platform/CStringTable.h"
#include "platform/TRegistry.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

using namespace plotfile_test;

namespace
{

/// A view whose camera is one number, with its own history of them.
class CCountingView : public IPlotViewHistory
{
public:
    std::unique_ptr<CObject> CreateViewSnapshot() const override { return nullptr; }
    void ApplyViewSnapshot(const CObject*) override {}
    void OnPreviousView() override { --camera; }
    void OnNextView() override { ++camera; }
    int camera = 0;
};

class CPlot3DDocHistoryTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { SetCurrentStringTable("quenvale"); }
    void SetUp() override
    {
        m_folder = m_temp.Path();
        const std::string path = (m_folder / "case.plt").string();
        std::string cause;
        ASSERT_TRUE(CPlotFileWriter::Write(path, RichModel(1), cause)) << cause;
        m_path = path;
        m_doc.SetComponentDataFactory([] { return nullptr; });
        ASSERT_TRUE(m_doc.OpenDocumentFile(path.c_str()));
    }

public:
    /// What the changes below touch, as text: sections (name, normal, position, variable),
    /// probes (name, position), T's palette range, and each component's hidden flag and
    /// appearance.
    std::string Fingerprint() const
    {
        std::ostringstream out;
        for (int i = 0; i < m_doc.GetSections()->GetChildCount(); ++i)
        {
            const auto* node = dynamic_cast<CObjManSection*>(m_doc.GetSections()->GetChild(i));
            const CPlotSection* s = node ? node->GetSection() : nullptr;
            out << "S:" << m_doc.GetSections()->GetChild(i)->GetName().str();
            if (s)
                out << "," << s->GetNormal() << "," << s->GetPosition() << ","
                    << (s->GetScalarVariable() ? s->GetScalarVariable()->m_name.str() : "-");
            out << ";";
        }
        for (int i = 0; i < m_doc.GetProbes()->GetChildCount(); ++i)
        {
            const auto* node = dynamic_cast<CObjManProbe*>(m_doc.GetProbes()->GetChild(i));
            out << "P:" << node->GetName().str() << "," << node->GetProbe()->GetPosition().x << ";";
        }
        const CSVarDescriptor* t = m_doc.FindScalarVariable("T");
        out << "T:" << t->m_paletteMin << ".." << t->m_paletteMax << ";";
        CObjManGroup* root = m_doc.GetComponentsRoot();
        for (auto it = root->BeginLeaves(); !it.IsEqual(root->EndLeaves()); it.Next())
            out << "C:" << it.GetLeaf()->HasFlags(CObjManNode::kHidden) << ","
                << it.GetLeaf()->GetAppearance() << ";";
        return out.str();
    }
    CPlotSection* FirstSection() const
    {
        auto* node = dynamic_cast<CObjManSection*>(m_doc.GetSections()->GetChild(0));
        return node ? node->GetSection() : nullptr;
    }
    CObjManNode* FirstComponent() const
    {
        CObjManGroup* root = m_doc.GetComponentsRoot();
        return root->BeginLeaves().GetLeaf();
    }

protected:
    TempFolder m_temp{"plot3ddoc-history"};
    std::filesystem::path m_folder;
    std::string m_path;
    CScriptedUiService m_ui;
    TScopedRegistration<IUiService> m_uiRegistration{m_ui};
    CPlot3DDoc m_doc;
};

struct TChange
{
    const char* name;
    std::function<void(CPlot3DDocHistoryTest&, CPlot3DDoc&)> apply;
};

TEST_F(CPlot3DDocHistoryTest, EveryChangeIsUndoneAndRedone)
{
    const TChange changes[] = {
        {"create a section", [](auto&, CPlot3DDoc& doc)
         { (void)doc.GetSectionPart().CreateSection(nullptr, false, nullptr, nullptr); }},
        {"move a section", [](auto& t, CPlot3DDoc& doc)
         { doc.GetSectionPart().SetSectionPlane(0, 0.75, t.FirstSection()); }},
        {"turn a section", [](auto& t, CPlot3DDoc& doc)
         { doc.GetSectionPart().SetSectionPlane(2, 0.5, t.FirstSection()); }},
        {"delete a section",
         [](auto&, CPlot3DDoc& doc)
         {
             doc.GetSectionPart().DeleteSection(
                 dynamic_cast<CObjManSection*>(doc.GetSections()->GetChild(0)));
         }},
        {"a section's variable",
         [](auto& t, CPlot3DDoc& doc) {
             doc.GetSectionPart().SetSectionScalarVariable(doc.FindScalarVariable("p"),
                                                           t.FirstSection());
         }},
        {"create a probe",
         [](auto&, CPlot3DDoc& doc) {
             (void)doc.GetSectionPart().CreateProbe({0.25, 1, 1}, nullptr, false);
         }},
        {"a palette range",
         [](auto&, CPlot3DDoc& doc)
         {
             CSVarDescriptor* t = doc.FindScalarVariable("T");
             doc.GetVariablePart().SetVariablePaletteRange(t, t->m_domainMin + 1,
                                                           t->m_domainMax - 1);
         }},
        {"an appearance",
         [](auto& t, CPlot3DDoc& doc) { (void)doc.SetObjectAppearance(t.FirstComponent(), 0); }},
        {"hiding",
         [](auto& t, CPlot3DDoc& doc) { (void)doc.ToggleObjectHidden(t.FirstComponent()); }},
    };
    for (const TChange& c : changes)
    {
        SCOPED_TRACE(c.name);
        const std::string before = Fingerprint();
        const int steps = m_doc.GetHistoryPart().GetUndoSteps().GetCount();
        c.apply(*this, m_doc);
        const std::string after = Fingerprint();
        ASSERT_NE(after, before);
        EXPECT_EQ(m_doc.GetHistoryPart().GetUndoSteps().GetCount(), steps + 1);
        m_doc.GetHistoryPart().Undo();
        EXPECT_EQ(Fingerprint(), before);
        m_doc.GetHistoryPart().Redo();
        EXPECT_EQ(Fingerprint(), after);
    }
    // And all the way back, and forward again.
    std::vector<std::string> prints;
    while (m_doc.GetHistoryPart().CanUndo())
    {
        prints.push_back(Fingerprint());
        m_doc.GetHistoryPart().Undo();
    }
    for (auto it = prints.rbegin(); it != prints.rend(); ++it)
    {
        m_doc.GetHistoryPart().Redo();
        EXPECT_EQ(Fingerprint(), *it);
    }
}

TEST_F(CPlot3DDocHistoryTest, TwoChangesOfDifferentPartsWalkBackAndForth)
{
    const std::string start = Fingerprint();
    m_doc.GetSectionPart().SetSectionPlane(0, 0.75, FirstSection()); // A: sections
    const std::string afterA = Fingerprint();
    (void)m_doc.GetSectionPart().CreateProbe({0.25, 1, 1}, nullptr, false); // B: probes
    const std::string afterB = Fingerprint();
    m_doc.GetHistoryPart().Undo();
    EXPECT_EQ(Fingerprint(), afterA);
    // The present probes went to the end of the history for Redo.
    EXPECT_EQ(m_doc.GetHistoryPart().GetStateHistory().GetCount(), 3);
    m_doc.GetHistoryPart().Undo();
    EXPECT_EQ(Fingerprint(), start);
    // Redo gives each change back whole: the section move too, not only the probes.
    m_doc.GetHistoryPart().Redo();
    EXPECT_EQ(Fingerprint(), afterA);
    m_doc.GetHistoryPart().Redo();
    EXPECT_EQ(Fingerprint(), afterB);
    EXPECT_FALSE(m_doc.GetHistoryPart().CanRedo());
}

TEST_F(CPlot3DDocHistoryTest, NestedBracketsMakeOneStepAndACancelNone)
{
    const std::string before = Fingerprint();
    const int steps = m_doc.GetHistoryPart().GetUndoSteps().GetCount();
    m_doc.BeginStateChange(CPlot3DDoc::partObjects);
    (void)m_doc.ToggleObjectHidden(FirstComponent());
    m_doc.GetSectionPart().SetSectionPlane(0, 0.75, FirstSection()); // brackets partSections inside
    m_doc.EndStateChange();
    EXPECT_EQ(m_doc.GetHistoryPart().GetUndoSteps().GetCount(), steps + 1);
    ASSERT_EQ(m_doc.GetHistoryPart().GetStateHistory().GetCount(), 1);
    const auto* held =
        static_cast<const CPlot3DState*>(m_doc.GetHistoryPart().GetStateHistory().GetEntry(0));
    EXPECT_FALSE(held->m_nodeStates.empty());
    EXPECT_NE(held->m_sections, nullptr);
    EXPECT_EQ(held->m_probes, nullptr);
    m_doc.GetHistoryPart().Undo();
    EXPECT_EQ(Fingerprint(), before);

    // A cancelled outermost bracket records nothing, whatever ran inside it.
    m_doc.GetHistoryPart().Redo();
    const int stepsNow = m_doc.GetHistoryPart().GetUndoSteps().GetCount();
    const int entries = m_doc.GetHistoryPart().GetStateHistory().GetCount();
    m_doc.BeginStateChange(CPlot3DDoc::partProbes);
    (void)m_doc.GetSectionPart().CreateProbe({0.25, 1, 1}, nullptr, false);
    m_doc.CancelStateChange();
    EXPECT_EQ(m_doc.GetHistoryPart().GetUndoSteps().GetCount(), stepsNow);
    EXPECT_EQ(m_doc.GetHistoryPart().GetStateHistory().GetCount(), entries);
    EXPECT_FALSE(m_doc.GetHistoryPart().GetStateHistory().HasPending());
}

TEST_F(CPlot3DDocHistoryTest, SeventyChangesKeepSixtyFourAndOlderStepsRestoreNothing)
{
    CSVarDescriptor* t = m_doc.FindScalarVariable("T");
    const double lo = t->m_domainMin, hi = t->m_domainMax;
    for (int i = 1; i <= 70; ++i)
        m_doc.GetVariablePart().SetVariablePaletteRange(t, lo + (hi - lo) * i / 200.0, hi);
    EXPECT_EQ(m_doc.GetHistoryPart().GetStateHistory().GetCount(),
              CPlotDocViewHistory::kStateHistoryLimit);
    int undone = 0;
    while (m_doc.GetHistoryPart().CanUndo())
    {
        m_doc.GetHistoryPart().Undo();
        ++undone;
    }
    EXPECT_EQ(undone, 70);
    // The oldest six steps had no snapshot left: the range is the one after change 6.
    EXPECT_DOUBLE_EQ(t->m_paletteMin, lo + (hi - lo) * 6 / 200.0);
}

TEST_F(CPlot3DDocHistoryTest, ViewStepsInterleaveAndANewFileKeepsOnlyThem)
{
    CCountingView view3d, viewSection;
    m_doc.GetHistoryPart().SetViewHistory(CPlotUndoSteps::step3DView, &view3d);
    m_doc.GetHistoryPart().SetViewHistory(CPlotUndoSteps::stepSectionView, &viewSection);
    const std::string start = Fingerprint();
    m_doc.GetSectionPart().SetSectionPlane(0, 0.75, FirstSection());
    m_doc.GetHistoryPart().PushUndoStep(CPlotUndoSteps::step3DView);
    (void)m_doc.GetSectionPart().CreateProbe({0.25, 1, 1}, nullptr, false);
    m_doc.GetHistoryPart().PushUndoStep(CPlotUndoSteps::stepSectionView);
    m_doc.GetHistoryPart().Undo(); // the section view
    EXPECT_EQ(viewSection.camera, -1);
    m_doc.GetHistoryPart().Undo(); // the probe
    m_doc.GetHistoryPart().Undo(); // the 3-D view
    EXPECT_EQ(view3d.camera, -1);
    m_doc.GetHistoryPart().Undo(); // the section move
    EXPECT_EQ(Fingerprint(), start);
    EXPECT_FALSE(m_doc.GetHistoryPart().CanUndo());
    m_doc.GetHistoryPart().Redo();
    m_doc.GetHistoryPart().Redo();
    EXPECT_EQ(view3d.camera, 0);
    m_doc.GetHistoryPart().Redo();
    m_doc.GetHistoryPart().Redo();
    EXPECT_EQ(viewSection.camera, 0);

    // A new file drops the document's steps; the views' steps stay.
    ASSERT_TRUE(m_doc.OpenDocumentFile(m_path.c_str()));
    EXPECT_EQ(m_doc.GetHistoryPart().GetUndoSteps().GetCount(), 2);
    EXPECT_EQ(m_doc.GetHistoryPart().GetStateHistory().GetCount(), 0);
    m_doc.GetHistoryPart().Undo();
    m_doc.GetHistoryPart().Undo();
    EXPECT_EQ(viewSection.camera, -1);
    EXPECT_EQ(view3d.camera, -1);
    EXPECT_FALSE(m_doc.GetHistoryPart().CanUndo());
    m_doc.GetHistoryPart().SetViewHistory(CPlotUndoSteps::step3DView, nullptr);
    m_doc.GetHistoryPart().SetViewHistory(CPlotUndoSteps::stepSectionView, nullptr);
}

TEST_F(CPlot3DDocHistoryTest, SavedRangesOutsideTheDomainComeBackAsTheDomain)
{
    CSVarDescriptor* t = m_doc.FindScalarVariable("T");
    const double lo = t->m_domainMin, hi = t->m_domainMax;
    struct TCase
    {
        const char* name;
        double low, high;
        double expectLow, expectHigh;
    };
    const TCase cases[] = {
        {"inside", lo + 1, hi - 1, lo + 1, hi - 1},
        {"wholly below", lo - 10, lo - 5, lo, hi},
        {"within the tolerance of the wrong end", hi - 1e-13, hi, lo, hi},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CPlot3DState state;
        auto saved = std::make_unique<CSVarState>(t);
        saved->m_low = c.low;
        saved->m_high = c.high;
        state.m_variableStates.push_back(std::move(saved));
        m_doc.GetHistoryPart().ApplyState(&state);
        EXPECT_DOUBLE_EQ(t->m_paletteMin, c.expectLow);
        EXPECT_DOUBLE_EQ(t->m_paletteMax, c.expectHigh);
    }
    EXPECT_FALSE(m_doc.GetHistoryPart().CanUndo()); // restoring records nothing
}

} // namespace
