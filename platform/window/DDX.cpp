// Dialog data exchange and validation of text, numbers, check boxes, radio groups, combo
// boxes, list boxes and sliders.
#include "platform/window/DDX.h"

#include "platform/CLocaleScope.h"
#include "platform/IUiService.h"
#include "platform/NumberText.h"
#include "platform/window/CButton.h"
#include "platform/window/CComboBox.h"
#include "platform/window/CListBox.h"
#include "platform/window/CSliderCtrl.h"
#include "platform/window/CWnd.h"

#include <cstdlib>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

namespace
{
// The framework's own messages for fields that do not parse or validate.
constexpr const char* kParseInt = "Please enter an integer.";
constexpr const char* kParseUInt = "Please enter a positive integer.";
constexpr const char* kParseReal = "Please enter a number.";
// The bounds are %s because each range check formats its own first, which lets one message serve
// int, UINT and long.
constexpr const char* kIntRange = "Please enter an integer between %s and %s.";
constexpr const char* kRealRange = "Please enter a number between %s and %s.";
constexpr const char* kStringSize = "Enter no more than %d characters.";

// Text and number fields pass true for edit, the other controls false. Callers use the result at
// once without a null check, so nIDC must name an existing control.
CWnd* Control(CDataExchange* pDX, int nIDC, bool edit)
{
    HWND hWnd = edit ? pDX->PrepareEditCtrl(nIDC) : pDX->PrepareCtrl(nIDC);
    return CWnd::FromHandle(hWnd);
}

// The attribute holds only as long as Fail does not return. Callers rely on that: they have no
// return of their own after this call, and falling through would store a rejected value or
// dereference an empty optional.
[[noreturn]] void FailWith(CDataExchange* pDX, const CString& message)
{
    AfxMessageBox(message, MB_ICONWARNING);
    pDX->Fail();
}

// Shared by the int, UINT and long overloads of DDX_Text. Loading writes the text and returns;
// saving assigns the field only after the text has parsed and fits T, so a rejected entry leaves
// the old value.
template <class T> void ExchangeInteger(CDataExchange* pDX, int nIDC, T& value, const char* message)
{
    CWnd* control = Control(pDX, nIDC, true);
    if (!pDX->m_bSaveAndValidate)
    {
        // The cast gives every T the argument type that %lld expects.
        control->SetWindowText(FormatString("%lld", static_cast<long long>(value)));
        return;
    }
    // Parsing into long long leaves room to test the range before narrowing. 3000000000 is refused
    // for an int but fits a 32-bit UINT, and -1 is refused for a UINT. A number out of range gets
    // the same message as text that is no number.
    const std::optional<long long> parsed = ParseLongLong(control->GetWindowText());
    if (!parsed || *parsed < static_cast<long long>(std::numeric_limits<T>::min()) ||
        *parsed > static_cast<long long>(std::numeric_limits<T>::max()))
        FailWith(pDX, message);
    value = static_cast<T>(*parsed);
}

template <class T> void ExchangeReal(CDataExchange* pDX, int nIDC, T& value, int digits)
{
    CWnd* control = Control(pDX, nIDC, true);
    if (!pDX->m_bSaveAndValidate)
    {
        // The precision is passed through the asterisk, which takes an int argument.
        control->SetWindowText(FormatString("%.*g", digits, static_cast<double>(value)));
        return;
    }
    double parsed = 0;
    if (!ParseDdxDouble(control->GetWindowText(), parsed))
        FailWith(pDX, kParseReal);
    value = static_cast<T>(parsed);
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}
} // namespace

