// Tests of the streamline pattern dialog on the headless window host: the rectangular and
// circular seed patterns, the clipping to the domain, the defaults from a vent and from no
// component, Apply replacing its group as one undo step, the refusals of seeds outside and of
// counts beyond the spin ranges, and a unit change converting the typed values.
#include "viewer/dialogs/CStreamlinePatternDlg.h"

#include "tests/platform/TempFolder.h"
#include "tests/viewer/document/ChannelModel.h"

#include "viewer/document/CPlot3DDoc.h"

#include "viewer/fields/CPlotStreamtrace.h"
#include "viewer/treenodes/CObjManComp.h"
#include "viewer/treenodes/CObjManStreamtrace.h"
#include "viewer/treenodes/ObjManRootGroups.h"

#include "external/plotfile/CPlotFileWriter.h"

#include "foundation/CUnitsTable.h"
#include "foundation/TQuantityDef.h"

#include "platform/CScriptedUiService.h"
#include "platform/CStringTable.h"
#include "platform/TRegistry.h"
#include "platform/window/CHeadlessHost.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

using namespace plotfile_test;

namespace
{

// Covers the streamline pattern dialog in two layers. The static seed makers and the clipping are
// called directly with plain points; the dialog tests then write a small channel with one vent,
// load it and run the dialog by script until it closes. Position, sizes and counts live in one
// shared settings object in SI units, while the fields show display units, so Shown and Typed
// convert lengths for the tests. OK or Apply turns the settings into seeds, drops those outside
// the domain and makes a streamline group with one child per seed.
void ExpectPoint(const TPoint3D& actual, const TPoint3D& expected)
{
    for (int a = 0; a < 3; ++a)
        EXPECT_NEAR(actual[a], expected[a], 1e-12) << "axis " << a;
}

TEST(StreamlinePatternSeeds, RectangularGrids)
{
    const TPoint3D p{1.0, 2.0, 3.0};
    // The first two entries are the in-plane axes, in the order of sizes and counts; the third is
    // the normal, along which the seeds keep the position's coordinate.
    const int axes[3] = {1, 2, 0}; // Y, Z across X
    struct TCase
    {
        const char* name;
        int counts[2];
        bool suppress;
        // A border of n1 x n2 has 2 x n1 + 2 x (n2 - 2) seeds: 3 x 3 gives 6 + 2 = 8, and 2 x 5
        // gives 4 + 6 = 10, the full grid, since it has no inner seeds. A count of 0 gives no seed
        // at all.
        std::size_t seeds;
    } cases[] = {
        {"3 x 3 full", {3, 3}, false, 9},
        {"3 x 3 border", {3, 3}, true, 8},
        {"2 x 5 border is the full grid", {2, 5}, true, 10},
        {"1 x 4", {1, 4}, false, 4},
        {"0 counts", {0, 3}, false, 0},
    };
    const double sizes[2] = {0.4, 0.8};
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<TPoint3D> seeds =
            CStreamlinePatternDlg::MakeRectangularSeeds(p, axes, sizes, c.counts, c.suppress);
        ASSERT_EQ(seeds.size(), c.seeds);
        bool centre = false;
        for (const TPoint3D& s : seeds)
        {
            EXPECT_EQ(s.x, 1.0); // on the plane
            centre = centre || (std::fabs(s.y - 2.0) < 1e-12 && std::fabs(s.z - 3.0) < 1e-12);
            if (c.counts[0] == 1)
            {
                EXPECT_EQ(s.y, 2.0); // a count of 1 stays on the position
            }
        }
        // A seed falls on the centre only when both counts are odd, so the check is kept to the 3
        // x 3 rows: the full grid has that seed, and the border leaves out just this one.
        if (c.counts[0] == 3)
        {
            EXPECT_EQ(centre, !c.suppress);
        }
    }
    // The full grid from the start corner, the first axis outermost.
    const int counts[2] = {3, 3};
    const std::vector<TPoint3D> grid =
        CStreamlinePatternDlg::MakeRectangularSeeds(p, axes, sizes, counts, false);
    // The start is the position less half the size: 2.0 - 0.2 = 1.8 and 3.0 - 0.4 = 2.6. The steps
    // are size / (count - 1), so 0.4 / 2 = 0.2 and 0.8 / 2 = 0.4. Index 1 moves along Z, and index
    // 3 is the first seed of the next Y.
    ExpectPoint(grid[0], {1.0, 1.8, 2.6});
    ExpectPoint(grid[1], {1.0, 1.8, 3.0});
    ExpectPoint(grid[3], {1.0, 2.0, 2.6});
    ExpectPoint(grid[8], {1.0, 2.2, 3.4});
    // The border: along the first axis both edges, then the inner rows' two ends.
    const std::vector<TPoint3D> border =
        CStreamlinePatternDlg::MakeRectangularSeeds(p, axes, sizes, counts, true);
    ExpectPoint(border[0], {1.0, 1.8, 2.6});
    ExpectPoint(border[1], {1.0, 1.8, 3.4});
    // The two edges take six seeds, three places along Y times two ends in Z, so index 6 begins
    // the one inner row at z = 3.0, with its ends at y = 1.8 and 2.2.
    ExpectPoint(border[6], {1.0, 1.8, 3.0});
    ExpectPoint(border[7], {1.0, 2.2, 3.0});
}

