// Tests of the section position bar on the headless host over a result of our own: the slider
// and the typed position against the section's plane (clamped by the document), the normal
// radios, the sweep's steps, repeat and recording, clipping, and the alignment with a
// variable's extreme and with a component's box.
#include "viewer/mainframe/bars/CSectionInfoBar.h"

#include "viewer/mainframe/bars/SectionSweep.h"

#include "viewer/dialogs/CSelectObjectDlg.h"

#include "viewer/document/CPlot3DDoc.h"
#include "viewer/document/IPlotUpdateReceiver.h"
#include "viewer/treenodes/CObjManComp.h"
#include "viewer/treenodes/CObjManSection.h"
#include "viewer/treenodes/ObjManRootGroups.h"

#include "tests/platform/TempFolder.h"
#include "tests/viewer/mainframe/SectionBarSamples.h"

#include "viewer/fields/CPlotSection.h"
#include "viewer/fields/CSVarDescriptor.h"
#include "viewer/settings/CFrameLayout.h"

#include "external/plotfile/CPlotFileWriter.h"

#include "foundation/CUnitsTable.h"

#include "platform/CScriptedUiService.h"
#include "platform/CStringTable.h"
#include "platform/TRegistry.h"
#include "platform/window/CHeadlessHost.h"
#include "platform/window/CWndPeer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace
{

using SectionBar = CSectionInfoBar;
using section_bar_test::ThreeStepModel;

/// A component node of our own with a fixed box (none: no extent).
class CBoxNode : public CObjManComp
{
public:
    // Without a box it returns false and leaves `min` and `max` untouched. Otherwise `accumulate`
    // decides whether the box replaces the caller's values or widens them.
    bool GetBoundingBox(TPoint3D& min, TPoint3D& max, bool accumulate) const override
    {
        if (!m_box)
            return false;
        if (!accumulate)
        {
            min = m_box->first;
            max = m_box->second;
            return true;
        }
        // Each side moves outwards or stays: a range of 0.5 to 1.0 joined with a box from 0.4 to
        // 1.2 becomes 0.4 to 1.2, while a range of 0 to 2 is not changed by it. The caller's
        // values must therefore hold a valid range beforehand.
        for (int i = 0; i < 3; ++i)
        {
            min[i] = std::min(min[i], m_box->first[i]);
            max[i] = std::max(max[i], m_box->second[i]);
        }
        return true;
    }
    // Empty until a test fills it, so a node made without more ado has no extent.
    std::optional<std::pair<TPoint3D, TPoint3D>> m_box;
};

// The fixture also stands in for the main window: the document reports its updates to it, and
// OnUpdate hands them to the bar. A change made through the section part therefore comes back to
// the bar's slider and edit without the tests refreshing them.
class CSectionInfoBarTest : public ::testing::Test, public IPlotUpdateReceiver
{
protected:
    static void SetUpTestSuite() { SetCurrentStringTable("quenvale"); }
    void SetUp() override
    {
        m_host.Install();
        m_uiRegistration.emplace(m_ui);
        m_folder = m_temp.Path();
        const std::string path = (m_folder / "case.plt").string();
        std::string cause;
        ASSERT_TRUE(CPlotFileWriter::Write(path, ThreeStepModel(), cause)) << cause;
        // In place before the file is opened; the document gets no component data from it.
        m_doc.SetComponentDataFactory([] { return nullptr; });
        ASSERT_TRUE(m_doc.OpenDocumentFile(path.c_str()));
        m_section = m_doc.GetCurrentSection();
        ASSERT_NE(m_section, nullptr);
        m_units = &m_doc.GetBuiltInUnits();
        m_bar = new SectionBar(m_doc, m_units, &m_placement);
        // Commands the bar sends to its main window end up in m_commands, where a test can read
        // them without carrying them out.
        m_bar->SetCommandSink([this](UINT id) { m_commands.push_back(id); });
        ASSERT_TRUE(m_bar->CreateBar(nullptr));
        // Set after the bar has been created, because OnUpdate uses m_bar without checking it.
        m_doc.SetMainFrame(this);
        m_bar->ShowWindow(SW_SHOW);
        // The section node becomes the current object: the bar takes its section.
        m_doc.SetCurrentObject(m_doc.GetSectionPart().GetCurrentSectionNode());
        // The selection is announced to the bar by hand, and the check that follows makes sure it
        // has taken the section, on which the tests depend.
        m_bar->OnDocumentUpdate(nullptr, 0x10000);
        ASSERT_EQ(m_bar->GetSection(), m_section);
    }
    void TearDown() override
    {
        // Cut off first: an update arriving after DestroyWindow would be passed to a deleted bar.
        m_doc.SetMainFrame(nullptr);
        m_bar->DestroyWindow(); // deletes the bar
        m_uiRegistration.reset();
        m_host.Uninstall();
    }
    void OnUpdate(IPlotUpdateReceiver* sender, std::uint32_t hint) override
    {
        m_bar->OnDocumentUpdate(sender, hint);
    }
    /// The plane normal to `axis` (0 X, 1 Y, 2 Z) chosen by its radio.
    void ChooseAxis(int axis)
    {
        // Clicks the radio as a user would, then checks the section itself. The section stores a
        // normal code, so the axis index goes through NormalCodeOfAxis before the comparison. A
        // failed ASSERT leaves this helper, not the test that called it.
        const int ids[3] = {SectionBar::kAxisX, SectionBar::kAxisY, SectionBar::kAxisZ};
        ASSERT_TRUE(CHeadlessHost::Click(*m_bar, ids[axis]));
        ASSERT_EQ(m_section->GetNormal(), SectionBar::NormalCodeOfAxis(axis));
    }
    int SliderPos() const
    {
        return static_cast<CSliderCtrl*>(m_bar->GetDlgItem(SectionBar::kPositionSlider))->GetPos();
    }
    // Reads the text back into metres, so that it can be compared with the section's position in
    // any display unit. A text that does not begin with a number makes std::stod throw.
    double EditValue() const
    {
        return m_units->FromDisplay(
            9, std::stod(m_bar->GetDlgItemText(SectionBar::kPositionEdit).GetString()), false);
    }
    bool Enabled(int id) const { return m_bar->GetDlgItem(id)->IsWindowEnabled() != FALSE; }

    CHeadlessHost m_host;
    CScriptedUiService m_ui;
    std::optional<TScopedRegistration<IUiService>> m_uiRegistration;
    TempFolder m_temp{"section-bar"};
    std::filesystem::path m_folder;
    CPlot3DDoc m_doc;
    CPlotSection* m_section = nullptr;
    CUnitsTable* m_units = nullptr;
    CWndPlacement m_placement;
    std::vector<UINT> m_commands;
    SectionBar* m_bar = nullptr;
};

TEST_F(CSectionInfoBarTest, ThePositionMarksComeWithTheFirstShowingOnce)
{
    // The fixture's bar was shown: every even value of the slider's range has its mark.
    const auto tics = [](SectionBar& bar)
    { return static_cast<CSliderCtrl*>(bar.GetDlgItem(SectionBar::kPositionSlider))->GetTics(); };
    // Marks at 0, 2, 4 and so on up to the end of the range; for a range ending at 1000 that is
    // 501 of them.
    std::vector<int> even;
    for (int v = 0; v <= SectionSweep::kSliderMax; v += 2)
        even.push_back(v);
    EXPECT_EQ(tics(*m_bar), even);
    m_bar->ShowWindow(SW_HIDE);
    m_bar->ShowWindow(SW_SHOW);
    // Marks added a second time would make the list longer than `even`, so equality shows that
    // they are set once.
    EXPECT_EQ(tics(*m_bar), even) << "showing again adds none";

    // A bar made hidden (as the main window makes it) has none until it is shown.
    auto* hidden = new SectionBar(m_doc, m_units, nullptr);
    ASSERT_TRUE(hidden->CreateBar(nullptr));
    // The null placement means that this bar has no kept place. Creation alone must not set the
    // marks; the ShowWindow below does.
    EXPECT_TRUE(tics(*hidden).empty());
    hidden->ShowWindow(SW_SHOW);
    EXPECT_EQ(tics(*hidden), even);
    hidden->DestroyWindow(); // deletes the bar
}

TEST_F(CSectionInfoBarTest, TheSliderAndTheTypedPositionMoveThePlane)
{
    // Normal to Z: the domain runs from 0 to 3.
    ChooseAxis(2);
    // Compared exactly, because the positions expected below are fractions of this range.
    ASSERT_EQ(m_bar->GetRangeMin(), 0.0);
    ASSERT_EQ(m_bar->GetRangeMax(), 3.0);
    struct Case
    {
        int slider;
        double position;
    };
    // The position is 3 * slider / 1000, so one slider unit is 0.003. The units next to both ends
    // are included, where a rounding slip would jump to the end itself.
    const Case cases[] = {{0, 0.0}, {1000, 3.0}, {500, 1.5}, {1, 0.003}, {999, 2.997}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.slider);
        ASSERT_TRUE(CHeadlessHost::Slide(*m_bar, SectionBar::kPositionSlider, c.slider));
        EXPECT_NEAR(m_section->GetPosition(), c.position, 1e-9);
        // The slider is set again from the resulting position, and the way back must land on the
        // same unit.
        EXPECT_EQ(SliderPos(), c.slider);
        EXPECT_NEAR(EditValue(), c.position, 1e-9);
    }
    // Typed positions, Enter applies them; outside the domain the document clamps and the bar
    // shows what it did; text that is no number shows the position again.
    struct Typed
    {
        const char* name;
        std::optional<double> metres; // typed in display units; none: "1.5x"
        double position;
        int slider;
    };
    // 0.75 of 3 gives the slider 250, 7.0 is cut to 3.0 and -2.0 to 0.0. The last row expects 0.0
    // because that is where the row before it left the plane, so the order of the rows matters.
    const Typed typed[] = {{"inside", 0.75, 0.75, 250},
                           {"beyond the top", 7.0, 3.0, 1000},
                           {"below the bottom", -2.0, 0.0, 0},
                           {"no number", std::nullopt, 0.0, 0}};
    for (const Typed& t : typed)
    {
        SCOPED_TRACE(t.name);
        // This text stays when the row has no number; "%.17g" below writes enough digits for a
        // double to survive the way through the text.
        CString text = "1.5x";
        if (t.metres)
            text.Format("%.17g", m_units->ToDisplay(9, *t.metres, false));
        ASSERT_TRUE(CHeadlessHost::Type(*m_bar, SectionBar::kPositionEdit, text));
        m_bar->SendMessage(WM_COMMAND, IDOK);
        EXPECT_NEAR(m_section->GetPosition(), t.position, 1e-6);
        EXPECT_NEAR(EditValue(), t.position, 1e-6);
        EXPECT_EQ(SliderPos(), t.slider);
    }
}

