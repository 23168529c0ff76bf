// CToolBar_Main: the main frame's "Standard" toolbar: its 41 buttons, the picture strip they
// take their images from, and the three buttons whose arrow opens a pop-up of the context
// menus. Before such a pop-up opens, only the streamline style chosen last is checked in it.
#pragma once

#include "common/MenuResource.h"

#include "platform/window/WinTypes.h"

#include <span>
#include <vector>

class CToolBar_Main
{
public:
    /// The framework's toolbar id.
    static constexpr UINT kToolBarMainId = 0xE800;
    /// The window text's string.
    static constexpr unsigned int kTextId = 177;
    /// The picture strip: one picture per command button, in button order.
    static constexpr const char* kPictures = "quenvale/toolbar/487.png";
    static constexpr int kImageWidth = 16;
    static constexpr int kImageHeight = 15;
    static constexpr int kHeight = 30;
    static constexpr int kSeparatorWidth = 18;
    /// The strip's colour that shows what lies under the button.
    static constexpr COLORREF kTransparent = 0xC0C0C0;

    /// The buttons in order; 0 stands for a separator.
    static std::span<const UINT> GetButtons();
    /// The number of buttons with a picture.
    static int GetPictureCount();
    /// The name of the context menus' pop-up that button `command`'s arrow opens; null for a
    /// button without an arrow.
    static const char* GetDropDownPopup(UINT command);
    /// The pop-up that button `command`'s arrow opens, taken from the context menus, with every
    /// entry unchecked but `preset` (the streamline command that set the style last); empty
    /// for a button without an arrow or a pop-up the menus lack.
    static std::vector<TMenuNode> GetDropDownMenu(const std::vector<TMenuNode>& contextMenus,
                                                  UINT command, UINT preset);
    /// Where the pop-up opens: 4 pixels right of and below the button's lower left corner.
    static CPoint GetDropDownPoint(const CRect& button);
};