TEST(StreamlinePatternSeeds, CircularSpokesAndRings)
{
    const TPoint3D p{1.0, 2.0, 3.0};
    // One ring: four seeds on the circle, at 0 and 90 degrees first along the normal's axes.
    struct TCase
    {
        // The starting axis depends on the normal: Y and Z both start along X, but normal X starts
        // along Z and then turns to Y.
        int normal;
        TPoint3D first;
        TPoint3D second;
    } cases[] = {
        {2, {0.05, 0.0, 0.0}, {0.0, 0.05, 0.0}},
        {0, {0.0, 0.0, 0.05}, {0.0, 0.05, 0.0}},
        {1, {0.05, 0.0, 0.0}, {0.0, 0.0, 0.05}},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.normal);
        const std::vector<TPoint3D> seeds =
            CStreamlinePatternDlg::MakeCircularSeeds(p, c.normal, 0.1, 4, 1);
        ASSERT_EQ(seeds.size(), 4u);
        for (int a = 0; a < 3; ++a)
        {
            EXPECT_NEAR(seeds[0][a], p[a] + c.first[a], 1e-12);
            EXPECT_NEAR(seeds[1][a], p[a] + c.second[a], 1e-12);
            EXPECT_NEAR(seeds[2][a], p[a] - c.first[a], 1e-12);
        }
        for (const TPoint3D& s : seeds)
            EXPECT_NEAR(std::hypot(s.x - p.x, s.y - p.y, s.z - p.z), 0.05, 1e-12);
    }
    // Three rings: the centre, then each spoke at D/4 and D/2.
    const std::vector<TPoint3D> spokes = CStreamlinePatternDlg::MakeCircularSeeds(p, 2, 0.1, 4, 3);
    // With three rings the innermost shrinks to a single centre seed, which gives 1 + 4 x 2 = 9;
    // the other two lie at 0.025 and 0.05. The seeds of one spoke stand together, so index 3 opens
    // the spoke at 90 degrees and index 4 is its outer seed.
    ASSERT_EQ(spokes.size(), 9u);
    ExpectPoint(spokes[0], p);
    ExpectPoint(spokes[1], {1.025, 2.0, 3.0});
    ExpectPoint(spokes[2], {1.05, 2.0, 3.0});
    ExpectPoint(spokes[4], {1.0, 2.05, 3.0});
}