TEST_F(CSectionInfoBarTest, TheNormalRadiosTurnThePlaneAndResetTheAlignment)
{
    struct Case
    {
        int axis;
        double high;
        const char* plus;
    };
    // The sample domain reaches 1 along X, 2 along Y and 3 along Z, so a range left over from
    // another axis would be noticed.
    const Case cases[] = {{0, 1.0, "X +"}, {1, 2.0, "Y +"}, {2, 3.0, "Z +"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.axis);
        ChooseAxis(c.axis);
        EXPECT_EQ(m_bar->GetAxisIndex(), c.axis);
        EXPECT_EQ(m_bar->GetRangeMax(), c.high);
        // -1 means that none of the radios is chosen.
        EXPECT_EQ(m_bar->GetObjectChoice(), -1);
        EXPECT_EQ(m_bar->GetVariableChoice(), -1);
        EXPECT_EQ(m_bar->GetDlgItemText(SectionBar::kClipPlus), c.plus);
    }
}

TEST_F(CSectionInfoBarTest, SweepStepsPeriodsAndRepeat)
{
    ChooseAxis(2); // 0 .. 3
    struct Case
    {
        int speed;
        bool repeat;
        int ticks;
        std::vector<double> positions; // after each tick
        bool runningAfter;
    };
    // Speed 10: 50 ms and a step of 3 / 50; speed 0: 1050 ms and 3 / 550.
    const double fast = 3.0 / 50.0;
    const double slow = 3.0 / 550.0;
    const Case cases[] = {
        {10, true, 3, {2.94 + fast, 0.0, fast}, true},
        {10, false, 2, {2.94 + fast, 3.0}, false},
        {0, false, 2, {2.94 + slow, 2.94 + 2 * slow}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.speed);
        ASSERT_TRUE(CHeadlessHost::Slide(*m_bar, SectionBar::kSpeed, c.speed));
        // The box keeps its state from the case before and a click toggles it, so it is clicked
        // just where the state differs from the one wanted.
        if ((m_bar->IsDlgButtonChecked(SectionBar::kRepeat) != 0) != c.repeat)
        {
            ASSERT_TRUE(CHeadlessHost::Click(*m_bar, SectionBar::kRepeat));
        }
        // Placed through the document, close to the end, so that two or three ticks are enough to
        // reach it.
        m_doc.GetSectionPart().SetSectionPlane(0, 2.94, m_section);
        ASSERT_TRUE(CHeadlessHost::Click(*m_bar, SectionBar::kGo));
        ASSERT_TRUE(m_bar->IsRunning());
        // While it runs only the normal, the speed and repeat stay enabled.
        EXPECT_FALSE(Enabled(SectionBar::kPositionSlider));
        EXPECT_FALSE(Enabled(SectionBar::kAvi));
        EXPECT_TRUE(Enabled(SectionBar::kSpeed));
        EXPECT_TRUE(Enabled(SectionBar::kAxisY));
        const UINT period = static_cast<UINT>(SectionSweep::TimerPeriod(c.speed));
        for (int i = 0; i < c.ticks; ++i)
        {
            // The clock is moved in two parts, one millisecond short of the tick and then onto it,
            // so that `before` can give the position ahead of the tick in a failure message.
            m_host.AdvanceTime(period - 1);
            const double before = m_section->GetPosition();
            m_host.AdvanceTime(1);
            EXPECT_NEAR(m_section->GetPosition(), c.positions[static_cast<std::size_t>(i)], 1e-9)
                << "tick " << i << " from " << before;
        }
        EXPECT_EQ(m_bar->IsRunning(), c.runningAfter);
        // Go starts and stops the sweep. The case without repeat has stopped by itself by now, and
        // a click there would start it again.
        if (m_bar->IsRunning())
        {
            ASSERT_TRUE(CHeadlessHost::Click(*m_bar, SectionBar::kGo));
        }
        EXPECT_FALSE(m_bar->IsRunning());
        // The controls must come back both after a stop by hand and after the sweep has ended by
        // itself.
        EXPECT_TRUE(Enabled(SectionBar::kPositionSlider));
    }
}

