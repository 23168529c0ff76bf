// Grid mode bar: the selected grid line, the editing sub-mode and the add parameters.
#include "app/frame/CGridModeBar.h"

#include "app/frame/IFrameApp.h"

#include "ui/NumericExchange.h"

#include "document/CSorvikDoc.h"
#include "document/IGridEditing.h"
#include "document/IGridModeSettings.h"

#include "platform/CStringTable.h"
#include "platform/IUiService.h"

#include <algorithm>
#include <cstdlib>

namespace
{
// Links the grid mode controls to the document's grid editing target. OnUpdate carries state from
// the target to the controls, refreshing values by hint but enabling on each call, while the
// handlers carry user input back. Both fetch the target anew through TakeGridEditor before using
// it, so a pointer left from an earlier document or mode is not relied on. Stepping through lines
// takes two messages: the spin notification stores a direction in m_nSpinDirection and the scroll
// message that follows uses it up.
constexpr int kGridMode = 2;
// The hint sets build on each other, so a changed mode or loaded project refreshes everything. A
// units hint alone refreshes the label and the selected line, and a view mode hint alone just the
// sub-mode buttons.
constexpr std::uint64_t kSettingsHints = kHintModeChanged | kHintProjectLoaded;
constexpr std::uint64_t kSubModeHints = kSettingsHints | kHintViewMode;
constexpr std::uint64_t kLabelHints = kSettingsHints | kHintUnits;
constexpr std::uint64_t kSelectedLineHints = kLabelHints | kHintGridLineSelected | kHintGridChanged;

constexpr std::initializer_list<int> kGridPresentControls = {10132, 10146, 10145, 10143,
                                                             10141, 10144, 10142, 11306};
// Overlaps the list above but omits the automatic check box 11306, which must stay enabled in
// automatic mode so that the user can leave it.
constexpr std::initializer_list<int> kManualGridControls = {10132, 10146, 10145, 10143, 10141,
                                                            10144, 10142, 32817, 32821, 32819,
                                                            32818, 11010, 11011, 11012};
constexpr std::initializer_list<int> kAddParameterControls = {10140, 10139, 10138, 10135,
                                                              10136, 10133, 10134, 10137};
/// The command buttons the document's grid editing enables; nothing handles them without it.
constexpr std::initializer_list<int> kCommandButtons = {32816, 32817, 32818, 32819, 32820, 32821};

/// The edit-mode radio buttons and the sub-modes they choose, in button order.
struct TSubModeButton
{
    int id;
    int mode;
};
// Button ids do not follow the sub-mode numbers (10143 is mode 3, 10141 is mode 2), so both
// directions go through this table.
constexpr TSubModeButton kSubModeButtons[] = {{10146, 0}, {10145, 1}, {10143, 3},
                                              {10141, 2}, {10144, 5}, {10142, 4}};
constexpr int kFirstEditModeButton = 10141;
constexpr int kLastEditModeButton = 10146;
/// The add-type radios: symmetric, expansion, contraction.
constexpr int kAddTypeButtons[] = {10140, 10139, 10138};
// The range runs from lowest to highest id, as CheckRadioButton needs, although kAddTypeButtons
// lists the ids downwards: type 0 is 10140.
constexpr int kFirstAddTypeButton = 10138;
constexpr int kLastAddTypeButton = 10140;

bool IsMultipleAddMode(int subMode)
{
    return subMode == 4 || subMode == 5;
}

/// Digits only, with blanks around them, that fit an unsigned int.
bool ParseUnsigned(const CString& text, unsigned int& value)
{
    const std::string s = text.GetString();
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos)
        return false;
    const auto last = s.find_last_not_of(" \t");
    const std::string digits = s.substr(first, last - first + 1);
    // Nine digits at most keep the value at or below 999999999, which fits 32 bits, so strtoul
    // cannot overflow. " 25 " gives 25, while "-5", "2.5" and a ten-digit number are refused and
    // leave the output untouched.
    if (digits.empty() || digits.size() > 9 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    value = static_cast<unsigned int>(std::strtoul(digits.c_str(), nullptr, 10));
    return true;
}
} // namespace

