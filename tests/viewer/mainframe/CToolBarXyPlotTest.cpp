// Tests of the XY plot toolbar: its lists with and without plots, what it offers, the choices
// it hands on (the same variable again changes nothing) and which controls fit the toolbar;
// its window: the strip's slots, the buttons' commands, the chevron's popup taking what a
// narrow frame cuts off, and the lists following the document's hints.
#include "viewer/mainframe/CToolBarXyPlot.h"
#include "viewer/mainframe/CXyPlotToolBarWnd.h"

#include "viewer/mainframe/IXyPlotBarSource.h"

#include "viewer/xyplotdata/CXyPlotMultipleGraphs.h"

#include "viewer/treenodes/ObjManRootGroups.h"

#include "viewer/reader/CPlotFileData.h"

#include "viewer/fields/CSVarDescriptor.h"

#include "ui/ResourceBitmaps.h"

#include "platform/CStringTable.h"
#include "platform/paint/CBitmap.h"
#include "platform/paint/SysColor.h"
#include "platform/window/CDialog.h"
#include "platform/window/CDialogTemplate.h"
#include "platform/window/CHeadlessHost.h"
#include "platform/window/WindowMessages.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

// A result with the scalars T, a hidden one and p, and XY plots kept in a group, as the
// document keeps them; it records what the toolbar asks of it.
class CXyPlotsOfOurOwn : public IXyPlotBarSource
{
public:
    CXyPlotsOfOurOwn()
    {
        for (const char* name : {"T", "hidden", "p"})
            m_data.m_scalars.push_back(std::make_unique<CSVarDescriptor>(name, 0x7u));
        m_data.m_scalars[1]->m_category = CSVarDescriptor::kHiddenCategory;
    }
    CObjManNode* AddPlot(const char* name)
    {
        CObjManNode* plot = m_plots.InsertChild(std::make_unique<CObjManGroup>());
        plot->SetName(name);
        return plot;
    }
    CSVarDescriptor* Scalar(int i) const
    {
        return m_data.m_scalars[static_cast<std::size_t>(i)].get();
    }

    const CPlotFileData* GetPlotData() const override { return &m_data; }
    const CXyPlotContainer* GetXyPlots() const override { return &m_plots; }
    CObjManNode* GetCurrentXyPlot() const override { return m_current; }
    const CSVarDescriptor* GetCurrentPlotVariable() const override { return m_variable; }
    void SetCurrentXyPlot(CObjManNode* plot) override
    {
        m_current = plot;
        m_calls.push_back("plot " + plot->GetName().str());
    }
    bool SetCurrentPlotVariable(CSVarDescriptor* variable) override
    {
        const bool changed = variable != m_variable;
        m_variable = variable;
        return changed;
    }
    void AnnouncePlotDataChanged() override { m_calls.push_back("data changed"); }
    void FocusFrame() override { m_calls.push_back("focus"); }

    CPlotFileData m_data;
    CXyPlotContainer m_plots;
    CObjManNode* m_current = nullptr;
    const CSVarDescriptor* m_variable = nullptr;
    std::vector<std::string> m_calls;
};

TEST(CToolBarXyPlotTest, WithoutAPlotBothListsAreOff)
{
    CXyPlotsOfOurOwn source;
    CToolBarXyPlot bar(source);
    bar.Refill();
    EXPECT_EQ(bar.GetPlotCombo().GetCount(), 0);
    EXPECT_FALSE(bar.GetPlotCombo().IsEnabled());
    EXPECT_FALSE(bar.GetVariableCombo().IsEnabled());
    // The hidden category stays out of the variables.
    ASSERT_EQ(bar.GetVariableCombo().GetCount(), 2);
    EXPECT_EQ(bar.GetVariableCombo().GetEntry(1).text, "p");

    // Plots but none current: the plots are offered, the variables not.
    source.AddPlot("XY Plot1");
    bar.Refill();
    EXPECT_TRUE(bar.GetPlotCombo().IsEnabled());
    EXPECT_EQ(bar.GetPlotCombo().GetCurSel(), -1);
    EXPECT_FALSE(bar.GetVariableCombo().IsEnabled());
}