TEST_F(CSectionInfoBarTest, TheFilmButtonRecordsTheSweepInOrderAndAsksForTheFilm)
{
    ChooseAxis(0); // 0 .. 1
    ASSERT_TRUE(CHeadlessHost::Slide(*m_bar, SectionBar::kSpeed, 10));
    // The bar stores the positions in the section part and sends a single command; making the film
    // is left to whoever receives that command.
    ASSERT_TRUE(CHeadlessHost::Click(*m_bar, SectionBar::kAvi));
    ASSERT_EQ(m_commands, std::vector<UINT>{kAviSectionPositionsCommand});
    const int count = m_doc.GetSectionPart().GetSectionSweepCount();
    ASSERT_EQ(count, 52); // 0, 50 steps of 1/50 (the last lands on 1), then 1 again
    EXPECT_EQ(m_doc.GetSectionPart().GetSectionSweepPosition(0), 0.0);
    // Equal neighbours are allowed because the end position is stored twice.
    for (int i = 1; i < count; ++i)
        EXPECT_GE(m_doc.GetSectionPart().GetSectionSweepPosition(i),
                  m_doc.GetSectionPart().GetSectionSweepPosition(i - 1))
            << i;
    EXPECT_EQ(m_doc.GetSectionPart().GetSectionSweepPosition(count - 1), 1.0);
    EXPECT_NEAR(m_doc.GetSectionPart().GetSectionSweepDuration(), 0.025, 1e-12);
}

