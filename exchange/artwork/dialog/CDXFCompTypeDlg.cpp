// The component type dialog of the DXF import.
#include "exchange/artwork/dialog/CDXFCompTypeDlg.h"

#include "model/props/CModelProps.h"
#include "model/props/PropsKindTable.h"
#include "model/tree/CCompObj.h"

#include "platform/window/CDataExchange.h"
#include "platform/window/DDX.h"

// Asks which component kind a box of the drawing should become. DoModal stores the box kind and
// component, OnInitDialog fills the list with the kinds that suit them, and the handlers work on
// the kind code kept with the selected row. The template property sets and remembered choices
// belong to the dialog object, so they carry over from one DoModal call to the next.
BEGIN_MESSAGE_MAP(CDXFCompTypeDlg, CDialog)
ON_LBN_SELCHANGE(CDXFCompTypeDlg::IDC_KINDS, OnKindChange)
ON_LBN_DBLCLK(CDXFCompTypeDlg::IDC_KINDS, OnKindDoubleClick)
ON_BN_CLICKED(CDXFCompTypeDlg::IDC_PROPERTIES, OnProperties)
END_MESSAGE_MAP()

CDXFCompTypeDlg::CDXFCompTypeDlg(IModelDocument* document, CWnd* pParent)
    : CDialog(IDD, pParent), m_document(document)
{
    // A holder may stay null for a code without a property set; OnInitDialog leaves such kinds out
    // of the list.
    for (int code = 0; code < kKindCount; ++code)
        m_propertySets[static_cast<size_t>(code)] = ObjRefHolder<CModelProps>(CreateModelProps(code));
}

// Defined here because the header only forward-declares CModelProps, and its holders are destroyed
// where the type is complete.
CDXFCompTypeDlg::~CDXFCompTypeDlg() = default;

INT_PTR CDXFCompTypeDlg::DoModal(int boxKind, CCompObj* component)
{
    m_boxKind = boxKind;
    m_component = component;
    return CDialog::DoModal();
}

int CDXFCompTypeDlg::GetRememberedType(int boxKind) const
{
    return boxKind >= 0 && boxKind < kBoxKinds ? m_rememberedType[static_cast<size_t>(boxKind)]
                                               : 0;
}

// An out-of-range code gives null, so callers can pass on the -1 that GetSelectedType returns
// without a selection.
CModelProps* CDXFCompTypeDlg::GetPropertySet(int typeCode) const
{
    return typeCode >= 0 && typeCode < kKindCount ? m_propertySets[static_cast<size_t>(typeCode)].Get()
                                                  : nullptr;
}

bool CDXFCompTypeDlg::SuitsBoxKind(int typeCode) const
{
    const bool side = IsEnclosureSideKind(typeCode);
    switch (m_boxKind)
    {
    case 1:
        return side && IsPlanarKind(typeCode);
    case 2:
        return side && IsVolumeKind(typeCode);
    case 3:
        return !side && IsPlanarKind(typeCode);
    case 4:
        return !side && IsVolumeKind(typeCode);
    default:
        return true;
    }
}

void CDXFCompTypeDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_KINDS, m_kinds);
    DDX_Check(pDX, IDC_ASSUME_FOR_ALL, m_assumeForAll);
}

BOOL CDXFCompTypeDlg::OnInitDialog()
{
    // The base call runs the data exchange that attaches m_kinds, so it must come before rows are
    // added.
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_NAME, m_component ? m_component->GetName() : CString());
    const int remembered = GetRememberedType(m_boxKind);
    int selected = -1;
    // Kinds this program has no property set of cannot be given to a component.
    for (int code = 0; code < kKindCount; ++code)
    {
        if (!GetPropertySet(code) || !SuitsBoxKind(code))
            continue;
        const int row = m_kinds.AddString(LoadKindName(code));
        // Filtering makes row numbers differ from kind codes, so each row carries its code.
        m_kinds.SetItemData(row, static_cast<DWORD_PTR>(code));
        if (code == remembered)
            selected = row;
    }
    m_kinds.SetCurSel(selected);
    // Setting the selection from code sends no LBN_SELCHANGE, so the button's state is updated by
    // hand.
    OnKindChange();
    return TRUE;
}

int CDXFCompTypeDlg::GetSelectedType() const
{
    const int row = m_kinds.GetCurSel();
    return row >= 0 ? static_cast<int>(m_kinds.GetItemData(row)) : -1;
}

void CDXFCompTypeDlg::OnKindChange()
{
    const CModelProps* props = GetPropertySet(GetSelectedType());
    if (CWnd* button = GetDlgItem(IDC_PROPERTIES))
        button->EnableWindow(props && props->HasPropertiesDialog());
}

void CDXFCompTypeDlg::OnKindDoubleClick()
{
    OnOK();
}

void CDXFCompTypeDlg::OnProperties()
{
    CModelProps* props = GetPropertySet(GetSelectedType());
    if (props && props->HasPropertiesDialog())
        (void)props->EditPropertiesDialog(m_component, m_document, this);
}

void CDXFCompTypeDlg::OnOK()
{
    // A failed exchange keeps the dialog open.
    if (!UpdateData(TRUE))
        return;
    const int type = GetSelectedType();
    // Without a selection the earlier choice stays, and the dialog still closes with IDOK.
    if (type >= 0 && m_boxKind >= 0 && m_boxKind < kBoxKinds)
        m_rememberedType[static_cast<size_t>(m_boxKind)] = type;
    EndDialog(IDOK);
}