TEST(StreamlinePatternSeeds, ClippingKeepsOrderAndMovesInside)
{
    const TPoint3D low{0.0, 0.0, 0.0};
    const TPoint3D high{1.0, 2.0, 4.0};
    // The second and fourth seeds lie clearly outside and are dropped. The last is only 1e-7 below
    // the low side, within the tolerance, so it is kept and moved in.
    std::vector<TPoint3D> seeds = {
        {0.5, 1.0, 2.0}, {-0.5, 1.0, 2.0}, {1.0, 2.0, 4.0}, {0.5, 2.1, 2.0}, {-1e-7, 0.0, 0.0}};
    EXPECT_EQ(CStreamlinePatternDlg::ClipSeeds(seeds, low, high), 2);
    ASSERT_EQ(seeds.size(), 3u);
    ExpectPoint(seeds[0], {0.5, 1.0, 2.0});
    // The margin is 1e-6 of the extent on each axis, here 1, 2 and 4, so a kept seed on the
    // boundary ends strictly inside. The 1e-12 tolerance of ExpectPoint is fine enough to see that
    // shift.
    ExpectPoint(seeds[1], {1.0 - 1e-6, 2.0 - 2e-6, 4.0 - 4e-6}); // the corner, moved inside
    ExpectPoint(seeds[2], {1e-6, 2e-6, 4e-6});
    std::vector<TPoint3D> outside = {{5.0, 1.0, 1.0}};
    EXPECT_EQ(CStreamlinePatternDlg::ClipSeeds(outside, low, high), 1);
    EXPECT_TRUE(outside.empty());
}

// Message boxes of the dialog go to the scripted service m_ui, so a test queues the answers
// beforehand and reads the texts afterwards. SetUp puts the shared pattern settings back to their
// defaults, because a dialog run in an earlier test can leave its values in them.
class CStreamlinePatternDlgTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { SetCurrentStringTable("quenvale"); }
    void SetUp() override
    {
        m_host.Install();
        m_uiRegistration.emplace(m_ui);
        GetStreamlinePatternSettings() = TStreamlinePatternSettings();
        m_folder = m_temp.Path();
        // A channel 2 x 1 x 0.5 with a vent on its X-high wall over y 0.2 .. 0.6, z 0.1 .. 0.3.
        TChannel channel;
        channel.lines = {11, 6, 6};
        channel.size = {2.0, 1.0, 0.5};
        TPlotFileModel model = ChannelModel(channel);
        TPlotComponentRecord vent;
        vent.fileType = 7;
        vent.gridId = 1;
        vent.name = "vent";
        // Grid line numbers counted from 1, a low and a high one for each axis. The spacings are
        // 2.0 / 10 = 0.2, 1.0 / 5 = 0.2 and 0.5 / 5 = 0.1, so x is (11 - 1) x 0.2 = 2.0 at both
        // ends, a flat face, and y starts at (2 - 1) x 0.2 = 0.2.
        vent.box = {11, 11, 2, 4, 2, 4};
        model.components = {vent};
        const std::string path = (m_folder / "case.plt").string();
        std::string cause;
        ASSERT_TRUE(CPlotFileWriter::Write(path, model, cause)) << cause;
        ASSERT_TRUE(m_doc.OpenDocumentFile(path.c_str()));
    }
    void TearDown() override
    {
        std::error_code error;
        m_uiRegistration.reset();
        m_host.Uninstall();
    }
    // The script is queued before DoModal, which returns only when the dialog has ended. It gets
    // the dialog with its full type, so that tests can reach the pages and the created group.
    INT_PTR Run(CObjManNode* source, std::function<void(CStreamlinePatternDlg&)> script)
    {
        CStreamlinePatternDlg dialog(m_doc, m_doc.GetBuiltInUnits(), source);
        m_host.OnModal([&](CDialog&) { script(dialog); });
        return dialog.DoModal();
    }
    CObjManNode* Vent() const
    {
        const CObjManGroup* root = m_doc.GetComponentsRoot();
        return root && root->GetChildCount() > 0 ? root->GetChild(0) : nullptr;
    }
    static double Number(CWnd& page, int id)
    {
        return std::atof(page.GetDlgItemText(id).GetString());
    }
    /// A length as the fields show it (the display unit of lengths).
    double Shown(double si) { return m_doc.GetBuiltInUnits().ToDisplay(kLength, si, false); }
    std::string Typed(double si)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%g", Shown(si));
        return text;
    }
    static constexpr int kLength = 9;
    static void Click(CWnd& d, int id) { CHeadlessHost::Click(d, id); }
    static void Type(CWnd& d, int id, const char* text) { CHeadlessHost::Type(d, id, text); }
    std::vector<CObjManGroup*> Groups() const
    {
        std::vector<CObjManGroup*> groups;
        for (int c = 0; c < m_doc.GetStreamlines()->GetChildCount(); ++c)
            groups.push_back(dynamic_cast<CObjManGroup*>(m_doc.GetStreamlines()->GetChild(c)));
        return groups;
    }

    CHeadlessHost m_host;
    CScriptedUiService m_ui;
    std::optional<TScopedRegistration<IUiService>> m_uiRegistration;
    TempFolder m_temp{"pattern-dlg"};
    std::filesystem::path m_folder;
    CPlot3DDoc m_doc;
};

