// The equipment dialogs' shared design: working copy, apply, revert, library and pages.
#include "dialogs/datacenter/CCoolMdlDlgBase.h"

#include "dialogs/datacenter/DataCenterDialogIds.h"

#include "ui/IObjectEditDocument.h"

#include "objects/datacenter/CCoolMdl.h"
#include "objects/datacenter/IDataCenterDialogs.h"

#include "model/ActiveDocument.h"
#include "model/IModelDocument.h"
#include "model/parametric/CParametricObj.h"
#include "model/tree/NodeFlags.h"
#include "model/tree/NodeTree.h"

#include "foundation/UpdateHints.h"
#include "foundation/dialogs/DialogUtils.h"

#include "platform/CStringTable.h"
#include "platform/window/CDataExchange.h"

#include <algorithm>

// Runs an equipment dialog on a swapped layout: at opening the object's own layout is kept aside
// and the object receives a clone, which the pages load from and save to. Values go from the
// controls into the pages through the adaptor's exchange, from there into the working layout by
// SaveToLayout, and reach the built object when CommitToObject regenerates it. Reverting hands the
// kept layout back. Derived classes add their pages before the window is made, because
// OnInitDialog creates the panels and tabs from that list.
IMPLEMENT_DYNAMIC(CCoolMdlDlgBase, CPropDlgBase)

BEGIN_MESSAGE_MAP(CCoolMdlDlgBase, CPropDlgBase)
    ON_BN_CLICKED(dc::IDC_APPLY, OnApplyButton)
    ON_BN_CLICKED(dc::IDC_LIBRARY, OnLibrary)
END_MESSAGE_MAP()

CCoolMdlDlgBase::CCoolMdlDlgBase(UINT templateId, CCoolMdl* object, IModelDocument* document,
                                 CWnd* parent, bool libraryView, int libraryFilter, int tabsId,
                                 int placeholderId)
    : CPropDlgBase(templateId, dynamic_cast<IObjectEditDocument*>(document), parent),
      m_pObject(object), m_pModelDocument(document), m_bLibraryView(libraryView),
      m_nLibraryFilter(libraryFilter), m_nTabsId(tabsId), m_nPlaceholderId(placeholderId)
{
}

CCoolMdlDlgBase::~CCoolMdlDlgBase() = default;

void CCoolMdlDlgBase::AddPage(unsigned int titleId, CCoolMdlPage* page)
{
    // The list's size before the page is added is the page's index: 0 for the first, 1 for the
    // second.
    m_checkOrder.push_back(static_cast<int>(m_pages.size()));
    m_pages.push_back({titleId, page});
}

CCoolMdlPage* CCoolMdlDlgBase::GetPage(int index) const
{
    return index >= 0 && index < GetPageCount() ? m_pages[static_cast<size_t>(index)].page
                                                : nullptr;
}

void CCoolMdlDlgBase::UseWorkingCopyOf(const CCoolMdlLayout& layout)
{
    // The local holder keeps the clone alive until m_pWorking has it. The object holds the clone
    // from here on, not only after an apply, which is why a cancel has to give the initial layout
    // back.
    const ObjRefHolder<CObjLayout> clone = CloneLayout(&layout);
    m_pWorking.Assign(dynamic_cast<CCoolMdlLayout*>(clone.Get()));
    if (m_pObject)
        m_pObject->SetLayout(m_pWorking.Get());
}

BOOL CCoolMdlDlgBase::OnInitDialog()
{
    m_bApplied = false;
    if (m_pObject)
    {
        m_strInitialName = m_strPendingName = m_pObject->GetName();
        m_strInitialLabel = m_pObject->GetLabel();
        m_pInitial.Assign(m_pObject->GetCoolLayout());
        if (m_pInitial)
            UseWorkingCopyOf(*m_pInitial);
    }
    // The panels must exist before the tabs are attached below, where a page without a window is
    // left out of the adaptor.
    for (const TPage& page : m_pages)
        (void)page.page->CreatePanel(page.page->GetTemplateId(), this);
    LoadPages();
    CPropDlgBase::OnInitDialog();
    if (!m_pages.empty() && m_tabs.SubclassDlgItem(m_nTabsId, this))
    {
        m_adaptor.Attach(&m_tabs, this, m_nPlaceholderId, FALSE);
        for (const TPage& page : m_pages)
            if (page.page->GetSafeHwnd())
                m_adaptor.AddPage(LoadResString(page.titleId), page.page);
        // The remembered index is forced into the range of this dialog's pages: with four pages, 5
        // would open page 3 and -1 page 0.
        m_adaptor.SelectPage(std::clamp(RememberedPage(), 0, GetPageCount() - 1));
    }
    (void)UpdateData(FALSE);
    const bool library = !m_bLibraryView && TRegistry<IDataCenterLibraryPicker>::Get().IsAvailable();
    EnableDlgItem(GetSafeHwnd(), dc::IDC_LIBRARY, library);
    if (m_bLibraryView)
    {
        EnableDlgItem(GetSafeHwnd(), dc::IDC_APPLY, false);
        SetDlgItemText(IDOK, LoadResString(dc::IDS_CLOSE));
    }
    return TRUE;
}

void CCoolMdlDlgBase::LoadPages()
{
    for (const TPage& page : m_pages)
    {
        page.page->SetWorkingLayout(m_pWorking.Get());
        page.page->SetObject(m_pObject);
        page.page->LoadFromLayout();
    }
}

