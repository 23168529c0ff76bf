// The dependent-property binder: constant and table mode of the bound controls, the
// run-time routing of their notifications, and the table editor behind the button.
#include "dialogs/properties/CDependentPropEdit.h"

#include "dialogs/properties/CLinearFuncDlg.h"

#include "ui/CUtilDlgBase.h"
#include "ui/IDialogServices.h"
#include "ui/NumericExchange.h"

#include "foundation/CPieceLinearFuncEditor.h"

#include "platform/CStringTable.h"
#include "platform/window/CButton.h"
#include "platform/window/CWnd.h"

// Keeps one property slot and its controls in step, in constant or table mode. Attach comes first,
// then the optional table and buddy settings, then BuildMessageMap, which turns the ids into
// routes to the handlers. A loading Exchange sets up the controls from the slot and a saving one
// reads them back; between the two, the check box and the table editor change the slot directly.
// An updating flag stops the edit and its buddy from answering each other's changes endlessly.
IMPLEMENT_DYNAMIC(CDependentPropEdit, CCmdTarget)

int BuddyColumnMapping::Release()
{
    // The count is copied to a local because the member no longer exists after the delete. It
    // starts at 0, so the first holder's AddRef makes it 1 and that holder's Release destroys the
    // mapping.
    const int count = --m_count;
    if (count == 0)
        delete this;
    return count;
}

// The slot starts as the binder's own m_value; an owner that edits another slot has to redirect
// m_pProp.
CDependentPropEdit::CDependentPropEdit() : m_pProp(&m_value)
{
    // An all-zero entry ends the list, so until BuildMessageMap runs the map is valid but routes
    // nothing.
    m_entries.push_back({0, 0, 0, 0, nullptr});
    m_messageMap = {&CCmdTarget::GetThisMessageMap, m_entries.data()};
}

CDependentPropEdit::~CDependentPropEdit()
{
    // The button is a child of the owner dialog; a dialog already gone took its window.
    if (m_pTableButton && m_pTableButton->GetSafeHwnd())
        m_pTableButton->DestroyWindow();
}

void CDependentPropEdit::Attach(CWnd* pDlg, int nEditId, int nCheckId, IModelDocument* pDoc,
                                int nUnitKind, int bNotifyOwner)
{
    m_pDlg = pDlg;
    m_nEditId = nEditId;
    m_nCheckId = nCheckId;
    m_pDoc = pDoc;
    m_nUnitKind = nUnitKind;
    m_bNotifyOwner = bNotifyOwner;
    // Attaching switches both options off, so EnableTable and EnableBuddy have to be called after
    // it.
    m_bTableAllowed = false;
    m_bBuddy = false;
}

void CDependentPropEdit::EnableTable(int nTitleId, int nValueColumnId, int nArgColumnId,
                                     int nArgUnitKind, bool bSortByValue)
{
    m_nTitleId = nTitleId;
    m_nValueColumnId = nValueColumnId;
    m_nArgColumnId = nArgColumnId;
    m_nArgUnitKind = nArgUnitKind;
    m_bSortByValue = bSortByValue;
    m_bTableAllowed = true;
}

void CDependentPropEdit::EnableBuddy(int nBuddyEditId, int nBuddyTitleId, int nBuddyUnitKind,
                                     double dFactor, bool bBuddyKeepsEnabled)
{
    m_nBuddyEditId = nBuddyEditId;
    m_nBuddyTitleId = nBuddyTitleId;
    m_nBuddyUnitKind = nBuddyUnitKind;
    m_dBuddyFactor = dFactor;
    m_bBuddyKeepsEnabled = bBuddyKeepsEnabled;
    m_bBuddy = true;
}

void CDependentPropEdit::SetBuddyFactor(double dFactor)
{
    m_dBuddyFactor = dFactor;
    // Recomputes the buddy from the number now in the edit: with 3 in the edit, a new factor of 2
    // shows 6. The owner's change callback runs as well.
    OnEditChange();
}

// ---- Routing --------------------------------------------------------------------------------

namespace
{
// Makes one plain function per handler method, as a message map entry stores a function pointer
// without an object. The cast holds because these entries appear only in the map of a
// CDependentPropEdit.
template <void (CDependentPropEdit::*Handler)()>
BOOL RunHandler(CCmdTarget* target, CMsgArgs& /*args*/)
{
    (static_cast<CDependentPropEdit*>(target)->*Handler)();
    return TRUE;
}

CMessageMapEntry Entry(UINT code, int id, BOOL (*handler)(CCmdTarget*, CMsgArgs&))
{
    // The first and last id are the same, so each entry covers exactly one control.
    return {WM_COMMAND, code, static_cast<UINT>(id), static_cast<UINT>(id), handler};
}
} // namespace