TEST_F(CSectionInfoBarTest, ClippingFollowsTheBoxAndTheSideRadios)
{
    ChooseAxis(1);
    // The side radios stay disabled until clipping is switched on.
    EXPECT_FALSE(Enabled(SectionBar::kClipPlus));
    ASSERT_TRUE(CHeadlessHost::Click(*m_bar, SectionBar::kClip));
    EXPECT_TRUE(m_section->GetClip());
    // Side 0 is what clipping starts with here, and the minus radio turns it into 1.
    EXPECT_EQ(m_section->GetClipSide(), 0);
    EXPECT_TRUE(Enabled(SectionBar::kClipMinus));
    ASSERT_TRUE(CHeadlessHost::Click(*m_bar, SectionBar::kClipMinus));
    EXPECT_EQ(m_section->GetClipSide(), 1);
    // A second click on the box ends clipping and disables the radios again.
    ASSERT_TRUE(CHeadlessHost::Click(*m_bar, SectionBar::kClip));
    EXPECT_FALSE(m_section->GetClip());
    EXPECT_FALSE(Enabled(SectionBar::kClipMinus));
}

TEST_F(CSectionInfoBarTest, AlignmentWithAComponentsBoxAndAVariablesExtreme)
{
    ChooseAxis(1); // Y: 0 .. 2
    CBoxNode box;
    // Along Y the box runs from 0.4 to 1.2 with its centre at 0.8. The three values differ from
    // each other and from the ends of the domain, so a wrong choice cannot pass.
    box.m_box = std::make_pair(TPoint3D{0.1, 0.4, 0.5}, TPoint3D{0.6, 1.2, 2.5});
    m_bar->SetAlignObject(&box);
    ASSERT_TRUE(CHeadlessHost::Click(*m_bar, SectionBar::kModeObject));
    struct Case
    {
        int id;
        int choice;
        double position;
    };
    const Case cases[] = {{SectionBar::kObjectMin, 0, 0.4},
                          {SectionBar::kObjectCentre, 1, 0.8},
                          {SectionBar::kObjectMax, 2, 1.2}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.choice);
        ASSERT_TRUE(CHeadlessHost::Click(*m_bar, c.id));
        EXPECT_EQ(m_bar->GetObjectChoice(), c.choice);
        // A choice fills the edit with the position it would give; the plane moves when Align is
        // clicked.
        EXPECT_NEAR(EditValue(), c.position, 1e-9);
        EXPECT_NE(m_section->GetPosition(), c.position) << "the choice alone moves nothing";
        ASSERT_TRUE(CHeadlessHost::Click(*m_bar, SectionBar::kAlign));
        EXPECT_NEAR(m_section->GetPosition(), c.position, 1e-9);
        // Back to 0 for the next row, so that the plane does not already stand where that row's
        // choice would put it.
        m_doc.GetSectionPart().SetSectionPlane(1, 0.0, m_section);
    }
    // An object without extent changes nothing.
    CBoxNode empty;
    // GetBoundingBox returns false for this node, so a click on Max must leave no choice and the
    // old position.
    m_bar->SetAlignObject(&empty);
    const double before = m_bar->GetPosition();
    ASSERT_TRUE(CHeadlessHost::Click(*m_bar, SectionBar::kObjectMax));
    EXPECT_EQ(m_bar->GetObjectChoice(), -1);
    EXPECT_EQ(m_bar->GetPosition(), before);

    // A variable's maximum: its place along the axis.
    CSVarDescriptor* t = m_section->GetScalarVariable();
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(CHeadlessHost::Click(*m_bar, SectionBar::kModeVariable));
    auto* combo = static_cast<CComboBox*>(m_bar->GetDlgItem(SectionBar::kVariableCombo));
    // The row is found by the descriptor stored as its item data, so the test depends neither on
    // the order of the list nor on the names shown in it.
    int row = -1;
    for (int i = 0; i < combo->GetCount(); ++i)
        if (reinterpret_cast<CSVarDescriptor*>(combo->GetItemData(i)) == t)
            row = i;
    ASSERT_GE(row, 0);
    ASSERT_TRUE(CHeadlessHost::Select(*m_bar, SectionBar::kVariableCombo, row));
    ASSERT_EQ(m_bar->GetAlignVariable(), t);
    ASSERT_TRUE(CHeadlessHost::Click(*m_bar, SectionBar::kVariableMax));
    // 1 is the index of the maximum among the variable's choices.
    EXPECT_EQ(m_bar->GetVariableChoice(), 1);
    ASSERT_TRUE(CHeadlessHost::Click(*m_bar, SectionBar::kAlign));
    // The plane goes to the point where the variable has its maximum in the current step; only the
    // point's Y counts, as the plane is normal to Y.
    EXPECT_NEAR(m_section->GetPosition(), t->m_stepMaxPoint.y, 1e-9);
    EXPECT_EQ(t->m_stepMaxPoint.y, 2.0) << "T grows with y";
}

} // namespace

