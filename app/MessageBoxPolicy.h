// The application's rule for message-box icons: boxes that ask or inform with the common
// button sets get the exclamation icon when the caller named none.
#pragma once

/// The box type with the icon the application shows: an explicit icon stays; OK, OK/Cancel,
/// Yes/No/Cancel and Yes/No boxes without one get the exclamation (warning) icon; any other
/// button set stays without an icon.
unsigned int ApplyMessageBoxIcon(unsigned int type);
