// CPropDlgBase: the base of the object property dialogs, which run modal on their creator's
// stack or modeless on their own, on a document whose current object they edit. All of them
// share one protocol: OK and Apply save and check the fields, apply them to the object and the
// objects edited with it, and tell the document's views; Cancel gives the objects their state
// back; Units runs the units set-up and shows the same values in the new units. A modeless
// dialog is made by CreateModeless, owns itself from then on (destroying its window deletes
// it) and ends the document's object edit when it closes.
#pragma once

#include "ui/CUtilDlgBase.h"

#include "foundation/dialogs/IUnitLabelListener.h"

class IObjectEditDocument;

class CPropDlgBase : public CUtilDlgBase, public IUnitLabelListener
{
    DECLARE_DYNAMIC(CPropDlgBase)

public:
    /// Command of the Apply button.
    static constexpr UINT kApplyCommand = 10017;
    /// Command of the "&Units..." button.
    static constexpr UINT kUnitsCommand = 10528;

    /// A null document stands for the active one (none in tests and batch tools).
    CPropDlgBase(UINT nIDTemplate, IObjectEditDocument* pDocument, CWnd* pParentWnd = nullptr);
    ~CPropDlgBase() override;

    /// Creates the dialog's window from its template under its parent, as a modeless dialog
    /// that deletes itself when its window is destroyed. False when the window could not be
    /// made (or already exists): the dialog then stays the caller's, to delete.
    [[nodiscard]] BOOL CreateModeless();
    /// Whether CreateModeless made the dialog's window.
    BOOL IsModeless() const { return m_bModeless; }
    /// Whether Apply (or a modeless OK) has pushed changes to the model.
    BOOL IsApplied() const { return m_bApplied; }
    IObjectEditDocument* GetDocument() const { return m_pDocument; }

    /// Checks the saved fields together; FALSE keeps the dialog open (the dialog told why).
    virtual BOOL ValidateData() { return TRUE; }
    /// Shows the selected units in the dialog's unit labels.
    virtual void UpdateUnitLabels() {}
    /// Copies the saved fields into the edited object.
    virtual void ApplyData() {}
    /// Undoes what the dialog showed live in the model.
    virtual void RevertData() {}
    /// Ends the document's edit of its current object; dialogs that edit something else
    /// override it.
    virtual void EndObjectEdit(BOOL commit);

    /// Saves the fields, shown or not.
    void OnUnitsChanging() override;
    /// The application hears of the change; then the labels and fields show the new units.
    void OnUnitsChanged() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnApply();
    void OnUnits();

protected:
    void PostNcDestroy() override;

    DECLARE_MESSAGE_MAP()

private:
    /// Steps shared by OK and Apply: save and check the fields, apply them to the object and
    /// the objects edited with it. FALSE when a field or the check failed.
    BOOL AcceptData();
    void NotifyObjectEdited();

    IObjectEditDocument* const m_pDocument;
    BOOL m_bModeless = FALSE;
    BOOL m_bApplied = FALSE;
    /// Set while CreateModeless runs: a window destroyed during its own creation (its
    /// initialisation failed) must not delete the object that CreateModeless still works on and
    /// hands back to the caller as not created.
    bool m_bCreating = false;
};