namespace
{

TEST_F(CSectionInfoBarTest, TheObjectButtonChoosesTheAlignmentObjectInSelectObject)
{
    // The same result with two blocks of our own, one above the other along y.
    TPlotFileModel model = ThreeStepModel();
    // Each new component also needs an entry in the surface values and device parameters of every
    // step, so that these lists stay as long as the list of components.
    const auto add = [&model](const char* name, std::array<std::int32_t, 6> box)
    {
        TPlotComponentRecord record;
        record.gridId = 1;
        record.name = name;
        record.box = box;
        model.components.push_back(record);
        for (TPlotStep& step : model.steps)
        {
            step.surfaceValues.emplace_back();
            step.deviceParams.emplace_back();
        }
    };
    add("lower", {1, 2, 1, 2, 1, 2}); // y 0 .. 1
    // The box holds first and last grid indices for each direction, counted from 1. Along Y the
    // indices 2 and 3 lie at 1 and 2, just above the lower block.
    add("upper", {2, 3, 2, 3, 1, 2}); // y 1 .. 2
    const std::string path = (m_folder / "blocks.plt").string();
    std::string cause;
    ASSERT_TRUE(CPlotFileWriter::Write(path, model, cause)) << cause;
    ASSERT_TRUE(m_doc.OpenDocumentFile(path.c_str()));
    // Opening another file replaces the document's content, so the section is fetched anew and the
    // bar is told of it as in SetUp.
    m_section = m_doc.GetCurrentSection();
    m_doc.SetCurrentObject(m_doc.GetSectionPart().GetCurrentSectionNode());
    m_bar->OnDocumentUpdate(nullptr, 0x10000);
    ASSERT_EQ(m_bar->GetSection(), m_section);
    ChooseAxis(1);
    ASSERT_TRUE(CHeadlessHost::Click(*m_bar, SectionBar::kModeObject));
    ASSERT_TRUE(m_bar->GetDlgItem(SectionBar::kChooseObject)->IsWindowEnabled());
    const auto node = [this](const char* name)
    {
        CObjManNode* found = nullptr;
        // A std::function, because a lambda held by auto could not call itself by name. It goes
        // through the groups to any depth, and a later node of the same name would replace an
        // earlier one.
        const std::function<void(CObjManNode*)> walk = [&](CObjManNode* at)
        {
            if (at->GetName() == name)
                found = at;
            if (auto* group = dynamic_cast<CObjManGroup*>(at))
                for (int i = 0; i < group->GetChildCount(); ++i)
                    walk(group->GetChild(i));
        };
        walk(m_doc.GetComponentsRoot());
        EXPECT_NE(found, nullptr) << name;
        return found;
    };
    // Starting on the component the document had current; then each case in turn.
    m_bar->SetAlignObject(node("lower"));
    struct TCase
    {
        const char* name;
        const char* focused; // what the dialog opens on
        const char* pick;    // null: the caret stays
        bool ok;
        bool clearCaret;
        const char* chosen; // the alignment object after; null for none
    };
    // Each row starts from the object the row before it left: its `focused` is the earlier
    // `chosen`, down to the last row, which begins with none. The order can therefore not be
    // changed freely.
    const TCase cases[] = {
        {"OK on another component", "lower", "upper", true, false, "upper"},
        {"cancel keeps the object", "upper", "lower", false, false, "upper"},
        {"OK on the focused one", "upper", nullptr, true, false, "upper"},
        {"OK with nothing chosen leaves none", "upper", nullptr, true, true, nullptr},
        {"none to start with focuses nothing", nullptr, "lower", true, false, "lower"},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A choice made before is reset by the dialog's OK only.
        if (m_bar->GetAlignObject())
        {
            // Makes the choice 0, so that the -1 expected after OK is a real reset and the 0 kept
            // after Cancel can be told from it.
            ASSERT_TRUE(CHeadlessHost::Click(*m_bar, SectionBar::kObjectMin));
        }
        const int choiceBefore = m_bar->GetObjectChoice();
        bool opened = false;
        // Registered before the click, because the dialog runs inside that click: the handler
        // looks at the tree, makes its choice and closes the dialog before Click returns.
        m_host.OnModal(
            [&](CDialog& d)
            {
                opened = true;
                // A cast to a reference throws if some other dialog was opened.
                auto& picker = dynamic_cast<quenvale::CSelectObjectDlg&>(d);
                CMultiTree& tree = picker.GetTree();
                // With no alignment object to start from, the tree must open without a selected
                // item.
                EXPECT_EQ(tree.GetSelectedItem(),
                          c.focused ? picker.FindItem(node(c.focused)) : nullptr);
                if (c.pick)
                {
                    (void)tree.EnsureVisible(picker.FindItem(node(c.pick)));
                    (void)tree.SelectItem(picker.FindItem(node(c.pick)));
                }
                if (c.clearCaret)
                    (void)tree.SelectItem(nullptr);
                CHeadlessHost::Click(d, c.ok ? IDOK : IDCANCEL);
            });
        ASSERT_TRUE(CHeadlessHost::Click(*m_bar, SectionBar::kChooseObject));
        EXPECT_TRUE(opened);
        CObjManNode* expected = c.chosen ? node(c.chosen) : nullptr;
        EXPECT_EQ(m_bar->GetAlignObject(), expected);
        // The name is shown with a leading blank, and the field is empty when there is no object.
        EXPECT_EQ(m_bar->GetDlgItemText(SectionBar::kObjectName),
                  c.chosen ? CString(" ") + c.chosen : CString());
        EXPECT_EQ(m_bar->GetObjectChoice(), c.ok ? -1 : choiceBefore);
        if (!expected)
        {
            // Without an object "..." is there, Min/Center/Max are not.
            EXPECT_FALSE(Enabled(SectionBar::kObjectMax));
            continue;
        }
        // The chosen component is what the section aligns with.
        ASSERT_TRUE(CHeadlessHost::Click(*m_bar, SectionBar::kObjectMax));
        ASSERT_TRUE(CHeadlessHost::Click(*m_bar, SectionBar::kAlign));
        // The top of "upper" lies at 2 and that of "lower" at 1, so the position tells which block
        // was used.
        EXPECT_NEAR(m_section->GetPosition(), std::string(c.chosen) == "upper" ? 2.0 : 1.0, 1e-6);
    }
}

TEST_F(CSectionInfoBarTest, GoShowsStartOrStopAndTheFilmButtonItsPicture)
{
    constexpr COLORREF kGreen = RGB(0, 150, 0); // the start triangle
    constexpr COLORREF kRed = RGB(200, 30, 30); // the stop square
    using section_bar_test::CountPainted;
    // The picture is recognised by colours found in one of the two states, so each state is
    // checked for its own colour and for the absence of the other.
    EXPECT_GT(CountPainted(*m_bar, SectionBar::kGo, kGreen), 10);
    EXPECT_EQ(CountPainted(*m_bar, SectionBar::kGo, kRed), 0);
    EXPECT_GT(CountPainted(*m_bar, SectionBar::kAvi, RGB(120, 170, 230)), 10);
    ASSERT_TRUE(CHeadlessHost::Click(*m_bar, SectionBar::kGo));
    ASSERT_TRUE(m_bar->IsRunning());
    EXPECT_GT(CountPainted(*m_bar, SectionBar::kGo, kRed), 10);
    EXPECT_EQ(CountPainted(*m_bar, SectionBar::kGo, kGreen), 0);
    // Stopping the sweep has to bring the start triangle back.
    ASSERT_TRUE(CHeadlessHost::Click(*m_bar, SectionBar::kGo));
    EXPECT_GT(CountPainted(*m_bar, SectionBar::kGo, kGreen), 10);
    for (const int id : {SectionBar::kGo, SectionBar::kAvi})
        EXPECT_EQ(CountPainted(*m_bar, id, RGB(255, 0, 255)), 0) << id;
}

TEST_F(CSectionInfoBarTest, RepeatIsTheToolkitsPushBoxShowingItsPicture)
{
    CWnd* repeat = m_bar->GetDlgItem(SectionBar::kRepeat);
    ASSERT_NE(repeat, nullptr);
    // The pixels are read from the button's peer, not from a painted window, so see-through pixels
    // can be counted directly.
    const CWndPeer::TButtonImage& picture = repeat->GetPeer()->GetButtonImage();
    ASSERT_EQ(picture.width, 16);
    ASSERT_EQ(picture.height, 16);
    const auto count = [&](std::uint32_t pixel)
    { return std::count(picture.pixels.begin(), picture.pixels.end(), pixel); };
    // The blue loop of arrows on a face that shows through where the picture is magenta.
    EXPECT_GT(count(0xFF1E5AAAu), 40);
    EXPECT_GT(count(0u), 100);
    EXPECT_EQ(count(0xFFFF00FFu), 0);
    // The text stays in place although the picture is shown.
    EXPECT_EQ(repeat->GetWindowText(), "R");
    // Still a check box that a click turns off and on.
    EXPECT_EQ(m_bar->IsDlgButtonChecked(SectionBar::kRepeat), 1u);
    ASSERT_TRUE(CHeadlessHost::Click(*m_bar, SectionBar::kRepeat));
    EXPECT_EQ(m_bar->IsDlgButtonChecked(SectionBar::kRepeat), 0u);
    ASSERT_TRUE(CHeadlessHost::Click(*m_bar, SectionBar::kRepeat));
    EXPECT_EQ(m_bar->IsDlgButtonChecked(SectionBar::kRepeat), 1u);
}

} // namespace
