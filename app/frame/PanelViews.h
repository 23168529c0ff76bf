// The view a panel of the client window shows for a panel type.
#pragma once

#include "app/frame/IPanelView.h"

#include "platform/window/WinTypes.h"

#include <memory>

/// Makes the view of `type` as a visible child of `parent` with control id `id` and an empty
/// rectangle; null for a type outside 0..6 or when its window cannot be made.
std::unique_ptr<IPanelView> CreatePanelView(int type, CWnd& parent, UINT id);
