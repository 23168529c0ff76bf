// Numeric fields of the dialogs: data exchange of doubles and direct item reads and writes,
// with or without conversion between the internal SI value and the unit the user chose for
// its quantity, optionally taking an arithmetic expression, and the range checks that show
// the violated limit in the user's unit. Numbers are written "%.*g" with one process-wide
// precision and read from at most 63 characters, always in the C locale. A field never takes
// a value that is not finite ("inf", "nan", "1e999"): such a text fails as one that does not
// parse.
#pragma once

#include "foundation/TPoint3D.h"
#include "platform/window/CDataExchange.h"
#include "platform/window/WinTypes.h"

class CUnitsTable;
class CWnd;

/// Characters of the buffer a field's text is read into and a number is formatted into.
inline constexpr int kNumberBufferLength = 64;

// String ids of the field messages.
inline constexpr unsigned int IDS_ENTER_GREATER_OR_EQUAL = 441;
inline constexpr unsigned int IDS_ENTER_GREATER = 443;
inline constexpr unsigned int IDS_ENTER_LESS_OR_EQUAL = 445;
inline constexpr unsigned int IDS_ENTER_LESS = 447;
inline constexpr unsigned int IDS_ENTER_NUMBER = 515;
inline constexpr unsigned int IDS_ENTER_EXPRESSION = 1218;

/// Sets the count of significant digits of every number written into a field (6 at start)
/// and returns the previous one. A dialog that wants another precision sets it around its
/// exchange and restores the returned value before it returns to the message loop.
int SetNumberPrecision(int digits);
int GetNumberPrecision();

/// Writes `value` as "%.*g" with the precision into `buffer`; FALSE, with the buffer
/// untouched, when `length` is below precision + 9.
[[nodiscard]] BOOL FormatNumber(double value, char* buffer, int length);

/// A plain number: blanks and tabs, a number as strtod reads it in the C locale, blanks and
/// tabs, nothing else ("1,5", "2 m" and "" fail). A value that is not finite fails too.
/// FALSE for a null text; `value` is changed only on success.
[[nodiscard]] BOOL ParseDouble(const char* text, double& value);

/// The text as a field reads it: a plain number, or with `expressions` an expression in the
/// calculator's syntax (constants pi, e, deg and the standard functions). Only the first 63
/// characters count. A result that is not finite fails.
[[nodiscard]] BOOL ParseFieldText(const char* text, double& value, bool expressions);

/// Load writes the value into the edit; save reads it. A text that does not read shows
/// string 515 (plain numbers) or 1218 (expressions) and fails the exchange, the value left
/// unchanged.
void DDX_Double(CDataExchange* pDX, int nIDC, double& value, bool expressions);
/// As DDX_Double, the field showing the internal value in the selected unit of `quantity`
/// (an absolute value). A null table converts nothing. Saving also fails, with the limit's
/// message, a value beyond the quantity's magnitude limit (ValidateFieldMagnitude).
void DDX_UnitDouble(CDataExchange* pDX, int nIDC, double& value, const CUnitsTable* table,
                    int quantity, bool expressions);

/// Reads the item's text as DDX_Double does, without a message; FALSE (value untouched) when
/// the dialog has no such item or its text does not read.
[[nodiscard]] BOOL GetDlgItemDouble(const CWnd* pDlg, int nID, double& value, bool expressions);
/// As GetDlgItemDouble, the value converted from the display unit into the internal one.
[[nodiscard]] BOOL GetDlgItemUnitDouble(const CWnd* pDlg, int nID, double& value,
                                        const CUnitsTable* table, int quantity, bool expressions);
void SetDlgItemDouble(CWnd* pDlg, int nID, double value);
/// Writes the internal value in the selected unit of `quantity`.
void SetDlgItemUnitDouble(CWnd* pDlg, int nID, double value, const CUnitsTable* table,
                          int quantity);

/// Each coordinate of `point` in the display unit of `quantity`.
void PointToDisplay(TPoint3D& out, const CUnitsTable* table, int quantity, const TPoint3D& point);

// Range checks on internal values. TRUE when the relation holds; otherwise the limit is
// reported (ReportLimitViolation) and FALSE returned. A NaN value fails every check.
[[nodiscard]] BOOL ValidateGreaterOrEqual(double value, double limit, const CUnitsTable* table,
                                          int quantity, CWnd* pDlg, int nID,
                                          bool limitIsDifference);
[[nodiscard]] BOOL ValidateGreater(double value, double limit, const CUnitsTable* table,
                                   int quantity, CWnd* pDlg, int nID, bool limitIsDifference);
[[nodiscard]] BOOL ValidateLessOrEqual(double value, double limit, const CUnitsTable* table,
                                       int quantity, CWnd* pDlg, int nID, bool limitIsDifference);
[[nodiscard]] BOOL ValidateLess(double value, double limit, const CUnitsTable* table, int quantity,
                                CWnd* pDlg, int nID, bool limitIsDifference);

/// The largest magnitude a field of `quantity` takes (internal units): a bound no real
/// equipment reaches, well inside what the solver's single-precision files can carry
/// (a power of 1e9 W, a length of 100 km). Infinity for quantities without one.
double GetFieldMagnitudeLimit(int quantity);
/// -limit <= value <= limit for the field's quantity; otherwise the violated side is
/// reported as the range checks do (in the user's unit, focus on the field) and FALSE
/// returned. Every unit-aware field read by a dialog's exchange passes this check.
[[nodiscard]] BOOL ValidateFieldMagnitude(double value, const CUnitsTable* table, int quantity,
                                          CWnd* pDlg, int nID);

/// Shows message `messageId` (a format with one "%g") with the limit, in the display unit of
/// `quantity` when a table is given (without the unit's offset for a difference), with the
/// warning icon; then focuses the dialog's control `nID`, when it has one, and selects its
/// text.
void ReportLimitViolation(double limit, const CUnitsTable* table, int quantity, CWnd* pDlg, int nID,
                          unsigned int messageId, bool limitIsDifference);

/// Shows string `messageId` with the warning icon; then, when the dialog still exists and
/// has control `nID`, focuses it and, when asked, selects its text.
void WarnAndFocusItem(HWND hDlg, unsigned int messageId, int nID, bool select);

/// Shows string `messageId` as a warning and fails the exchange on control `nIDC`.
[[noreturn]] void DDX_FailCtrl(CDataExchange* pDX, int nIDC, unsigned int messageId);
/// As DDX_FailCtrl for an edit control, whose text the failure selects.
[[noreturn]] void DDX_FailEdit(CDataExchange* pDX, int nIDC, unsigned int messageId);
