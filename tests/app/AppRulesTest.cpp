// The application's small rules, each a table: the message-box icon, the colour table by kind,
// the font kinds and the type menus' item states and results.
#include "app/AppColors.h"
#include "app/AppFonts.h"
#include "app/CAppProfile.h"
#include "app/MessageBoxPolicy.h"
#include "app/TypeMenus.h"

#include "platform/IUiService.h"

#include <gtest/gtest.h>

namespace
{
// Checks small lookup rules against literal tables, so a deliberate change to a rule has to be
// repeated here. Most tests loop over rows of input and expected output, with SCOPED_TRACE naming
// the failing row. The tests share no state: the colour test fills a profile of its own, and the
// menu tests read their items from GetTypeMenuItems, flattened to strings by States or to lists of
// ids.
TEST(MessageBoxPolicyTest, ExclamationOnlyForTheCommonButtonSetsWithoutIcon)
{
    // The rows form three groups: button sets that gain the warning icon, with MB_DEFBUTTON2
    // surviving beside it; two sets that stay without an icon; and types that already carry one
    // and come back unchanged.
    const struct
    {
        unsigned int type;
        unsigned int expected;
    } cases[] = {
        {MB_OK, MB_OK | MB_ICONWARNING},
        {MB_OKCANCEL, MB_OKCANCEL | MB_ICONWARNING},
        {MB_YESNOCANCEL, MB_YESNOCANCEL | MB_ICONWARNING},
        {MB_YESNO, MB_YESNO | MB_ICONWARNING},
        {MB_YESNO | MB_DEFBUTTON2, MB_YESNO | MB_DEFBUTTON2 | MB_ICONWARNING},
        {MB_ABORTRETRYIGNORE, MB_ABORTRETRYIGNORE},
        {MB_RETRYCANCEL, MB_RETRYCANCEL},
        {MB_OK | MB_ICONERROR, MB_OK | MB_ICONERROR},
        {MB_YESNO | MB_ICONQUESTION, MB_YESNO | MB_ICONQUESTION},
        {MB_OKCANCEL | MB_ICONINFORMATION, MB_OKCANCEL | MB_ICONINFORMATION},
        {MB_RETRYCANCEL | MB_ICONWARNING, MB_RETRYCANCEL | MB_ICONWARNING},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(ApplyMessageBoxIcon(c.type), c.expected);
    }
}

TEST(AppColorsTest, KindsReadTheProfileOrTheFixedTable)
{
    CAppProfile profile;
    // Distinct values in every slot, so a kind read from the wrong slot shows.
    for (std::size_t i = 0; i < profile.m_viewColors.size(); ++i)
        profile.m_viewColors[i] = RGB(1, 0, static_cast<unsigned>(i));
    for (std::size_t i = 0; i < profile.m_monitorColors.size(); ++i)
        profile.m_monitorColors[i] = RGB(2, 0, static_cast<unsigned>(i));
    // Repeats the formula of the filling loops: view(9) is RGB(1, 0, 9), the content of view slot
    // 9. Red tells the two blocks apart, 1 for view and 2 for monitor.
    const auto view = [](unsigned slot) { return RGB(1, 0, slot); };
    const auto monitor = [](unsigned slot) { return RGB(2, 0, slot); };
    // Kinds 9 to 11 have fixed colours and take no slot, so the view kinds after them read three
    // slots lower: 12 reads slot 9 and 17 reads slot 14. Among the monitor kinds several share a
    // slot, as 102, 109, 116 and 117 do with slot 2. Kinds outside the table, such as -1, expect
    // 0.
    const struct
    {
        int kind;
        COLORREF expected;
    } cases[] = {
        {0, view(0)},
        {8, view(8)},
        {9, RGB(128, 191, 191)},
        {10, RGB(224, 224, 0)},
        {11, RGB(128, 191, 191)},
        {12, view(9)},
        {15, view(12)},
        {17, view(14)},
        {18, 0},
        {100, monitor(0)},
        {113, monitor(0)},
        {101, monitor(1)},
        {115, monitor(1)},
        {102, monitor(2)},
        {109, monitor(2)},
        {116, monitor(2)},
        {117, monitor(2)},
        // The residual curves: the stored block holds pressure, X, Y, Z velocity, then
        // temperature.
        {103, monitor(7)},
        {104, monitor(3)},
        {105, monitor(4)},
        {106, monitor(5)},
        {107, monitor(6)},
        {108, RGB(255, 0, 0)},
        {110, RGB(0, 0, 200)},
        {111, 0},
        {112, RGB(155, 155, 155)},
        {114, RGB(0, 0, 96)},
        {199, 0},
        {200, RGB(164, 64, 164)},
        {211, PaletteRgb(0, 0, 0)},
        {212, PaletteRgb(0, 0, 0)},
        {215, PaletteRgb(88, 128, 88)},
        {221, RGB(192, 192, 192)},
        {227, RGB(0, 0, 200)},
        {231, RGB(192, 192, 192)},
        {234, RGB(51, 204, 255)},
        {236, RGB(51, 204, 255)},
        {238, RGB(112, 128, 144)},
        {239, 0},
        {-1, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(GetAppColor(profile, c.kind), c.expected);
    }
}

// The index is the font kind. Each kind is checked only for a few telling fields, not for its
// whole description.
TEST(AppFontsTest, SixKindsWithTheirFaces)
{
    const auto fonts = MakeAppFonts();
    EXPECT_EQ(fonts[0].face, "Arial");
    EXPECT_EQ(fonts[0].height, 10);
    // Escapement counts tenths of a degree, so 900 is text turned by 90 degrees.
    EXPECT_EQ(fonts[1].escapement, 900);
    EXPECT_TRUE(fonts[2].systemDefault);
    EXPECT_EQ(fonts[3].weight, 700);
    EXPECT_EQ(fonts[4].weight, 700);
    EXPECT_EQ(fonts[5].face, "ms sans serif");
    EXPECT_EQ(fonts[5].height, 8);
}

// Enabled and checked state per item, as strings: "E" enabled, "-" disabled, "*" checked.
std::string States(ETypeMenu menu, int current, int mode)
{
    // Two characters per item, the second a space when unchecked, so "E*- " means an enabled
    // checked item followed by a disabled unchecked one. Trailing spaces in the expected strings
    // count.
    std::string text;
    for (const TTypeMenuItem& item : GetTypeMenuItems(menu, current, mode))
    {
        text += item.enabled ? 'E' : '-';
        text += item.checked ? '*' : ' ';
    }
    return text;
}

TEST(TypeMenusTest, EnableAndCheckRules)
{
    // Power's third item is enabled in mode 1 but not in modes 0 and 2. The check mark follows
    // `current` alone: "E -*E E " has its second item disabled and still checked.
    const struct
    {
        ETypeMenu menu;
        int current;
        int mode;
        const char* expected;
    } cases[] = {
        {ETypeMenu::Power, 0, 0, "E*E - E "},
        {ETypeMenu::Power, 2, 1, "E E E*E "},
        {ETypeMenu::Power, 3, 2, "E E - E*"},
        {ETypeMenu::FlowRate, 0, 0, "E*E E - "},
        {ETypeMenu::FlowRate, 1, 1, "E -*E E "},
        // Mode 2 disables both dP Curve and Transient.
        {ETypeMenu::FlowRate, 2, 2, "E - E*- "},
        {ETypeMenu::Htc, 1, 0, "E E*- "},
        {ETypeMenu::Htc, 2, 1, "E E E*"},
        // An index outside the menu checks nothing.
        {ETypeMenu::Htc, 7, 1, "E E E "},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(States(c.menu, c.current, c.mode), c.expected);
    }
}

TEST(TypeMenusTest, ChoosingTheCurrentItemOrNothingReturnsZero)
{
    // Lists the ids in menu order, disabled items included. A position in this list is the index
    // that GetTypeMenuResult takes as the current item.
    const auto ids = [](ETypeMenu menu)
    {
        std::vector<UINT> result;
        for (const TTypeMenuItem& item : GetTypeMenuItems(menu, 0, 1))
            result.push_back(item.id);
        return result;
    };
    // The Power ids do not ascend, so an index cannot be worked out from an id: index 0 is 33067
    // and index 1 is 33035.
    EXPECT_EQ(ids(ETypeMenu::Power), (std::vector<UINT>{33067, 33035, 33036, 33066}));
    EXPECT_EQ(ids(ETypeMenu::FlowRate), (std::vector<UINT>{33075, 33076, 33077, 33078}));
    EXPECT_EQ(ids(ETypeMenu::Htc), (std::vector<UINT>{33090, 33091, 33092}));

    // Index 1 is 33035, so choosing it changes nothing and gives 0. An id of 0, nothing chosen,
    // gives the same, and a caller needs only one test for "no change".
    EXPECT_EQ(GetTypeMenuResult(ETypeMenu::Power, 1, 33035), 0u);
    EXPECT_EQ(GetTypeMenuResult(ETypeMenu::Power, 1, 0), 0u);
    EXPECT_EQ(GetTypeMenuResult(ETypeMenu::Power, 1, 33067), 33067u);
    EXPECT_EQ(GetTypeMenuResult(ETypeMenu::FlowRate, 3, 33078), 0u);
    EXPECT_EQ(GetTypeMenuResult(ETypeMenu::Htc, 0, 33092), 33092u);
    // A current index of -1 matches no item, so even the first item counts as a new choice.
    EXPECT_EQ(GetTypeMenuResult(ETypeMenu::Htc, -1, 33090), 33090u);
}
} // namespace
