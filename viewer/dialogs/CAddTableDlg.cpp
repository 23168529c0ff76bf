// The Create Results Table dialog.
#include "viewer/dialogs/CAddTableDlg.h"

#include "viewer/dialogs/ViewerDialogTemplate.h"

#include "viewer/dialogs/CSelectParamsDlg.h"
#include "viewer/dialogs/ObjectPathList.h"

#include "viewer/document/CPlot3DDoc.h"

#include "viewer/treenodes/CObjManTable.h"
#include "viewer/treenodes/ObjManRootGroups.h"

#include "viewer/fields/CDeviceParamTable.h"

#include "platform/window/CDataExchange.h"
#include "platform/window/CListBox.h"
#include "platform/window/DDX.h"
#include "platform/window/FrameworkCommandIds.h"

namespace
{
// Gives null both when the dialog has no such control and when the control is no list box, so each
// caller tests the result before using it.
CListBox* ListOf(CWnd& dialog, int id)
{
    return dynamic_cast<CListBox*>(dialog.GetDlgItem(id));
}
} // namespace

BEGIN_MESSAGE_MAP(CAddTableDlg, CDialog)
    ON_WM_SIZE()
    ON_BN_CLICKED(CAddTableDlg::kAddObjects, OnAddObjects)
    ON_BN_CLICKED(CAddTableDlg::kRemoveObjects, OnRemoveObjects)
    ON_BN_CLICKED(CAddTableDlg::kRemoveAllObjects, OnRemoveAllObjects)
    ON_BN_CLICKED(CAddTableDlg::kAddVariables, OnAddVariables)
    ON_BN_CLICKED(CAddTableDlg::kRemoveVariables, OnRemoveVariables)
    ON_BN_CLICKED(CAddTableDlg::kRemoveAllVariables, OnRemoveAllVariables)
END_MESSAGE_MAP()

CAddTableDlg::CAddTableDlg(CPlot3DDoc& doc, CObjManTable& table)
    : CDialog(kTemplateId, nullptr), m_doc(doc), m_table(table)
{
    m_layout.Init();
}

// The entry shows the parameter's label and carries the descriptor's address as item data, from
// which OnOK gets the code back. The descriptor must therefore stay where it is for as long as the
// entry is listed. Entries are told apart by label, not by code.
void CAddTableDlg::AddVariable(int code)
{
    const CDeviceParamDesc* desc = m_doc.GetObjManCatalogue()->Find(code);
    if (CListBox* list = ListOf(*this, kVariables); list && desc)
        (void)objectpathlist::AddUnique(*list, desc->GetLabel(), reinterpret_cast<DWORD_PTR>(desc));
}

const CDialogTemplate* CAddTableDlg::GetDialogTemplate()
{
    return FindViewerDialogTemplate("quenvale/dialogs/494-add-table.json");
}

BOOL CAddTableDlg::OnInitDialog()
{
    // The name and grouping have to be in the members before CDialog::OnInitDialog below, since
    // the data exchange it runs copies them into the controls. The two lists are not part of that
    // exchange and are filled here directly.
    m_name = m_table.GetName();
    m_groupBy = m_table.GetGroupBy();
    if (CListBox* objects = ListOf(*this, kObjects))
        for (int i = 0; i < m_table.GetObjectPathCount(); ++i)
            (void)objects->AddString(m_table.GetObjectPath(i));
    for (int i = 0; i < m_table.GetParamCodeCount(); ++i)
        AddVariable(m_table.GetParamCode(i));

    // Objects and variables share the height that is gained: the variables and their buttons also
    // move their top edge with the bottom, while the name stays where it is. The row with id -1
    // closes the table, so rows for new controls go before it.
    static const CDlgAnchorLayout::TAnchor kAnchors[] = {
        {kNameLabel, 0},
        {kName, 0},
        {kObjectsGroup, ANCHOR_RIGHT_RIGHT | ANCHOR_BOTTOM_BOTTOM},
        {kObjects, ANCHOR_RIGHT_RIGHT | ANCHOR_BOTTOM_BOTTOM},
        {kAddObjects, ANCHOR_LEFT_RIGHT | ANCHOR_RIGHT_RIGHT},
        {kRemoveObjects, ANCHOR_LEFT_RIGHT | ANCHOR_RIGHT_RIGHT},
        {kRemoveAllObjects, ANCHOR_LEFT_RIGHT | ANCHOR_RIGHT_RIGHT},
        {kVariablesGroup, ANCHOR_RIGHT_RIGHT | ANCHOR_TOP_BOTTOM | ANCHOR_BOTTOM_BOTTOM},
        {kVariables, ANCHOR_RIGHT_RIGHT | ANCHOR_TOP_BOTTOM | ANCHOR_BOTTOM_BOTTOM},
        {kAddVariables,
         ANCHOR_LEFT_RIGHT | ANCHOR_RIGHT_RIGHT | ANCHOR_TOP_BOTTOM | ANCHOR_BOTTOM_BOTTOM},
        {kRemoveVariables,
         ANCHOR_LEFT_RIGHT | ANCHOR_RIGHT_RIGHT | ANCHOR_TOP_BOTTOM | ANCHOR_BOTTOM_BOTTOM},
        {kRemoveAllVariables,
         ANCHOR_LEFT_RIGHT | ANCHOR_RIGHT_RIGHT | ANCHOR_TOP_BOTTOM | ANCHOR_BOTTOM_BOTTOM},
        {IDOK, ANCHOR_TOP_BOTTOM | ANCHOR_BOTTOM_BOTTOM},
        {IDCANCEL, ANCHOR_TOP_BOTTOM | ANCHOR_BOTTOM_BOTTOM},
        {static_cast<int>(ID_HELP), ANCHOR_TOP_BOTTOM | ANCHOR_BOTTOM_BOTTOM},
        {-1, 0},
    };
    (void)m_layout.AttachTable(this, kAnchors);
    SetMinTrackSize(kMinSize);
    CDialog::OnInitDialog();
    // A steady result has one grouping only.
    const bool transient = m_doc.GetTimeStepCount() > 1;
    // Hidden buttons still take part in DoDataExchange, so for a result of one time step OnOK
    // writes back the grouping the table came with.
    for (const int id : {kGroupByLabel, kByObject, kByParameter})
        if (CWnd* item = GetDlgItem(id))
            (void)item->ShowWindow(transient ? SW_SHOW : SW_HIDE);
    return TRUE;
}

