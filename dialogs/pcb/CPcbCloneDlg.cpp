// The clone dialog of the board editor's components page.
#include "dialogs/pcb/CPcbCloneDlg.h"

#include "dialogs/pcb/PcbDialogSupport.h"

#include "ui/IDialogServices.h"
#include "ui/NumericExchange.h"

#include "platform/window/CDataExchange.h"
#include "platform/window/DDX.h"

#include <cstdlib>
#include <string>
#include <utility>

// Asks for a count and a pitch along x and y and leaves them in public members for the caller; no
// copies are made here. While the user types, each change of a count goes to OnCountChanged, which
// works from the raw text and touches only the total. The members are filled by DoDataExchange,
// which also enforces the 1 to 1000 range, so they are to be read only after the dialog was
// accepted.
BEGIN_MESSAGE_MAP(CPcbCloneDlg, CDialog)
ON_EN_CHANGE(CPcbCloneDlg::IDC_X_COUNT, OnCountChanged)
ON_EN_CHANGE(CPcbCloneDlg::IDC_Y_COUNT, OnCountChanged)
END_MESSAGE_MAP()

namespace
{
/// The count a text holds when it is an unsigned integer; false otherwise.
bool ReadCount(const CString& text, unsigned long& count)
{
    // Only plain digits count: an empty text, a sign or a space is refused. The limit of nine
    // digits keeps the value at 999999999 or less, which fits a 32-bit unsigned long.
    const std::string s = text.GetString();
    if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos || s.size() > 9)
        return false;
    count = std::strtoul(s.c_str(), nullptr, 10);
    return true;
}
} // namespace

CPcbCloneDlg::CPcbCloneDlg(const CPcbCompInstance* component, CWnd* parent)
    : CDialog(IDD, parent), m_pComponent(component),
      m_pUnits(TRegistry<IDialogServices>::Get().GetUnitsTable())
{
}

BOOL CPcbCloneDlg::OnInitDialog()
{
    FormatUnitCaption(*this, IDC_PITCH_CAPTION, m_pUnits, kPcbUnitLength);
    for (auto [spin, id] : {std::pair{&m_xSpin, IDC_X_SPIN}, std::pair{&m_ySpin, IDC_Y_SPIN}})
        if (spin->SubclassDlgItem(id, this))
            spin->SetRange32(1, kMaxCount);
    const BOOL result = CDialog::OnInitDialog();
    // Runs after the base class has put the initial counts into the edit boxes, so that a total is
    // shown before anything is typed.
    OnCountChanged();
    return result;
}

void CPcbCloneDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_X_COUNT, m_nXCount);
    // Each range check directly follows the exchange of its own field, because a failing check
    // puts the focus on the control exchanged last.
    DDV_MinMaxInt(pDX, m_nXCount, 1, kMaxCount);
    DDX_Text(pDX, IDC_Y_COUNT, m_nYCount);
    DDV_MinMaxInt(pDX, m_nYCount, 1, kMaxCount);
    DDX_UnitDouble(pDX, IDC_X_PITCH, m_xPitch, m_pUnits, kPcbUnitLength, false);
    DDX_UnitDouble(pDX, IDC_Y_PITCH, m_yPitch, m_pUnits, kPcbUnitLength, false);
}

void CPcbCloneDlg::OnCountChanged()
{
    CString x;
    CString y;
    GetDlgItemText(IDC_X_COUNT, x);
    GetDlgItemText(IDC_Y_COUNT, y);
    unsigned long xCount = 0;
    unsigned long yCount = 0;
    // A half-typed or emptied count is normal here, so the previous total stays and no message
    // appears. Counts of 12 and 5 show 60; the range is left to DoDataExchange.
    if (!ReadCount(x, xCount) || !ReadCount(y, yCount))
        return;
    SetDlgItemText(IDC_TOTAL, CString(std::to_string(xCount * yCount).c_str()));
}
