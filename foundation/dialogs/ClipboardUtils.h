// Plain text on the clipboard: putting it there and reading it back, through the window
// host (the system clipboard under the toolkit, the host's own store when headless).
#pragma once

/// Replaces the clipboard's contents with the first `length` bytes of text (length -1: the
/// whole NUL-terminated text). False, leaving the clipboard as it was, when the clipboard
/// cannot be opened or the length is below -1.
bool CopyTextToClipboard(const char* text, int length = -1);

/// Whether the clipboard holds text.
bool IsClipboardTextAvailable();

/// Reads the clipboard's text as a block of n bytes: the text and its terminating NUL.
/// Returns 0 when the clipboard holds no text. When size is at least n + 1, copies the n
/// bytes, adds a NUL and returns n; otherwise copies nothing and returns n + 1, the size
/// needed (a null buffer asks only for that size).
int GetClipboardText(char* buffer, int size);
