// The parametric dialogs' edit flow: working copy, Apply, Cancel, unit labels and refusals.
#include "dialogs/parametric/CParametricDlgBase.h"

#include "ui/IObjectEditDocument.h"

#include "foundation/dialogs/CUnitLabel.h"

#include "model/IModelDocument.h"
#include "model/parametric/CParametricObj.h"
#include "model/tree/NodeFlags.h"
#include "model/tree/NodeTree.h"

#include "platform/IUiService.h"

// Keeps two layouts while a parametric object is edited: the saved original and a clone that sits
// in the object. TakeWorkingCopy must run first; ApplyData then fills the clone and regenerates,
// and RevertData puts the original back. The applied flag links them, telling a revert whether the
// object's parts were rebuilt and must be rebuilt again.
IMPLEMENT_DYNAMIC(CParametricDlgBase, CPropDlgBase)

CParametricDlgBase::CParametricDlgBase(UINT templateId, CParametricObj* object,
                                       IModelDocument* document, CWnd* parent)
    : CPropDlgBase(templateId, dynamic_cast<IObjectEditDocument*>(document), parent),
      m_pObject(object)
{
}

CParametricDlgBase::~CParametricDlgBase() = default;

void CParametricDlgBase::TakeWorkingCopy()
{
    m_bApplied = 0;
    if (!m_pObject)
        return;
    m_strSavedName = m_strName = m_pObject->GetName();
    m_pSavedLayout = ObjRefHolder<CObjLayout>(m_pObject->GetLayout());
    m_pLayout = CloneLayout(m_pSavedLayout.Get());
    // Equal to the saved layout: the parts need no rebuild.
    m_pObject->SetLayout(m_pLayout.Get());
}

void CParametricDlgBase::ReplaceWorkingLayout(CObjLayout* layout)
{
    m_pLayout = ObjRefHolder<CObjLayout>(layout);
    if (m_pObject)
        m_pObject->SetLayout(layout);
}

void CParametricDlgBase::ApplyData()
{
    // The values must be in the layout before the regeneration that reads it.
    WriteWorkingCopy();
    ApplyToObject();
}

void CParametricDlgBase::ApplyToObject()
{
    if (!m_pObject)
        return;
    m_pObject->SetName(m_strName);
    m_pObject->Regenerate();
    // New parts of the current object carry its mark.
    if (GetDocument() && m_pObject->HasFlags(NODE_IN_CURRENT))
        ModifyFlagsTree(m_pObject, NODE_IN_CURRENT, 0);
    m_bApplied = 1;
}

void CParametricDlgBase::RevertData()
{
    if (!m_pObject || !m_pSavedLayout)
        return;
    // Needed even when nothing was applied, since the clone has been in the object from the start.
    m_pObject->SetLayout(m_pSavedLayout.Get());
    m_pObject->SetName(m_strSavedName);
    if (!m_bApplied)
        return;
    // ApplyToObject names the object from m_strName, so the old name must be back there first.
    m_strName = m_strSavedName;
    ApplyToObject();
    // ApplyToObject has just set the flag again; clearing it keeps a second revert from
    // regenerating.
    m_bApplied = 0;
    if (GetDocument())
        GetDocument()->NotifyUpdate(nullptr, kHintApplied, nullptr);
}

void CParametricDlgBase::BindLabel(int id, int quantity)
{
    if (m_groups.Bind(*this, id, quantity, GetUnitsTable()))
        return;
    // Reached only when no group caption took the id; a label that fails to bind is dropped.
    auto label = std::make_unique<CUnitLabel>();
    if (label->Bind(this, id, quantity, GetUnitsTable(), this))
        m_labels.push_back(std::move(label));
}

void CParametricDlgBase::UpdateUnitLabels()
{
    m_groups.Update();
    for (const auto& label : m_labels)
        if (label->GetSafeHwnd())
            label->UpdateUnit();
}

BOOL CParametricDlgBase::Refuse(int controlId, unsigned int messageId)
{
    (void)AfxMessageBox(messageId, MB_OK | MB_ICONERROR);
    if (CWnd* item = GetDlgItem(controlId))
        GotoDlgCtrl(item);
    return FALSE;
}

BOOL CParametricDlgBase::RequirePositive(double value, int controlId)
{
    // Zero is refused, and so is NaN, which fails the comparison.
    return value > 0.0 ? TRUE : Refuse(controlId, kGreaterThanZeroId);
}
