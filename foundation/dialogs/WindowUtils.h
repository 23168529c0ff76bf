// Helpers over combo boxes, list boxes, list views and tree views addressed by window
// handle: entries with item data, selection by data, redraw switching, hit tests and
// expanding whole subtrees. A handle that is not a live control of the expected class makes
// the helper fail (false, -1, 0 or null as it answers).
#pragma once

#include "platform/window/WindowMessages.h"

// ---- Combo boxes ---------------------------------------------------------------------------

/// Adds the text (in sorted place with CBS_SORT) with its item data; false on failure.
bool ComboAddItem(HWND combo, const char* text, DWORD_PTR data);
/// The item data of the selected entry; 0 when none is selected.
DWORD_PTR ComboGetSelData(HWND combo);
/// Selects the first entry with the data and returns its index; -1, with the selection
/// unchanged, when no entry has it.
int ComboSelectByData(HWND combo, DWORD_PTR data);

// ---- List boxes ----------------------------------------------------------------------------

/// Adds the text (in sorted place with LBS_SORT) with its item data; false on failure.
bool ListBoxAddItem(HWND list, const char* text, DWORD_PTR data);
/// Switches redrawing off and empties the list (EndRedraw switches it on again).
void ListBoxBeginReset(HWND list);
/// True and the index of the first entry with the data; false when none has it.
bool ListBoxFindData(HWND list, DWORD_PTR data, int& index);
/// True and the selected entry's data; false when nothing is selected.
bool ListBoxGetSelData(HWND list, DWORD_PTR& data);
/// Selects the first entry with the data and returns its index; -1 when none has it.
int ListBoxSelectByData(HWND list, DWORD_PTR data);

// ---- Redraw --------------------------------------------------------------------------------

void SetRedrawOff(HWND window);
void SetRedrawOn(HWND window);
/// Switches redrawing on and repaints the whole window, background included.
void EndRedraw(HWND window);

// ---- List views ----------------------------------------------------------------------------

/// The item under a point given in screen coordinates: the first of the items shown (from
/// the top index, a page of them, not beyond the count) whose bounds hold the point; -1
/// when none does.
int ListViewHitTest(HWND listView, CPoint screenPoint);
/// The first item after `start` (-1: from the first) whose state, under stateMask, has any
/// of the wanted bits; -1 when none has.
int ListViewFindNextState(HWND listView, UINT stateMask, UINT wanted, int start);
bool ListViewSetItemImage(HWND listView, int item, int image);
/// Sets the item's state image index (state bits 12 to 15).
bool ListViewSetStateImage(HWND listView, int item, int stateImage);

// ---- Tree views ----------------------------------------------------------------------------

/// When the item has children: applies the action (TVE_EXPAND, TVE_COLLAPSE, TVE_TOGGLE) to
/// it and then to each child's subtree in order.
void TreeExpandAll(HWND tree, HTREEITEM item, UINT action);
/// The first item, depth first from the first root (an item, its children, then its next
/// sibling), whose data equals the value; null when none.
HTREEITEM TreeFindItemByData(HWND tree, DWORD_PTR data);
/// Hit-tests a client point and hands out the TVHT_ flags. On an item's icon or state icon
/// it also finds that icon's left and top edges and sets offset to the point's place within
/// the icon; elsewhere the offset is left as it was. Returns the item hit, or null.
HTREEITEM TreeHitTestIcon(HWND tree, CPoint point, UINT& flags, CPoint& offset);

// ---- Mouse -----------------------------------------------------------------------------------
class CWnd;
/// Sends the same mouse message to the window's parent with the point (x, y) of the window's
/// client area turned into the parent's client coordinates; nothing without a parent.
void ForwardMouseToParent(CWnd* window, UINT message, UINT flags, int x, int y);

// ---- Sliders ---------------------------------------------------------------------------------
/// Sets the thumb of the slider to (int)(its window height × fraction + 0.5) pixels.
void SetSliderThumbLength(HWND slider, double fraction);
/// Sets n − 1 ticks dividing the slider's range into n equal intervals, each at
/// (int)(minimum + k (maximum − minimum) / n + 0.5); nothing for n < 2.
void SetSliderTicks(HWND slider, int n);