TEST(CToolBarXyPlotTest, TheCurrentPlotAndItsVariableAreSelected)
{
    CXyPlotsOfOurOwn source;
    source.AddPlot("XY Plot1");
    source.m_current = source.AddPlot("XY Plot2");
    CToolBarXyPlot bar(source);
    bar.Refill();
    EXPECT_EQ(bar.GetPlotCombo().GetCurSel(), 1);
    EXPECT_FALSE(bar.GetVariableCombo().IsEnabled());
    source.m_variable = source.Scalar(2);
    bar.UpdateSelection();
    EXPECT_TRUE(bar.GetVariableCombo().IsEnabled());
    EXPECT_EQ(bar.GetVariableCombo().GetSelectedData(), source.Scalar(2));
}

TEST(CToolBarXyPlotTest, ChoicesGoToTheDocumentAndTheSameVariableChangesNothing)
{
    CXyPlotsOfOurOwn source;
    CObjManNode* first = source.AddPlot("XY Plot1");
    source.AddPlot("XY Plot2");
    CToolBarXyPlot bar(source);
    bar.Refill();
    bar.OnChoose(CToolBarXyPlot::kPlotCombo, 0);
    EXPECT_EQ(source.m_current, first);
    bar.OnChoose(CToolBarXyPlot::kVariableCombo, 1);
    bar.OnChoose(CToolBarXyPlot::kVariableCombo, 1);
    EXPECT_EQ(source.m_variable, source.Scalar(2));
    EXPECT_EQ(source.m_calls, (std::vector<std::string>{"plot XY Plot1", "focus", "data changed",
                                                        "focus", "focus"}));
    // No entry chosen: nothing at all.
    bar.OnChoose(CToolBarXyPlot::kVariableCombo, -1);
    EXPECT_EQ(source.m_calls.size(), 5u);
}

TEST(CToolBarXyPlotTest, ControlsShowOnlyWhileTheyFitWhole)
{
    const CRect client(0, 0, 600, 30);
    const struct
    {
        CRect rect;
        bool fits;
    } cases[] = {
        {{400, 4, 530, 26}, true},  {{470, 4, 600, 26}, true}, {{471, 4, 601, 26}, false},
        {{620, 4, 750, 26}, false}, {{-1, 4, 100, 26}, false}, {{0, 0, 600, 30}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CToolBarXyPlot::Fits(c.rect, client), c.fits)
            << c.rect.left << ".." << c.rect.right;
}

// ---- The toolbar's window: the strip in its chevron bar ---------------------------------

constexpr UINT kXyFrameTemplate = 9312;

/// The frame the toolbar lives in: a dialog of one field.
void RegisterXyFrameTemplate()
{
    static const bool registered = []
    {
        CDialogTemplate::Register(CDialogTemplate::Parse(
            R"({"id": 9312, "grid": {"columns": 1}, "controls": [
                  {"id": 1400, "kind": "edit", "size": [50, 12]}]})",
            "xy-frame"));
        return true;
    }();
    (void)registered;
}

class CXyPlotToolBarWndTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_host.Install();
        SetCurrentStringTable("quenvale");
        RegisterXyFrameTemplate();
        ASSERT_TRUE(m_frame.Create(kXyFrameTemplate));
        m_frame.ShowWindow(SW_SHOW);
        m_frame.MoveWindow(0, 0, 1200, 600);
        m_plot = m_source.AddPlot("XY Plot1");
        (void)m_source.AddPlot("XY Plot2");
        m_source.m_current = m_plot;
        m_source.m_variable = m_source.Scalar(0);
        m_bar = std::make_unique<CXyPlotToolBarWnd>(m_source);
        ASSERT_TRUE(m_bar->CreateBar(&m_frame, CRect(0, 0, 1100, 30), 1, &m_frame));
        m_bar->SetCommandRunner([this](UINT id) { m_run.push_back(id); });
    }
    void TearDown() override
    {
        m_bar.reset();
        m_frame.DestroyWindow();
        m_host.Uninstall();
    }
    void Narrow(int width) { m_bar->MoveWindow(0, 0, width, m_bar->GetBarHeight()); }
    bool Shown(UINT id)
    {
        CWnd& control = id == CToolBarXyPlot::kPlotCombo || id == CToolBarXyPlot::kVariableCombo
                            ? static_cast<CWnd&>(m_bar->GetCombo(id))
                            : static_cast<CWnd&>(m_bar->GetLabel(id));
        return control.IsWindowVisible() != FALSE;
    }

    CHeadlessHost m_host;
    CDialog m_frame{kXyFrameTemplate};
    CXyPlotsOfOurOwn m_source;
    CObjManNode* m_plot = nullptr;
    std::unique_ptr<CXyPlotToolBarWnd> m_bar;
    std::vector<UINT> m_run;
};