void CDependentPropEdit::BuildMessageMap()
{
    // Has to be known before the button exists, because its route is entered here and
    // ShowTableButton creates the button later with the same id. An edit with id 1000 gets a
    // button with id 31000.
    m_nTableButtonId = m_nEditId + kTableButtonIdOffset;
    m_bUpdating = false;
    // Starting from an empty list lets the map be built again after the ids change, without
    // leaving old routes behind.
    m_entries.clear();
    m_entries.push_back(Entry(BN_CLICKED, m_nCheckId, &RunHandler<&CDependentPropEdit::OnCheckClicked>));
    m_entries.push_back(
        Entry(BN_CLICKED, m_nTableButtonId, &RunHandler<&CDependentPropEdit::OnEditTable>));
    m_entries.push_back(Entry(EN_CHANGE, m_nEditId, &RunHandler<&CDependentPropEdit::OnEditChange>));
    if (m_bBuddy)
        m_entries.push_back(
            Entry(EN_CHANGE, m_nBuddyEditId, &RunHandler<&CDependentPropEdit::OnBuddyChange>));
    m_entries.push_back({0, 0, 0, 0, nullptr});
    // The pointer is taken after the last push_back, since a growing vector may move its entries.
    m_messageMap = {&CCmdTarget::GetThisMessageMap, m_entries.data()};
}

const CMessageMap* CDependentPropEdit::GetMessageMap() const
{
    // The map belongs to the object instead of the class, because each binder has its own control
    // ids.
    return &m_messageMap;
}

// ---- Controls -------------------------------------------------------------------------------

const CUnitsTable* CDependentPropEdit::UnitsTable() const
{
    // The owner dialog's own units table takes precedence; the shared one serves dialogs that have
    // none or are of another kind.
    if (const auto* dialog = dynamic_cast<const CUtilDlgBase*>(m_pDlg))
        if (dialog->GetUnitsTable())
            return dialog->GetUnitsTable();
    return TRegistry<IDialogServices>::Get().GetUnitsTable();
}

bool CDependentPropEdit::IsBoxChecked() const
{
    return m_pDlg && m_pDlg->IsDlgButtonChecked(m_nCheckId) == BST_CHECKED;
}

void CDependentPropEdit::EnableItem(int id, bool enable) const
{
    // An id without a control is ignored, so callers need not know which controls the dialog
    // template contains.
    if (CWnd* item = m_pDlg ? m_pDlg->GetDlgItem(id) : nullptr)
        item->EnableWindow(enable ? TRUE : FALSE);
}

