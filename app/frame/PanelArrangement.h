// How the main window's client area is divided between its four view panels: the panel count
// of each layout and the integer formulas that place the panels, one-pixel gaps between them.
#pragma once

#include "platform/window/WinTypes.h"

#include <array>

/// The panel types (view kinds): the six 2-D sides and the 3-D perspective.
enum EPanelType : int
{
    kPanelFront = 0,
    kPanelRear = 1,
    kPanelTop = 2,
    kPanelBottom = 3,
    kPanelLeft = 4,
    kPanelRight = 5,
    kPanelPerspective = 6,
};
inline constexpr int kPanelTypeCount = 7;

using TPanelRects = std::array<CRect, 4>;

/// Visible panels of a layout: 4 for layouts 0 to 2, 2 for 3 and 4, 1 for any other id.
int PanelCountOfLayout(int layoutId);

/// The panel rectangles of layouts 0 to 4 in the client rectangle; false (rects untouched)
/// for any other id, which has no arrangement of its own. Panels a layout does not show keep
/// their rectangles.
bool ArrangePanels(int layoutId, const CRect& client, TPanelRects& rects);

/// The maximised arrangement: the switch bar across the top, `barHeight` high, and the rest
/// for every panel.
void ArrangeMaximised(const CRect& client, int barHeight, CRect& bar, TPanelRects& rects);

/// The caption string id of a panel type ("XY - Front" ...); 0 for a type outside 0..6.
unsigned int PanelCaptionId(int type);
/// The string id of the type's name in the panel dialogs ("Front" ...); 0 outside 0..6.
unsigned int PanelNameId(int type);
/// The view-caption command that gives the active panel the type; 0 outside 0..6.
unsigned int PanelTypeCommand(int type);
