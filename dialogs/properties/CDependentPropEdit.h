// CDependentPropEdit: binds a value that is either a constant or a table (a conductivity over
// temperature, a power over time, a fan's flow over the pressure drop) to controls of its owner
// dialog: a numeric edit for the constant, a check box that switches to the table, and an
// "Edit Table..." button that the binder makes in the edit's place while the table is in force
// and that opens the table editor. An optional buddy edit shows the value times a factor.
//
// The owner registers the binder with CUtilDlgBase::AddCmdTarget, so the bound controls'
// notifications reach the binder first; the binder's message map is built at run time from
// the bound ids (BuildMessageMap, after Attach, EnableTable and EnableBuddy). Its value slots
// are working copies: the owner copies the model's value in before the first exchange and
// back in its ApplyData.
#pragma once

#include "dialogs/properties/IScalarMapping.h"

#include "model/props/CDependentPropImpl.h"
#include "model/props/CDependentPropObjImpl.h"

#include "platform/window/CCmdTarget.h"
#include "platform/window/WinTypes.h"

#include <memory>
#include <vector>

class CButton;
class CUnitsTable;
class CWnd;
class IModelDocument;

class CDependentPropEdit : public CCmdTarget
{
    DECLARE_DYNAMIC(CDependentPropEdit)

public:
    /// Posted to the owner after a click on the check box when the owner asked for it:
    /// WPARAM the check box id, LPARAM 0.
    static constexpr UINT kCheckChangedMessage = 2139;
    /// The table button's id is the edit's id plus this.
    static constexpr int kTableButtonIdOffset = 30000;

    /// Run after every change of the edit, with the owner dialog.
    using TOnChange = void (*)(CWnd* owner);
    /// Checks one table point (internal units): 0, or the string id of the refusal.
    using TValidatePoint = UINT (*)(double argument, double value);

    CDependentPropEdit();
    ~CDependentPropEdit() override;
    CDependentPropEdit(const CDependentPropEdit&) = delete;
    CDependentPropEdit& operator=(const CDependentPropEdit&) = delete;

    void Attach(CWnd* pDlg, int nEditId, int nCheckId, IModelDocument* pDoc, int nUnitKind,
                int bNotifyOwner);
    /// The check box and the table editor are used, with these texts (string ids).
    void EnableTable(int nTitleId, int nValueColumnId, int nArgColumnId, int nArgUnitKind,
                     bool bSortByValue);
    /// A buddy edit shows value x factor; the table editor gets a third column for it.
    void EnableBuddy(int nBuddyEditId, int nBuddyTitleId, int nBuddyUnitKind, double dFactor,
                     bool bBuddyKeepsEnabled);
    /// A new factor; the buddy edit shows the new product at once.
    void SetBuddyFactor(double dFactor);

    /// Builds the routing of the bound controls' notifications from the ids set so far.
    void BuildMessageMap();
    const CMessageMap* GetMessageMap() const override;

    void Enable(BOOL bEnabled, BOOL bApply);
    /// Switches the controls to table mode (button in the edit's place) or constant mode.
    void ShowTableButton(BOOL bTableMode);
    /// The binder's part of the owner's data exchange. Saving a text that is not a number
    /// says so, focuses the edit and fails, the value unchanged.
    [[nodiscard]] BOOL Exchange(BOOL bSave);

    void OnCheckClicked();
    void OnEditTable();
    void OnEditChange();
    void OnBuddyChange();

    /// The value a range check sees: the smallest of a table in force, else the constant.
    double GetSmallestValue() const;

    /// The table button while it exists, else null.
    CButton* GetTableButton() const { return m_pTableButton.get(); }

    CDependentPropImpl m_value;
    CDependentPropObjImpl m_objValue;
    /// The slot being edited: m_value, or m_objValue for a table over T1 - T2.
    IDependentProp* m_pProp;
    CWnd* m_pDlg = nullptr;
    int m_nEditId = -1;
    int m_nCheckId = -1;
    IModelDocument* m_pDoc = nullptr;
    int m_nUnitKind = -1;
    int m_bNotifyOwner = 0;
    bool m_bTableAllowed = false;
    int m_nTableButtonId = -1;
    int m_nArgUnitKind = -1;
    int m_nTitleId = -1;
    int m_nValueColumnId = -1;
    int m_nArgColumnId = -1;
    double m_dBuddyFactor = 1.0;
    int m_nBuddyEditId = -1;
    int m_nBuddyUnitKind = -1;
    int m_nBuddyTitleId = -1;
    bool m_bBuddy = false;
    bool m_bSortByValue = false;
    /// Set while the binder itself writes an edit.
    bool m_bUpdating = false;
    bool m_bEnabled = true;
    bool m_bBuddyKeepsEnabled = false;
    int m_bAltitudeAvailable = 0;
    double m_dAltitudeFactor = 0.0;
    int m_bAltitudeAdjusted = 0;
    /// The edit stays hidden and disabled in both modes (another control shows the constant).
    int m_bEditHidden = 0;
    /// A control enabled exactly in constant mode; -1 for none.
    int m_nLinkedId = -1;
    TOnChange m_pfnOnChange = nullptr;
    TValidatePoint m_pfnValidatePoint = nullptr;

private:
    const CUnitsTable* UnitsTable() const;
    bool IsBoxChecked() const;
    void EnableItem(int id, bool enable) const;
    void ShowItem(int id, bool show) const;

    std::vector<CMessageMapEntry> m_entries;
    CMessageMap m_messageMap{};
    std::unique_ptr<CButton> m_pTableButton;
};

/// The buddy column of the table editor: value x factor.
class BuddyColumnMapping : public IScalarMapping
{
public:
    explicit BuddyColumnMapping(double factor) : m_factor(factor) {}
    int AddRef() override { return ++m_count; }
    int Release() override;
    double Map(double x) const override { return x * m_factor; }
    double Unmap(double y) const override { return y / m_factor; }

private:
    ~BuddyColumnMapping() override = default;
    int m_count = 0;
    double m_factor;
};