TEST_F(CStreamlinePatternDlgTest, DefaultsWithoutAComponentComeFromTheDomain)
{
    // Clears the document's current object as well as passing no source, so the position has to
    // come from the domain: the centre of 2 x 1 x 0.5 is 1.0, 0.5, 0.25.
    m_doc.SetCurrentObject(nullptr);
    const INT_PTR result = Run(
        nullptr,
        [&](CStreamlinePatternDlg& d)
        {
            EXPECT_DOUBLE_EQ(Number(d, CStreamlinePatternDlg::kPositionX), Shown(1.0));
            EXPECT_DOUBLE_EQ(Number(d, CStreamlinePatternDlg::kPositionY), Shown(0.5));
            EXPECT_DOUBLE_EQ(Number(d, CStreamlinePatternDlg::kPositionZ), Shown(0.25));
            EXPECT_EQ(d.IsDlgButtonChecked(CStreamlinePatternDlg::kNormalX), BST_CHECKED);
            CStrmlnPatRectPage& rect = d.GetRectPage();
            EXPECT_DOUBLE_EQ(Number(rect, CStrmlnPatRectPage::kSize1),
                             Shown(1.0)); // smaller of X, Y
            EXPECT_DOUBLE_EQ(Number(rect, CStrmlnPatRectPage::kSize2), Shown(1.0));
            EXPECT_EQ(rect.GetDlgItemText(CStrmlnPatRectPage::kCount1), "2");
            EXPECT_EQ(rect.GetDlgItemText(CStrmlnPatRectPage::kCount1Label), "Count along Y axis");
            EXPECT_EQ(rect.GetDlgItemText(CStrmlnPatRectPage::kCount2Label), "Count along Z axis");
            CStrmlnPatCirPage& cir = d.GetCirPage();
            EXPECT_DOUBLE_EQ(Number(cir, CStrmlnPatCirPage::kDiameter), Shown(1.0));
            EXPECT_EQ(cir.GetDlgItemText(CStrmlnPatCirPage::kSpokes), "4");
            EXPECT_EQ(cir.GetDlgItemText(CStrmlnPatCirPage::kRings), "1");
            Click(d, IDCANCEL);
        });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(m_doc.GetStreamlines()->GetChildCount(), 0);
}

TEST_F(CStreamlinePatternDlgTest, DefaultsFromAVentLieJustInFrontOfItsFace)
{
    ASSERT_NE(Vent(), nullptr);
    TStreamlinePatternSettings settings;
    // ApplyDefaults is called without a dialog here: no window is created for the page, and the
    // values go into the local settings, not the shared ones.
    CStrmlnPatRectPage page(settings, m_doc.GetBuiltInUnits());
    CStreamlinePatternDlg::ApplyDefaults(settings, &page, Vent(), m_doc);
    EXPECT_EQ(settings.normal, 0);
    // The face at x = 2 lies above the domain's centre: 0.001 x 0.5 (the smallest extent)
    // towards it.
    EXPECT_NEAR(settings.position.x, 2.0 - 0.0005, 1e-6);
    EXPECT_NEAR(settings.position.y, 0.4, 1e-6);
    EXPECT_NEAR(settings.position.z, 0.2, 1e-6);
    // Sizes along Y (0.4) and Z (0.2), each less 0.2 x 0.2; the diameter 0.8 x 0.2.
    EXPECT_NEAR(settings.sizes[0], 0.36, 1e-6);
    EXPECT_NEAR(settings.sizes[1], 0.16, 1e-6);
    EXPECT_NEAR(settings.diameter, 0.16, 1e-6);
    // The page's third axis is the normal, so ApplyDefaults has to keep the page in step with
    // settings.normal.
    EXPECT_EQ(page.GetAxis(2), 0);
}

