// The two-sided range checks of a numeric field: the value (internal units) must lie between
// two limits, both included or both excluded. The first limit that fails is reported in the
// display unit of the field's quantity and the focus goes to the field; the other is then not
// checked.
#pragma once

#include "platform/window/WinTypes.h"

class CUnitsTable;
class CWnd;

/// min <= value <= max. `units` is the table the dialog's fields show their values in (null or
/// unit kind -1: the limits as they are); `limitIsDifference` converts a limit without the
/// unit's offset.
[[nodiscard]] BOOL ValidateRangeWithUnits(double value, double min, double max,
                                          const CUnitsTable* units, int unitKind, CWnd* dialog,
                                          int controlId, bool limitIsDifference);
/// min < value < max, with the same reporting.
[[nodiscard]] BOOL ValidateOpenRange(double value, double min, double max,
                                     const CUnitsTable* units, int unitKind, CWnd* dialog,
                                     int controlId, bool limitIsDifference);
