// Tests of the object information page without a display: what it shows for the current
// object and for tree rows, when it rewrites its window, and unit changes through its links.
#include "app/frame/CObjectInfoPage.h"

#include "tests/app/THeadlessAppTest.h"

#include "app/CAppObj.h"
#include "document/CSorvikDoc.h"
#include "model/props/CModelProps.h"
#include "model/props/IDependentProp.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"
#include "model/tree/NodeFlags.h"

#include "foundation/CUnitsTable.h"
#include "foundation/TObjRef.h"
#include "foundation/TQuantityDef.h"

#include "platform/CStringTable.h"
#include "platform/window/CHeadlessHost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Drives the object information page through fakes and checks the HTML it hands to its window. A
// test usually makes an object current, calls OnInitialUpdate with the recording peer, and reads
// the newest entry of m_texts; idle passes, update hints and link clicks then show when the page
// writes again. The row source supplies a tree row for the case where no object is current. Units
// are chosen in the application's units table, so a unit change shows in both the table and the
// page.
constexpr int kPowerQuantity = 14;

/// Records the texts the page shows and answers the unit menu with a scripted choice.
class CFakeInfoPeer : public IObjectInfoPagePeer
{
public:
    // Appends one entry per rewrite, so the size of m_texts counts rewrites and its last entry is
    // what the page shows now.
    void SetPageText(const CString& html) override { m_texts.push_back(html.str()); }
    // Returns at once instead of waiting for a user, so m_choice must be set before the link is
    // clicked.
    int TrackUnitMenu(const std::vector<CString>& names, int checked) override
    {
        m_menus.push_back(names);
        m_checked = checked;
        return m_choice;
    }

    std::vector<std::string> m_texts;
    std::vector<std::vector<CString>> m_menus;
    int m_checked = -1;
    // An index into the offered names; -1 stands for a menu closed without a choice.
    int m_choice = -1;
};

class CFakeRowSource : public IObjectInfoRowSource
{
public:
    bool GetCurrentInfoRow(TObjectInfoRow& row) const override
    {
        // Without a row the caller's structure is left untouched and only the false result counts.
        if (!m_bHasRow)
            return false;
        row = m_row;
        return true;
    }
    bool m_bHasRow = false;
    TObjectInfoRow m_row;
};

class CObjectInfoPageTest : public THeadlessAppTest<>
{
protected:
    CObjectInfoPageTest() : THeadlessAppTest("info-page") {}
    void SetUp() override
    {
        // A fatal failure in the base only returns from the base's own SetUp; this wrapper stops
        // here too, before m_app is used.
        ASSERT_NO_FATAL_FAILURE(THeadlessAppTest::SetUp());
        ASSERT_TRUE(Doc());
        m_page = std::make_unique<CObjectInfoPage>(*m_app);
        m_page->SetRowSource(&m_rows);
    }
    void TearDown() override
    {
        // The page was built on the application and was given m_peer and m_rows, so it must go
        // first. Those two members are declared after m_page and would otherwise be destroyed
        // before it.
        m_page.reset();
        THeadlessAppTest::TearDown();
    }
    CSorvikDoc* Doc() const { return m_app->GetCurrentDocument(); }
    /// A heat source of `power` W named `name` in the interior, made current.
    CCompObj* AddHeatSource(const char* name, double power)
    {
        ObjRefHolder<CCompObj> component = CreateComponent(PROPS_HS3, GEOM_BOX);
        // EXPECT is used rather than ASSERT because a fatal assertion needs a function that
        // returns void.
        EXPECT_TRUE(component.Get());
        component->SetName(name);
        TObjRef<IDependentProp> prop;
        EXPECT_TRUE(component->GetProps()->GetHeatPowerProp(prop));
        prop->SetIndependentValue(power);
        // The holder lets go when the function returns, so the raw pointer handed back stays valid
        // through the interior's hold on the component.
        Doc()->GetPackageRoot()->GetInterior()->AddChild(component.Get());
        Doc()->SetCurrentObject(component.Get());
        return component.Get();
    }
    TQuantityDef& Power() const { return *m_app->GetUnitsTable()->GetQuantity(kPowerQuantity); }

    std::unique_ptr<CObjectInfoPage> m_page;
    CFakeInfoPeer m_peer;
    CFakeRowSource m_rows;
};

bool Contains(const std::string& text, const std::string& part)
{
    // A plain substring match: markup, spacing and attribute order must agree exactly, which ties
    // a label to the value beside it.
    return text.find(part) != std::string::npos;
}