TEST_F(CStreamlinePatternDlgTest, ApplyTwiceKeepsOnlyTheSecondGroup)
{
    const INT_PTR result = Run(Vent(),
                               [&](CStreamlinePatternDlg& d)
                               {
                                   Click(d, CStreamlinePatternDlg::kApply);
                                   ASSERT_EQ(Groups().size(), 1u);
                                   EXPECT_EQ(Groups()[0]->GetName(), "Group1");
                                   // The default counts of 2 x 2 give four streamlines; 3 x 2
                                   // below gives six.
                                   EXPECT_EQ(Groups()[0]->GetChildCount(), 4);
                                   EXPECT_FALSE(d.IsModified());
                                   // Three along Y now: the first group goes, the new one takes the
                                   // next free name.
                                   Type(d.GetRectPage(), CStrmlnPatRectPage::kCount1, "3");
                                   EXPECT_TRUE(d.IsModified());
                                   Click(d, CStreamlinePatternDlg::kApply);
                                   ASSERT_EQ(Groups().size(), 1u);
                                   EXPECT_EQ(Groups()[0]->GetChildCount(), 6);
                                   EXPECT_EQ(Groups()[0], d.GetCreatedGroup());
                                   // OK without a change keeps it and makes nothing more.
                                   Click(d, IDOK);
                               });
    EXPECT_EQ(result, IDOK);
    ASSERT_EQ(Groups().size(), 1u);
    // One undo takes back the second Apply as a whole: the first group returns.
    m_doc.GetHistoryPart().Undo();
    // Were the removal and the creation separate steps, a single undo would leave either no group
    // or both.
    ASSERT_EQ(Groups().size(), 1u);
    EXPECT_EQ(Groups()[0]->GetChildCount(), 4);
}

TEST_F(CStreamlinePatternDlgTest, SeedsOutsideTheDomainAreRefusedOrAskedAbout)
{
    struct TCase
    {
        double x;
        // 0 queues nothing: with all seeds outside there is no question to answer, only a message.
        int answer;
        std::size_t groups;
        unsigned int message;
    } cases[] = {
        {5.0, 0, 0, CStreamlinePatternDlg::kIdsAllOutside},      // wholly outside
        {2.0, IDNO, 0, CStreamlinePatternDlg::kIdsSomeOutside},  // a circle partly outside: No
        {2.0, IDYES, 1, CStreamlinePatternDlg::kIdsSomeOutside}, // Yes makes the group
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.answer);
        GetStreamlinePatternSettings() = TStreamlinePatternSettings();
        m_ui.Reset();
        if (c.answer)
            m_ui.QueueAnswers({c.answer});
        const INT_PTR result =
            Run(nullptr,
                [&](CStreamlinePatternDlg& d)
                {
                    CHeadlessHost::Select(d, CStreamlinePatternDlg::kKind, 1);
                    Type(d.GetCirPage(), CStrmlnPatCirPage::kDiameter, Typed(0.2).c_str());
                    // At x = 2.0 the radius of 0.1 puts the four spokes at x = 2.1, 2.0, 1.9 and
                    // 2.0. Only the first is outside; the two on the wall itself are kept by the
                    // clipping, which leaves three.
                    Type(d, CStreamlinePatternDlg::kPositionX, Typed(c.x).c_str());
                    Click(d, CStreamlinePatternDlg::kNormalZ); // the circle in the X-Y plane
                    Click(d, IDOK);
                    if (c.groups == 0) // refused: the dialog stays open
                        Click(d, IDCANCEL);
                });
        EXPECT_EQ(result, c.groups ? IDOK : IDCANCEL);
        ASSERT_EQ(m_ui.GetBoxes().size(), 1u);
        EXPECT_EQ(m_ui.GetBoxes()[0].text, LoadResString(c.message));
        EXPECT_EQ(Groups().size(), c.groups);
        if (c.groups)
        {
            EXPECT_EQ(Groups()[0]->GetChildCount(), 3); // 4 spokes, 1 beyond x = 2 dropped
        }
        // The rows share one document, so the group made by one row must not be counted in the
        // next.
        m_doc.GetStreamlinePart().DeleteStreamlineGroup(m_doc.GetStreamlines());
    }
}

