// Dialogs on the wxWidgets back end follow their collapsible groups: hidden, such a group takes
// no room, so the dialog shrinks and grows back as it goes and returns (a resizable one keeps
// the size the user gave it). Every other hidden control keeps its room, a placeholder hidden
// by its template or by code included, and a window made by code outside the layout moves
// nothing when it is shown. A control laid over another takes its place and no room of its own.
#include "platform/wx/CWxDialogBuilder.h"
#include "platform/wx/CWxHost.h"

#include "platform/window/CDialog.h"
#include "platform/window/CDialogTemplate.h"
#include "platform/window/CPropertyPage.h"
#include "platform/window/CPropertySheet.h"

#include "tests/platform/wx/WxTestApp.h"
#include "tests/ui/DialogGuiTestSupport.h"

#include <gtest/gtest.h>

#include <wx/generic/stattextg.h>
#include <wx/wx.h>

#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace
{
constexpr int kUpper = 20;
constexpr int kLower = 30;

/// A column of a check box and two collapsible groups, "Upper" with two rows and "Lower" with
/// one; `style` and `extra` (controls appended to "Upper") vary it.
CDialogTemplate LayoutTemplate(const std::string& style, const std::string& extra = "")
{
    const std::string json = R"({"id": 9101, "caption": "Layout", "style": [)" + style +
                             R"(], "grid": {"columns": 1, "growColumns": [0]}, "controls": [
        {"id": 10, "kind": "check", "text": "First"},
        {"id": 20, "kind": "group", "text": "Upper", "collapsible": true,
         "grid": {"columns": 2, "growColumns": [1]},
         "controls": [
           {"id": 21, "kind": "static", "text": "A", "at": [0, 0]},
           {"id": 22, "kind": "edit", "at": [0, 1]},
           {"id": 23, "kind": "static", "text": "B", "at": [1, 0]},
           {"id": 24, "kind": "edit", "at": [1, 1]})" +
                             extra + R"(]},
        {"id": 30, "kind": "group", "text": "Lower", "collapsible": true,
         "grid": {"columns": 2, "growColumns": [1]},
         "controls": [
           {"id": 31, "kind": "static", "text": "C", "at": [0, 0]},
           {"id": 32, "kind": "edit", "at": [0, 1]}]}],
      "buttons": {"side": "bottom", "controls": [
        {"id": 1, "kind": "button", "text": "OK", "style": ["default"]},
        {"id": 2, "kind": "button", "text": "Cancel"}]}})";
    return CDialogTemplate::Parse(json, "inline");
}

constexpr const char* kFixed = R"("caption", "sysmenu", "modalframe")";
constexpr const char* kResizable = R"("caption", "sysmenu", "thickframe")";

wxWindow* Widget(CWnd& dlg, int id)
{
    return CWxHost::WindowOf(dlg.GetDlgItem(id)->GetPeer());
}

int ClientHeight(CWnd& dlg)
{
    return CWxHost::WindowOf(dlg.GetPeer())->GetClientSize().y;
}

void Show(CWnd& dlg, const std::vector<int>& ids, bool show)
{
    for (int id : ids)
        dlg.GetDlgItem(id)->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

class CWxDialogLayoutGuiTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(StartWxForTests()); }
};
} // namespace