TEST_F(CXyPlotToolBarWndTest, TheStripHoldsTheCommandsWithTheListsOnTheirSlots)
{
    const std::vector<TChevButton> buttons = CXyPlotToolBarWnd::MakeButtons(50, 40);
    ASSERT_EQ(buttons.size(), CToolBarXyPlot::GetButtons().size());
    // The slots of the labels and lists are separators named by the controls.
    const struct
    {
        std::size_t index;
        TChevButton button;
    } slots[] = {{23, {CToolBarXyPlot::kVariableLabel, true, 50}},
                 {24, {CToolBarXyPlot::kVariableCombo, true, CXyPlotToolBarWnd::kComboWidth}},
                 {26, {CToolBarXyPlot::kPlotLabel, true, 40}},
                 {27, {CToolBarXyPlot::kPlotCombo, true, CXyPlotToolBarWnd::kComboWidth}},
                 {0, {33099, false, 0}},
                 {1, {0, true, 0}},
                 {12, {33111, false, 0}}};
    for (const auto& slot : slots)
        EXPECT_EQ(buttons[slot.index], slot.button) << slot.index;

    // Wide enough: no chevron, every list and label shown, the lists filled and selected.
    EXPECT_FALSE(m_bar->GetChevBar().IsChevronShown());
    for (const UINT id : {CToolBarXyPlot::kPlotCombo, CToolBarXyPlot::kVariableCombo,
                          CToolBarXyPlot::kPlotLabel, CToolBarXyPlot::kVariableLabel})
        EXPECT_TRUE(Shown(id)) << id;
    CComboBox& plots = m_bar->GetCombo(CToolBarXyPlot::kPlotCombo);
    ASSERT_EQ(plots.GetCount(), 2);
    EXPECT_EQ(plots.GetCurSel(), 0);
    EXPECT_EQ(m_bar->GetCombo(CToolBarXyPlot::kVariableCombo).GetCount(), 2);
    CString text;
    m_bar->GetLabel(CToolBarXyPlot::kPlotLabel).GetWindowText(text);
    EXPECT_EQ(text, " XY Plot: ");

    // A choice in a list on the strip reaches the model.
    (void)plots.SetCurSel(1);
    m_bar->GetStrip().SendMessage(WM_COMMAND, MAKEWPARAM(CToolBarXyPlot::kPlotCombo, CBN_SELCHANGE),
                                  reinterpret_cast<LPARAM>(plots.GetSafeHwnd()));
    EXPECT_EQ(m_source.m_current, m_source.m_plots.GetChild(1));

    // A button of the strip runs its command through the frame.
    CChevToolBar& strip = m_bar->GetStrip();
    const CRect options = strip.GetItemRect(strip.CommandToIndex(33111));
    ASSERT_TRUE(CHeadlessHost::MouseUp(strip, options.CenterPoint()));
    EXPECT_EQ(m_run, std::vector<UINT>{33111});

    // Every button of the strip has a tip; the pointer resting on one shows it.
    for (const TChevButton& button : buttons)
    {
        if (!button.separator)
        {
            EXPECT_FALSE(CToolBarXyPlot::GetButtonTip(button.command).IsEmpty()) << button.command;
        }
    }
    strip.SendMessage(WM_MOUSEMOVE, 0,
                      MAKELPARAM(options.CenterPoint().x, options.CenterPoint().y));
    EXPECT_EQ(strip.GetShownTip(), "Line Style Options");
}