TEST_F(CObjectInfoPageTest, ShowsTheCurrentObjectsReport)
{
    AddHeatSource("Chip <U1> & \"co\"", 2.5);
    m_page->OnInitialUpdate(&m_peer);
    ASSERT_FALSE(m_peer.m_texts.empty());
    // The reference points into m_texts and stays good only while no further rewrite is recorded;
    // tests that trigger more rewrites copy the string or call back() again.
    const std::string& text = m_peer.m_texts.back();
    EXPECT_TRUE(Contains(text, "<td width=\"233\">Object Name</td><td><font color=\"#800000\">"
                               "Chip &lt;U1&gt; &amp; &quot;co&quot;</font></td>"))
        << text;
    // The raw form must be absent as well, or the name would be read as a tag by the HTML window.
    EXPECT_FALSE(Contains(text, "<U1>"));
    EXPECT_TRUE(Contains(text, ">Object Type</td>"));
    EXPECT_TRUE(Contains(text, "Object Position (<a href=\"www.mm\">mm</a>)"));
    EXPECT_TRUE(Contains(text, "Object Size (<a href=\"www.mm\">mm</a>)"));
    EXPECT_TRUE(Contains(text, "Volume (<a href="));
    EXPECT_TRUE(Contains(text, "Power (<a href=\"www.W\">W</a>)</td><td><font "
                               "color=\"#800000\">2.5</font>"))
        << text;
    // A component is no group: no totals of its own.
    EXPECT_FALSE(Contains(text, "Total Power"));
}

TEST_F(CObjectInfoPageTest, PositionAndSizeInTheShownTree)
{
    CCompObj* chip = AddHeatSource("a", 1.0);
    // The model holds metres and the page shows millimetres: 0.01 becomes 10 and 0.1 becomes 100.
    // The volume is 0.01 * 0.02 * 0.03 = 0.000006 cubic metres, shown as 6 cm^3.
    chip->SetSize(TPoint3D(0.01, 0.02, 0.03));
    CTransform placement;
    placement.SetTranslation(TPoint3D(0.1, 0.2, 0.3));
    chip->SetTransform(placement);
    m_page->OnInitialUpdate(&m_peer);
    const std::string& text = m_peer.m_texts.back();
    EXPECT_TRUE(Contains(text, "Object Position (<a href=\"www.mm\">mm</a>)</td><td><font "
                               "color=\"#800000\">X:100; Y:200; Z:300</font>"))
        << text;
    EXPECT_TRUE(Contains(text, "Object Size (<a href=\"www.mm\">mm</a>)</td><td><font "
                               "color=\"#800000\">X:10; Y:20; Z:30</font>"))
        << text;
    EXPECT_TRUE(Contains(text, "Volume (<a href=\"www.cm^3\">cm^3</a>)</td><td><font "
                               "color=\"#800000\">6</font>"))
        << text;
}

TEST_F(CObjectInfoPageTest, AGroupShowsTheTotalsOfItsEnabledComponents)
{
    ObjRefHolder<CGroupObj> group(new CGroupObj);
    group->SetName("Board");
    CInteriorObj* interior = Doc()->GetPackageRoot()->GetInterior();
    // The parts cover three cases: 2 and 3 count towards both totals, 0 has no power to count, and
    // 5 is disabled. The expected sum is therefore 2 + 0 + 3 = 5 and the number of objects with
    // power is 2; counting the disabled part would give 10 and 3.
    for (double power : {2.0, 0.0, 3.0, 5.0})
    {
        CCompObj* part = AddHeatSource("part", power);
        // AddHeatSource has already put the part in the interior, so it is taken out before it
        // joins the group. The holder keeps it alive while it has no parent.
        const ObjRefHolder<CNodeObj> keep = interior->RemoveChild(part);
        group->AddChild(part);
        if (power == 5.0)
            part->ModifyFlags(NODE_DISABLED, 0);
    }
    interior->AddChild(group.Get());
    Doc()->SetCurrentObject(group.Get());
    m_page->OnInitialUpdate(&m_peer);
    const std::string& text = m_peer.m_texts.back();
    EXPECT_TRUE(Contains(text, "Total Power (<a href=\"www.W\">W</a>)</td><td><font "
                               "color=\"#800000\">5</font>"))
        << text;
    EXPECT_TRUE(Contains(text, "Number of objects with power</td><td><font "
                               "color=\"#800000\">2</font>"))
        << text;
}

