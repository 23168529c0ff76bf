// The screen's resolution as the window host reports it: how many of the layer's pixels make
// an inch across (what LOGPIXELSX of a screen context answers), for lengths kept in inches or
// twips.
#pragma once

/// The index under which the host's GetSystemMetric answers the screen's pixels per inch
/// across; hosts that do not know it answer 0.
inline constexpr int SM_LOGPIXELSX = 88;

/// The screen's pixels per inch across; 96 when the host does not tell.
int GetScreenLogPixelsX();
