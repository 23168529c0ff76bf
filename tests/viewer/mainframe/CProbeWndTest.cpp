// Tests of the probe bar on the headless host over a three-step result of our own: following
// the section point, a probe as subject moved by typed coordinates, Copy's seven fields and
// Copy All's table over every step.
#include "viewer/mainframe/bars/CProbeWnd.h"

#include "viewer/document/CPlot3DDoc.h"
#include "viewer/document/IPlotUpdateReceiver.h"
#include "viewer/frame/CObjManSection.h"

#include "tests/viewer/reader/PlotFileSamples.h"

#include "viewer/app/CFrameLayout.h"
#include "viewer/fields/CPlotSection.h"
#include "viewer/fields/CProbe.h"
#include "viewer/fields/CSVarDescriptor.h"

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

using Bar = CProbeWnd;
using plotfile_test::NodeValues;

/// T and the vector V on one grid (x 0 0.5 1, y 0 1 2, z 0 1 2 3), three steps at 0.5, 1.5 and
/// 2.5 s; in step s every field is 100 s + its own base + 2x + 10y + 100z (node i + 10j + 100k).
TPlotFileModel ThreeStepModel()
{
    TPlotFileModel model;
    model.variables = {{"T", "", 7, 0, 3, {0, 0, 0}},
                       {"V_x", "", 7, 0, 3, {0, 0, 0}},
                       {"V_y", "", 7, 0, 3, {0, 0, 0}},
                       {"V_z", "", 7, 0, 3, {0, 0, 0}},
                       {"V", "", 7, 1, 3, {2, 3, 4}}};
    TPlotGrid grid;
    grid.id = 1;
    grid.axes = {std::vector<float>{0.0f, 0.5f, 1.0f}, std::vector<float>{0.0f, 1.0f, 2.0f},
                 std::vector<float>{0.0f, 1.0f, 2.0f, 3.0f}};
    model.grids.push_back(grid);
    for (int s = 0; s < 3; ++s)
    {
        TPlotStep step;
        step.time = 0.5f + static_cast<float>(s);
        for (int v = 1; v <= 4; ++v)
            step.fields.push_back(
                {v, {{1, NodeValues(3, 3, 4, 100.0f * static_cast<float>(s) + 1000.0f * (v - 1))}}});
        model.steps.push_back(step);
    }
    return model;
}

/// A field's value at a point in step `s`: base + 100 s + 2x + 10y + 100z.
double FieldAt(double base, int s, const TPoint3D& p)
{
    return base + 100.0 * s + 2.0 * p.x + 10.0 * p.y + 100.0 * p.z;
}