TEST_F(CObjectInfoPageTest, RewritesOnlyWhenSomethingChanged)
{
    AddHeatSource("a", 1.0);
    m_page->OnInitialUpdate(&m_peer);
    // Later checks are relative to this count, so they do not depend on how many times the first
    // update wrote.
    const size_t shown = m_peer.m_texts.size();
    m_page->OnIdle();
    m_page->OnIdle();
    EXPECT_EQ(m_peer.m_texts.size(), shown);
    // A hint outside the page's set does nothing; a property change rewrites.
    m_page->OnUpdate(nullptr, 0x8, nullptr);
    EXPECT_EQ(m_peer.m_texts.size(), shown);
    // The object is the same as before, so this shows that the hint alone causes a rewrite, at
    // once and without an idle pass.
    m_page->OnUpdate(nullptr, 0x1000, nullptr);
    EXPECT_EQ(m_peer.m_texts.size(), shown + 1);
    // Another current object is shown at the next idle pass.
    AddHeatSource("b", 3.0);
    m_page->OnIdle();
    ASSERT_EQ(m_peer.m_texts.size(), shown + 2);
    EXPECT_TRUE(Contains(m_peer.m_texts.back(), ">b</font>"));
    // Nothing current and no row: an empty page.
    Doc()->SetCurrentObject(nullptr);
    // Clearing the current object counts as a change too, so the old report does not stay on the
    // page.
    m_page->OnIdle();
    EXPECT_FALSE(Contains(m_peer.m_texts.back(), "Object Name"));
}

TEST_F(CObjectInfoPageTest, AUnitLinkChangesTheUnitEverywhere)
{
    AddHeatSource("a", 2500.0);
    m_page->OnInitialUpdate(&m_peer);
    // The link name and the expected results assume that W, the unit at index 0, is selected at
    // the start.
    ASSERT_EQ(Power().GetSelectedIndex(), 0);
    m_peer.m_choice = 3; // kW
    EXPECT_TRUE(m_page->OnLinkClicked("www.W"));
    ASSERT_EQ(m_peer.m_menus.size(), 1u);
    EXPECT_EQ(m_peer.m_menus[0].size(), static_cast<size_t>(Power().GetUnitCount()));
    EXPECT_EQ(m_peer.m_menus[0][3], "kW");
    EXPECT_EQ(m_peer.m_checked, 0);
    EXPECT_EQ(Power().GetSelectedIndex(), 3);
    // The units hint reached the page through the application: shown in kW at once.
    EXPECT_TRUE(Contains(m_peer.m_texts.back(), "Power (<a href=\"www.kW\">kW</a>)</td><td><font "
                                                "color=\"#800000\">2.5</font>"))
        << m_peer.m_texts.back();
}

TEST_F(CObjectInfoPageTest, LinksThatChangeNothing)
{
    AddHeatSource("a", 1.0);
    m_page->OnInitialUpdate(&m_peer);
    const size_t shown = m_peer.m_texts.size();
    // No quantity has that selected unit; a bare prefix; a link of another kind.
    for (const char* link : {"www.kW", "www.", "", "http://example.org"})
    {
        SCOPED_TRACE(link);
        EXPECT_FALSE(m_page->OnLinkClicked(link));
    }
    // None of these links reached the menu, so each was turned down before any unit was offered.
    EXPECT_TRUE(m_peer.m_menus.empty());
    // The menu closed without a choice, or with the unit already selected.
    for (int choice : {-1, 0})
    {
        m_peer.m_choice = choice;
        EXPECT_FALSE(m_page->OnLinkClicked("www.W"));
    }
    EXPECT_EQ(Power().GetSelectedIndex(), 0);
    EXPECT_EQ(m_peer.m_texts.size(), shown);
}

