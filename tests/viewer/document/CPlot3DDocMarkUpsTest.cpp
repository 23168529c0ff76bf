// Tests of the document's mark-ups and results tables on a plot file of the shared writer:
// new mark-ups' names and places, deletion, emptying the "Probes", "Mark Ups" and "Tables"
// groups in one step, and each change taken back and done again.
#include "viewer/document/CPlot3DDoc.h"

#include "viewer/document/IPlotUpdateReceiver.h"

#include "tests/platform/TempFolder.h"
#include "tests/viewer/reader/PlotFileSamples.h"

#include "viewer/treenodes/CObjManLabel.h"
#include "viewer/treenodes/CObjManTable.h"
#include "viewer/treenodes/ObjManRootGroups.h"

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

// Drives a document opened on a freshly written plot file through adding, deleting and clearing
// mark-ups, tables and probes, and through undo and redo of those steps. A view attached after
// loading records the update hints, while the tests compare the child names of a group, the
// current object and the recorded hints. Undo can replace a whole group, so groups and their
// children are asked from the document again after each history step and not kept in pointers.
class CMarkUpHints : public IPlotUpdateReceiver
{
public:
    void OnUpdate(IPlotUpdateReceiver*, std::uint32_t hint) override { m_hints.push_back(hint); }
    bool Saw(std::uint32_t bits) const
    {
        // One single hint must hold all the asked bits; other bits in it do no harm. With hints 1
        // and 2 recorded, Saw(3) is false, while one hint of 7 makes it true.
        for (std::uint32_t hint : m_hints)
            if ((hint & bits) == bits)
                return true;
        return false;
    }
    std::vector<std::uint32_t> m_hints;
};

class CPlot3DDocMarkUpsTest : public ::testing::Test
{
protected:
    // Runs before the first fixture object is built, so the string table is already set when the
    // m_doc member is constructed.
    static void SetUpTestSuite() { SetCurrentStringTable("quenvale"); }
    void SetUp() override
    {
        m_folder = m_temp.Path();
        const std::string path = (m_folder / "case.plt").string();
        std::string cause;
        // A fatal failure here leaves SetUp and keeps gtest from running the test body, so no test
        // works on a document that did not open.
        ASSERT_TRUE(CPlotFileWriter::Write(path, SmallModel(), cause)) << cause;
        ASSERT_TRUE(m_doc.OpenDocumentFile(path.c_str()));
        // Attached only after the file is open, so hints sent while loading are not in the list.
        m_doc.AddView(&m_hints);
    }
    // m_hints is declared after m_doc and therefore destroyed first; detaching it here keeps the
    // document from holding a view that is gone.
    void TearDown() override { m_doc.RemoveView(&m_hints); }

    std::vector<std::string> Names(const CObjManGroup* group) const
    {
        // Child order is kept, so comparing the result checks the place of each mark-up in its
        // group as well as its name.
        std::vector<std::string> names;
        for (int i = 0; i < group->GetChildCount(); ++i)
            names.push_back(group->GetChild(i)->GetName().str());
        return names;
    }

    TempFolder m_temp{"plot3ddoc-markups"};
    std::filesystem::path m_folder;
    CScriptedUiService m_ui;
    // Members are destroyed in reverse order: the document goes while the UI service is still
    // registered, and the temporary folder goes last.
    TScopedRegistration<IUiService> m_uiRegistration{m_ui};
    CPlot3DDoc m_doc;
    CMarkUpHints m_hints;
};

} // namespace

TEST_F(CPlot3DDocMarkUpsTest, NewMarkUpsTakeTheFreeNameOfTheirKind)
{
    // The checks below imply a nominal area of 1024 by 768: 512 / 1024 and 384 / 768 both give
    // 0.5.
    CObjManLabel* text = m_doc.AddMarkUpLabel({512, 384}, CObjManLabel::kText);
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(m_hints.Saw(CPlot3DDoc::hintLabels));
    EXPECT_EQ(m_doc.GetCurrentObject(), text);
    // Without a 3-D view the nominal client area places it.
    EXPECT_EQ(text->GetFirstPoint(), (TLabelPoint{0.5, 0.5}));
    // The second point lies a tenth of the width to the right of the first; the tolerance absorbs
    // the rounding of that sum.
    EXPECT_NEAR(text->GetSecondPoint().x, 0.6, 1e-12);
    // Numbers run separately for each kind, so the first line after a text is "Line-1", while the
    // second text becomes "Text-2".
    m_doc.AddMarkUpLabel({0, 0}, CObjManLabel::kLine);
    m_doc.AddMarkUpLabel({0, 0}, CObjManLabel::kEllipse);
    m_doc.AddMarkUpLabel({0, 0}, CObjManLabel::kText);
    EXPECT_EQ(Names(m_doc.GetMarkUps()),
              (std::vector<std::string>{"Text-1", "Line-1", "Ellipse-1", "Text-2"}));
    // Frees "Text-1" while "Text-2" stays. The next text takes the freed number and not "Text-3",
    // yet it is appended as the last child.
    m_doc.DeleteLabel(text);
    EXPECT_EQ(m_doc.AddMarkUpLabel({0, 0}, CObjManLabel::kText)->GetName(), "Text-1");

    // Taken back and done again as a whole.
    const std::vector<std::string> before = Names(m_doc.GetMarkUps());
    // Takes back only the last addition; the earlier deletion stays in force, which leaves three
    // names.
    m_doc.GetHistoryPart().Undo();
    EXPECT_EQ(Names(m_doc.GetMarkUps()),
              (std::vector<std::string>{"Line-1", "Ellipse-1", "Text-2"}));
    m_doc.GetHistoryPart().Redo();
    EXPECT_EQ(Names(m_doc.GetMarkUps()), before);
    // Index 3 is the re-added text at the end of the four. Its point is checked too, since equal
    // names alone would not show that its place came back.
    const auto* restored = dynamic_cast<const CObjManLabel*>(m_doc.GetMarkUps()->GetChild(3));
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->GetFirstPoint(), (TLabelPoint{0, 0}));
}

