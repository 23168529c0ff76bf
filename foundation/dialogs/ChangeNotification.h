// ChangeNotification: tells, from a command a dialog receives, whether one of its controls
// reports a change of the value it holds (a typed text, a chosen entry, a ticked box or
// radio), as opposed to a plain button's click or a focus change.
#pragma once

#include "platform/window/WindowMessages.h"

class CWnd;

/// True for EN_CHANGE of an edit, CBN_EDITCHANGE or CBN_SELENDOK (CBN_SELCHANGE, as the layer
/// reports a choice) of a combo box, and
/// BN_CLICKED of an automatic check box or radio button; false for any other control or code,
/// and when `dialog` has no control `id`.
bool IsChangeNotification(const CWnd* dialog, int id, UINT code);