IMPLEMENT_DYNAMIC(CGridModeBar, CModeBarBase)

BEGIN_MESSAGE_MAP(CGridModeBar, CModeBarBase)
    ON_BN_CLICKED(CGridModeBar::kAutomaticCheck, OnAutomaticGrid)
    ON_CONTROL_RANGE(BN_CLICKED, kFirstEditModeButton, kLastEditModeButton, OnEditMode)
    ON_CONTROL_RANGE(BN_CLICKED, kFirstAddTypeButton, kLastAddTypeButton, OnAddType)
    ON_CONTROL_RANGE(BN_CLICKED, CGridModeBar::kAxisCheckX, CGridModeBar::kAxisCheckX + 2,
                     OnAxisFlag)
    ON_EN_CHANGE(CGridModeBar::kAmountEdit, OnAmountChanged)
    ON_EN_KILLFOCUS(CGridModeBar::kChangeEdit, OnChangeKillFocus)
    ON_NOTIFY(UDN_DELTAPOS, CGridModeBar::kLineSpin, OnLineSpinDelta)
    ON_WM_HSCROLL()
END_MESSAGE_MAP()

CGridModeBar::CGridModeBar(IFrameApp& app) : CModeBarBase(kTemplateId, app)
{
}

CGridModeBar::~CGridModeBar() = default;

// The result and the pointer answer different questions: it returns true in grid mode even when
// m_pGridUi ends up null because the document offers no editor or one lacking IGridModeSettings.
bool CGridModeBar::TakeGridEditor()
{
    TakeActiveDocument();
    const bool gridMode = m_pDoc && m_pDoc->IsInitialized() && m_pDoc->GetMode() == kGridMode;
    IGridLineEditor* editor = gridMode ? m_pDoc->GetGridLineEditor() : nullptr;
    // The bar needs both faces of the editing target.
    m_pGridUi = dynamic_cast<IGridModeSettings*>(editor) ? editor : nullptr;
    return gridMode;
}

// A cross-cast between the two interfaces of one object. It yields null for a null m_pGridUi, so
// callers need a single test.
IGridModeSettings* CGridModeBar::Settings() const
{
    return dynamic_cast<IGridModeSettings*>(m_pGridUi);
}

BOOL CGridModeBar::OnInitDialog()
{
    (void)m_positionLabel.Bind(this, kPositionLabel, kLengthQuantity, m_pUnitsTable, this);
    // The label's dialog text serves as its format. It is saved before the first OnUpdate, which
    // overwrites the label.
    m_labelFormat = GetDlgItemText(kLineLabel);
    if (m_amountSpin.SubclassDlgItem(kAmountSpin, this))
        m_amountSpin.SetRange32(1, 1000);
    CModeBarBase::OnInitDialog();
    UpdateUnitLabels();
    OnUpdate(nullptr, kHintProjectLoaded, nullptr);
    // A part of the pane: being made takes the focus from no one.
    return FALSE;
}

void CGridModeBar::UpdateUnitLabels()
{
    if (m_positionLabel.GetSafeHwnd())
        m_positionLabel.UpdateUnit();
}

void CGridModeBar::EnableAddParameters(int subMode)
{
    EnableItems(kAddParameterControls, IsMultipleAddMode(subMode));
}