void CCoolMdlDlgBase::SavePages()
{
    for (const TPage& page : m_pages)
        page.page->SaveToLayout();
}

CString CCoolMdlDlgBase::GetNameField() const
{
    for (const TPage& page : m_pages)
        if (page.page->HasNameFields())
            return page.page->m_strName;
    return m_strPendingName;
}

CString CCoolMdlDlgBase::GetLabelField() const
{
    for (const TPage& page : m_pages)
        if (page.page->HasNameFields())
            return page.page->m_strLabel;
    return m_pObject ? m_pObject->GetLabel() : CString();
}

void CCoolMdlDlgBase::DoDataExchange(CDataExchange* pDX)
{
    // Before the tabs are attached there is nothing to exchange. An adaptor with pages also means
    // m_pages is not empty, so the clamp's upper bound below cannot fall under 0.
    if (m_adaptor.GetPageCount() == 0)
        return;
    m_adaptor.DoDataExchange(pDX, TRUE);
    if (pDX->m_bSaveAndValidate)
        RememberedPage() = std::clamp(m_adaptor.GetCurrentPage(), 0, GetPageCount() - 1);
}

BOOL CCoolMdlDlgBase::ValidateData()
{
    const int shown = m_adaptor.GetCurrentPage();
    for (const int index : m_checkOrder)
    {
        CCoolMdlPage* page = GetPage(index);
        if (!page)
            continue;
        // Page indexes match the adaptor's only if no panel was left out at opening; otherwise the
        // pages are checked without being switched to.
        if (m_adaptor.GetPageCount() == GetPageCount())
            m_adaptor.SelectPage(index);
        if (!page->ValidateData())
            return FALSE;
        // A page checked later can rely on the values saved here. If that later page fails, these
        // stay in the working layout, but the object is not rebuilt.
        page->SaveToLayout();
    }
    if (shown >= 0)
        m_adaptor.SelectPage(shown);
    return TRUE;
}

void CCoolMdlDlgBase::ApplyData()
{
    if (m_bLibraryView)
    {
        // Set first so that RevertData cannot take its short path: the initial layout goes back
        // and the object is rebuilt even if the working copy compares equal.
        m_bApplied = true;
        RevertData();
        return;
    }
    SavePages();
    m_strPendingName = GetNameField();
    // The nameplate is written before the commit, so that Regenerate runs with the new one in
    // place.
    if (m_pObject)
        m_pObject->SetLabel(GetLabelField());
    CommitToObject();
    m_bApplied = true;
}

void CCoolMdlDlgBase::CommitToObject()
{
    if (!m_pObject)
        return;
    m_pObject->SetName(m_strPendingName);
    m_pObject->Regenerate();
    // The rebuilt parts of the current object carry its mark.
    if ((m_pModelDocument || GetActiveSorvikDoc()) && m_pObject->HasFlags(NODE_IN_CURRENT))
        ModifyFlagsTree(m_pObject, NODE_IN_CURRENT, 0);
}

void CCoolMdlDlgBase::RevertData()
{
    if (!m_pObject || !m_pInitial)
        return;
    // A differing layout needs the full path even before any apply, because the object already
    // holds the working copy. After an apply the full path runs even if the values were changed
    // back.
    if (!m_bApplied && IsWorkingSameAsInitial())
    {
        // Nothing was built from the dialog's values: only what the object was told at once.
        m_pObject->SetName(m_strInitialName);
        m_pObject->SetLabel(m_strInitialLabel);
        return;
    }
    // CommitToObject writes the pending name into the object, so the initial name has to be put
    // there first.
    m_strPendingName = m_strInitialName;
    m_pObject->SetLabel(m_strInitialLabel);
    m_pObject->SetLayout(m_pInitial.Get());
    CommitToObject();
    m_bApplied = false;
    if (IModelDocument* document = m_pModelDocument ? m_pModelDocument : GetActiveSorvikDoc())
        document->NotifyUpdate(nullptr, kHintPropertiesApplied, nullptr);
}

void CCoolMdlDlgBase::UpdateUnitLabels()
{
    for (const TPage& page : m_pages)
        page.page->UpdateUnitLabels();
}

void CCoolMdlDlgBase::OnApplyButton()
{
    OnApply();
}

void CCoolMdlDlgBase::OnLibrary()
{
    if (m_bLibraryView)
        return;
    CString name;
    const CCoolMdl* item =
        TRegistry<IDataCenterLibraryPicker>::Get().ChooseItem(m_nLibraryFilter, this, name);
    const CCoolMdlLayout* layout = item ? item->GetCoolLayout() : nullptr;
    // Also ends a pick that returned no item. The types must match exactly, so a layout of a
    // derived class is refused too.
    if (!layout || !m_pWorking || typeid(*layout) != typeid(*m_pWorking))
        return;
    // m_pInitial is not touched, so a cancel still returns to the layout from opening and not to
    // the library's.
    UseWorkingCopyOf(*layout);
    TakeLibraryItem(name);
}

void CCoolMdlDlgBase::TakeLibraryItem(const CString& name)
{
    // The object is renamed at once, before any apply; both paths of RevertData undo it.
    if (m_pObject)
        m_pObject->SetName(name);
    LoadPages();
    (void)UpdateData(FALSE);
}