TEST_F(CWxDialogLayoutGuiTest, ACollapsibleGroupTakesNoRoomWhileHidden)
{
    const struct
    {
        const char* name;
        std::vector<int> hidden;
    } cases[] = {
        {"the upper group with its controls", {kUpper, 21, 22, 23, 24}},
        {"the upper group alone", {kUpper}},
        {"the lower group", {kLower, 31, 32}},
        {"both groups", {kUpper, kLower}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CDialog dlg;
        ASSERT_TRUE(dlg.CreateIndirect(LayoutTemplate(kFixed)));
        const int height = ClientHeight(dlg);
        const int okTop = Widget(dlg, IDOK)->GetPosition().y;

        Show(dlg, c.hidden, false);
        EXPECT_LT(ClientHeight(dlg), height);
        EXPECT_LT(Widget(dlg, IDOK)->GetPosition().y, okTop) << "the buttons move up";

        Show(dlg, c.hidden, true);
        EXPECT_EQ(ClientHeight(dlg), height);
        EXPECT_EQ(Widget(dlg, IDOK)->GetPosition().y, okTop);
        dlg.DestroyWindow();
    }
}

TEST_F(CWxDialogLayoutGuiTest, TheLowerGroupTakesThePlaceOfAHiddenUpperOne)
{
    CDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(LayoutTemplate(kFixed)));
    const int upperTop = Widget(dlg, kUpper)->GetPosition().y;
    ASSERT_GT(Widget(dlg, kLower)->GetPosition().y, upperTop);
    Show(dlg, {kUpper, 21, 22, 23, 24}, false);
    // Only the gap between two rows stays of the hidden group (3 dialog units).
    const int rowGap = CWxHost::WindowOf(dlg.GetPeer())->ConvertDialogToPixels(wxSize(0, 3)).y;
    EXPECT_GE(Widget(dlg, kLower)->GetPosition().y, upperTop);
    EXPECT_LE(Widget(dlg, kLower)->GetPosition().y, upperTop + rowGap);
    dlg.DestroyWindow();
}

TEST_F(CWxDialogLayoutGuiTest, OtherHiddenControlsKeepTheirRoom)
{
    // A placeholder hidden by its template, or hidden by code before a window is laid over
    // it, holds its place: nothing moves and the dialog keeps its size.
    CDialog plain;
    ASSERT_TRUE(plain.CreateIndirect(LayoutTemplate(kFixed)));
    CDialog withHidden;
    ASSERT_TRUE(withHidden.CreateIndirect(
        LayoutTemplate(kFixed, R"(, {"id": 25, "kind": "frame", "at": [2, 1], "size": [40, 30],
                      "hidden": true})")));
    EXPECT_GT(ClientHeight(withHidden), ClientHeight(plain)) << "the hidden frame has its row";
    const int height = ClientHeight(withHidden);
    const int lowerTop = Widget(withHidden, kLower)->GetPosition().y;
    const wxRect frame = Widget(withHidden, 25)->GetRect();

    const struct
    {
        const char* name;
        std::vector<int> ids;
        bool show;
    } steps[] = {
        {"the placeholder shown", {25}, true},
        {"the placeholder hidden again", {25}, false},
        {"a row of a group hidden", {23, 24}, false},
        {"the row shown again", {23, 24}, true},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.name);
        Show(withHidden, step.ids, step.show);
        EXPECT_EQ(ClientHeight(withHidden), height);
        EXPECT_EQ(Widget(withHidden, kLower)->GetPosition().y, lowerTop);
        EXPECT_EQ(Widget(withHidden, 25)->GetRect(), frame);
    }
    plain.DestroyWindow();
    withHidden.DestroyWindow();
}

TEST_F(CWxDialogLayoutGuiTest, AWindowMadeByCodeAppearsWhereItWasPut)
{
    // A view made over a placeholder is no part of the layout: showing it refits nothing.
    CDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(LayoutTemplate(kFixed)));
    ASSERT_NO_FATAL_FAILURE(ShowOnScreen(dlg));
    const wxSize size = CWxHost::WindowOf(dlg.GetPeer())->GetClientSize();
    const int okTop = Widget(dlg, IDOK)->GetPosition().y;
    const CRect place(10, 12, 90, 72);
    CWnd view;
    ASSERT_TRUE(view.Create(nullptr, "", WS_CHILD, place, &dlg, 4242));
    view.ShowWindow(SW_SHOW);
    wxWindow* widget = CWxHost::WindowOf(view.GetPeer());
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(widget->IsShown());
    EXPECT_EQ(widget->GetRect(), wxRect(10, 12, 80, 60));
    EXPECT_EQ(CWxHost::WindowOf(dlg.GetPeer())->GetClientSize(), size);
    EXPECT_EQ(Widget(dlg, IDOK)->GetPosition().y, okTop);
    view.DestroyWindow();
    dlg.DestroyWindow();
}