void CDependentPropEdit::ShowItem(int id, bool show) const
{
    if (CWnd* item = m_pDlg ? m_pDlg->GetDlgItem(id) : nullptr)
        item->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CDependentPropEdit::Enable(BOOL bEnabled, BOOL bApply)
{
    m_bEnabled = bEnabled != FALSE;
    // Without bApply only the flag is recorded; the next loading Exchange brings the controls into
    // line.
    if (!bApply || !m_pDlg)
        return;
    // The check box needs both conditions, as ticking it makes no sense where no table is allowed.
    EnableItem(m_nCheckId, m_bEnabled && m_bTableAllowed);
    if (m_bEditHidden)
    {
        ShowItem(m_nEditId, false);
        EnableItem(m_nEditId, false);
    }
    else
        EnableItem(m_nEditId, m_bEnabled && !m_pTableButton); // hidden in table mode
    if (m_pTableButton)
    {
        m_pTableButton->EnableWindow(m_bEnabled ? TRUE : FALSE);
        if (m_nLinkedId != -1)
            EnableItem(m_nLinkedId, !m_bEnabled);
    }
}

void CDependentPropEdit::ShowTableButton(BOOL bTableMode)
{
    if (!m_pDlg)
        return;
    if (bTableMode)
    {
        CWnd* edit = m_pDlg->GetDlgItem(m_nEditId);
        if (!m_pTableButton && edit)
        {
            CRect rect;
            // The edit's rectangle comes in screen coordinates and is converted to the dialog's
            // client area, where a child window is placed.
            edit->GetWindowRect(&rect);
            m_pDlg->ScreenToClient(&rect);
            auto button = std::make_unique<CButton>();
            if (button->Create("Edit Table...", WS_CHILD | WS_VISIBLE | WS_TABSTOP, rect, m_pDlg,
                               static_cast<UINT>(m_nTableButtonId)))
            {
                // Right after the edit, so that Tab reaches it where the edit was.
                button->SetWindowPos(edit, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
                button->SetFont(edit->GetFont());
                m_pTableButton = std::move(button);
            }
        }
        else if (m_pTableButton)
        {
            // The mode was already on, so the existing button is reused and no second one is made.
            m_pTableButton->EnableWindow(TRUE);
            m_pTableButton->ShowWindow(SW_SHOW);
        }
        EnableItem(m_nEditId, false);
        ShowItem(m_nEditId, false);
        if (m_nLinkedId != -1)
            EnableItem(m_nLinkedId, false);
    }
    else
    {
        if (m_pTableButton)
        {
            // The window is destroyed before its object is released; a button whose window went
            // with the dialog has no handle left and skips this step.
            if (m_pTableButton->GetSafeHwnd())
                m_pTableButton->DestroyWindow();
            m_pTableButton.reset();
        }
        // An edit marked as hidden stays hidden in constant mode too, since another control shows
        // its value.
        const bool show = !m_bEditHidden;
        EnableItem(m_nEditId, show);
        ShowItem(m_nEditId, show);
        if (m_nLinkedId != -1)
            EnableItem(m_nLinkedId, true);
    }
    // The buddy mirrors the constant, so it is disabled while a table is in force unless the owner
    // asked to keep it enabled.
    if (m_bBuddy && !m_bBuddyKeepsEnabled)
        EnableItem(m_nBuddyEditId, !bTableMode);
}

double CDependentPropEdit::GetSmallestValue() const
{
    return GetDependentPropMin(*m_pProp, !m_bTableAllowed);
}

BOOL CDependentPropEdit::Exchange(BOOL bSave)
{
    if (!m_pDlg)
        return FALSE;
    const CUnitsTable* const units = UnitsTable();
    if (bSave)
    {
        // The mode is stored before the number is read, because with a hidden edit the function
        // may return early and the mode must still be saved.
        if (m_bTableAllowed)
            m_pProp->SetDependent(IsBoxChecked());
        double value = 0.0;
        if (!GetDlgItemUnitDouble(m_pDlg, m_nEditId, value, units, m_nUnitKind, false))
        {
            // A hidden edit (table mode, or a constant shown elsewhere) cannot be put right
            // by the user: its value stays as it was.
            CWnd* edit = m_pDlg->GetDlgItem(m_nEditId);
            if (!edit || !edit->IsWindowVisible())
                return TRUE;
            WarnAndFocusItem(m_pDlg->GetSafeHwnd(), IDS_ENTER_NUMBER, m_nEditId, true);
            return FALSE;
        }
        const CWnd* edit = m_pDlg->GetDlgItem(m_nEditId);
        // The range is checked only for a visible edit, where the user can correct the number.
        if (edit && edit->IsWindowVisible() &&
            !ValidateFieldMagnitude(value, units, m_nUnitKind, m_pDlg, m_nEditId))
            return FALSE;
        m_pProp->SetValue(value);
        return TRUE;
    }
    // A dependent property is shown as a constant where no table is allowed.
    const bool table = m_bTableAllowed && m_pProp->IsDependent();
    m_pDlg->CheckDlgButton(m_nCheckId, table ? BST_CHECKED : BST_UNCHECKED);
    ShowTableButton(table ? TRUE : FALSE);
    SetDlgItemUnitDouble(m_pDlg, m_nEditId, m_pProp->GetIndependentValue(), units, m_nUnitKind);
    // Called explicitly so that the buddy and the owner's callback follow the loaded value.
    OnEditChange();
    // Comes last because ShowTableButton enables controls without looking at m_bEnabled; this puts
    // a disabled binder's controls back to disabled.
    Enable(m_bEnabled ? TRUE : FALSE, TRUE);
    return TRUE;
}

// ---- Handlers -------------------------------------------------------------------------------

void CDependentPropEdit::OnCheckClicked()
{
    if (!m_pDlg)
        return;
    const bool ticked = IsBoxChecked();
    // Ticking opens the table editor at once. If it is cancelled, the property stays constant and
    // the lines below untick the box again, because they follow the property and not the click.
    if (ticked && !m_pProp->IsDependent())
        OnEditTable();
    else if (!ticked && m_pProp->IsDependent())
        m_pProp->SetDependent(false);
    const bool dependent = m_pProp->IsDependent();
    ShowTableButton(dependent ? TRUE : FALSE);
    m_pDlg->CheckDlgButton(m_nCheckId, dependent ? BST_CHECKED : BST_UNCHECKED);
    // Posted, not sent, so the owner handles it after this handler has finished changing the
    // controls.
    if (m_bNotifyOwner)
        m_pDlg->PostMessage(kCheckChangedMessage, static_cast<WPARAM>(m_nCheckId), 0);
}

void CDependentPropEdit::OnEditTable()
{
    ObjRefHolder<CPieceLinearFunc> original;
    ObjRefHolder<CPieceLinearFunc> copy;
    // The editor works on a clone, or on a new empty function if there is none, so Cancel leaves
    // the property's own table as it was.
    if (m_pProp->GetDependenceFunc(original) && original)
        copy.Assign(original->Clone());
    else
        copy.Assign(new CPieceLinearFunc);

    ObjRefHolder<CPieceLinearFunc::CEditor> editor;
    if (m_bSortByValue)
        editor.Assign(new CPieceLinearFunc::CEditorSortByValue);
    else
        editor.Assign(new CPieceLinearFunc::CEditorSortByArgument);
    editor->SetFunc(copy.Get());

    // Any slot other than m_value counts as object-bound, and the table dialog then also receives
    // m_objValue.
    const bool objectBound = m_pProp != static_cast<IDependentProp*>(&m_value);
    CLinearFuncDlg dialog(m_pDlg, editor.Get(), objectBound ? &m_objValue : nullptr);
    dialog.SetColumns(LoadResString(static_cast<unsigned>(m_nTitleId)),
                      LoadResString(static_cast<unsigned>(m_nArgColumnId)), m_nArgUnitKind,
                      LoadResString(static_cast<unsigned>(m_nValueColumnId)), m_nUnitKind,
                      m_bSortByValue);
    dialog.SetAltitudeAdjust(m_bAltitudeAvailable, m_dAltitudeFactor, m_bAltitudeAdjusted);
    dialog.m_pfnValidatePoint = m_pfnValidatePoint;
    if (m_bBuddy)
    {
        const TObjRef<IScalarMapping> mapping(new BuddyColumnMapping(m_dBuddyFactor));
        dialog.AddColumn(LoadResString(static_cast<unsigned>(m_nBuddyTitleId)), m_nBuddyUnitKind,
                         mapping.Get(), 1);
    }
    if (dialog.DoModal() != IDOK)
        return;
    // Only OK reaches this line. An emptied table is handed over as null, not as a function
    // without points.
    m_pProp->SetDependenceFunc(copy->GetCount() > 0 ? copy.Get() : nullptr);
    m_bAltitudeAdjusted = dialog.m_bAltitudeAvailable && dialog.m_bAltitudeAdjusted ? 1 : 0;
}

void CDependentPropEdit::OnEditChange()
{
    if (!m_pDlg)
        return;
    double value = 0.0;
    const CUnitsTable* const units = UnitsTable();
    // With a buddy, a readable number goes into the slot at once; without one, the slot waits for
    // a saving Exchange. The callback below runs in either case, even for a change the binder made
    // itself.
    if (!m_bUpdating && m_bBuddy &&
        GetDlgItemUnitDouble(m_pDlg, m_nEditId, value, units, m_nUnitKind, false))
    {
        m_pProp->SetValue(value);
        // Writing the buddy raises its own change notification during the call, and the flag makes
        // OnBuddyChange ignore it. The earlier state is restored instead of a plain false, so an
        // outer update stays marked.
        const bool updating = m_bUpdating;
        m_bUpdating = true;
        SetDlgItemUnitDouble(m_pDlg, m_nBuddyEditId, value * m_dBuddyFactor, units,
                             m_nBuddyUnitKind);
        m_bUpdating = updating;
    }
    if (m_pfnOnChange)
        m_pfnOnChange(m_pDlg);
}

void CDependentPropEdit::OnBuddyChange()
{
    // A zero factor cannot be divided back into a value, so a change of the buddy is then ignored.
    if (!m_pDlg || m_bUpdating || m_dBuddyFactor == 0.0)
        return;
    double buddy = 0.0;
    const CUnitsTable* const units = UnitsTable();
    if (!GetDlgItemUnitDouble(m_pDlg, m_nBuddyEditId, buddy, units, m_nBuddyUnitKind, false))
        return;
    const bool updating = m_bUpdating;
    m_bUpdating = true;
    // With a factor of 4, a buddy of 10 puts 2.5 in the edit. The slot is not written here,
    // because the flag holds OnEditChange back; a saving Exchange reads the edit later.
    SetDlgItemUnitDouble(m_pDlg, m_nEditId, buddy / m_dBuddyFactor, units, m_nUnitKind);
    m_bUpdating = updating;
}