void CGridModeBar::OnUpdate(const void* sender, std::uint64_t hints, CObject* object)
{
    (void)sender;
    (void)object;
    if (!GetSafeHwnd())
        return;
    const bool gridMode = TakeGridEditor();
    IGridModeSettings* settings = Settings();

    // These controls are switched on first; the manual list is applied afterwards and turns most
    // of them off again in automatic mode.
    EnableItems(kGridPresentControls, settings != nullptr);
    if (!settings)
    {
        EnableItems(kAddParameterControls, FALSE);
        EnableItems(kManualGridControls, FALSE);
        EnableItems(kCommandButtons, FALSE);
        SetDlgItemText(kLineLabel, CString());
        SetDlgItemText(kLineEdit, CString());
        EnableItem(kLineEdit, FALSE);
        return;
    }

    const bool automatic = settings->IsAutomaticGrid();
    CheckDlgButton(kAutomaticCheck, automatic ? BST_CHECKED : BST_UNCHECKED);
    EnableItems(kManualGridControls, !automatic);
    if (automatic)
        settings->SetGridSubMode(0);

    if (hints & kSettingsHints)
    {
        SetDlgItemDouble(this, kChangeEdit, settings->GetChangeFactor());
        SetDlgItemInt(kAmountEdit, settings->GetAddAmount(), FALSE);
        const int type = settings->GetAddType();
        // A type outside 0 to 2 would index past the button table, so the radio buttons then stay
        // as they are.
        if (type >= 0 && type < 3)
            CheckRadioButton(kFirstAddTypeButton, kLastAddTypeButton, kAddTypeButtons[type]);
        for (int axis = 0; axis < 3; ++axis)
            CheckDlgButton(kAxisCheckX + axis,
                           settings->GetAxisFlag(axis) ? BST_CHECKED : BST_UNCHECKED);
    }
    if (hints & kSubModeHints)
    {
        const int subMode = settings->GetGridSubMode();
        for (const TSubModeButton& button : kSubModeButtons)
            if (button.mode == subMode)
                CheckRadioButton(kFirstEditModeButton, kLastEditModeButton, button.id);
        EnableAddParameters(subMode);
    }
    if (hints & kLabelHints)
        UpdateUnitLabels();
    if ((hints & kSelectedLineHints) && gridMode)
    {
        int axis = 0;
        int index = 0;
        // The axis indexes kAxisNames below, so a value outside 0 to 2 is treated like no
        // selection.
        if (!m_pGridUi->GetSelectedGridLine(axis, index) || axis < 0 || axis > 2)
        {
            SetDlgItemText(kLineLabel, CString());
            SetDlgItemText(kLineEdit, CString());
            EnableItem(kLineEdit, FALSE);
        }
        else
        {
            static const char* const kAxisNames[3] = {"X", "Y", "Z"};
            CString label;
            // With the format "%s[%d]:", axis 1 and index 12 give "Y[12]:".
            label.Format(m_labelFormat.GetString(), kAxisNames[axis], index);
            SetDlgItemText(kLineLabel, label);
            SetDlgItemUnitDouble(this, kLineEdit, m_pGridUi->GetSelectedGridLineCoordinate(),
                                 m_pUnitsTable, kLengthQuantity);
            EnableItem(kLineEdit, m_pGridUi->IsSelectedGridLineEditable());
        }
    }
}

// Text that does not read as a number ends the call without a message. A number the editor refuses
// brings an error box and returns the focus to the edit for correction.
void CGridModeBar::ApplyData()
{
    (void)TakeGridEditor();
    if (!m_pGridUi)
        return;
    double position = 0.0;
    if (!GetDlgItemUnitDouble(this, kLineEdit, position, m_pUnitsTable, kLengthQuantity, false))
        return;
    if (m_pGridUi->MoveSelectedGridLine(position))
        return;
    m_app.DoMessageBox(kBadPositionMessage, MB_OK | MB_ICONERROR);
    if (CWnd* edit = GetDlgItem(kLineEdit))
        GotoDlgCtrl(edit);
}

void CGridModeBar::OnAutomaticGrid()
{
    (void)TakeGridEditor();
    if (IGridModeSettings* settings = Settings())
        settings->SetAutomaticGrid(IsDlgButtonChecked(kAutomaticCheck) == BST_CHECKED);
    // No hints are passed: the enabling follows the new state, but the factor and amount boxes are
    // not refilled.
    OnUpdate(nullptr, 0, nullptr);
}