TEST_F(CWxDialogLayoutGuiTest, AResizableDialogKeepsTheSizeTheUserGaveIt)
{
    CDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(LayoutTemplate(kResizable)));
    wxWindow* top = CWxHost::WindowOf(dlg.GetPeer());
    const wxSize enlarged = top->GetClientSize() + wxSize(40, 60);
    top->SetClientSize(enlarged);
    Show(dlg, {kUpper, 21, 22, 23, 24}, false);
    EXPECT_EQ(top->GetClientSize(), enlarged);
    Show(dlg, {kUpper, 21, 22, 23, 24}, true);
    EXPECT_EQ(top->GetClientSize(), enlarged);
    dlg.DestroyWindow();
}

TEST_F(CWxDialogLayoutGuiTest, AControlLaidOverAnotherTakesItsPlaceAndNoRowOfItsOwn)
{
    const struct
    {
        const char* name;
        int base;
        std::string over;
        bool stretches;
    } cases[] = {
        {"an edit over an edit", 24, R"(, {"id": 26, "kind": "edit", "over": 24, "hidden": true})",
         true},
        {"a check box over a label", 23,
         R"(, {"id": 26, "kind": "check", "text": "Instead", "over": 23, "hidden": true})", false},
    };
    CDialog plain;
    ASSERT_TRUE(plain.CreateIndirect(LayoutTemplate(kFixed)));
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CDialog dlg;
        ASSERT_TRUE(dlg.CreateIndirect(LayoutTemplate(kFixed, c.over)));
        const int height = ClientHeight(dlg);
        const int lowerTop = Widget(dlg, kLower)->GetPosition().y;
        EXPECT_EQ(height, ClientHeight(plain)) << "no row is added for the hidden one";
        EXPECT_EQ(lowerTop, Widget(plain, kLower)->GetPosition().y);
        const wxRect place = Widget(dlg, c.base)->GetRect();

        Show(dlg, {c.base}, false);
        Show(dlg, {26}, true);
        const wxRect over = Widget(dlg, 26)->GetRect();
        EXPECT_EQ(over.x, place.x);
        if (c.stretches)
            EXPECT_EQ(over, place);
        else
            EXPECT_LE(std::abs((over.y + over.height / 2) - (place.y + place.height / 2)), 1);
        EXPECT_EQ(ClientHeight(dlg), height);
        EXPECT_EQ(Widget(dlg, kLower)->GetPosition().y, lowerTop);
        EXPECT_EQ(Widget(dlg, 22)->GetRect().y, Widget(plain, 22)->GetRect().y);

        Show(dlg, {26}, false);
        Show(dlg, {c.base}, true);
        EXPECT_EQ(Widget(dlg, c.base)->GetRect(), place);
        EXPECT_EQ(ClientHeight(dlg), height);
        dlg.DestroyWindow();
    }
    plain.DestroyWindow();
}

namespace
{
constexpr int kAbove = 10;
constexpr int kPlace = 40;
constexpr int kBelow = 50;

/// A sheet's page with a check box, a hidden placeholder and a label below it.
class CPlacePage : public CPropertyPage
{
public:
    CPlacePage()
        : m_tpl(CDialogTemplate::Parse(R"({"id": 9102, "caption": "Mode", "style": ["child"],
            "grid": {"columns": 2, "growColumns": [1]}, "controls": [
              {"id": 10, "kind": "check", "text": "Above", "span": [1, 2]},
              {"id": 40, "kind": "static", "text": "", "span": [1, 2], "hidden": true},
              {"id": 50, "kind": "static", "text": "Below", "span": [1, 2]}]})",
                                       "inline"))
    {
    }
    const CDialogTemplate* GetDialogTemplate() override { return &m_tpl; }

private:
    CDialogTemplate m_tpl;
};

/// A panel of `rows` rows of a label and an edit `width` dialog units wide.
CDialogTemplate PanelTemplate(int rows, int width)
{
    std::string controls;
    for (int row = 0; row < rows; ++row)
    {
        controls += std::string(row ? ", " : "") + R"({"id": )" + std::to_string(100 + 2 * row) +
                    R"(, "kind": "static", "text": "Field"}, {"id": )" +
                    std::to_string(101 + 2 * row) + R"(, "kind": "edit", "size": [)" +
                    std::to_string(width) + ", 12]}";
    }
    return CDialogTemplate::Parse(
        R"({"id": 9103, "caption": "", "style": ["child"], "grid": {"columns": 2, "growColumns": [1]},
            "controls": [)" +
            controls + "]}",
        "inline");
}

