// The main window's menu and keyboard accelerators as data: the menu is read from its resource
// (texts and command ids), the accelerators are the frame's own keys joined with the document's
// fixed ones. The toolkit's frame builds its menu bar and accelerator table from these.
#pragma once

#include "document/DocCommandTable.h"

#include "common/MenuResource.h"

#include "platform/CString.h"
#include "platform/window/WinTypes.h"

#include <functional>
#include <vector>

class CMenu;

/// The resource id of the main menu and of its accelerator table.
inline constexpr UINT kMainMenuId = 100;

/// The pop-ups of the main menu from its resource; throws std::runtime_error when the resource
/// is missing or not a menu.
std::vector<TMenuNode> LoadMainMenu();
/// Makes `menu` a pop-up of the entries, pop-ups within it included. Each command item is
/// appended by `addCommand` (to give it a state); without one it is appended as it stands.
void BuildPopupMenu(CMenu& menu, const std::vector<TMenuNode>& items,
                    const std::function<void(CMenu&, const TMenuNode&)>& addCommand = {});

/// The frame's 46 accelerators: the document's fixed keys first, then the frame's own.
std::vector<TAccelerator> GetFrameAccelerators();
/// The first accelerator of the command in that order; null when it has none.
const TAccelerator* FindAccelerator(const std::vector<TAccelerator>& table, UINT command);
/// The key as a menu shows it after the item's text ("Ctrl+Shift+F6", "Alt+Backspace", "Num +").
CString AcceleratorText(const TAccelerator& accel);
/// Whether a text field with the focus keeps the key rather than the accelerators: what it
/// types (no Ctrl or Alt) and its own editing keys (select all, the clipboard, undo, redo),
/// some of which the model's commands use elsewhere.
bool IsTextFieldKey(unsigned int vk, unsigned int modifiers);

// Virtual-key codes of the accelerators beyond letters and digits.
inline constexpr unsigned int kVkBack = 0x08;
inline constexpr unsigned int kVkLeft = 0x25;
inline constexpr unsigned int kVkRight = 0x27;
inline constexpr unsigned int kVkInsert = 0x2D;
inline constexpr unsigned int kVkDelete = 0x2E;
inline constexpr unsigned int kVkMultiply = 0x6A;
inline constexpr unsigned int kVkAdd = 0x6B;
inline constexpr unsigned int kVkDivide = 0x6F;
inline constexpr unsigned int kVkF1 = 0x70;
