// The main frame's standard and tools toolbars: the standard one's picture strip is a resource
// with one picture per command button, and its arrows open their pop-ups of the context menus
// with only the streamline style chosen last checked; the tools toolbar's texts.
#include "viewer/mainframe/CToolBar_Main.h"

#include "viewer/mainframe/CToolBar_Tools.h"
#include "viewer/mainframe/ViewerMenus.h"

#include "platform/CResourceStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace
{

std::uint32_t BigEndian32(std::string_view bytes, std::size_t at)
{
    return (std::uint32_t(std::uint8_t(bytes[at])) << 24) |
           (std::uint32_t(std::uint8_t(bytes[at + 1])) << 16) |
           (std::uint32_t(std::uint8_t(bytes[at + 2])) << 8) | std::uint8_t(bytes[at + 3]);
}

/// The pop-up's entries as "command" or "command*" for a checked one, depth first.
std::vector<std::string> Entries(const std::vector<TMenuNode>& items)
{
    std::vector<std::string> entries;
    for (const TMenuNode& item : items)
    {
        if (item.IsPopup())
        {
            const std::vector<std::string> inner = Entries(item.items);
            entries.insert(entries.end(), inner.begin(), inner.end());
        }
        else if (!item.separator)
            entries.push_back(std::to_string(item.id) + (item.checked ? "*" : ""));
    }
    return entries;
}

TEST(CToolBar_MainTest, ThePictureStripHoldsOnePicturePerCommandButton)
{
    EXPECT_EQ(CToolBar_Main::GetButtons().size(), 41u);
    EXPECT_EQ(CToolBar_Main::GetPictureCount(), 33);
    const auto strip = CResourceStore::Find(CToolBar_Main::kPictures);
    ASSERT_TRUE(strip.has_value());
    // The PNG signature, then the header chunk with the width and height.
    ASSERT_GE(strip->size(), 24u);
    EXPECT_EQ(strip->substr(0, 8), std::string_view("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(strip->substr(12, 4), "IHDR");
    EXPECT_EQ(BigEndian32(*strip, 16),
              std::uint32_t(CToolBar_Main::GetPictureCount() * CToolBar_Main::kImageWidth));
    EXPECT_EQ(BigEndian32(*strip, 20), std::uint32_t(CToolBar_Main::kImageHeight));
}

TEST(CToolBar_MainTest, AnArrowOpensItsPopupWithOnlyThePresetChecked)
{
    std::vector<TMenuNode> context = LoadViewerContextMenus();
    // A pop-up shown before may have kept check marks; none of them survives.
    for (TMenuNode& popup : context)
        for (TMenuNode& item : popup.items)
            item.checked = true;
    const struct
    {
        UINT button;
        UINT preset;
        std::vector<std::string> entries;
    } cases[] = {
        {33198, 33047, {"33198", "33047*", "33186"}},
        {33198, 33198, {"33198*", "33047", "33186"}},
        // The streamline properties' command is no entry: nothing is checked.
        {33198, 33076, {"33198", "33047", "33186"}},
        {57601, 33047, {"57601", "33012"}},
        {33015, 33047, {"33015", "33013"}},
        // Buttons without an arrow open nothing.
        {33062, 33047, {}},
        {57670, 33047, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.button);
        EXPECT_EQ(Entries(CToolBar_Main::GetDropDownMenu(context, c.button, c.preset)), c.entries);
        // Each button with an arrow is a button of the bar.
        if (!c.entries.empty())
        {
            EXPECT_NE(std::find(CToolBar_Main::GetButtons().begin(),
                                CToolBar_Main::GetButtons().end(), c.button),
                      CToolBar_Main::GetButtons().end());
        }
    }
    // Without the context menus' pop-up the arrow opens nothing.
    EXPECT_TRUE(CToolBar_Main::GetDropDownMenu({}, 33198, 33047).empty());
}

TEST(CToolBar_ToolsTest, TextsOfTheLabelAndTheButtons)
{
    EXPECT_EQ(CToolBar_Tools::FormatLabel("Tools"), " Tools:");
    EXPECT_EQ(CToolBar_Tools::FormatButtonText("Units"), "   Units   ");
}

} // namespace