// The output is written only on success, so a caller's value survives a failed parse.
bool ParseDdxDouble(const CString& text, double& value)
{
    const char* p = text.GetString();
    while (IsBlank(*p))
        ++p;
    if (*p == '\0')
        return false;
    // strtod follows the current C locale, so this object must stay alive across the call. Under a
    // locale with a decimal comma, "1.5" would stop at the point.
    const CLocaleScope cLocale;
    char* end = nullptr;
    const double parsed = std::strtod(p, &end);
    // An end pointer that has not moved means nothing was converted, as with "abc".
    if (end == p)
        return false;
    // Only blanks may follow the number. For "12 kg" strtod stops after 12, the space is skipped,
    // and the remaining "k" makes the parse fail.
    while (IsBlank(*end))
        ++end;
    if (*end != '\0')
        return false;
    value = parsed;
    return true;
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    CWnd* control = Control(pDX, nIDC, true);
    if (pDX->m_bSaveAndValidate)
        value = control->GetWindowText();
    else
        control->SetWindowText(value);
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value)
{
    ExchangeInteger(pDX, nIDC, value, kParseInt);
}

void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value)
{
    // Negative numbers are refused because the minimum of UINT is 0; zero itself is accepted.
    ExchangeInteger(pDX, nIDC, value, kParseUInt);
}

void DDX_Text(CDataExchange* pDX, int nIDC, long& value)
{
    ExchangeInteger(pDX, nIDC, value, kParseInt);
}

void DDX_Text(CDataExchange* pDX, int nIDC, double& value)
{
    ExchangeReal(pDX, nIDC, value, 15);
}

void DDX_Text(CDataExchange* pDX, int nIDC, float& value)
{
    // Six digits hide the widening to double: 0.1f shows as 0.1, where 15 digits would show
    // 0.100000001490116.
    ExchangeReal(pDX, nIDC, value, 6);
}

// On loading, a value outside 0 to 2 is sent as 0, so both -1 and 3 clear the box.
void DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    CWnd* control = Control(pDX, nIDC, false);
    if (pDX->m_bSaveAndValidate)
        value = static_cast<int>(control->SendMessage(BM_GETCHECK));
    else
        control->SendMessage(BM_SETCHECK, static_cast<WPARAM>(value < 0 || value > 2 ? 0 : value));
}

void DDX_Radio(CDataExchange* pDX, int nIDC, int& value)
{
    CWnd* first = Control(pDX, nIDC, false);
    std::vector<CWndPeer*> group = first->GetPeer()->GetRadioGroup();
    // Set before the search, so it remains the result when no button in the group is checked.
    if (pDX->m_bSaveAndValidate)
        value = -1;
    // Saving stops at the first checked button. Loading sets every button: value 1 in a group of
    // three gives off, on, off, and -1 or an index past the end turns them all off.
    for (size_t i = 0; i < group.size(); ++i)
    {
        if (pDX->m_bSaveAndValidate)
        {
            if (group[i]->GetCheck() == BST_CHECKED)
            {
                value = static_cast<int>(i);
                break;
            }
        }
        else
            group[i]->SetCheck(static_cast<int>(i) == value ? BST_CHECKED : BST_UNCHECKED);
    }
}

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    // The static_cast checks nothing at run time, so nIDC must belong to a combo box. The list box
    // and slider functions depend on their control type in the same way.
    auto* combo = static_cast<CComboBox*>(Control(pDX, nIDC, false));
    if (pDX->m_bSaveAndValidate)
        index = combo->GetCurSel();
    else
        combo->SetCurSel(index);
}

