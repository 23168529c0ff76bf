// CSelectVariableDialog: the two lists and the section's variables.
#include "viewer/dialogs/CSelectVariableDialog.h"

#include "viewer/document/CPlot3DDoc.h"

#include "viewer/reader/CPlotFileData.h"

#include "viewer/fields/CPlotSection.h"
#include "viewer/fields/CSVarDescriptor.h"

#include "platform/CStringTable.h"
#include "platform/window/CDataExchange.h"
#include "platform/window/CListBox.h"

namespace
{
/// Variables with per-component surface values only: not offered for a section.
constexpr std::uint32_t kSurfaceOnly = 4;

/// Appends an entry with its variable as item data; the index.
int AddEntry(CListBox& list, const CString& text, const void* variable)
{
    // Item data goes to the index AddString returned, since a sorted list box may insert an entry
    // elsewhere than at the end. A negative index means the entry was not added, so no data is
    // set.
    const int index = list.AddString(text);
    if (index >= 0)
        (void)list.SetItemData(index, reinterpret_cast<DWORD_PTR>(variable));
    return index;
}

/// Selects the entry whose data is `variable` (nothing for a null list).
void SelectEntry(CListBox& list, const void* variable)
{
    // A null variable matches the "None" entry, whose item data is zero. If nothing matches, the
    // list's selection stays as it is.
    for (int i = 0; i < list.GetCount(); ++i)
        if (list.GetItemData(i) == reinterpret_cast<DWORD_PTR>(variable))
        {
            (void)list.SetCurSel(i);
            return;
        }
}
} // namespace

CSelectVariableDialog::CSelectVariableDialog(CPlot3DDoc& doc, CWnd* parent)
    : CDialog(kTemplateId, parent), m_doc(doc)
{
}

void CSelectVariableDialog::DoDataExchange(CDataExchange* pDX)
{
    // One exchange serves both directions: loading fills the lists, saving hands the selections to
    // the document.
    CDialog::DoDataExchange(pDX);
    if (pDX->m_bSaveAndValidate)
        ApplySelection();
    else
        FillLists();
}

void CSelectVariableDialog::FillLists()
{
    auto* scalars = dynamic_cast<CListBox*>(GetDlgItem(kScalarList));
    auto* vectors = dynamic_cast<CListBox*>(GetDlgItem(kVectorList));
    if (!scalars || !vectors)
        return;
    const CString none = LoadResStringOr(kNoneTextId, "None");
    // Emptying first lets the dialog load again without duplicate entries.
    scalars->ResetContent();
    vectors->ResetContent();
    (void)AddEntry(*scalars, none, nullptr);
    (void)AddEntry(*vectors, none, nullptr);
    const CPlotFileData& data = m_doc.GetData();
    // The entries hold bare pointers to the document's variables, so these must outlive the lists.
    // Only flags equal to 4 exclude a variable; 4 combined with other bits does not.
    for (const auto& variable : data.m_scalars)
        if (variable && variable->m_flags != kSurfaceOnly)
            (void)AddEntry(*scalars, variable->m_name, variable.get());
    for (const auto& variable : data.m_vectors)
        if (variable && variable->m_flags != kSurfaceOnly)
            (void)AddEntry(*vectors, variable->m_name, variable.get());
    // Without a current section neither list gets a selection here.
    if (const CPlotSection* section = m_doc.GetCurrentSection())
    {
        SelectEntry(*scalars, section->GetScalarVariable());
        SelectEntry(*vectors, section->GetVectorVariable());
    }
}

void CSelectVariableDialog::ApplySelection()
{
    auto* scalars = dynamic_cast<CListBox*>(GetDlgItem(kScalarList));
    auto* vectors = dynamic_cast<CListBox*>(GetDlgItem(kVectorList));
    if (!scalars || !vectors)
        return;
    CPlotSection* section = m_doc.GetCurrentSection();
    m_doc.BeginUpdate();
    // Index -1 means no selection and leaves the section's scalar alone, while "None" at a valid
    // index passes null. The cast back holds because this list is filled from m_scalars only.
    if (const int i = scalars->GetCurSel(); i >= 0)
        m_doc.GetSectionPart().SetSectionScalarVariable(
            reinterpret_cast<CSVarDescriptor*>(scalars->GetItemData(i)), section);
    if (const int i = vectors->GetCurSel(); i >= 0)
        m_doc.GetSectionPart().SetSectionVectorVariable(
            reinterpret_cast<CVVarDescriptor*>(vectors->GetItemData(i)), section);
    m_doc.EndUpdate(true);
}