TEST_F(CObjectInfoPageTest, TreeRowsWithoutACurrentObject)
{
    Doc()->SetCurrentObject(nullptr);
    m_page->OnInitialUpdate(&m_peer);
    // Addresses of local variables serve as row keys. Each row below gets a variable of its own,
    // so its key differs from the one shown before.
    int key = 0;
    m_rows.m_bHasRow = true;
    m_rows.m_row.key = &key;
    m_rows.m_row.kind = TObjectInfoRow::kMate;
    m_rows.m_row.path = "/Board/<Pin>";
    m_page->OnIdle();
    // Copied rather than bound by reference, because the next rewrite may move the strings in
    // m_texts.
    const std::string mate = m_peer.m_texts.back();
    EXPECT_TRUE(Contains(mate, ">Object Label</td><td><font color=\"#800000\">/Board/&lt;Pin&gt;"));
    EXPECT_FALSE(Contains(mate, "Object Name"));

    int other = 0;
    m_rows.m_row.key = &other;
    m_rows.m_row.kind = TObjectInfoRow::kGlobalSettings;
    // Section 0 picks the environment part alone, while -1 further down asks for the whole group,
    // which brings in the fluid properties.
    m_rows.m_row.section = 0;
    m_page->OnIdle();
    const std::string environment = m_peer.m_texts.back();
    EXPECT_TRUE(Contains(environment, "<b>Environment Settings</b>"));
    EXPECT_FALSE(Contains(environment, "<b>Fluid Properties</b>"));

    int group = 0;
    m_rows.m_row.key = &group;
    m_rows.m_row.section = -1;
    m_page->OnIdle();
    EXPECT_TRUE(Contains(m_peer.m_texts.back(), "<b>Fluid Properties</b>"));

    // The grid rows: every zone's cells in one "Grid Size" section, or a part of the
    // settings alone.
    int grid = 0;
    m_rows.m_row.key = &grid;
    m_rows.m_row.kind = TObjectInfoRow::kGridSettings;
    m_rows.m_row.section = -1;
    m_page->OnIdle();
    const std::string sizes = m_peer.m_texts.back();
    EXPECT_TRUE(Contains(sizes, "<b>Grid Size</b>")) << sizes;
    EXPECT_TRUE(Contains(sizes, "<b>Grid Zone - &quot;")) << sizes;
    EXPECT_TRUE(Contains(sizes, ">Grid Size (cells)</td>")) << sizes;
    int parameters = 0;
    m_rows.m_row.key = &parameters;
    // For the grid rows section 1 gives the parameters alone, so the zone sizes shown for -1 must
    // be gone.
    m_rows.m_row.section = 1;
    m_page->OnIdle();
    EXPECT_TRUE(Contains(m_peer.m_texts.back(), "<b>Parameters</b>"));
    EXPECT_FALSE(Contains(m_peer.m_texts.back(), "Grid Size"));

    // The current object wins over the row.
    AddHeatSource("c", 1.0);
    // The row source still offers its last row, so the new object shows only because the page
    // looks at the current object first.
    m_page->OnIdle();
    EXPECT_TRUE(Contains(m_peer.m_texts.back(), ">c</font>"));
}

// The page keeps the rich text (for the clipboard) and shows its HTML form.
TEST_F(CObjectInfoPageTest, KeepsTheRichTextAndItsPlainForm)
{
    // Braces delimit groups in RTF and have to be escaped there, but they mean nothing in HTML or
    // plain text. The same name therefore appears as \{1\} in the first form and as {1} in the
    // other two.
    AddHeatSource("Chip {1}", 2.5);
    m_page->OnInitialUpdate(&m_peer);
    const std::string rtf = m_page->GetText().str();
    // Searching backwards from position 0 can match only at the start, so a result of 0 means that
    // the text begins with this header.
    EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi\\ansicpg1252", 0), 0u) << rtf;
    EXPECT_TRUE(Contains(rtf, "\\tab Object Name\\tab\\plain\\f2\\fs20\\cf2 Chip \\{1\\}\\par"))
        << rtf;
    EXPECT_TRUE(Contains(m_peer.m_texts.back(), "<font color=\"#800000\">Chip {1}</font>"));
    const std::string text = m_page->GetPlainText().str();
    // In the plain form each property is a line of its own: a tab, the label, a tab, the value.
    EXPECT_EQ(text.rfind("\tObject Name\tChip {1}\n", 0), 0u) << text;
    EXPECT_TRUE(Contains(text, "\tPower (W)\t2.5\n")) << text;
}

TEST_F(CObjectInfoPageTest, DetailSwitchForcesARefresh)
{
    AddHeatSource("a", 1.0);
    m_page->OnInitialUpdate(&m_peer);
    const size_t shown = m_peer.m_texts.size();
    EXPECT_FALSE(m_page->HasDetails());
    // Nothing else has changed and no idle pass follows, so the one extra text comes from the
    // switch itself.
    m_page->ToggleDetails();
    EXPECT_TRUE(m_page->HasDetails());
    EXPECT_EQ(m_peer.m_texts.size(), shown + 1);
}

} // namespace