TEST_F(CStreamlinePatternDlgTest, CountsBeyondTheSpinRangesKeepTheDialogOpen)
{
    struct TCase
    {
        int page;
        int control;
        const char* text;
    } cases[] = {
        {0, CStrmlnPatRectPage::kCount1, "0"},
        {0, CStrmlnPatRectPage::kCount2, "101"},
        {1, CStrmlnPatCirPage::kSpokes, "1"},
        {1, CStrmlnPatCirPage::kRings, "100000"},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        GetStreamlinePatternSettings() = TStreamlinePatternSettings();
        m_ui.Reset();
        const INT_PTR result =
            Run(nullptr,
                [&](CStreamlinePatternDlg& d)
                {
                    CHeadlessHost::Select(d, CStreamlinePatternDlg::kKind, c.page);
                    // The cast gives both branches of the conditional one type, as the two pages
                    // are different classes.
                    CWnd& page = c.page == 0 ? static_cast<CWnd&>(d.GetRectPage()) : d.GetCirPage();
                    Type(page, c.control, c.text);
                    Click(d, IDOK);
                    // Had OK closed the dialog, DoModal would return IDOK and the check after it
                    // would fail.
                    Click(d, IDCANCEL); // still open after the refusal
                });
        EXPECT_EQ(result, IDCANCEL);
        EXPECT_EQ(m_ui.GetBoxes().size(), 1u);
        EXPECT_EQ(Groups().size(), 0u);
    }
}

TEST_F(CStreamlinePatternDlgTest, AUnitChangeConvertsWhatWasTyped)
{
    CUnitsTable& units = m_doc.GetBuiltInUnits();
    TQuantityDef* length = units.GetQuantity(kLength);
    ASSERT_NE(length, nullptr);
    const int selected = length->GetSelectedIndex();
    const int other = selected == 0 ? 1 : 0;
    ASSERT_NE(length->GetUnit(other), nullptr);
    const INT_PTR result =
        Run(Vent(),
            [&](CStreamlinePatternDlg& d)
            {
                // A typed size and position (not the vent's defaults) survive the change,
                // converted.
                Type(d.GetRectPage(), CStrmlnPatRectPage::kSize1, Typed(0.25).c_str());
                Type(d, CStreamlinePatternDlg::kPositionY, Typed(0.7).c_str());
                // Has to come before the switch, as the typed text can be read correctly only
                // while the old unit is still selected. OnUnitsChanged then shows the same lengths
                // in the new unit.
                d.OnUnitsChanging();
                ASSERT_TRUE(length->SetSelectedIndex(other));
                d.OnUnitsChanged();
                // Shown converts with the new unit by now, so the expected number has changed
                // although the length is still 0.25; the check compares the field with that new
                // number.
                EXPECT_NEAR(Number(d.GetRectPage(), CStrmlnPatRectPage::kSize1), Shown(0.25),
                            1e-6 * std::fabs(Shown(0.25)));
                EXPECT_NEAR(Number(d, CStreamlinePatternDlg::kPositionY), Shown(0.7),
                            1e-6 * std::fabs(Shown(0.7)));
                Click(d, IDCANCEL);
            });
    (void)length->SetSelectedIndex(selected);
    EXPECT_EQ(result, IDCANCEL);
    // The settings hold SI lengths, so a change of unit must leave them at 0.25 and 0.7. The typed
    // values are found here although Cancel ended the dialog, so a later run would start from them
    // without the reset in SetUp.
    EXPECT_NEAR(GetStreamlinePatternSettings().sizes[0], 0.25, 1e-9);
    EXPECT_NEAR(GetStreamlinePatternSettings().position.y, 0.7, 1e-9);
}

} // namespace
