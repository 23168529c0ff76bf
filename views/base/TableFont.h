// Fonts of the application's font table for the views' small windows: the table's record made
// into a font, or the dialog font where the table knows none.
#pragma once

class CDC;
class CFont;

/// Makes `font` from the table's font of `kind` and selects it into the context; false (and
/// nothing selected) when the table has none.
bool SelectTableFont(CDC& dc, CFont& font, int kind);
