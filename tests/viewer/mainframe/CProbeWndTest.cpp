// Tests of the probe bar on the headless host over a three-step result of our own: following
// the section point, a probe as subject moved by typed coordinates, Copy's seven fields and
// Copy All's table over every step.
#include "viewer/mainframe/bars/CProbeWnd.h"

#include "viewer/document/CPlot3DDoc.h"
#include "viewer/document/IPlotUpdateReceiver.h"
#include "viewer/treenodes/CObjManSection.h"

#include "tests/platform/TempFolder.h"
#include "tests/viewer/mainframe/SectionBarSamples.h"

#include "viewer/fields/CPlotSection.h"
#include "viewer/fields/CProbe.h"
#include "viewer/fields/CSVarDescriptor.h"
#include "viewer/settings/CFrameLayout.h"

#include "external/plotfile/CPlotFileWriter.h"

#include "foundation/CUnitsTable.h"
#include "foundation/dialogs/ClipboardUtils.h"

#include "platform/CScriptedUiService.h"
#include "platform/CStringTable.h"
#include "platform/TRegistry.h"
#include "platform/window/CHeadlessHost.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace
{

using ProbeBar = CProbeWnd;
using section_bar_test::FieldAt;
using section_bar_test::ThreeStepModel;

// Called with no buffer, GetClipboardText reports the length of the text; one char more leaves
// room for the terminating zero. The result is built from a char pointer, so it ends at the first
// zero.
std::string ProbeClipboardText()
{
    std::vector<char> buffer(static_cast<std::size_t>(GetClipboardText(nullptr, 0)) + 1);
    GetClipboardText(buffer.data(), static_cast<int>(buffer.size()));
    return buffer.data();
}

// Empty parts are kept, so the result has one part more than the text has separators: "a\t\tb"
// gives "a", "" and "b", a text ending in the separator gives an empty last part, and an empty
// text gives one empty part. The field and line counts in the tests rely on this.
std::vector<std::string> SplitProbeText(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    for (;;)
    {
        const std::string::size_type end = text.find(separator, start);
        // For the last part `end` is npos, and npos - start is still larger than what is left, so
        // substr stops at the end of the text.
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

// Keeps the hints in the order the document sends them. A test clears the list just before the
// action it checks, then looks at whether it stayed empty or at its last entry.
class CProbeHintRecorder : public IPlotUpdateReceiver
{
public:
    void OnUpdate(IPlotUpdateReceiver*, std::uint32_t hint) override { hints.push_back(hint); }
    std::vector<std::uint32_t> hints;
};

// Each test gets a real result file, a document that has opened it, and a shown bar on that
// document. The tests drive the bar through TrackSectionPoint, UpdateFromSelection and command
// messages, then compare the texts in its fields with values computed from the section and the
// sample field. Members are destroyed in reverse order, so the document goes before the temporary
// folder that holds its file.
class CProbeWndTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { SetCurrentStringTable("quenvale"); }
    void SetUp() override
    {
        // The host comes first because the bar created further down needs its windows. TearDown
        // undoes the steps in the opposite order.
        m_host.Install();
        m_uiRegistration.emplace(m_ui);
        m_folder = m_temp.Path();
        const std::string path = (m_folder / "case.plt").string();
        std::string cause;
        ASSERT_TRUE(CPlotFileWriter::Write(path, ThreeStepModel(), cause)) << cause;
        // Set before the file is opened, so that opening it already uses this factory, which
        // supplies no component data.
        m_doc.SetComponentDataFactory([] { return nullptr; });
        ASSERT_TRUE(m_doc.OpenDocumentFile(path.c_str()));
        m_section = m_doc.GetCurrentSection();
        ASSERT_NE(m_section, nullptr);
        // The scalar is there once the file is open, as the check below shows without setting it;
        // the vector has to be chosen by name. Without it the vector fields that the tests read
        // would stay empty.
        m_doc.GetSectionPart().SetSectionVectorVariable(m_doc.FindVectorVariable("V"), m_section);
        ASSERT_NE(m_section->GetScalarVariable(), nullptr);
        ASSERT_NE(m_section->GetVectorVariable(), nullptr);
        m_units = &m_doc.GetBuiltInUnits();
        // Allocated with new because DestroyWindow deletes the bar. It gets the address of
        // m_placement, a member of the fixture, so the kept place can still be read and handed to
        // a second bar.
        m_bar = new ProbeBar(m_doc, m_units, &m_placement);
        m_bar->SetInsertProbe([this] { ++m_inserted; });
        ASSERT_TRUE(m_bar->CreateBar(nullptr));
        m_bar->ShowWindow(SW_SHOW);
        // Registered last, so hints sent while the bar is being created and shown are not
        // recorded.
        m_doc.AddView(&m_recorder);
    }
    void TearDown() override
    {
        // The document must let go of the recorder while both still exist: the recorder is
        // declared after the document and is therefore destroyed before it.
        m_doc.RemoveView(&m_recorder);
        m_bar->DestroyWindow(); // deletes the bar
        m_uiRegistration.reset();
        m_host.Uninstall();
    }
    CString Text(int id) const { return m_bar->GetDlgItemText(id); }
    bool ReadOnly(int id) const { return (m_bar->GetDlgItem(id)->GetStyle() & ES_READONLY) != 0; }
    // std::stod throws on a text that does not start with a number, so an empty field ends the
    // test with an exception instead of comparing as zero. Characters after the number are
    // ignored.
    double Shown(int id) const { return std::stod(Text(id).GetString()); }
    // Uses the same quantity index, 9, that the tests pass to FromDisplay for typed values, so
    // both directions go through one conversion and the tests hold whatever length unit is
    // displayed.
    double Length(double metres) const { return m_units->ToDisplay(9, metres, false); }
    // The variable converts its own values to display units. The vector components are compared in
    // the tests without such a step.
    double Scalar(double value) const
    {
        return m_section->GetScalarVariable()->ToDisplayUnits(*m_units, value);
    }
    /// A probe at `p` made the document's current object and the bar's subject.
    CProbe* TakeProbeAt(const TPoint3D& p)
    {
        CObjManProbe* node = m_doc.GetSectionPart().CreateProbe(p, nullptr, true);
        // EXPECT is used because the ASSERT macros need a function returning void. A missing node
        // gives a null probe, which the callers check with ASSERT_NE before they use it.
        EXPECT_NE(node, nullptr);
        // The bar takes its subject from the document's current object when it is told to look, so
        // this call has to follow the creation of the probe.
        m_bar->UpdateFromSelection();
        EXPECT_EQ(m_bar->GetSubject(), node);
        return node ? node->GetProbe() : nullptr;
    }

    CHeadlessHost m_host;
    CScriptedUiService m_ui;
    std::optional<TScopedRegistration<IUiService>> m_uiRegistration;
    TempFolder m_temp{"probe-bar"};
    std::filesystem::path m_folder;
    CPlot3DDoc m_doc;
    CPlotSection* m_section = nullptr;
    CUnitsTable* m_units = nullptr;
    CWndPlacement m_placement;
    CProbeHintRecorder m_recorder;
    ProbeBar* m_bar = nullptr;
    // Counts the calls of the callback given to SetInsertProbe; the bar leaves the insertion
    // itself to that callback.
    int m_inserted = 0;
};

TEST_F(CProbeWndTest, FollowsTheSectionPointAndLeavesTheSamePointAlone)
{
    // A point in the plane's own two coordinates. The section turns it into the world point `p`,
    // from which the expected positions and field values are computed apart from the bar.
    const double uv[2] = {0.75, 1.5};
    m_bar->TrackSectionPoint(m_section, uv);
    double xyz[3];
    m_section->ToWorld(uv, xyz);
    const TPoint3D p{xyz[0], xyz[1], xyz[2]};
    EXPECT_NEAR(Shown(ProbeBar::kPositionX), Length(p.x), 1e-9);
    EXPECT_NEAR(Shown(ProbeBar::kPositionY), Length(p.y), 1e-9);
    EXPECT_NEAR(Shown(ProbeBar::kPositionZ), Length(p.z), 1e-9);
    // In the FieldAt calls 0.0 stands with the scalar, 1000.0 with the vector's X and 3000.0 with
    // its Z; the second argument is the step index, 0 for the first step. The tolerances are wider
    // than for the positions because larger numbers lose more to the rounded text.
    EXPECT_NEAR(Shown(ProbeBar::kScalarValue), Scalar(FieldAt(0.0, 0, p)), 1e-3);
    EXPECT_NEAR(Shown(ProbeBar::kVectorX), FieldAt(1000.0, 0, p), 1e-2);
    EXPECT_NEAR(Shown(ProbeBar::kVectorZ), FieldAt(3000.0, 0, p), 1e-2);
    EXPECT_TRUE(ReadOnly(ProbeBar::kPositionX));
    EXPECT_TRUE(m_bar->GetDlgItem(ProbeBar::kScalarLabel)->IsWindowVisible());
    EXPECT_EQ(m_bar->GetLabel(ProbeBar::kScalarLabel).GetPrefix(), " T (");

    // The same point again writes nothing; another one does.
    m_bar->SetDlgItemText(ProbeBar::kPositionX, "mark");
    m_bar->TrackSectionPoint(m_section, uv);
    EXPECT_EQ(Text(ProbeBar::kPositionX), "mark");
    // After a new time step the section view asks for the same point again.
    ASSERT_TRUE(m_doc.GetTimeStepPart().LoadTimeStep(2));
    // The place is unchanged but the values belong to step index 2 now, so the third argument has
    // to force the refresh that the comparison of points would otherwise skip.
    m_bar->TrackSectionPoint(m_section, uv, true);
    EXPECT_NE(Text(ProbeBar::kPositionX), "mark");
    EXPECT_NEAR(Shown(ProbeBar::kScalarValue), Scalar(FieldAt(0.0, 2, p)), 1e-2);
    m_bar->SetDlgItemText(ProbeBar::kPositionX, "mark");
    // Differs from `uv` in the first coordinate alone, which is enough to count as a new point.
    const double other[2] = {0.25, 1.5};
    m_bar->TrackSectionPoint(m_section, other);
    EXPECT_NE(Text(ProbeBar::kPositionX), "mark");

    // A hidden bar does not follow.
    m_bar->ShowWindow(SW_HIDE);
    // The bar last showed `other`, so `uv` would be a new point for a bar that was still
    // following.
    m_bar->TrackSectionPoint(m_section, uv);
    EXPECT_NE(Text(ProbeBar::kPositionX), "mark");
    m_bar->SetDlgItemText(ProbeBar::kPositionX, "mark");
    m_bar->TrackSectionPoint(m_section, uv);
    EXPECT_EQ(Text(ProbeBar::kPositionX), "mark");
}

TEST_F(CProbeWndTest, TypedCoordinatesMoveTheSubjectProbe)
{
    const TPoint3D start{0.5, 1.0, 1.5};
    CProbe* probe = TakeProbeAt(start);
    ASSERT_NE(probe, nullptr);
    EXPECT_FALSE(ReadOnly(ProbeBar::kPositionX));
    EXPECT_NEAR(Shown(ProbeBar::kPositionY), Length(1.0), 1e-9);
    EXPECT_NEAR(Shown(ProbeBar::kScalarValue), Scalar(FieldAt(0.0, 0, start)), 1e-3);

    // `value` is in display units and counts only where `taken` is true; a refused text must leave
    // the probe's X as it was.
    struct Case
    {
        const char* typed;
        bool taken;
        double value;
    };
    // Blanks and tabs around a number are accepted and so is an exponent, "1e-1" being 0.1.
    // Trailing letters, an empty text, a sign apart from its digits and "-0" are refused, although
    // plain "0" is taken.
    const Case cases[] = {
        {" 0.25 ", true, 0.25}, {"\t0.75\t", true, 0.75}, {"0.25x", false, 0.0},
        {"-0", false, 0.0},     {"0", true, 0.0},         {"abc", false, 0.0},
        {"", false, 0.0},       {"1e-1", true, 0.1},      {"- 0.3", false, 0.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        // Read again for each case because the probe keeps moving: after "\t0.75\t" it stands at
        // 0.75 in display units, and the refused "0.25x" and "-0" must both leave it there before
        // "0" takes it to zero.
        const TPoint3D before = probe->GetPosition();
        m_recorder.hints.clear();
        m_bar->SetDlgItemText(ProbeBar::kPositionX, c.typed);
        // Y gets a good value in every case, so the rows with a refused X also show that the
        // coordinates are taken one by one: a bad X does not hold back Y.
        m_bar->SetDlgItemText(ProbeBar::kPositionY, "1.5");
        // IDOK is the command a dialog receives for Enter.
        m_bar->SendMessage(WM_COMMAND, IDOK);
        const double expected = c.taken ? m_units->FromDisplay(9, c.value, false) : before.x;
        EXPECT_NEAR(probe->GetPosition().x, expected, 1e-12);
        EXPECT_NEAR(probe->GetPosition().y, m_units->FromDisplay(9, 1.5, false), 1e-12);
        ASSERT_FALSE(m_recorder.hints.empty());
        // Tests the one bit, as a hint may carry others as well.
        EXPECT_TRUE(m_recorder.hints.back() & ProbeBar::kHintProbes);
        // The values shown are the probe's new ones.
        EXPECT_NEAR(Shown(ProbeBar::kScalarValue), Scalar(FieldAt(0.0, 0, probe->GetPosition())),
                    1e-3);
    }

    // Escape shows the probe's position again, not the last point the pointer was at.
    const double uv[2] = {0.1, 0.1};
    m_bar->TrackSectionPoint(m_section, uv); // ignored: the bar has a subject
    m_bar->SetDlgItemText(ProbeBar::kPositionZ, "junk");
    // The junk in Z is discarded, not applied, so the field is filled from the probe again.
    m_bar->SendMessage(WM_COMMAND, IDCANCEL);
    EXPECT_NEAR(Shown(ProbeBar::kPositionZ), Length(probe->GetPosition().z), 1e-9);

    // Without a subject the bar neither moves anything nor sends a hint.
    m_doc.SetCurrentObject(nullptr);
    // Clearing the current object is followed by this call so that the bar drops its subject and
    // makes the coordinate fields read-only again.
    m_bar->UpdateFromSelection();
    EXPECT_FALSE(m_bar->HasSubject());
    EXPECT_TRUE(ReadOnly(ProbeBar::kPositionX));
    // Cleared after the selection change, so that a hint from that change cannot be mistaken for
    // one sent by Enter.
    m_recorder.hints.clear();
    m_bar->SendMessage(WM_COMMAND, IDOK);
    EXPECT_TRUE(m_recorder.hints.empty());
}

TEST_F(CProbeWndTest, LeavingAChangedCoordinateMovesTheProbeAndAnUntouchedOneDoesNot)
{
    // A position whose shown text is rounded: passing through the edits must not move it.
    const TPoint3D start{0.123456789, 1.0, 1.5};
    CProbe* probe = TakeProbeAt(start);
    ASSERT_NE(probe, nullptr);
    m_recorder.hints.clear();
    // Giving focus to one field takes it from the one before, so X and Y are each left once in
    // this loop.
    for (const int id : {ProbeBar::kPositionX, ProbeBar::kPositionY, ProbeBar::kPositionZ})
        ASSERT_TRUE(CHeadlessHost::Focus(*m_bar, id));
    // Moves on to a field that is no coordinate, so that Z is left as well.
    ASSERT_TRUE(CHeadlessHost::Focus(*m_bar, ProbeBar::kScalarValue));
    // Compared exactly: had the bar read the rounded text back, X would differ from 0.123456789 by
    // a tiny amount that a tolerance would hide.
    EXPECT_EQ(probe->GetPosition().x, start.x);
    EXPECT_TRUE(m_recorder.hints.empty());

    // Typed into Y, then Tab to Z: the probe moves and shows the values there.
    ASSERT_TRUE(CHeadlessHost::Focus(*m_bar, ProbeBar::kPositionY));
    ASSERT_TRUE(CHeadlessHost::Type(*m_bar, ProbeBar::kPositionY, "2.5"));
    // No Enter is sent; the loss of focus alone has to apply the 2.5.
    ASSERT_TRUE(CHeadlessHost::Focus(*m_bar, ProbeBar::kPositionZ));
    EXPECT_NEAR(probe->GetPosition().y, m_units->FromDisplay(9, 2.5, false), 1e-12);
    ASSERT_FALSE(m_recorder.hints.empty());
    EXPECT_TRUE(m_recorder.hints.back() & ProbeBar::kHintProbes);
    EXPECT_NEAR(Shown(ProbeBar::kScalarValue), Scalar(FieldAt(0.0, 0, probe->GetPosition())), 1e-3);
}

TEST_F(CProbeWndTest, CopyJoinsSevenFieldsEvenWhenTheVectorIsEmpty)
{
    const double uv[2] = {0.75, 1.5};
    m_bar->TrackSectionPoint(m_section, uv);
    m_bar->SendMessage(WM_COMMAND, ProbeBar::kCopy);
    // The order is X, Y and Z of the position at 0 to 2, the scalar at 3 and the vector's
    // components at 4 to 6.
    std::vector<std::string> fields = SplitProbeText(ProbeClipboardText(), '\t');
    ASSERT_EQ(fields.size(), 7u);
    EXPECT_EQ(fields[0], Text(ProbeBar::kPositionX).GetString());
    EXPECT_EQ(fields[3], Text(ProbeBar::kScalarValue).GetString());
    EXPECT_EQ(fields[6], Text(ProbeBar::kVectorZ).GetString());
    EXPECT_FALSE(fields[6].empty());

    m_doc.GetSectionPart().SetSectionVectorVariable(nullptr, m_section);
    // A new point is needed here: tracking the old one again would write nothing and leave the old
    // vector values in the fields.
    const double next[2] = {0.25, 0.5};
    m_bar->TrackSectionPoint(m_section, next);
    EXPECT_FALSE(m_bar->GetDlgItem(ProbeBar::kVectorLabel)->IsWindowVisible());
    m_bar->SendMessage(WM_COMMAND, ProbeBar::kCopy);
    fields = SplitProbeText(ProbeClipboardText(), '\t');
    // The fields without a value keep their tabs, so the columns of a pasted row stay where they
    // are.
    ASSERT_EQ(fields.size(), 7u);
    for (int i = 4; i < 7; ++i)
        EXPECT_TRUE(fields[static_cast<std::size_t>(i)].empty()) << i;
    EXPECT_FALSE(fields[3].empty());

    // A text longer than any fixed buffer is copied whole.
    const std::string longText(3000, '7');
    // The position is the first field, so the copied text has to begin with all 3000 digits.
    m_bar->SetDlgItemText(ProbeBar::kPositionX, longText.c_str());
    EXPECT_EQ(m_bar->GetCopyText().Left(3000), CString(longText.c_str()));
}

TEST_F(CProbeWndTest, CopyAllWritesTheHeaderAndOneLinePerStepAtTheProbe)
{
    // The probe moved by typing: the table is taken where it is now.
    CProbe* probe = TakeProbeAt(TPoint3D{0.5, 1.0, 1.5});
    ASSERT_NE(probe, nullptr);
    // Typed but not entered: Copy All has to apply the 0.75 itself before it builds the table,
    // which the check of p.x below confirms.
    m_bar->SetDlgItemText(ProbeBar::kPositionX, "0.75");
    m_bar->SendMessage(WM_COMMAND, ProbeBar::kCopyAll);
    const TPoint3D p = probe->GetPosition();
    ASSERT_NEAR(p.x, m_units->FromDisplay(9, 0.75, false), 1e-12);

    const std::vector<std::string> lines = SplitProbeText(ProbeClipboardText(), '\n');
    ASSERT_EQ(lines.size(), 3u + 3u + 1u); // three header lines, three steps, the last "\n"
    // Taken from the bar's own label, so the expected header follows whatever length unit is in
    // use.
    const std::string length = m_bar->GetLabel(ProbeBar::kPositionLabel).GetUnitName().GetString();
    EXPECT_EQ(lines[0], "Position(" + length + "), X\tPosition(" + length + "), Y\tPosition(" +
                            length + "), Z");
    const std::vector<std::string> point = SplitProbeText(lines[1], '\t');
    ASSERT_EQ(point.size(), 3u);
    EXPECT_NEAR(std::stod(point[0]), Length(p.x), 1e-6);
    EXPECT_NEAR(std::stod(point[2]), Length(p.z), 1e-6);
    const std::vector<std::string> titles = SplitProbeText(lines[2], '\t');
    // Time, the scalar and three vector components make five columns, the same number as in each
    // row below.
    ASSERT_EQ(titles.size(), 5u);
    EXPECT_EQ(titles[0], "Time (sec)");
    // A search backwards from position 0 can match at the start alone, so a result of 0 means that
    // the title begins with this text.
    EXPECT_EQ(titles[1].rfind("T (", 0), 0u) << titles[1];
    EXPECT_EQ(titles[2].rfind("V (", 0), 0u) << titles[2];
    EXPECT_EQ(titles[4].substr(titles[4].size() - 3), ", Z");
    for (int s = 0; s < 3; ++s)
    {
        SCOPED_TRACE(s);
        const std::vector<std::string> row =
            SplitProbeText(lines[static_cast<std::size_t>(3 + s)], '\t');
        ASSERT_EQ(row.size(), 5u);
        // The sample's steps lie at times 0.5, 1.5 and 2.5, and the table must list them in that
        // order.
        EXPECT_NEAR(std::stod(row[0]), 0.5 + s, 1e-9);
        // "%g" keeps six digits.
        EXPECT_NEAR(std::stod(row[1]), Scalar(FieldAt(0.0, s, p)), 1e-2);
        EXPECT_NEAR(std::stod(row[2]), FieldAt(1000.0, s, p), 1e-2);
        EXPECT_NEAR(std::stod(row[4]), FieldAt(3000.0, s, p), 1e-2);
    }
    // Each line ends with "\n", the last one too, and that leaves this empty part after the split.
    EXPECT_TRUE(lines.back().empty());
}

TEST_F(CProbeWndTest, CopyAllWithOnlyAScalarAndWithoutVariables)
{
    m_doc.GetSectionPart().SetSectionVectorVariable(nullptr, m_section);
    const double uv[2] = {0.75, 1.5};
    m_bar->TrackSectionPoint(m_section, uv);
    // No probe is selected here, so the table is built for the tracked section point.
    const std::vector<std::string> lines =
        SplitProbeText(m_bar->BuildTableText().GetString(), '\n');
    ASSERT_EQ(lines.size(), 7u);
    // Time and the scalar remain. Unlike Copy, which keeps empty fields, the table leaves out the
    // vector's columns; index 5 below is the row of the last step.
    EXPECT_EQ(SplitProbeText(lines[2], '\t').size(), 2u);
    EXPECT_EQ(SplitProbeText(lines[5], '\t').size(), 2u);

    // Nothing shown: nothing copied, the clipboard keeps what it had.
    ASSERT_TRUE(CopyTextToClipboard("before"));
    m_doc.GetSectionPart().SetSectionScalarVariable(nullptr, m_section);
    const double other[2] = {0.25, 1.5};
    // Now that the scalar is gone too, a different point makes the bar read the section's
    // variables again.
    m_bar->TrackSectionPoint(m_section, other);
    m_bar->SendMessage(WM_COMMAND, ProbeBar::kCopyAll);
    EXPECT_EQ(ProbeClipboardText(), "before");
}

TEST_F(CProbeWndTest, AddAsksTheSectionViewAndTheUnitLabelsFollowTheUnits)
{
    m_bar->SendMessage(WM_COMMAND, ProbeBar::kAdd);
    m_bar->SendMessage(WM_COMMAND, ProbeBar::kAdd);
    // Two presses, two calls: each press asks once.
    EXPECT_EQ(m_inserted, 2);

    m_recorder.hints.clear();
    // The bar passes the change on to the document's views as a hint, which the recorder receives.
    m_bar->OnUnitsChanged();
    ASSERT_FALSE(m_recorder.hints.empty());
    EXPECT_TRUE(m_recorder.hints.back() & ProbeBar::kHintUnits);

    // The bar keeps its place when it is hidden.
    m_bar->SetWindowPos(nullptr, 40, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    m_bar->ShowWindow(SW_HIDE);
    EXPECT_EQ(m_placement.m_left, 40);
    EXPECT_EQ(m_placement.m_top, 50);
}

TEST_F(CProbeWndTest, EveryMoveIsKeptAndANewBarGoesBackThere)
{
    // Moves while shown are kept at once, not only when the bar is hidden.
    m_bar->SetWindowPos(nullptr, 40, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(CPoint(m_placement.m_left, m_placement.m_top), CPoint(40, 50));
    CRect rect;
    m_bar->GetWindowRect(&rect);
    // The size is the one just read, so the position alone changes, yet all four edges of the kept
    // rectangle are checked.
    m_bar->MoveWindow(CRect(CPoint(300, 20), rect.Size()));
    EXPECT_EQ(
        CRect(m_placement.m_left, m_placement.m_top, m_placement.m_right, m_placement.m_bottom),
        CRect(CPoint(300, 20), rect.Size()));
    EXPECT_EQ(m_placement.m_state, 0);
    // A hidden bar moved by the program keeps that place too.
    m_bar->ShowWindow(SW_HIDE);
    m_bar->SetWindowPos(nullptr, 310, 25, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(CPoint(m_placement.m_left, m_placement.m_top), CPoint(310, 25));

    // A bar made again goes back to the kept place without storing it anew: a placement
    // whose size differs from the bar's stays as it was.
    m_placement.SetNormal(120, 130, 121, 131);
    // Shares m_placement with the first bar, which is hidden but still exists.
    auto* again = new ProbeBar(m_doc, m_units, &m_placement);
    ASSERT_TRUE(again->CreateBar(nullptr));
    CRect placed;
    again->GetWindowRect(&placed);
    EXPECT_EQ(placed.TopLeft(), CPoint(120, 130));
    EXPECT_EQ(
        CRect(m_placement.m_left, m_placement.m_top, m_placement.m_right, m_placement.m_bottom),
        CRect(120, 130, 121, 131));
    again->DestroyWindow(); // deletes the bar
}

TEST_F(CProbeWndTest, TheButtonsShowTheirPicturesWithMagentaShowingThrough)
{
    struct TCase
    {
        int id;
        COLORREF ink; // a colour only that picture has
    };
    const TCase cases[] = {
        {ProbeBar::kAdd, RGB(220, 40, 40)},     // the probe's red diamond
        {ProbeBar::kCopy, RGB(90, 90, 90)},     // the sheets' grey lines
        {ProbeBar::kCopyAll, RGB(40, 80, 200)}, // the blue headings
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.id);
        // A few pixels of the ink are enough to tell that the right picture was painted, without
        // fixing its exact shape.
        EXPECT_GT(section_bar_test::CountPainted(*m_bar, c.id, c.ink), 3);
        // Magenta marks the see-through parts of the pictures, so no pixel of it may reach the
        // button.
        EXPECT_EQ(section_bar_test::CountPainted(*m_bar, c.id, RGB(255, 0, 255)), 0);
    }
    // Copy must not contain the blue of Copy All, otherwise that colour could not tell the two
    // pictures apart.
    EXPECT_EQ(section_bar_test::CountPainted(*m_bar, ProbeBar::kCopy, RGB(40, 80, 200)), 0);
}

} // namespace