/// Makes a panel over the page's placeholder, as a page's panels are made.
void PlacePanel(CDialog& panel, const CDialogTemplate& tpl, CWnd& page)
{
    ASSERT_TRUE(panel.CreateIndirect(tpl, &page));
    ASSERT_TRUE(panel.MoveOntoControl(&page, kPlace));
}

/// Shows `shown` of the panels and hides the others, as a page switching modes does.
void ShowOnly(CDialog& page, std::initializer_list<CDialog*> panels, CDialog* shown)
{
    for (CDialog* panel : panels)
        panel->ShowWindow(panel == shown ? SW_SHOW : SW_HIDE);
    page.Relayout();
    (void)WaitFor([] { return false; }, 0);
}
} // namespace

TEST_F(CWxDialogLayoutGuiTest, PanelsOverOnePlaceholderShareItsWholeSlot)
{
    // Alternate panels of a sheet's page lie over one placeholder: whichever is shown fills
    // the slot between the controls above and below it, from the page's left edge to its right,
    // however much larger than the others it is, and a panel made after the sheet appeared
    // gets the same slot.
    CPropertySheet sheet("Panels");
    CPlacePage page;
    sheet.AddPage(&page);
    ASSERT_TRUE(sheet.CreateSheet(nullptr, TRUE));
    ASSERT_NO_FATAL_FAILURE(ShowOnScreen(sheet));
    const CDialogTemplate smallTpl = PanelTemplate(1, 40);
    const CDialogTemplate largeTpl = PanelTemplate(6, 260);
    CDialog small;
    CDialog large;
    ASSERT_NO_FATAL_FAILURE(PlacePanel(small, smallTpl, page));
    ASSERT_NO_FATAL_FAILURE(PlacePanel(large, largeTpl, page));
    CDialog later;

    wxWindow* pageWindow = CWxHost::WindowOf(page.GetPeer());
    const int rowGap = pageWindow->ConvertDialogToPixels(wxSize(0, 3)).y;
    const struct
    {
        const char* name;
        CDialog* shown;
    } steps[] = {
        {"the small panel", &small},
        {"the large panel", &large},
        {"the small panel again", &small},
        {"a panel made later", &later},
    };
    std::optional<wxRect> slot;
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.name);
        if (step.shown == &later)
        {
            ASSERT_NO_FATAL_FAILURE(PlacePanel(later, PanelTemplate(8, 320), page));
        }
        ShowOnly(page, {&small, &large, &later}, step.shown);
        wxWindow* panel = CWxHost::WindowOf(step.shown->GetPeer());
        ASSERT_NE(panel, nullptr);
        // The notebook gives its page the new size once the display has allotted it.
        (void)WaitFor([&] { return panel->GetRect().GetRight() < pageWindow->GetClientSize().x; },
                      3);
        const wxRect above = Widget(page, kAbove)->GetRect();
        const wxRect below = Widget(page, kBelow)->GetRect();
        ASSERT_TRUE(panel->IsShown());
        const wxRect rect = panel->GetRect();
        EXPECT_EQ(rect.x, above.x) << "the slot begins at the page's left edge";
        EXPECT_GE(rect.y, above.GetBottom() + 1);
        EXPECT_LE(rect.y, above.GetBottom() + 1 + rowGap) << "no band above the panel";
        EXPECT_LE(rect.GetBottom(), below.y) << "the panel stays above the control below";
        const wxSize needed = panel->GetEffectiveMinSize();
        EXPECT_GE(rect.width, needed.x) << "the panel is not cut";
        EXPECT_GE(rect.height, needed.y);
        EXPECT_LE(rect.GetRight(), pageWindow->GetClientSize().x - 1) << "inside the page";
        const wxRect pageRect = pageWindow->GetScreenRect();
        const wxRect book = pageWindow->GetParent()->GetScreenRect();
        EXPECT_TRUE(book.Contains(pageRect)) << "the page fits its notebook";
        if (step.shown != &later)
        {
            // Until a larger panel comes, every alternate has the very same place.
            if (slot)
            {
                EXPECT_EQ(rect, *slot);
            }
            slot = rect;
        }
    }
    if (auto path = KeptPicturePath("panels.png"))
    {
        (void)WaitFor([] { return false; }, 1);
        CaptureWindow(*CWxHost::WindowOf(sheet.GetPeer()), path->string().c_str());
    }
    for (CDialog* panel : {&small, &large, &later})
        panel->DestroyWindow();
    sheet.DestroyWindow();
}