std::string ClipboardText()
{
    std::vector<char> buffer(static_cast<std::size_t>(GetClipboardText(nullptr, 0)) + 1);
    GetClipboardText(buffer.data(), static_cast<int>(buffer.size()));
    return buffer.data();
}

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    for (;;)
    {
        const std::string::size_type end = text.find(separator, start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

class CHintRecorder : public IPlotUpdateReceiver
{
public:
    void OnUpdate(IPlotUpdateReceiver*, std::uint32_t hint) override { hints.push_back(hint); }
    std::vector<std::uint32_t> hints;
};

class CProbeWndTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { SetCurrentStringTable("quenvale"); }
    void SetUp() override
    {
        m_host.Install();
        m_uiRegistration.emplace(m_ui);
        m_folder = std::filesystem::temp_directory_path() /
                   ("probe-bar-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_folder);
        const std::string path = (m_folder / "case.plt").string();
        std::string cause;
        ASSERT_TRUE(CPlotFileWriter::Write(path, ThreeStepModel(), cause)) << cause;
        m_doc.SetComponentDataFactory([] { return nullptr; });
        ASSERT_TRUE(m_doc.OpenDocumentFile(path.c_str()));
        m_section = m_doc.GetCurrentSection();
        ASSERT_NE(m_section, nullptr);
        m_doc.SetSectionVectorVariable(m_doc.FindVectorVariable("V"), m_section);
        ASSERT_NE(m_section->GetScalarVariable(), nullptr);
        ASSERT_NE(m_section->GetVectorVariable(), nullptr);
        m_units = &m_doc.GetBuiltInUnits();
        m_bar = new Bar(m_doc, m_units, &m_placement);
        m_bar->SetInsertProbe([this] { ++m_inserted; });
        ASSERT_TRUE(m_bar->CreateBar(nullptr));
        m_bar->ShowWindow(SW_SHOW);
        m_doc.AddView(&m_recorder);
    }
    void TearDown() override
    {
        m_doc.RemoveView(&m_recorder);
        m_bar->DestroyWindow(); // deletes the bar
        std::filesystem::remove_all(m_folder);
        m_uiRegistration.reset();
        m_host.Uninstall();
    }
    CString Text(int id) const { return m_bar->GetDlgItemText(id); }
    bool ReadOnly(int id) const { return (m_bar->GetDlgItem(id)->GetStyle() & ES_READONLY) != 0; }
    double Shown(int id) const { return std::stod(Text(id).GetString()); }
    double Length(double metres) const { return m_units->ToDisplay(9, metres, false); }
    double Scalar(double value) const
    {
        return m_section->GetScalarVariable()->ToDisplayUnits(*m_units, value);
    }
    /// A probe at `p` made the document's current object and the bar's subject.
    CProbe* TakeProbeAt(const TPoint3D& p)
    {
        CObjManProbe* node = m_doc.CreateProbe(p, nullptr, true);
        EXPECT_NE(node, nullptr);
        m_bar->UpdateFromSelection();
        EXPECT_EQ(m_bar->GetSubject(), node);
        return node ? node->GetProbe() : nullptr;
    }

    CHeadlessHost m_host;
    CScriptedUiService m_ui;
    std::optional<TScopedRegistration<IUiService>> m_uiRegistration;
    std::filesystem::path m_folder;
    CPlot3DDoc m_doc;
    CPlotSection* m_section = nullptr;
    CUnitsTable* m_units = nullptr;
    CWndPlacement m_placement;
    CHintRecorder m_recorder;
    Bar* m_bar = nullptr;
    int m_inserted = 0;
};

TEST_F(CProbeWndTest, FollowsTheSectionPointAndLeavesTheSamePointAlone)
{
    const double uv[2] = {0.75, 1.5};
    m_bar->TrackSectionPoint(m_section, uv);
    double xyz[3];
    m_section->ToWorld(uv, xyz);
    const TPoint3D p{xyz[0], xyz[1], xyz[2]};
    EXPECT_NEAR(Shown(Bar::kPositionX), Length(p.x), 1e-9);
    EXPECT_NEAR(Shown(Bar::kPositionY), Length(p.y), 1e-9);
    EXPECT_NEAR(Shown(Bar::kPositionZ), Length(p.z), 1e-9);
    EXPECT_NEAR(Shown(Bar::kScalarValue), Scalar(FieldAt(0.0, 0, p)), 1e-3);
    EXPECT_NEAR(Shown(Bar::kVectorX), FieldAt(1000.0, 0, p), 1e-2);
    EXPECT_NEAR(Shown(Bar::kVectorZ), FieldAt(3000.0, 0, p), 1e-2);
    EXPECT_TRUE(ReadOnly(Bar::kPositionX));
    EXPECT_TRUE(m_bar->GetDlgItem(Bar::kScalarLabel)->IsWindowVisible());
    EXPECT_EQ(m_bar->GetLabel(Bar::kScalarLabel).GetPrefix(), " T (");

    // The same point again writes nothing; another one does.
    m_bar->SetDlgItemText(Bar::kPositionX, "mark");
    m_bar->TrackSectionPoint(m_section, uv);
    EXPECT_EQ(Text(Bar::kPositionX), "mark");
    const double other[2] = {0.25, 1.5};
    m_bar->TrackSectionPoint(m_section, other);
    EXPECT_NE(Text(Bar::kPositionX), "mark");

    // A hidden bar does not follow.
    m_bar->ShowWindow(SW_HIDE);
    m_bar->TrackSectionPoint(m_section, uv);
    EXPECT_NE(Text(Bar::kPositionX), "mark");
    m_bar->SetDlgItemText(Bar::kPositionX, "mark");
    m_bar->TrackSectionPoint(m_section, uv);
    EXPECT_EQ(Text(Bar::kPositionX), "mark");
}

TEST_F(CProbeWndTest, TypedCoordinatesMoveTheSubjectProbe)
{
    const TPoint3D start{0.5, 1.0, 1.5};
    CProbe* probe = TakeProbeAt(start);
    ASSERT_NE(probe, nullptr);
    EXPECT_FALSE(ReadOnly(Bar::kPositionX));
    EXPECT_NEAR(Shown(Bar::kPositionY), Length(1.0), 1e-9);
    EXPECT_NEAR(Shown(Bar::kScalarValue), Scalar(FieldAt(0.0, 0, start)), 1e-3);

    struct Case
    {
        const char* typed;
        bool taken;
        double value;
    };
    const Case cases[] = {
        {" 0.25 ", true, 0.25},  {"\t0.75\t", true, 0.75}, {"0.25x", false, 0.0},
        {"-0", false, 0.0},      {"0", true, 0.0},         {"abc", false, 0.0},
        {"", false, 0.0},        {"1e-1", true, 0.1},      {"- 0.3", false, 0.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        const TPoint3D before = probe->GetPosition();
        m_recorder.hints.clear();
        m_bar->SetDlgItemText(Bar::kPositionX, c.typed);
        m_bar->SetDlgItemText(Bar::kPositionY, "1.5");
        m_bar->SendMessage(WM_COMMAND, IDOK);
        const double expected = c.taken ? m_units->FromDisplay(9, c.value, false) : before.x;
        EXPECT_NEAR(probe->GetPosition().x, expected, 1e-12);
        EXPECT_NEAR(probe->GetPosition().y, m_units->FromDisplay(9, 1.5, false), 1e-12);
        ASSERT_FALSE(m_recorder.hints.empty());
        EXPECT_TRUE(m_recorder.hints.back() & Bar::kHintProbes);
        // The values shown are the probe's new ones.
        EXPECT_NEAR(Shown(Bar::kScalarValue), Scalar(FieldAt(0.0, 0, probe->GetPosition())),
                    1e-3);
    }

    // Escape shows the probe's position again, not the last point the pointer was at.
    const double uv[2] = {0.1, 0.1};
    m_bar->TrackSectionPoint(m_section, uv); // ignored: the bar has a subject
    m_bar->SetDlgItemText(Bar::kPositionZ, "junk");
    m_bar->SendMessage(WM_COMMAND, IDCANCEL);
    EXPECT_NEAR(Shown(Bar::kPositionZ), Length(probe->GetPosition().z), 1e-9);

    // Without a subject the bar neither moves anything nor sends a hint.
    m_doc.SetCurrentObject(nullptr);
    m_bar->UpdateFromSelection();
    EXPECT_FALSE(m_bar->HasSubject());
    EXPECT_TRUE(ReadOnly(Bar::kPositionX));
    m_recorder.hints.clear();
    m_bar->SendMessage(WM_COMMAND, IDOK);
    EXPECT_TRUE(m_recorder.hints.empty());
}

TEST_F(CProbeWndTest, CopyJoinsSevenFieldsEvenWhenTheVectorIsEmpty)
{
    const double uv[2] = {0.75, 1.5};
    m_bar->TrackSectionPoint(m_section, uv);
    m_bar->SendMessage(WM_COMMAND, Bar::kCopy);
    std::vector<std::string> fields = Split(ClipboardText(), '\t');
    ASSERT_EQ(fields.size(), 7u);
    EXPECT_EQ(fields[0], Text(Bar::kPositionX).GetString());
    EXPECT_EQ(fields[3], Text(Bar::kScalarValue).GetString());
    EXPECT_EQ(fields[6], Text(Bar::kVectorZ).GetString());
    EXPECT_FALSE(fields[6].empty());

    m_doc.SetSectionVectorVariable(nullptr, m_section);
    const double next[2] = {0.25, 0.5};
    m_bar->TrackSectionPoint(m_section, next);
    EXPECT_FALSE(m_bar->GetDlgItem(Bar::kVectorLabel)->IsWindowVisible());
    m_bar->SendMessage(WM_COMMAND, Bar::kCopy);
    fields = Split(ClipboardText(), '\t');
    ASSERT_EQ(fields.size(), 7u);
    for (int i = 4; i < 7; ++i)
        EXPECT_TRUE(fields[static_cast<std::size_t>(i)].empty()) << i;
    EXPECT_FALSE(fields[3].empty());

    // A text longer than any fixed buffer is copied whole.
    const std::string longText(3000, '7');
    m_bar->SetDlgItemText(Bar::kPositionX, longText.c_str());
    EXPECT_EQ(m_bar->GetCopyText().Left(3000), CString(longText.c_str()));
}

TEST_F(CProbeWndTest, CopyAllWritesTheHeaderAndOneLinePerStepAtTheProbe)
{
    // The probe moved by typing: the table is taken where it is now.
    CProbe* probe = TakeProbeAt(TPoint3D{0.5, 1.0, 1.5});
    ASSERT_NE(probe, nullptr);
    m_bar->SetDlgItemText(Bar::kPositionX, "0.75");
    m_bar->SendMessage(WM_COMMAND, Bar::kCopyAll);
    const TPoint3D p = probe->GetPosition();
    ASSERT_NEAR(p.x, m_units->FromDisplay(9, 0.75, false), 1e-12);

    const std::vector<std::string> lines = Split(ClipboardText(), '\n');
    ASSERT_EQ(lines.size(), 3u + 3u + 1u); // three header lines, three steps, the last "\n"
    const std::string length = m_bar->GetLabel(Bar::kPositionLabel).GetUnitName().GetString();
    EXPECT_EQ(lines[0], "Position(" + length + "), X\tPosition(" + length + "), Y\tPosition(" +
                            length + "), Z");
    const std::vector<std::string> point = Split(lines[1], '\t');
    ASSERT_EQ(point.size(), 3u);
    EXPECT_NEAR(std::stod(point[0]), Length(p.x), 1e-6);
    EXPECT_NEAR(std::stod(point[2]), Length(p.z), 1e-6);
    const std::vector<std::string> titles = Split(lines[2], '\t');
    ASSERT_EQ(titles.size(), 5u);
    EXPECT_EQ(titles[0], "Time (sec)");
    EXPECT_EQ(titles[1].rfind("T (", 0), 0u) << titles[1];
    EXPECT_EQ(titles[2].rfind("V (", 0), 0u) << titles[2];
    EXPECT_EQ(titles[4].substr(titles[4].size() - 3), ", Z");
    for (int s = 0; s < 3; ++s)
    {
        SCOPED_TRACE(s);
        const std::vector<std::string> row = Split(lines[static_cast<std::size_t>(3 + s)], '\t');
        ASSERT_EQ(row.size(), 5u);
        EXPECT_NEAR(std::stod(row[0]), 0.5 + s, 1e-9);
        // "%g" keeps six digits.
        EXPECT_NEAR(std::stod(row[1]), Scalar(FieldAt(0.0, s, p)), 1e-2);
        EXPECT_NEAR(std::stod(row[2]), FieldAt(1000.0, s, p), 1e-2);
        EXPECT_NEAR(std::stod(row[4]), FieldAt(3000.0, s, p), 1e-2);
    }
    EXPECT_TRUE(lines.back().empty());
}

TEST_F(CProbeWndTest, CopyAllWithOnlyAScalarAndWithoutVariables)
{
    m_doc.SetSectionVectorVariable(nullptr, m_section);
    const double uv[2] = {0.75, 1.5};
    m_bar->TrackSectionPoint(m_section, uv);
    const std::vector<std::string> lines = Split(m_bar->BuildTableText().GetString(), '\n');
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(Split(lines[2], '\t').size(), 2u);
    EXPECT_EQ(Split(lines[5], '\t').size(), 2u);

    // Nothing shown: nothing copied, the clipboard keeps what it had.
    ASSERT_TRUE(CopyTextToClipboard("before"));
    m_doc.SetSectionScalarVariable(nullptr, m_section);
    const double other[2] = {0.25, 1.5};
    m_bar->TrackSectionPoint(m_section, other);
    m_bar->SendMessage(WM_COMMAND, Bar::kCopyAll);
    EXPECT_EQ(ClipboardText(), "before");
}

TEST_F(CProbeWndTest, AddAsksTheSectionViewAndTheUnitLabelsFollowTheUnits)
{
    m_bar->SendMessage(WM_COMMAND, Bar::kAdd);
    m_bar->SendMessage(WM_COMMAND, Bar::kAdd);
    EXPECT_EQ(m_inserted, 2);

    m_recorder.hints.clear();
    m_bar->OnUnitsChanged();
    ASSERT_FALSE(m_recorder.hints.empty());
    EXPECT_TRUE(m_recorder.hints.back() & Bar::kHintUnits);

    // The bar keeps its place when it is hidden.
    m_bar->SetWindowPos(nullptr, 40, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    m_bar->ShowWindow(SW_HIDE);
    EXPECT_EQ(m_placement.m_left, 40);
    EXPECT_EQ(m_placement.m_top, 50);
}

} // namespace