TEST_F(CXyPlotToolBarWndTest, ANarrowFrameMovesTheCutOffToolsAndListsIntoThePopup)
{
    // Cut inside the plot list: it hides on the strip; the variable list stays.
    const int ideal = m_bar->GetStrip().GetIdealWidth();
    Narrow(ideal - 40);
    EXPECT_TRUE(m_bar->GetChevBar().IsChevronShown());
    EXPECT_FALSE(Shown(CToolBarXyPlot::kPlotCombo));
    EXPECT_TRUE(Shown(CToolBarXyPlot::kVariableCombo));

    // Narrower: the popup takes the cut-off buttons and both lists, not the shown ones.
    Narrow(300);
    m_bar->GetChevBar().OnChevronPushed();
    CChevDrop* drop = m_bar->GetChevBar().GetDrop();
    ASSERT_NE(drop, nullptr);
    ASSERT_TRUE(drop->IsWindowVisible());
    EXPECT_EQ(drop->GetParent(), &m_frame) << "made where it can show";
    // Wider than what is right of the chevron: moved left to lie inside the frame.
    m_frame.MoveWindow(0, 0, 500, 600);
    m_bar->GetChevBar().OnChevronPushed();
    CRect popup;
    drop->GetWindowRect(&popup);
    m_frame.ScreenToClient(&popup);
    CRect area;
    m_frame.GetClientRect(&area);
    EXPECT_GE(popup.left, area.left);
    EXPECT_TRUE(popup.right <= area.right || popup.left == area.left) << popup.right;
    EXPECT_LT(popup.left, 300 - CChevBar::kChevronWidth) << "not under the chevron";
    CChevToolBar& inner = *drop->GetInnerBar();
    CComboBox& plots = m_bar->GetCombo(CToolBarXyPlot::kPlotCombo);
    EXPECT_EQ(plots.GetParent(), &inner);
    EXPECT_GE(inner.CommandToIndex(CToolBarXyPlot::kPlotCombo), 0);
    EXPECT_GE(inner.CommandToIndex(CToolBarXyPlot::kVariableCombo), 0);
    EXPECT_LT(inner.CommandToIndex(33099), 0) << "the first button is shown on the strip";
    EXPECT_GE(inner.CommandToIndex(33149), 0);
    EXPECT_FALSE(inner.GetButton(0).separator && inner.GetButton(0).command == 0);

    // A choice in the popup's plot list reaches the model and closes the popup, the list
    // back on the strip.
    (void)plots.SetCurSel(1);
    plots.GetParent()->SendMessage(WM_COMMAND,
                                   MAKEWPARAM(CToolBarXyPlot::kPlotCombo, CBN_SELCHANGE),
                                   reinterpret_cast<LPARAM>(plots.GetSafeHwnd()));
    EXPECT_EQ(m_source.m_current, m_source.m_plots.GetChild(1));
    EXPECT_FALSE(drop->IsWindowVisible());
    EXPECT_EQ(plots.GetParent(), &m_bar->GetStrip());

    // A button of the popup runs its command and closes it.
    m_bar->GetChevBar().OnChevronPushed();
    ASSERT_TRUE(drop->IsWindowVisible());
    CChevToolBar& again = *drop->GetInnerBar();
    const CRect grid = again.GetItemRect(again.CommandToIndex(33147));
    ASSERT_TRUE(CHeadlessHost::MouseUp(again, grid.CenterPoint()));
    EXPECT_EQ(m_run, std::vector<UINT>{33147});
    EXPECT_FALSE(drop->IsWindowVisible());

    // Wide again: no chevron, all shown.
    Narrow(ideal + 20);
    EXPECT_FALSE(m_bar->GetChevBar().IsChevronShown());
    EXPECT_TRUE(Shown(CToolBarXyPlot::kPlotCombo));
}