TEST_F(CWxDialogLayoutGuiTest, ACaptionCompletedWithItsUnitIsNotCutOff)
{
    // A caption whose "%s" the dialog's code fills in (a unit) takes the room its whole text
    // needs, in a dialog of its own and in a panel over a sheet's page; the field beside it
    // moves to make room. Any other label keeps the room its template text gave it.
    const CDialogTemplate tpl = CDialogTemplate::Parse(
        R"json({"id": 9104, "caption": "Units", "style": ["caption", "sysmenu", "modalframe"],
            "grid": {"columns": 2, "growColumns": [1]}, "controls": [
              {"id": 60, "kind": "static", "text": "dx (%s)"},
              {"id": 61, "kind": "edit", "size": [40, 12]},
              {"id": 62, "kind": "static", "text": "Status", "span": [1, 2]}]})json",
        "inline");
    const CString completed = "dx (W/(m K) per mm)";
    const auto textWidth = [](wxWindow* label)
    { return label->GetTextExtent(label->GetLabel()).x; };

    CDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(tpl));
    const wxSize before = CWxHost::WindowOf(dlg.GetPeer())->GetClientSize();
    const wxRect status = Widget(dlg, 62)->GetRect();
    dlg.SetDlgItemText(60, completed);
    wxWindow* caption = Widget(dlg, 60);
    EXPECT_GE(caption->GetSize().x, textWidth(caption));
    EXPECT_GT(Widget(dlg, 61)->GetPosition().x, caption->GetRect().GetRight());
    EXPECT_GE(CWxHost::WindowOf(dlg.GetPeer())->GetClientSize().x, before.x);
    const wxSize grown = CWxHost::WindowOf(dlg.GetPeer())->GetClientSize();
    dlg.SetDlgItemText(62, "A status line far longer than the dialog is wide, which is cut");
    EXPECT_EQ(CWxHost::WindowOf(dlg.GetPeer())->GetClientSize(), grown);
    EXPECT_EQ(Widget(dlg, 62)->GetRect().height, status.height);
    dlg.DestroyWindow();

    CPropertySheet sheet("Units");
    CPlacePage page;
    sheet.AddPage(&page);
    ASSERT_TRUE(sheet.CreateSheet(nullptr, TRUE));
    ASSERT_NO_FATAL_FAILURE(ShowOnScreen(sheet));
    CDialogTemplate child = tpl;
    child.m_style = WS_CHILD;
    CDialog panel;
    ASSERT_NO_FATAL_FAILURE(PlacePanel(panel, child, page));
    panel.ShowWindow(SW_SHOW);
    panel.SetDlgItemText(60, completed);
    (void)WaitFor([] { return false; }, 0);
    caption = Widget(panel, 60);
    EXPECT_GE(caption->GetSize().x, textWidth(caption));
    EXPECT_GT(Widget(panel, 61)->GetPosition().x, caption->GetRect().GetRight());
    wxWindow* panelWindow = CWxHost::WindowOf(panel.GetPeer());
    EXPECT_GE(panelWindow->GetSize().x, panelWindow->GetEffectiveMinSize().x) << "not cut";
    EXPECT_LE(Widget(panel, 61)->GetRect().GetRight(), panelWindow->GetClientSize().x - 1);
    panel.DestroyWindow();
    sheet.DestroyWindow();
}