// Only the name and grouping pass through here; the list boxes themselves hold the edited objects
// and parameters until OnOK reads them. The radio index counts from kByObject: 0 is by object, 1
// is by parameter.
void CAddTableDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kName, m_name);
    DDX_Radio(pDX, kByObject, m_groupBy);
}

// Nothing is written to the table until UpdateData has accepted the input, so a refused entry
// leaves the dialog open and the table as it was.
void CAddTableDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    m_paths.clear();
    m_codes.clear();
    if (const CListBox* objects = ListOf(*this, kObjects))
        m_paths = objectpathlist::GetTexts(*objects);
    // The codes are taken in list order, which becomes the table's parameter order. An entry
    // without a descriptor is passed over.
    if (const CListBox* variables = ListOf(*this, kVariables))
        for (int i = 0; i < variables->GetCount(); ++i)
            if (const auto* desc =
                    reinterpret_cast<const CDeviceParamDesc*>(variables->GetItemData(i)))
                m_codes.push_back(desc->m_code);
    m_table.SetName(m_name);
    m_table.SetObjectPaths(m_paths);
    m_table.SetParamCodes(m_codes);
    m_table.SetGroupBy(m_groupBy);
    // The exchange has already run above, so the dialog is closed directly and not through the
    // base class's OnOK, which would run it again.
    EndDialog(IDOK);
}

void CAddTableDlg::OnAddObjects()
{
    if (CListBox* objects = ListOf(*this, kObjects))
        (void)objectpathlist::AddChosenObjects(m_doc, this, *objects);
}

void CAddTableDlg::OnRemoveObjects()
{
    if (CListBox* objects = ListOf(*this, kObjects))
        objectpathlist::RemoveSelected(*objects);
}

// Empties the list box only; the table keeps its objects until OnOK, so Cancel brings back what
// was there.
void CAddTableDlg::OnRemoveAllObjects()
{
    if (CListBox* objects = ListOf(*this, kObjects))
        objects->ResetContent();
}

void CAddTableDlg::OnAddVariables()
{
    CSelectParamsDlg dialog(this, m_codes, *m_doc.GetObjManCatalogue(), m_doc.GetTables());
    if (dialog.DoModal() != IDOK)
        return;
    // AddVariable passes over a label that is already listed, so choosing a listed parameter again
    // does not double it.
    for (const int code : dialog.GetResult())
        AddVariable(code);
}

void CAddTableDlg::OnRemoveVariables()
{
    if (CListBox* variables = ListOf(*this, kVariables))
        objectpathlist::RemoveSelected(*variables);
}

// The entries' item data point to descriptors obtained from the catalogue, so nothing is deleted
// along with the entries.
void CAddTableDlg::OnRemoveAllVariables()
{
    if (CListBox* variables = ListOf(*this, kVariables))
        variables->ResetContent();
}

void CAddTableDlg::OnSize(UINT, int, int)
{
    (void)m_layout.Apply();
}
