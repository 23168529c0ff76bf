// The components array's dialog: the component-type table, the candidates' sets and the
// element size rules of each kind.
#include "dialogs/parametric/CCompArrayDlg.h"

#include "objects/parametric/CCompArrayLayout.h"
#include "objects/parametric/CCompArrayObj.h"

#include "ui/IObjectEditDocument.h"
#include "ui/NumericExchange.h"

#include "foundation/dialogs/DialogUtils.h"

#include "model/ActiveDocument.h"
#include "model/IModelDocument.h"
#include "model/props/CModelProps.h"
#include "model/props/PropsKindTable.h"

#include "platform/window/CDataExchange.h"
#include "platform/window/DDX.h"

namespace
{
// Drives the component choice of an array through one fixed table, whose entry number ties
// together the combo item, the kept property set and the props and geometry codes. InitKind fills
// the combo and builds a set per entry, placing the layout's own set in the entry that matches it.
// A new choice moves m_nSelected, from which the size rules, the enabled fields and the
// "Properties" button are derived. The geometry code reaches the working copy in the data
// exchange, the property set later in WriteWorkingCopy.
constexpr unsigned int kNotNegativeId = 478;
// The one props code whose element sizes may be zero; see AreSizesPlausible and
// ValidateElementSize.
constexpr int kCutoutCode = 12;

struct TComponentType
{
    const char* text;
    int propsCode;
    int geometryCode;
};

// The position in this table is the entry number used for m_candidates and the combo's item data.
// Several entries share a props code and differ by geometry alone, such as Plate (3, 0) and Baffle
// (3, 2), so a kind is identified by the pair. The size is fixed by kComponentTypeCount: with a
// row too few the table would still compile and end in a null text.
const TComponentType kComponentTypes[kComponentTypeCount] = {
    {"Solid Block", 0, 1},
    {"Porous Volume Resistance", 1, 1},
    {"Heat Source 3D", 2, 1},
    {"Plate", 3, 0},
    {"Planar Porous Resistance", 4, 0},
    {"Fan", 5, 0},
    {"Cutout", 12, 4},
    {"Gauge", 13, 0},
    {"Submodel", 15, 1},
    {"Flow Source", 16, 0},
    {"Contact Resistance", 18, 0},
    {"Thermoelectric Cooler", 20, 1},
    {"Resistor", 21, 1},
    {"Fluid Region", 23, 1},
    {"Baffle", 3, 2},
    {"Cylinder", 0, 3},
    {"Prism", 0, 5},
    {"Tetrahedron", 0, 6},
    {"Pyramid", 0, 7},
    {"Cap", 0, 8},
    {"Inclined Block", 0, 11},
    {"Monitor Probe", 17, 9},
};
} // namespace

int GetComponentTypeEntry(int index, CString& text)
{
    if (index < 0 || index >= kComponentTypeCount)
        return -1;
    const TComponentType& entry = kComponentTypes[index];
    text = entry.text;
    // The props code fills the low 16 bits and the geometry code those above. Baffle, index 14,
    // gives 3 | (2 << 16) = 131075.
    return entry.propsCode | (entry.geometryCode << 16);
}

IMPLEMENT_DYNAMIC(CCompArrayDlg, CArrayDlgBase)

BEGIN_MESSAGE_MAP(CCompArrayDlg, CArrayDlgBase)
    ON_BN_CLICKED(CCompArrayDlg::IDC_PROPERTIES, OnProperties)
    ON_CBN_SELCHANGE(CCompArrayDlg::IDC_TYPE, OnComponentType)
END_MESSAGE_MAP()

CCompArrayDlg::CCompArrayDlg(CCompArrayObj* object, IModelDocument* document, CWnd* parent)
    : CArrayDlgBase(kTemplate, object, document, parent), m_candidates(kComponentTypeCount)
{
}

CCompArrayDlg::~CCompArrayDlg() = default;

CCompArrayLayout* CCompArrayDlg::Working() const
{
    return dynamic_cast<CCompArrayLayout*>(GetWorkingLayout());
}

CModelProps* CCompArrayDlg::GetCandidate(int entry) const
{
    // The vector has its full length from the constructor on but holds null sets until InitKind,
    // and it is empty after PostNcDestroy, so callers must test the result.
    if (entry < 0 || entry >= static_cast<int>(m_candidates.size()))
        return nullptr;
    return m_candidates[static_cast<std::size_t>(entry)].Get();
}