namespace
{
/// A bar-like template: `top` goes before its controls' list (a size, say), `controls` into it
/// and `buttons` (a whole "buttons" entry) after it.
CDialogTemplate MeasuredTemplate(const std::string& top, const std::string& controls,
                                 const std::string& buttons = "")
{
    return CDialogTemplate::Parse(R"({"id": 9102, "caption": "Bar", "style": ["caption", "sysmenu",
        "popup"], )" + top + R"("grid": {"columns": 1, "growColumns": [0]}, "controls": [)" +
                                      controls + "]" + buttons + "}",
                                  "inline");
}

// Rows of the shapes the program's bars are made of.
constexpr const char* kEditRow = R"({"id": -1, "kind": "group", "text": "",
    "grid": {"columns": 2, "growColumns": [1]}, "controls": [
      {"id": 11, "kind": "static", "text": " Position (%s) :", "size": [70, 10]},
      {"id": 12, "kind": "edit", "size": [60, 12]}]})";
constexpr const char* kSlider = R"({"id": 13, "kind": "slider", "size": [140, 16]})";
constexpr const char* kRadioRow = R"({"id": -1, "kind": "group", "text": "Normal",
    "grid": {"columns": 3}, "controls": [
      {"id": 14, "kind": "radio", "text": "&X", "style": ["group"], "size": [22, 12]},
      {"id": 15, "kind": "radio", "text": "&Y", "size": [22, 12]},
      {"id": 16, "kind": "check", "text": "R", "style": ["pushlike"], "size": [22, 14]}]})";
constexpr const char* kHiddenRow = R"({"id": -1, "kind": "group", "text": "",
    "grid": {"columns": 2, "growColumns": [0]}, "controls": [
      {"id": 17, "kind": "combo", "style": ["dropdownlist"], "size": [80, 12], "hidden": true},
      {"id": 18, "kind": "button", "text": "...", "size": [16, 12], "hidden": true}]})";
constexpr const char* kHiddenButtons = R"(, "buttons": {"side": "bottom", "controls": [
      {"id": 1, "kind": "button", "text": "OK", "style": ["default"], "hidden": true},
      {"id": 2, "kind": "button", "text": "&Close", "hidden": true}]})";
} // namespace

TEST_F(CWxDialogLayoutGuiTest, AWindowMeasuredFromItsTemplateIsAsHighAsTheOneMadeFromIt)
{
    // Every control given both sides by its template: the height found without widgets is the
    // height of the window made, hidden rows and buttons that keep their room included.
    const std::string all =
        std::string(kEditRow) + ", " + kSlider + ", " + kRadioRow + ", " + kHiddenRow;
    const struct
    {
        const char* name;
        std::string top;
        std::string controls;
        std::string buttons;
    } cases[] = {
        {"one slider", "", kSlider, ""},
        {"rows in groups with and without a label", "", all, ""},
        {"hidden buttons along the bottom", "", all, kHiddenButtons},
        {"a template higher than its controls", R"("size": [180, 160], )", all, ""},
        {"a shown collapsible group", "",
         std::string(kSlider) + R"(, {"id": 20, "kind": "group", "text": "", "collapsible": true,
             "grid": {"columns": 1}, "controls": [
               {"id": 21, "kind": "check", "text": "Clip", "size": [30, 12]}]})",
         ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const CDialogTemplate tpl = MeasuredTemplate(c.top, c.controls, c.buttons);
        const std::optional<int> measured = CWxDialogBuilder::MeasureWindowHeight(tpl, nullptr);
        ASSERT_TRUE(measured);
        CDialog dlg;
        ASSERT_TRUE(dlg.CreateIndirect(tpl));
        EXPECT_EQ(*measured, CWxHost::WindowOf(dlg.GetPeer())->GetSize().y);
        dlg.DestroyWindow();
    }
}

