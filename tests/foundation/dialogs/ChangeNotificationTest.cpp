// Which control notifications count as a change of a value, by control kind and button style,
// on the headless host.
#include "foundation/dialogs/ChangeNotification.h"

#include "platform/window/CDialog.h"
#include "platform/window/CDialogTemplate.h"
#include "platform/window/CHeadlessHost.h"

#include <gtest/gtest.h>

namespace
{

// Builds one dialog holding six controls, from an edit to a static, and asks IsChangeNotification
// about pairs of control id and notification code. A code has no verdict of its own. BN_CLICKED is
// a change on the check 22 and the radio 23, but not on the push button 24, the static 25 or the
// edit 20. An id without a control gives false.
TEST(ChangeNotificationTest, ValueChangesByKindAndStyle)
{
    CHeadlessHost host;
    host.Install();
    CDialog dialog;
    ASSERT_TRUE(dialog.CreateIndirect(CDialogTemplate::Parse(
        R"({"id": 9501, "grid": {"columns": 2}, "controls": [
            {"id": 20, "kind": "edit"},
            {"id": 21, "kind": "combo", "style": ["dropdown"]},
            {"id": 22, "kind": "check"},
            {"id": 23, "kind": "radio", "style": ["group"]},
            {"id": 24, "kind": "button", "text": "Go"},
            {"id": 25, "kind": "static", "text": "label"}]})",
        "changes")));
    const struct
    {
        const char* name;
        int id;
        UINT code;
        bool change;
    } cases[] = {
        {"edit typed", 20, EN_CHANGE, true},
        {"edit focus", 20, EN_KILLFOCUS, false},
        {"combo typed", 21, CBN_EDITCHANGE, true},
        {"combo chosen", 21, CBN_SELENDOK, true},
        {"combo chosen by the layer", 21, CBN_SELCHANGE, true},
        {"combo opened", 21, CBN_DROPDOWN, false},
        {"check ticked", 22, BN_CLICKED, true},
        {"radio chosen", 23, BN_CLICKED, true},
        {"push button", 24, BN_CLICKED, false},
        {"static", 25, BN_CLICKED, false},
        {"click code on an edit", 20, BN_CLICKED, false},
        {"no such control", 99, EN_CHANGE, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsChangeNotification(&dialog, c.id, c.code), c.change);
    }
    // The same id and code are accepted in the first row of the table, so the null dialog alone
    // decides here.
    EXPECT_FALSE(IsChangeNotification(nullptr, 20, EN_CHANGE));
    // The window goes while the host that carries it is still installed.
    dialog.DestroyWindow();
    host.Uninstall();
}

} // namespace
