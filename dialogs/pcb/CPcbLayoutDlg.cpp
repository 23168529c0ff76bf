// The board editor sheet: the working copy of the layout, OK, Apply, Cancel and close, and the
// rebuild of the object with the document told.
#include "dialogs/pcb/CPcbLayoutDlg.h"

#include "dialogs/pcb/CPcbComponentsPage.h"
#include "dialogs/pcb/CPcbGeomPage.h"
#include "dialogs/pcb/CPcbPropsPage.h"
#include "dialogs/pcb/CPcbReportPage.h"

#include "objects/pcb/CPcbLayout.h"
#include "objects/pcb/CPcbObj.h"

#include "ui/IObjectEditDocument.h"

#include "model/IModelDocument.h"
#include "model/tree/NodeFlags.h"
#include "model/tree/NodeTree.h"

#include "foundation/UpdateHints.h"

#include "platform/CStringTable.h"
#include "platform/window/CPropertyPage.h"
#include "platform/window/WindowMessages.h"

IMPLEMENT_DYNAMIC(CPcbLayoutDlg, CPropertySheet)

BEGIN_MESSAGE_MAP(CPcbLayoutDlg, CPropertySheet)
ON_COMMAND(ID_APPLY_NOW, OnApplyNow)
ON_WM_CLOSE()
END_MESSAGE_MAP()

namespace
{
/// What the views redraw after the board was rebuilt: tree, geometry, looks and the current
/// object's data.
constexpr std::uint64_t kHintBoardRebuilt = kHintTreeChanged | kHintGeometryChanged |
                                            kHintAppearance | kHintMoving | kHintCurrentData;
} // namespace

CPcbLayoutDlg::CPcbLayoutDlg(CPcbObj* object, IModelDocument* document, CWnd* parent)
    : CPropertySheet(LoadResStringOr(kCaptionId, "PCB Layout"), parent), m_pObject(object),
      m_pDocument(document)
{
    if (m_pObject)
    {
        m_strSavedName = m_pObject->GetName();
        m_pSavedLayout = ObjRefHolder<CObjLayout>(m_pObject->GetLayout());
        m_pWorkingLayout = CloneLayout(m_pSavedLayout.Get());
        m_pObject->SetLayout(m_pWorkingLayout.Get());
    }
    m_pages.push_back(std::make_unique<CPcbGeomPage>(*this));
    m_pages.push_back(std::make_unique<CPcbPropsPage>(*this));
    m_pages.push_back(std::make_unique<CPcbComponentsPage>(*this));
    m_pages.push_back(std::make_unique<CPcbReportPage>(*this));
    for (const auto& page : m_pages)
        AddPage(page.get());
}

CPcbLayoutDlg::~CPcbLayoutDlg()
{
    // A sheet ended otherwise than by OK, Cancel or Close (its loop ended from outside) still
    // gives the object its saved layout back.
    if (m_nResult != IDOK && m_pObject && m_pObject->GetLayout() == m_pWorkingLayout.Get())
        RestoreSaved();
}

CPcbLayout* CPcbLayoutDlg::GetWorkingLayout() const
{
    return dynamic_cast<CPcbLayout*>(m_pWorkingLayout.Get());
}

CPcbBoard* CPcbLayoutDlg::GetBoard() const
{
    CPcbLayout* layout = GetWorkingLayout();
    return layout ? layout->Board.get() : nullptr;
}

BOOL CPcbLayoutDlg::OnInitDialog()
{
    return CPropertySheet::OnInitDialog();
}

void CPcbLayoutDlg::RegenerateObject()
{
    if (!m_pObject)
        return;
    m_pObject->Regenerate();
    if (!m_pDocument)
        return;
    // The new parts of the current object carry its mark.
    if (m_pObject->HasFlags(NODE_IN_CURRENT))
        ModifyFlagsTree(m_pObject, NODE_IN_CURRENT, 0);
    m_pDocument->NotifyUpdate(nullptr, kHintBoardRebuilt, nullptr);
}

void CPcbLayoutDlg::OnOK()
{
    m_bPageLeaveFailed = 0;
    // The active page is left first: a page whose values fail keeps the sheet open on it.
    if (!Apply() || m_bPageLeaveFailed)
        return;
    RegenerateObject();
    m_nResult = IDOK;
    EndDialog(IDOK);
}

void CPcbLayoutDlg::OnApplyNow()
{
    m_bPageLeaveFailed = 0;
    if (!Apply() || m_bPageLeaveFailed)
        return;
    RegenerateObject();
}

void CPcbLayoutDlg::RestoreSaved()
{
    if (!m_pObject || !m_pSavedLayout)
        return;
    m_pObject->SetName(m_strSavedName);
    m_pObject->SetLayout(m_pSavedLayout.Get());
    // Also undoes what Apply made visible.
    RegenerateObject();
}

void CPcbLayoutDlg::OnCancel()
{
    RestoreSaved();
    m_nResult = IDCANCEL;
    CPropertySheet::OnCancel();
}

void CPcbLayoutDlg::OnClose()
{
    OnCancel();
}

void CPcbLayoutDlg::PostNcDestroy()
{
    if (!IsModelessSheet())
        return;
    if (auto* edit = dynamic_cast<IObjectEditDocument*>(m_pDocument))
        edit->EndCurrentObjectEdit(m_nResult == IDOK);
    delete this;
}