TEST_F(CWxDialogLayoutGuiTest, AWindowWhoseHeightTheToolkitChoosesIsNotMeasured)
{
    const struct
    {
        const char* name;
        std::string controls;
        std::string buttons;
    } cases[] = {
        {"a control without a size", R"({"id": 30, "kind": "check", "text": "Clip"})", ""},
        {"a control without a height", R"({"id": 30, "kind": "slider", "size": [80, 0]})", ""},
        {"one inside a group", R"({"id": -1, "kind": "group", "text": "", "controls": [
             {"id": 30, "kind": "static", "text": "Slow"}]})",
         ""},
        {"a spin button", R"({"id": 30, "kind": "spin", "size": [10, 14]})", ""},
        {"a hidden collapsible group", R"({"id": 30, "kind": "group", "text": "",
             "collapsible": true, "hidden": true, "controls": [
               {"id": 31, "kind": "check", "text": "Clip", "size": [30, 12]}]})",
         ""},
        {"a control laid over another", R"({"id": 30, "kind": "edit", "size": [60, 12]},
             {"id": 31, "kind": "combo", "style": ["dropdownlist"], "size": [60, 12],
              "over": 30})",
         ""},
        {"buttons at the side", kSlider, R"(, "buttons": {"side": "right", "controls": [
             {"id": 1, "kind": "button", "text": "OK"}]})"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(CWxDialogBuilder::MeasureWindowHeight(
            MeasuredTemplate("", c.controls, c.buttons), nullptr));
    }
    // Nothing it made to measure is left behind.
    EXPECT_TRUE(WaitFor([] { return wxTopLevelWindows.IsEmpty(); }, 5));
}

TEST_F(CWxDialogLayoutGuiTest, AGroupBoxWithOrWithoutALabelFramesItsControls)
{
    for (const char* label : {"", "Streamline Opacity"})
    {
        SCOPED_TRACE(label);
        CDialog dlg;
        ASSERT_TRUE(dlg.CreateIndirect(
            MeasuredTemplate("", std::string(R"({"id": -1, "kind": "group", "text": ")") + label +
                                     R"(", "grid": {"columns": 2}, "controls": [
                  {"id": 40, "kind": "check", "text": "X", "style": ["pushlike"], "size": [20, 14]},
                  {"id": 41, "kind": "slider", "size": [40, 16]}]})")));
        wxWindow* top = CWxHost::WindowOf(dlg.GetPeer());
        wxStaticBox* box = nullptr;
        for (wxWindow* child : top->GetChildren())
            if (auto* found = dynamic_cast<wxStaticBox*>(child))
                box = found;
        ASSERT_TRUE(box);
        ASSERT_NO_FATAL_FAILURE(ShowOnScreen(dlg));
        const wxRect frame = box->GetScreenRect();
        for (const int id : {40, 41})
        {
            const wxRect control = Widget(dlg, id)->GetScreenRect();
            EXPECT_TRUE(frame.Contains(control))
                << id << " at " << control.x << "," << control.y << " " << control.width << "x"
                << control.height << " outside " << frame.x << "," << frame.y << " " << frame.width
                << "x" << frame.height;
        }
        // The label's line is above the controls.
        EXPECT_GT(Widget(dlg, 40)->GetScreenRect().y, frame.y);
        dlg.DestroyWindow();
    }
}

TEST_F(CWxDialogLayoutGuiTest, ALabelLooksAsTheToolkitsOwnLabelDoes)
{
    // A label keeps the toolkit's answer about its look: the same font and colours as a
    // label of the toolkit's own beside it, and the same size for the same text.
    CDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(MeasuredTemplate(
        "", R"({"id": 50, "kind": "static", "text": "Slow"}, {"id": 51, "kind": "slider",
             "size": [40, 16]})")));
    wxWindow* top = CWxHost::WindowOf(dlg.GetPeer());
    auto* own = new wxGenericStaticText(top, wxID_ANY, "Slow");
    wxWindow* label = Widget(dlg, 50);
    for (int pass = 0; pass < 2; ++pass)
    {
        SCOPED_TRACE(pass == 0 ? "as made" : "asked again");
        EXPECT_EQ(label->GetFont(), own->GetFont());
        EXPECT_EQ(label->GetForegroundColour(), own->GetForegroundColour());
        EXPECT_EQ(label->GetBackgroundColour(), own->GetBackgroundColour());
        EXPECT_EQ(label->GetBestSize(), own->GetBestSize());
    }
    dlg.DestroyWindow();
}