namespace
{
void ExchangeComboString(CDataExchange* pDX, int nIDC, CString& value, bool exact)
{
    auto* combo = static_cast<CComboBox*>(Control(pDX, nIDC, false));
    if (pDX->m_bSaveAndValidate)
    {
        value = combo->GetWindowText();
        return;
    }
    // The start index -1 searches from the first entry. Without exact a prefix is enough, so "Ar"
    // can select "Arial".
    const int index = exact ? combo->FindStringExact(-1, value) : combo->FindString(-1, value);
    // The low two style bits hold the combo type, and a drop-down list has no edit field to show
    // unmatched text. In that case the current selection stays as it was.
    if (index != CB_ERR)
        combo->SetCurSel(index);
    else if ((combo->GetStyle() & 0x3) != CBS_DROPDOWNLIST)
    {
        // The selection is cleared first because doing so also clears a combo's edit field in
        // Win32; the other order could lose the text.
        combo->SetCurSel(-1);
        combo->SetWindowText(value);
    }
}

void ExchangeListString(CDataExchange* pDX, int nIDC, CString& value, bool exact)
{
    auto* list = static_cast<CListBox*>(Control(pDX, nIDC, false));
    if (pDX->m_bSaveAndValidate)
    {
        const int index = list->GetCurSel();
        // Emptied first, so saving with nothing selected stores an empty string.
        value.Empty();
        if (index != LB_ERR)
            list->GetText(index, value);
        return;
    }
    const int index = exact ? list->FindStringExact(-1, value) : list->FindString(-1, value);
    // Unlike the combo version, a failed search is passed on: LB_ERR is -1, which removes the
    // selection.
    list->SetCurSel(index);
}
} // namespace

void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value)
{
    ExchangeComboString(pDX, nIDC, value, false);
}

void DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value)
{
    ExchangeComboString(pDX, nIDC, value, true);
}

void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    auto* list = static_cast<CListBox*>(Control(pDX, nIDC, false));
    if (pDX->m_bSaveAndValidate)
        index = list->GetCurSel();
    else
        list->SetCurSel(index);
}

void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value)
{
    ExchangeListString(pDX, nIDC, value, false);
}

void DDX_LBStringExact(CDataExchange* pDX, int nIDC, CString& value)
{
    ExchangeListString(pDX, nIDC, value, true);
}

void DDX_Slider(CDataExchange* pDX, int nIDC, int& value)
{
    auto* slider = static_cast<CSliderCtrl*>(Control(pDX, nIDC, false));
    if (pDX->m_bSaveAndValidate)
        value = slider->GetPos();
    else
        slider->SetPos(value);
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    // A bound object returns here, so later exchanges leave it alone. The direction is not
    // examined, so the first exchange to reach this call does the binding.
    if (rControl.m_hWnd)
        return;
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    // A failed binding is not something the user can correct in a field, so it is thrown as a
    // logic error instead of going through FailWith.
    if (!rControl.SubclassWindow(hWnd))
        throw std::logic_error("control " + std::to_string(nIDC) +
                               " is already bound to another object");
}

// Call this right after the DDX call for the same field. It takes no control ID and checks the
// value which that call has just stored, so the field already holds the rejected number when the
// check fails. Both bounds are allowed: with 1 to 10, 10 passes and 11 fails. Loading checks
// nothing.
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal)
{
    if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal))
        FailWith(pDX, FormatString(kIntRange, FormatString("%d", minVal).GetString(),
                                   FormatString("%d", maxVal).GetString()));
}

void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal)
{
    // The bounds need %u here, since 3000000000 would print as a negative number with %d.
    if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal))
        FailWith(pDX, FormatString(kIntRange, FormatString("%u", minVal).GetString(),
                                   FormatString("%u", maxVal).GetString()));
}

void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal)
{
    if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal))
        FailWith(pDX, FormatString(kIntRange, FormatString("%ld", minVal).GetString(),
                                   FormatString("%ld", maxVal).GetString()));
}

void DDV_MinMaxDouble(CDataExchange* pDX, const double& value, double minVal, double maxVal)
{
    // A NaN is outside every range.
    if (pDX->m_bSaveAndValidate && !(value >= minVal && value <= maxVal))
        FailWith(pDX, FormatString(kRealRange, FormatString("%.15g", minVal).GetString(),
                                   FormatString("%.15g", maxVal).GetString()));
}

void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars)
{
    // The limit itself is allowed: with nChars 8, a length of 8 passes and 9 fails.
    if (pDX->m_bSaveAndValidate && value.GetLength() > nChars)
        FailWith(pDX, FormatString(kStringSize, nChars));
}