TEST_F(CPlot3DDocMarkUpsTest, ClearEmptiesAGroupInOneStep)
{
    m_doc.AddMarkUpLabel({0, 0}, CObjManLabel::kText);
    m_doc.AddMarkUpLabel({0, 0}, CObjManLabel::kLine);
    m_doc.AddTable(std::make_unique<CObjManTable>(m_doc.GetTables()));
    CObjManTable* second = m_doc.AddTable(std::make_unique<CObjManTable>(m_doc.GetTables()));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetName(), "Table-2");
    EXPECT_EQ(m_doc.GetCurrentObject(), second);
    m_doc.GetSectionPart().CreateProbe({0.5, 0.5, 0.5}, nullptr, false);

    // Undo puts a copy of a group in its place: each group is looked up again.
    using TGetter = CObjManGroup* (*)(const CPlot3DDoc&);
    struct TCase
    {
        TGetter group;
        std::size_t count;
    };
    const TCase cases[] = {
        {[](const CPlot3DDoc& d) -> CObjManGroup* { return d.GetMarkUps(); }, 2},
        {[](const CPlot3DDoc& d) -> CObjManGroup* { return d.GetTables(); }, 2},
        {[](const CPlot3DDoc& d) -> CObjManGroup* { return d.GetProbes(); }, 1},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.group(m_doc)->GetName().str());
        // Each round leaves its own group empty, so the count found by the next round also shows
        // that clearing one group spares the others.
        ASSERT_EQ(Names(c.group(m_doc)).size(), c.count);
        ASSERT_TRUE(m_doc.ClearObjectGroup(c.group(m_doc)));
        EXPECT_EQ(c.group(m_doc)->GetChildCount(), 0);
        EXPECT_FALSE(m_doc.ClearObjectGroup(c.group(m_doc))); // nothing left: nothing recorded
        // Had the refused second clear been recorded, this undo would take back that empty step
        // and the count would stay 0.
        m_doc.GetHistoryPart().Undo();
        EXPECT_EQ(Names(c.group(m_doc)).size(), c.count);
        m_doc.GetHistoryPart().Redo();
        EXPECT_EQ(c.group(m_doc)->GetChildCount(), 0);
    }
    // The current table went with its group: the group took over.
    EXPECT_NE(m_doc.GetCurrentObject(), second);
    // Neither the sections group nor a null pointer is accepted; both calls answer false.
    EXPECT_FALSE(m_doc.ClearObjectGroup(m_doc.GetSections()));
    EXPECT_FALSE(m_doc.ClearObjectGroup(nullptr));
}

TEST_F(CPlot3DDocMarkUpsTest, DeletingTheCurrentTableMovesToItsSibling)
{
    CObjManTable* first = m_doc.AddTable(std::make_unique<CObjManTable>(m_doc.GetTables()));
    CObjManTable* second = m_doc.AddTable(std::make_unique<CObjManTable>(m_doc.GetTables()));
    // Drops the hints recorded so far, so that hintTables below can only come from the deletion.
    m_hints.m_hints.clear();
    m_doc.DeleteTable(second);
    EXPECT_TRUE(m_hints.Saw(CPlot3DDoc::hintTables));
    EXPECT_EQ(m_doc.GetCurrentObject(), first);
    EXPECT_EQ(Names(m_doc.GetTables()), (std::vector<std::string>{"Table-1"}));
    // A null table is ignored: the one remaining table stays.
    m_doc.DeleteTable(nullptr);
    EXPECT_EQ(m_doc.GetTables()->GetChildCount(), 1);
}
