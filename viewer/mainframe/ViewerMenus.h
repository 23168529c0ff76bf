// The viewer's menus from its resources: the main menu (100) and the context menus (171),
// whose pop-ups the views and frames show by their place.
#pragma once

#include "common/MenuResource.h"

#include <vector>

/// The main menu's pop-ups; throws std::runtime_error when the resource is missing or damaged.
std::vector<TMenuNode> LoadViewerMainMenu();
/// The context menus' pop-ups; throws as LoadViewerMainMenu.
std::vector<TMenuNode> LoadViewerContextMenus();
/// The command item at `path` ("&Tools/&Measure\tM": pop-up texts, then the item's text) in the
/// main menu or, for a path that starts with a context pop-up's name, in the context menus;
/// null when there is none.
const TMenuNode* FindMenuPath(const std::vector<TMenuNode>& menu, const char* path);
