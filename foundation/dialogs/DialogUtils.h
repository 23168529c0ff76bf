// Helpers over dialog items addressed by the dialog's window and the item's control id:
// enabling, showing, clearing and focusing items and groups of items, radio groups by
// index, and the data-exchange check that a file exists. Missing items are skipped, and
// queries about them answer false.
#pragma once

#include "platform/CString.h"
#include "platform/window/WindowMessages.h"

class CDataExchange;

/// One item of EnableDlgItemsByMask: the item is enabled in the states whose bits its mask
/// has.
struct TDlgItemMask
{
    int id;
    DWORD mask;
};

void EnableDlgItem(HWND dialog, int id, bool enable);
/// For each id of the list (ended by -1): enables or disables the item, and with clear set
/// also empties its text.
void EnableDlgItems(HWND dialog, const int* ids, bool enable, bool clear = false);
/// Enables each item of the list (ended by id -1) whose mask has bit n (n modulo 32) and
/// disables the others.
void EnableDlgItemsByMask(HWND dialog, const TDlgItemMask* items, int n);
/// Disables a combo box and clears its selection.
void DisableComboDlgItem(HWND dialog, int id);
/// Disables the item and empties its text.
void DisableAndClearDlgItem(HWND dialog, int id);
/// Whether the item is enabled.
bool IsDlgItemEnabled(HWND dialog, int id);
/// Whether the item and the windows it sits in are all shown.
bool IsDlgItemVisible(HWND dialog, int id);
/// Whether the window with the focus lies in the dialog and has this id.
bool IsFocusedDlgItem(HWND dialog, int id);
/// Gives the second item the place and size of the first.
void CopyDlgItemPlacement(HWND dialog, int fromId, int toId);
/// The radio buttons from the first item up to the next window with WS_GROUP (the first
/// item's own does not count), other windows skipped: the index among them of the first
/// checked one, -1 when none is checked or the first item is missing.
int GetRadioIndex(HWND dialog, int firstId);
/// The same group: checks the radio button at the index and unchecks the others.
void SetRadioIndex(HWND dialog, int firstId, int index);
void FocusDlgItem(HWND dialog, int id);
void ShowDlgItem(HWND dialog, int id, bool show);
/// Shows or hides each item of the list (ended by -1).
void ShowDlgItems(HWND dialog, const int* ids, bool show);

/// While saving dialog data: when the path names no existing file, tells the user (the
/// string promptId of the string table, or "Unable to read from the specified file." for
/// -1) and fails the exchange, which keeps the dialog open. Does nothing while loading.
void DDX_FileExists(CDataExchange* pDX, const CString& path, int promptId = -1);
