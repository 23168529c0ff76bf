// Every command the main window offers (its menu, its toolbars and their drop-down menus, the
// document's command table) is either disabled or taken by a handler on the command route:
// an enabled menu item or button never does nothing.
#include "tests/app/frame/MainFrameGuiSession.h"
#include "tests/platform/TempFolder.h"

#include "app/frame/CToolBars.h"
#include "app/frame/MainMenu.h"
#include "app/frame/ToolBarTables.h"

#include "document/DocCommandTable.h"

#include "foundation/CommandIds.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
namespace fs = std::filesystem;

/// Every command id the main window can send.
std::set<UINT> AllCommands()
{
    std::set<UINT> ids;
    const std::vector<TMenuNode> menu = LoadMainMenu();
    for (const TMenuNode* item : ListMenuCommands(menu))
        ids.insert(item->id);
    for (const TToolBarLayout& layout : GetToolBarLayouts())
        for (const TToolButtonEntry& button : layout.buttons)
            if (button.command != 0)
                ids.insert(button.command);
    for (const TDropDownMenu& dropDown : GetDropDownMenus())
        ids.insert(dropDown.items.begin(), dropDown.items.end());
    for (const TDocCommand& row : GetDocCommands())
        ids.insert(row.id);
    return ids;
}

TEST(CommandTableGuiTest, EveryEnabledCommandHasAHandler)
{
    ASSERT_TRUE(StartWxForTests());
    const TempFolder testFolder("command-table-gui");
    const fs::path folder = testFolder.Path();
    RunSession(folder,
               [](CAppObj& app, CWxMainFrame&)
               {
                   CCmdTarget& route = app.GetCommandRoute();
                   int enabled = 0;
                   for (const UINT id : AllCommands())
                   {
                       // The painting combo box is a control, not a command: choosing in it
                       // sends Paint.
                       if (id == ID_PAINT_CACHE)
                           continue;
                       const TToolCommandState state = ProbeToolCommand(route, id);
                       if (!state.enabled)
                           continue;
                       ++enabled;
                       AFX_CMDHANDLERINFO info;
                       EXPECT_TRUE(route.OnCmdMsg(id, CN_COMMAND, nullptr, &info))
                           << "command " << id << " is enabled but nothing handles it";
                   }
                   // The file commands, the views' and the application's at least.
                   EXPECT_GT(enabled, 50);
               });
}
} // namespace
