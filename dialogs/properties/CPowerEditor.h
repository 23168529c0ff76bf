// CPowerEditor: the power row that every editor of a heat source shows (the heat source
// dialog, the heat-transfer panels of blocks and plates): a power field whose binder points at
// the slot of the power type, a drop-down button with the "Select Power Type" menu, and the
// Joule row ("Edit..." and the "Joule" box) in the place of the field and its box.
//
// The editor works on a private heat source: the host loads it from the component's heat
// source before its window exists and copies it back in its own ApplyData, so that nothing
// (not the power type, not the Joule values) reaches the component before the edit is
// accepted. The host registers the editor and its binder as command targets (the constructor
// does) and hands the binder's check box notice (CDependentPropEdit::kCheckChangedMessage) on
// to OnCheckNotice.
#pragma once

#include "dialogs/properties/CDependentPropEdit.h"

#include "ui/FooButton.h"

#include "foundation/ObjRefHolder.h"

#include "platform/window/CCmdTarget.h"

class CProps_HSx;
class CUtilDlgBase;
class IModelDocument;

class CPowerEditor : public CCmdTarget
{
    DECLARE_DYNAMIC(CPowerEditor)

public:
    /// How the constants of the two powers are made equal when the power is stored.
    enum class EConstantRule
    {
        /// The power not stored takes the stored one's constant.
        Symmetric,
        /// The time power always takes the temperature power's constant.
        TransientFromConstant,
    };

    /// The power field and its table box of most templates.
    static constexpr int kDefaultPowerId = 10448;
    static constexpr int kDefaultTableId = 10449;

    /// `arrowAlwaysEnabled`: the type button works even with heat transfer off. `powerId` and
    /// `tableId`: the power field and its table check box, where a template has its own.
    CPowerEditor(CUtilDlgBase& host, IModelDocument* document, bool arrowAlwaysEnabled,
                 int powerId = kDefaultPowerId, int tableId = kDefaultTableId);
    ~CPowerEditor() override;
    CPowerEditor(const CPowerEditor&) = delete;
    CPowerEditor& operator=(const CPowerEditor&) = delete;

    /// Takes every value of the heat source (before the host's window exists).
    void Load(const CProps_HSx& heatSource);
    /// The private heat source, with the power as last stored.
    CProps_HSx& GetHeatSource() { return *m_heatSource; }
    const CProps_HSx& GetHeatSource() const { return *m_heatSource; }
    /// Writes the type and the power of the binder's slot into the private heat source.
    void StorePower(EConstantRule rule);

    /// In the host's OnInitDialog, before its base: places the Joule row over the power row
    /// and readies the binder.
    void SetUp();
    /// In the host's OnInitDialog, after its base: the drop-down button.
    void SetUpTypeButton();
    /// Shows the controls of the current type and points the binder at its slot. Unless
    /// `initial`, the field is saved into the old slot and loaded from the new one.
    void Switch(bool initial);

    /// The binder's part of the host's exchange; loading keeps the Joule row in place.
    [[nodiscard]] BOOL Exchange(BOOL bSave);
    /// The binder's notice that its check box changed.
    void OnCheckNotice(WPARAM checkId);

    int GetType() const { return m_nType; }
    CDependentPropEdit& GetBinder() { return m_binder; }

    void OnTypeButton();
    void OnJouleEdit();
    void OnJouleCheck();

protected:
    DECLARE_MESSAGE_MAP()

private:
    void ShowItem(int id, bool show) const;
    /// Clicks the binder's check box into the state, as the user would.
    void ClickTableBox(bool checked);

    CUtilDlgBase& m_host;
    IModelDocument* m_pDocument;
    CDependentPropEdit m_binder;
    FooButton m_typeButton;
    ObjRefHolder<CProps_HSx> m_heatSource;
    int m_nType = 0;
    bool m_bHeatTransfer = true;
    bool m_bTransient = false;
    bool m_bArrowAlwaysEnabled = false;
    const int m_nPowerId;
    const int m_nTableId;
};