void CCompArrayDlg::InitKind()
{
    CCompArrayLayout* layout = Working();
    if (!layout)
        return;
    const int geometry = layout->GeomCode;
    // Without a property set the code is -1, which matches no row, so nothing is selected.
    const int code = layout->Props ? layout->Props->GetTypeCode() : -1;
    IModelDocument* document = dynamic_cast<IModelDocument*>(GetDocument());
    if (!document)
        document = GetActiveSorvikDoc();
    (void)m_type.SubclassDlgItem(IDC_TYPE, this);
    for (int entry = 0; entry < kComponentTypeCount; ++entry)
    {
        const TComponentType& type = kComponentTypes[entry];
        const int item = m_type.AddString(type.text);
        // The entry number travels with the item, so a list position need not equal the table
        // index.
        if (item >= 0)
            m_type.SetItemData(item, static_cast<DWORD_PTR>(entry));
        if (type.propsCode == code && type.geometryCode == geometry && m_nSelected < 0)
        {
            // The layout's own set is shared here, not replaced by a new one, so the array's
            // present properties appear under its current type. The test on m_nSelected lets the
            // first matching row alone take it.
            m_candidates[static_cast<std::size_t>(entry)] = layout->Props;
            m_nSelected = entry;
            continue;
        }
        ObjRefHolder<CModelProps> props(CreateModelProps(type.propsCode));
        if (props && document)
            props->ApplyDocumentSettings(document);
        // Each other entry gets a set of its own, so edits made under one type are still there
        // after switching to another type and back.
        m_candidates[static_cast<std::size_t>(entry)] = props;
    }
    if (m_nSelected >= 0)
        m_nComboPos = m_type.FindStringExact(-1, kComponentTypes[m_nSelected].text);
}

void CCompArrayDlg::AfterInit()
{
    OnComponentType();
}

void CCompArrayDlg::DoDataExchange(CDataExchange* pDX)
{
    CArrayDlgBase::DoDataExchange(pDX);
    if (!m_type.GetSafeHwnd())
        return;
    DDX_CBIndex(pDX, IDC_TYPE, m_nComboPos);
    if (pDX->m_bSaveAndValidate && m_nComboPos >= 0)
    {
        // Translates the list position to the entry number. The geometry code is written to the
        // working copy at once, while the matching property set waits for WriteWorkingCopy.
        m_nSelected = static_cast<int>(m_type.GetItemData(m_nComboPos));
        if (CCompArrayLayout* layout = Working(); layout && m_nSelected >= 0 &&
                                                  m_nSelected < kComponentTypeCount)
            layout->GeomCode = kComponentTypes[m_nSelected].geometryCode;
    }
}

void CCompArrayDlg::ExchangeElementSize(CDataExchange* pDX)
{
    CCompArrayLayout* layout = Working();
    const CUnitsTable* units = GetUnitsTable();
    // Relies on the three size controls having consecutive ids in the order x, y, z.
    for (int axis = 0; axis < 3; ++axis)
        DDX_UnitDouble(pDX, IDC_SIZE_X + axis, layout->ElementSize[axis], units,
                       kQuantityLength, false);
}

int CCompArrayDlg::SelectedPropsCode() const
{
    return m_nSelected >= 0 && m_nSelected < kComponentTypeCount
               ? kComponentTypes[m_nSelected].propsCode
               : -1;
}

bool CCompArrayDlg::IsPlanarSelection() const
{
    return IsPlanarKind(SelectedPropsCode());
}

bool CCompArrayDlg::IgnoresDz() const
{
    const CModelProps* candidate = GetCandidate(m_nSelected);
    // A missing candidate counts as having no thickness, so a planar kind without a set ignores
    // dz.
    return IsPlanarSelection() && !(candidate && HasThicknessProp(*candidate));
}

double CCompArrayDlg::GetElementSize(int axis) const
{
    const CCompArrayLayout* layout = Working();
    if (!layout)
        return 0.0;
    // A planar element takes no room along z in the array, even when its dz field holds a
    // thickness.
    if (axis == 2 && IsPlanarSelection())
        return 0.0;
    return layout->ElementSize[axis];
}

int& CCompArrayDlg::Count(int axis)
{
    CCompArrayLayout& layout = *Working();
    return axis == 0 ? layout.CountX : axis == 1 ? layout.CountY : layout.CountZ;
}