TEST(CXyPlotToolBarPicturesTest, EachButtonTakesItsFrameOfTheStripOnTheFacesColour)
{
    CHeadlessHost host;
    host.Install();
    // A strip of 16 frames, frame n grey n * 10 with its top left pixel clear (magenta).
    const int frames = 16;
    CBitmap strip;
    ASSERT_TRUE(strip.CreateCompatibleBitmap(nullptr, frames * 16, 16));
    for (int y = 0; y < 16; ++y)
    {
        std::vector<std::uint32_t> row(static_cast<std::size_t>(frames) * 16);
        for (int x = 0; x < frames * 16; ++x)
        {
            const std::uint32_t grey = static_cast<std::uint32_t>(x / 16 * 10);
            row[static_cast<std::size_t>(x)] =
                x % 16 == 0 && y == 0 ? 0xFF00FFu : (grey << 16) | (grey << 8) | grey;
        }
        strip.WriteRowRgb(y, row.data(), nullptr);
    }
    AddResourceBitmap(CXyPlotToolBarWnd::kButtonsBitmap, strip);
    RegisterXyFrameTemplate();
    CDialog frame(kXyFrameTemplate);
    ASSERT_TRUE(frame.Create(kXyFrameTemplate));
    CXyPlotsOfOurOwn source;
    {
        CXyPlotToolBarWnd bar(source);
        ASSERT_TRUE(bar.CreateBar(&frame, CRect(0, 0, 300, 30), 1, &frame));
        const COLORREF face = GetSysColor(COLOR_BTNFACE);
        const std::uint32_t faceRgb = (std::uint32_t{GetRValue(face)} << 16) |
                                      (std::uint32_t{GetGValue(face)} << 8) | GetBValue(face);
        // The commands in the strip's order: the first, one in the middle, the last.
        const struct
        {
            UINT command;
            std::uint32_t grey;
        } cases[] = {{33099, 0}, {33111, 8 * 10}, {33149, 15 * 10}};
        std::vector<std::uint32_t> row(16);
        for (const auto& c : cases)
        {
            const CBitmap* picture = bar.GetStrip().GetButtonPicture(c.command);
            ASSERT_NE(picture, nullptr) << c.command;
            picture->ReadRowRgb(0, row.data());
            EXPECT_EQ(row[0] & 0xFFFFFFu, faceRgb) << c.command;
            EXPECT_EQ(row[1] & 0xFFFFFFu, (c.grey << 16) | (c.grey << 8) | c.grey) << c.command;
        }
        // The popup's strip shows the same pictures.
        bar.GetChevBar().OnChevronPushed();
        ASSERT_NE(bar.GetChevBar().GetDrop(), nullptr);
        EXPECT_EQ(bar.GetChevBar().GetDrop()->GetInnerBar()->GetButtonPicture(33149),
                  bar.GetStrip().GetButtonPicture(33149));
    }
    AddResourceBitmap(CXyPlotToolBarWnd::kButtonsBitmap, CBitmap());
    frame.DestroyWindow();
    host.Uninstall();
}

TEST_F(CXyPlotToolBarWndTest, TheListsFollowTheDocumentsHints)
{
    CComboBox& plots = m_bar->GetCombo(CToolBarXyPlot::kPlotCombo);
    (void)m_source.AddPlot("XY Plot3");
    struct TCase
    {
        std::uint32_t hint;
        int count;
    };
    // A selection hint selects only; a plots or document hint lists the plots anew.
    m_source.m_current = m_source.m_plots.GetChild(1);
    const TCase cases[] = {{0x800000, 2}, {0x200000, 3}, {0x8000, 3}};
    for (const TCase& c : cases)
    {
        m_bar->OnUpdate(nullptr, c.hint);
        EXPECT_EQ(plots.GetCount(), c.count) << std::hex << c.hint;
        EXPECT_EQ(plots.GetCurSel(), 1) << std::hex << c.hint;
    }
    // Without a current plot the variable list is off.
    m_source.m_current = nullptr;
    m_bar->OnUpdate(nullptr, 0x800000);
    EXPECT_FALSE(m_bar->GetCombo(CToolBarXyPlot::kVariableCombo).IsWindowEnabled());
    EXPECT_EQ(plots.GetCurSel(), -1);
}

} // namespace
