// The PCB object's property dialog: its two pages, the copy Cancel puts back, Apply's refresh.
#include "dialogs/pcb/CNewPcbPropsDlg.h"

#include "dialogs/properties/IPropDialogHost.h"

#include "ui/IObjectEditDocument.h"

#include "document/CDocSelection.h"
#include "document/CSorvikDoc.h"

#include "objects/pcb/CNewPcbBoardGrp.h"
#include "objects/pcb/CNewPcbObj.h"

#include "model/IModelDocument.h"
#include "model/parametric/CParametricObj.h"
#include "model/tree/CGroupObj.h"

#include "platform/CStringTable.h"
#include "platform/window/CDataExchange.h"
#include "platform/window/FrameworkCommandIds.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(CNewPcbPropsDlg, CPropDlgBase)

namespace
{
constexpr int kPageCount = 2;
constexpr unsigned int kPageTitleIds[kPageCount] = {1402, 1403};
constexpr const char* kPageTitles[kPageCount] = {"Properties", "Components"};

/// The page shown when a PCB dialog last saved its data, for the next one.
int PcbLastPage = 0;

int ClampPage(int page)
{
    return std::clamp(page, 0, kPageCount - 1);
}
} // namespace

CNewPcbPropsDlg::CNewPcbPropsDlg(CNewPcbObj& object, IModelDocument* document, CWnd* parent)
    : CPropDlgBase(kTemplate, dynamic_cast<IObjectEditDocument*>(document), parent),
      m_object(object), m_edited(&object), m_pModelDocument(document)
{
    // An imported board body is regenerated first, so the copy holds its parts.
    if (CNewPcbBoardGrp* group = object.GetBoardGroup(); group && group->GetChildCount() > 0)
    {
        CNodeObj* first = group->GetChild(0);
        auto* body = dynamic_cast<CParametricObj*>(first);
        if (body && std::strcmp(body->GetRuntimeClass()->m_lpszClassName, "CImportObj") == 0)
            body->Regenerate();
    }
    m_backup = ObjRefHolder<CNewPcbObj>(static_cast<CNewPcbObj*>(object.Clone()));
    m_layers = std::make_unique<CPropPanelPCB_Layers>(object, this, document);
    m_components = std::make_unique<CPropPanelPCB_CompTable>(object, document);
}

CNewPcbPropsDlg::~CNewPcbPropsDlg() = default;

int CNewPcbPropsDlg::GetLastPage()
{
    return ClampPage(PcbLastPage);
}

BOOL CNewPcbPropsDlg::OnInitDialog()
{
    m_bPanelsCreated = m_layers->CreatePanel(CPropPanelPCB_Layers::kTemplate, this) &&
                       m_components->CreatePanel(CPropPanelPCB_CompTable::kTemplate, this);
    CPropDlgBase::OnInitDialog();
    if (CWnd* help = GetDlgItem(ID_HELP))
        help->ShowWindow(SW_HIDE);
    if (m_bPanelsCreated && m_tabs.SubclassDlgItem(IDC_TABS, this))
    {
        m_adaptor.Attach(&m_tabs, this, IDC_PAGE_PLACE, FALSE);
        CDialog* pages[kPageCount] = {m_layers.get(), m_components.get()};
        for (int i = 0; i < kPageCount; ++i)
            m_adaptor.AddPage(LoadResStringOr(kPageTitleIds[i], kPageTitles[i]), pages[i]);
        m_adaptor.SelectPage(GetLastPage());
    }
    (void)UpdateData(FALSE);
    return TRUE;
}

void CNewPcbPropsDlg::DoDataExchange(CDataExchange* pDX)
{
    m_adaptor.DoDataExchange(pDX, TRUE);
    if (pDX->m_bSaveAndValidate && m_adaptor.GetPageCount() > 0)
        PcbLastPage = ClampPage(m_adaptor.GetCurrentPage());
}

BOOL CNewPcbPropsDlg::ValidateData()
{
    const int shown = m_adaptor.GetCurrentPage();
    const bool paged = m_adaptor.GetPageCount() == kPageCount;
    CDlgPanelBase* pages[kPageCount] = {m_layers.get(), m_components.get()};
    for (int i = 0; i < kPageCount; ++i)
    {
        // The page is shown before its check, so that a failing field is seen focused.
        if (paged)
            m_adaptor.SelectPage(i);
        if (!pages[i]->ValidateData())
            return FALSE;
    }
    if (paged && shown >= 0)
        m_adaptor.SelectPage(shown);
    return TRUE;
}

void CNewPcbPropsDlg::UpdateUnitLabels()
{
    m_layers->UpdateUnitLabels();
    m_components->UpdateUnitLabels();
}

void CNewPcbPropsDlg::ApplyData()
{
    m_layers->ApplyData();
    m_object.UpdateThermalVias(nullptr);
    TRegistry<IPropDialogHost>::Get().UpdateAll(kAppliedHint);
}

void CNewPcbPropsDlg::RevertData()
{
    CGroupObj* const parent = m_object.GetParent();
    if (!parent || !m_backup)
        return;
    const int index = parent->IndexOfBranch(&m_object);
    if (index < 0)
        return;
    // The tree's reference to the edited object goes with the replaced child; the dialog
    // keeps its own until it is destroyed.
    (void)parent->ReplaceChild(index, m_backup.Get());
    if (auto* doc = dynamic_cast<CSorvikDoc*>(m_pModelDocument))
    {
        // The open object edit keeps the current object as it is: lifted for this one call.
        const bool open = doc->IsObjectEditOpen();
        doc->SetObjectEditOpen(false);
        (void)doc->SetCurrentObject(m_backup.Get(), false, false, true);
        doc->SetObjectEditOpen(open);
        // The copy keeps the selection flags; the anchor must not stay on the object gone.
        if (doc->GetSelection().GetSelectionAnchor() == &m_object)
            doc->GetSelection().SetSelectionAnchor(m_backup.Get());
    }
    if (m_pModelDocument)
        m_pModelDocument->NotifyUpdate(nullptr, kRevertedHint, nullptr);
}

void CNewPcbPropsDlg::EndObjectEdit(BOOL commit)
{
    m_layers->SetClosing();
    m_components->SetClosing();
    CPropDlgBase::EndObjectEdit(commit);
}
