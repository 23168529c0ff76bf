// What the board editor's pages and dialogs share: their messages, the Length quantity and
// the captions that show a unit name.
#pragma once

inline constexpr int kPcbUnitLength = 9;
inline constexpr unsigned int kPcbValidNameId = 4316;
inline constexpr unsigned int kPcbThicknessId = 4323;
inline constexpr unsigned int kPcbXMaxId = 4324;
inline constexpr unsigned int kPcbYMaxId = 4325;

class CWnd;
class CUnitsTable;

/// Formats the control's caption (holding one "%s") once with the name of the selected unit of
/// `quantity`; a dialog without the control is left alone.
void FormatUnitCaption(CWnd& dialog, int id, const CUnitsTable* units, int quantity);
