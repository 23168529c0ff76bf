// CNewPcbPropsDlg: the property dialog of the PCB object, "Printed Circuit Board", with two
// pages on tabs: the board and its copper layers, and the table of the resistor models on the
// board. Unlike the other property dialogs it edits the object itself while it is open; it
// keeps a whole copy of the object made when it opened, which Cancel puts in the object's
// place in the tree.
#pragma once

#include "dialogs/pcb/CPropPanelPCB_CompTable.h"
#include "dialogs/pcb/CPropPanelPCB_Layers.h"

#include "dialogs/properties/CPropDlgBase.h"
#include "ui/CMultiPageAdaptor.h"
#include "ui/CTabPageSelector.h"

#include "foundation/ObjRefHolder.h"
#include "foundation/UpdateHints.h"

#include <memory>

class CNewPcbObj;
class CNodeObj;
class IModelDocument;

class CNewPcbPropsDlg : public CPropDlgBase
{
    DECLARE_DYNAMIC(CNewPcbPropsDlg)

public:
    static constexpr UINT kTemplate = 405;
    static constexpr int IDC_TABS = 11113;
    static constexpr int IDC_PAGE_PLACE = 11114;
    /// The hint of the views' refresh after Apply.
    static constexpr std::uint64_t kAppliedHint =
        kHintMoveCommitted | kHintAppearance | kHintGeometryChanged | kHintTreeChanged;
    /// The hint of the tree's refresh after Cancel put the copy back.
    static constexpr std::uint64_t kRevertedHint =
        kHintAppearance | kHintGeometryChanged | kHintTreeChanged;

    CNewPcbPropsDlg(CNewPcbObj& object, IModelDocument* document, CWnd* parent);
    ~CNewPcbPropsDlg() override;

    /// The layers page, then the components page, each shown while it is checked; the page
    /// that was shown is shown again when both pass.
    BOOL ValidateData() override;
    void UpdateUnitLabels() override;
    void ApplyData() override;
    /// The copy made when the dialog opened takes the edited object's place in the tree and
    /// becomes the document's current object.
    void RevertData() override;
    void EndObjectEdit(BOOL commit) override;

    /// The page the next dialog opens on (0 or 1).
    static int GetLastPage();
    int GetCurrentPage() const { return m_adaptor.GetCurrentPage(); }
    void SelectPage(int index) { m_adaptor.SelectPage(index); }

    CNewPcbObj& GetObject() { return m_object; }
    /// The copy Cancel puts back.
    const CNewPcbObj* GetBackup() const { return m_backup.Get(); }
    CPropPanelPCB_Layers& GetLayersPanel() { return *m_layers; }
    CPropPanelPCB_CompTable& GetComponentsPanel() { return *m_components; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CNewPcbObj& m_object;
    /// Keeps the edited object alive until the dialog goes, even once Cancel has taken it out
    /// of the tree.
    ObjRefHolder<CNewPcbObj> m_edited;
    ObjRefHolder<CNewPcbObj> m_backup;
    IModelDocument* m_pModelDocument;
    CTabPageSelector m_tabs;
    CMultiPageAdaptor m_adaptor;
    std::unique_ptr<CPropPanelPCB_Layers> m_layers;
    std::unique_ptr<CPropPanelPCB_CompTable> m_components;
    bool m_bPanelsCreated = false;
};
