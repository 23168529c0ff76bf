// Two-sided range checks of a field.
#include "dialogs/properties/RangeValidation.h"

#include "ui/NumericExchange.h"

namespace
{
// A negative kind marks a field without a unit, so the table is dropped even when the dialog has
// one.
const CUnitsTable* TableOf(const CUnitsTable* units, int unitKind)
{
    return unitKind < 0 ? nullptr : units;
}
} // namespace

BOOL ValidateRangeWithUnits(double value, double min, double max, const CUnitsTable* units,
                            int unitKind, CWnd* dialog, int controlId, bool limitIsDifference)
{
    const CUnitsTable* table = TableOf(units, unitKind);
    // The lower limit is tested first and && skips the upper one after a failure. With limits 0
    // and 5, a value of 5 passes here but fails in ValidateOpenRange.
    return ValidateGreaterOrEqual(value, min, table, unitKind, dialog, controlId,
                                  limitIsDifference) &&
           ValidateLessOrEqual(value, max, table, unitKind, dialog, controlId, limitIsDifference);
}

BOOL ValidateOpenRange(double value, double min, double max, const CUnitsTable* units,
                       int unitKind, CWnd* dialog, int controlId, bool limitIsDifference)
{
    const CUnitsTable* table = TableOf(units, unitKind);
    // The strict comparisons refuse both limits, so equal limits leave no acceptable value.
    return ValidateGreater(value, min, table, unitKind, dialog, controlId, limitIsDifference) &&
           ValidateLess(value, max, table, unitKind, dialog, controlId, limitIsDifference);
}