TPoint3D& CCompArrayDlg::Pitch()
{
    return Working()->Pitch;
}

bool CCompArrayDlg::AreSizesPlausible() const
{
    // Reads the text now in the controls, not the working copy, so it can judge values that are
    // still being typed. A field that does not parse makes the sizes implausible.
    double size[3] = {0.0, 0.0, 0.0};
    for (int axis = 0; axis < 3; ++axis)
        if (!GetDlgItemUnitDouble(this, IDC_SIZE_X + axis, size[axis], GetUnitsTable(),
                                  kQuantityLength, false))
            return false;
    if (SelectedPropsCode() == kCutoutCode)
        return size[0] >= 0.0 && size[1] >= 0.0 && size[2] >= 0.0;
    return size[0] > 0.0 && size[1] > 0.0 && (size[2] > 0.0 || IgnoresDz());
}

bool CCompArrayDlg::ChecksOuter(int axis) const
{
    return axis != 2 || !IsPlanarSelection();
}

BOOL CCompArrayDlg::ValidateElementSize()
{
    const TPoint3D& size = Working()->ElementSize;
    if (SelectedPropsCode() == kCutoutCode)
    {
        // Written as a negated comparison so that NaN is refused as well as a negative size.
        for (int axis = 0; axis < 3; ++axis)
            if (!(size[axis] >= 0.0))
                return Refuse(IDC_SIZE_X + axis, kNotNegativeId);
        return TRUE;
    }
    if (!RequirePositive(size.x, IDC_SIZE_X) || !RequirePositive(size.y, IDC_SIZE_X + 1))
        return FALSE;
    // A dz that counts for nothing is not checked, so a zero left in the disabled field does not
    // block the dialog.
    if (!IgnoresDz() && !RequirePositive(size.z, IDC_SIZE_X + 2))
        return FALSE;
    return TRUE;
}

// Runs once after initialisation and again on each new choice. With no current item it keeps the
// earlier entry. m_nComboPos moves along with m_nSelected, otherwise the next exchange towards the
// controls would put the old item back.
void CCompArrayDlg::OnComponentType()
{
    const int position = m_type.GetSafeHwnd() ? m_type.GetCurSel() : -1;
    if (position >= 0)
    {
        m_nComboPos = position;
        m_nSelected = static_cast<int>(m_type.GetItemData(position));
    }
    const CModelProps* candidate = GetCandidate(m_nSelected);
    EnableDlgItem(GetSafeHwnd(), IDC_PROPERTIES, candidate && candidate->HasPropertiesDialog());
    const bool planar = IsPlanarSelection();
    SetDlgItemText(IDC_SIZE_Z_LABEL, planar ? m_strThicknessLabel : m_strDzLabel);
    const bool dzCounts = !IgnoresDz();
    EnableDlgItem(GetSafeHwnd(), IDC_SIZE_Z_LABEL, dzCounts);
    EnableDlgItem(GetSafeHwnd(), IDC_SIZE_X + 2, dzCounts);
    OnSizeOrPitchChange();
}

void CCompArrayDlg::OnProperties()
{
    // Takes the typed fields in first, because the exchange at the end writes the members back
    // over the controls. A field that fails stops the command before the properties open.
    if (!UpdateData(TRUE))
        return;
    CModelProps* candidate = GetCandidate(m_nSelected);
    if (!candidate)
        return;
    IModelDocument* document = dynamic_cast<IModelDocument*>(GetDocument());
    // The candidate may be the working copy's set: Cancel must rebuild from the saved one.
    if (candidate->EditPropertiesDialog(nullptr, document ? document : GetActiveSorvikDoc(),
                                        this))
        SetLayoutApplied();
    UpdateUnitLabels();
    (void)UpdateData(FALSE);
}

void CCompArrayDlg::WriteWorkingCopy()
{
    CCompArrayLayout* layout = Working();
    CModelProps* candidate = GetCandidate(m_nSelected);
    // Of all the sets, the selected one alone goes into the layout; the others are dropped in
    // PostNcDestroy.
    if (layout && candidate)
        layout->Props = ObjRefHolder<CModelProps>(candidate);
}

void CCompArrayDlg::PostNcDestroy()
{
    m_candidates.clear();
    CArrayDlgBase::PostNcDestroy();
}