void CGridModeBar::OnEditMode(UINT nID)
{
    (void)TakeGridEditor();
    IGridModeSettings* settings = Settings();
    for (const TSubModeButton& button : kSubModeButtons)
    {
        if (button.id != static_cast<int>(nID))
            continue;
        if (settings)
            settings->SetGridSubMode(button.mode);
        // Runs even without settings, so the add parameters follow the pressed button.
        EnableAddParameters(button.mode);
    }
}

void CGridModeBar::OnAddType(UINT nID)
{
    (void)TakeGridEditor();
    IGridModeSettings* settings = Settings();
    for (int type = 0; type < 3; ++type)
        if (settings && kAddTypeButtons[type] == static_cast<int>(nID))
            settings->SetAddType(type);
}

void CGridModeBar::OnAxisFlag(UINT nID)
{
    (void)TakeGridEditor();
    if (IGridModeSettings* settings = Settings())
    {
        // Ids are consecutive from kAxisCheckX, so 11012 gives axis 2.
        const int axis = static_cast<int>(nID) - kAxisCheckX;
        settings->SetAxisFlag(axis, IsDlgButtonChecked(static_cast<int>(nID)) == BST_CHECKED);
    }
}

void CGridModeBar::OnAmountChanged()
{
    (void)TakeGridEditor();
    CWnd* edit = GetDlgItem(kAmountEdit);
    IGridModeSettings* settings = Settings();
    // Filling the box from OnUpdate raises the same change notification. The focus test ignores it
    // while the user is elsewhere, so just edits made in the box are stored.
    if (!settings || !edit || CWnd::GetFocus() != edit)
        return;
    unsigned int amount = 0;
    // An empty or half-typed entry keeps the last valid amount without a message, since this runs
    // on each keystroke.
    if (ParseUnsigned(GetDlgItemText(kAmountEdit), amount))
        settings->SetAddAmount(amount);
}

void CGridModeBar::OnChangeKillFocus()
{
    (void)TakeGridEditor();
    double factor = 0.0;
    if (!ParseDouble(GetDlgItemText(kChangeEdit), factor))
        return;
    // Both limits are themselves allowed. Typing 2.5 shows the message, then puts 2.0 in the box
    // and stores it; unreadable text has already returned above and changes nothing.
    if (factor < kMinChange || factor > kMaxChange)
    {
        CString text;
        text.Format(LoadResString(kBadChangeMessage).GetString(), kMinChange, kMaxChange);
        m_app.DoMessageBox(text, MB_OK | MB_ICONWARNING);
        factor = std::clamp(factor, kMinChange, kMaxChange);
        SetDlgItemDouble(this, kChangeEdit, factor);
    }
    if (IGridModeSettings* settings = Settings())
        settings->SetChangeFactor(factor);
}

void CGridModeBar::OnLineSpinDelta(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* info = reinterpret_cast<const NMUPDOWN*>(pNMHDR);
    // Only the sign is kept, so a delta of 5 still moves one line.
    m_nSpinDirection = info->iDelta < 0 ? -1 : (info->iDelta > 0 ? 1 : 0);
    *pResult = 0;
}

void CGridModeBar::OnHScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar)
{
    (void)nSBCode;
    (void)nPos;
    if (!pScrollBar || pScrollBar->GetDlgCtrlID() != kLineSpin)
        return;
    const int direction = m_nSpinDirection;
    // Cleared before any return below, so a further scroll message without a new delta does not
    // step again and an old direction cannot linger.
    m_nSpinDirection = 0;
    (void)TakeGridEditor();
    IGridModeSettings* settings = Settings();
    if (!settings)
        return;
    // The horizontal control counts the other way round: its left arrow steps forward.
    if (direction < 0)
        settings->SelectNextGridLine();
    else if (direction > 0)
        settings->SelectPreviousGridLine();
}
