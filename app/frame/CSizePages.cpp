// Size pages: the current object's size in the user's length unit, one page per kind of shape.
#include "app/frame/CSizePages.h"

#include "ui/NumericExchange.h"

#include "model/parametric/SizeAxisRule.h"
#include "model/props/CModelProps.h"
#include "model/props/IScalarProp.h"
#include "model/shapes/CCompGeom.h"
#include "model/shapes/CGeom_IBlock.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CNodeObj.h"

#include "foundation/CTransform.h"
#include "foundation/TObjRef.h"

#include <cmath>

namespace
{
/// Raises a counter for the lifetime of the object.
class CGuardCount
{
public:
    // A count rather than a flag, so that guards can nest: WriteFields raises it to 1, the
    // exchange it starts raises it to 2, and leaving the exchange brings it back to 1, which still
    // holds off the change handlers.
    explicit CGuardCount(int& count) : m_count(count) { ++m_count; }
    ~CGuardCount() { --m_count; }
    CGuardCount(const CGuardCount&) = delete;
    CGuardCount& operator=(const CGuardCount&) = delete;

private:
    // Held by reference, so the counter must outlive the guard; here it is a member of the page
    // whose method holds the guard on its stack.
    int& m_count;
};

/// The component's thickness property; false when it has none.
bool ReadThicknessProp(const CNodeObj& node, double& value)
{
    // A node that is not a component, a component without properties and one without a thickness
    // property all end in false. `value` is written only on success, so callers put their own 0 in
    // its place.
    const CCompObj* component = node.AsCompObj();
    const CModelProps* props = component ? component->GetProps() : nullptr;
    if (!props || !HasThicknessProp(*props))
        return false;
    TObjRef<IScalarPropConst> thickness;
    if (!props->GetThicknessProp(thickness) || !thickness)
        return false;
    value = thickness->Get();
    return true;
}
} // namespace

// ---- CSizePageBase ----------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CSizePageBase, CModeBarBase)

CSizePageBase::CSizePageBase(UINT nIDTemplate, IFrameApp& app) : CModeBarBase(nIDTemplate, app)
{
}

CSizePageBase::~CSizePageBase() = default;

BOOL CSizePageBase::Create(CWnd* parent)
{
    return CreateBar(parent);
}

BOOL CSizePageBase::OnInitDialog()
{
    (void)m_sizeLabel.Bind(this, kSizeLabel, kLengthQuantity, m_pUnitsTable, this);
    // The labels' template texts serve as format strings. They are saved now because
    // ShowAxisLabels overwrites the control texts, after which the format could no longer be read
    // back from the dialog. A label absent from this page's template leaves its format empty.
    const int labels[3] = {kDxLabel, kDyLabel, kDzLabel};
    for (int k = 0; k < 3; ++k)
        if (GetDlgItem(labels[k]))
            m_axisFormats[k] = GetDlgItemText(labels[k]);
    m_bHasDz = GetDlgItem(kDzEdit) != nullptr;
    m_bHasThickness = GetDlgItem(kThicknessEdit) != nullptr;
    if (GetDlgItem(kThicknessLabel))
        m_thicknessFormat = GetDlgItemText(kThicknessLabel);
    CModeBarBase::OnInitDialog();
    UpdateUnitLabels();
    // A part of the pane: being made takes the focus from no one.
    return FALSE;
}

void CSizePageBase::OnOK()
{
    // The base handler is not called, so Enter does not end this child dialog on its own; the
    // parent gets the command and decides.
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, IDOK, 0);
}

void CSizePageBase::OnCancel()
{
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, IDCANCEL, 0);
}

void CSizePageBase::UpdateUnitLabels()
{
    // OnInitDialog ignores whether the label could be bound, so a page may have no label window to
    // update.
    if (m_sizeLabel.GetSafeHwnd())
        m_sizeLabel.UpdateUnit();
}

void CSizePageBase::ShowAxisLabels(const CTransform& placement)
{
    const int labels[3] = {kDxLabel, kDyLabel, kDzLabel};
    for (int k = 0; k < 3; ++k)
    {
        // Pages with fewer axes lack some labels; this is the same test that left their formats
        // empty in OnInitDialog.
        if (!GetDlgItem(labels[k]))
            continue;
        CString text;
        // The saved format takes the direction as its one string argument, so every call starts
        // again from the template text instead of from the previous node's label.
        text.Format(m_axisFormats[k].GetString(),
                    FormatAxisDirection(placement, k, true).GetString());
        SetDlgItemText(labels[k], text);
    }
}

// Sets only the labels and the members. Derived pages call this first, adjust the members to their
// shape and then call WriteFields, since nothing reaches the edits before that.
void CSizePageBase::FillFrom(const CNodeObj& node, const CTransform& placement)
{
    ShowAxisLabels(placement);
    const TPoint3D size = node.GetSize();
    m_dx = size[0];
    m_dy = size[1];
    m_dz = size[2];
}

void CSizePageBase::WriteFields()
{
    // Filling an edit sends the same change notice as typing does. Without the guard, the inclined
    // pages would recompute one pair of fields while the other is still being written.
    const CGuardCount guard(m_nGuard);
    (void)UpdateData(FALSE);
}

void CSizePageBase::EnableEdits(BOOL enable)
{
    EnableItems({kDxEdit, kDyEdit, kDzEdit}, enable);
}

// Returns the members as the last fill or exchange left them. It does not read the edits, so text
// typed since then counts only after a saving UpdateData.
BOOL CSizePageBase::GetSize(TPoint3D& size) const
{
    size = TPoint3D{m_dx, m_dy, m_dz};
    return TRUE;
}

BOOL CSizePageBase::GetThickness(double& value) const
{
    value = 0.0;
    return FALSE;
}

BOOL CSizePageBase::ValidateSizes(std::initializer_list<int> axes)
{
    // Both arrays are indexed by axis, so `axes` may hold only 0, 1 and 2. Checking stops at the
    // first failing axis, so the user hears about one field at a time. A size of exactly 0 passes.
    const double* sizes[3] = {&m_dx, &m_dy, &m_dz};
    const int edits[3] = {kDxEdit, kDyEdit, kDzEdit};
    for (const int k : axes)
        if (!ValidateGreaterOrEqual(*sizes[k], 0.0, m_pUnitsTable, kLengthQuantity, this, edits[k],
                                    false))
            return FALSE;
    return TRUE;
}

BOOL CSizePageBase::Validate()
{
    return ValidateSizes({0, 1, 2});
}

// ---- Box ---------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CSizePage_Box, CSizePageBase)

CSizePage_Box::CSizePage_Box(IFrameApp& app) : CSizePageBase(kTemplateId, app)
{
}

void CSizePage_Box::DoDataExchange(CDataExchange* pDX)
{
    // Raised here as well as in WriteFields, so an exchange started by a direct UpdateData call is
    // covered too.
    const CGuardCount guard(m_nGuard);
    DDX_UnitDouble(pDX, kDxEdit, m_dx, m_pUnitsTable, kLengthQuantity, true);
    DDX_UnitDouble(pDX, kDyEdit, m_dy, m_pUnitsTable, kLengthQuantity, true);
    DDX_UnitDouble(pDX, kDzEdit, m_dz, m_pUnitsTable, kLengthQuantity, true);
}

void CSizePage_Box::FillFrom(const CNodeObj& node, const CTransform& placement)
{
    CSizePageBase::FillFrom(node, placement);
    // A component whose property set, or a parametric object whose layout, rules its size axis
    // by axis: those rules decide, and the size lock no longer disables the edits. Otherwise
    // every axis is editable and the lock decides.
    bool editable[3] = {true, true, true};
    // The call fills `editable` when the node has a rule. With {true, false, true}, for example,
    // dx and dz can be edited and dy is greyed.
    if (GetSizeAxisRule(node, editable))
    {
        const int edits[3] = {kDxEdit, kDyEdit, kDzEdit};
        for (int axis = 0; axis < 3; ++axis)
            EnableItems({edits[axis]}, editable[axis] ? TRUE : FALSE);
        // From here on EnableEdits does nothing, until a node without a rule is shown.
        m_bAxisRule = 1;
    }
    else
    {
        // Undoes the greying a previous node's rule may have left, since the same page can be
        // filled again for another node.
        EnableItems({kDxEdit, kDyEdit, kDzEdit}, TRUE);
        m_bAxisRule = 0;
    }
    WriteFields();
}

void CSizePage_Box::EnableEdits(BOOL enable)
{
    // While a rule holds, requests to enable and to disable are both dropped; enabling all three
    // edits would open an axis that the rule keeps fixed.
    if (!m_bAxisRule)
        CSizePageBase::EnableEdits(enable);
}

BOOL CSizePage_Box::Validate()
{
    return ValidateSizes({0, 1, 2});
}

// ---- Rect and RectThick
// --------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CSizePage_Rect, CSizePageBase)

CSizePage_Rect::CSizePage_Rect(IFrameApp& app, UINT nIDTemplate) : CSizePageBase(nIDTemplate, app)
{
}

void CSizePage_Rect::DoDataExchange(CDataExchange* pDX)
{
    const CGuardCount guard(m_nGuard);
    DDX_UnitDouble(pDX, kDxEdit, m_dx, m_pUnitsTable, kLengthQuantity, true);
    DDX_UnitDouble(pDX, kDyEdit, m_dy, m_pUnitsTable, kLengthQuantity, true);
    // This page has no dz edit, so saving sets the third size to 0 and GetSize returns a flat
    // shape.
    if (pDX->m_bSaveAndValidate)
        m_dz = 0.0;
}

void CSizePage_Rect::FillFrom(const CNodeObj& node, const CTransform& placement)
{
    CSizePageBase::FillFrom(node, placement);
    // The two sides of the slope are folded into one length: dy 3 and dz 4 become dy 5. Then dz
    // must be 0, or the rise would be counted twice.
    if (GeomCodeOf(&node) == GEOM_BAFFLE)
    {
        // A baffle's dy is its inclined length.
        m_dy = std::sqrt(m_dy * m_dy + m_dz * m_dz);
        m_dz = 0.0;
    }
    // The thickness page runs this method as the first half of its own fill. Its template id
    // differs, so the write is left to it; writing here would run its exchange with the previous
    // node's thickness.
    if (GetTemplateId() == kTemplateId)
        WriteFields();
}

void CSizePage_Rect::EnableEdits(BOOL enable)
{
    // Only the edits this page exchanges are listed; the base version would also name dz.
    EnableItems({kDxEdit, kDyEdit}, enable);
}

BOOL CSizePage_Rect::Validate()
{
    // The third size is left out because a failure there would have no edit to focus.
    return ValidateSizes({0, 1});
}

IMPLEMENT_DYNAMIC(CSizePage_RectThick, CSizePage_Rect)

CSizePage_RectThick::CSizePage_RectThick(IFrameApp& app) : CSizePage_Rect(app, kTemplateId)
{
}

void CSizePage_RectThick::DoDataExchange(CDataExchange* pDX)
{
    const CGuardCount guard(m_nGuard);
    DDX_UnitDouble(pDX, kDxEdit, m_dx, m_pUnitsTable, kLengthQuantity, true);
    DDX_UnitDouble(pDX, kDyEdit, m_dy, m_pUnitsTable, kLengthQuantity, true);
    DDX_UnitDouble(pDX, kThicknessEdit, m_thickness, m_pUnitsTable, kLengthQuantity, true);
}

void CSizePage_RectThick::FillFrom(const CNodeObj& node, const CTransform& placement)
{
    // Sets the labels, dx and dy, including the baffle's inclined length, but writes no field yet.
    CSizePage_Rect::FillFrom(node, placement);
    const bool has = ReadThicknessProp(node, m_thickness);
    // ReadThicknessProp leaves the member alone when it fails, so the previous node's thickness
    // has to be cleared here.
    if (!has)
        m_thickness = 0.0;
    // Switched both ways on each fill, so the fields come back when a node with a thickness
    // follows one without.
    ShowItems({kThicknessEdit, kThicknessLabel}, has ? TRUE : FALSE);
    EnableItems({kThicknessEdit, kThicknessLabel}, has ? TRUE : FALSE);
    WriteFields();
}

void CSizePage_RectThick::EnableEdits(BOOL enable)
{
    EnableItems({kDxEdit, kDyEdit, kThicknessEdit}, enable);
}

BOOL CSizePage_RectThick::GetThickness(double& value) const
{
    value = m_thickness;
    return TRUE;
}

BOOL CSizePage_RectThick::Validate()
{
    return ValidateSizes({0, 1}) && ValidateGreater(m_thickness, 0.0, m_pUnitsTable,
                                                    kLengthQuantity, this, kThicknessEdit, false);
}

// ---- Inclined pages
// --------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CSizePageInclined, CSizePageBase)

BEGIN_MESSAGE_MAP(CSizePageInclined, CSizePageBase)
    ON_EN_CHANGE(CSizePageBase::kAngleEdit, OnSlopeChanged)
    ON_EN_CHANGE(CSizePageBase::kLengthEdit, OnSlopeChanged)
    ON_EN_CHANGE(CSizePageBase::kDyEdit, OnSidesChanged)
    ON_EN_CHANGE(CSizePageBase::kDzEdit, OnSidesChanged)
END_MESSAGE_MAP()

CSizePageInclined::CSizePageInclined(UINT nIDTemplate, IFrameApp& app)
    : CSizePageBase(nIDTemplate, app)
{
}

BOOL CSizePageInclined::OnInitDialog()
{
    (void)m_angleLabel.Bind(this, kAngleLabel, kAngleQuantity, m_pUnitsTable, this);
    // The angle label is bound first because the base method calls UpdateUnitLabels, which is
    // virtual and here updates the angle label too.
    return CSizePageBase::OnInitDialog();
}

void CSizePageInclined::UpdateUnitLabels()
{
    CSizePageBase::UpdateUnitLabels();
    if (m_angleLabel.GetSafeHwnd())
        m_angleLabel.UpdateUnit();
}

void CSizePageInclined::DoDataExchange(CDataExchange* pDX)
{
    const CGuardCount guard(m_nGuard);
    DDX_UnitDouble(pDX, kDxEdit, m_dx, m_pUnitsTable, kLengthQuantity, true);
    DDX_UnitDouble(pDX, kDyEdit, m_dy, m_pUnitsTable, kLengthQuantity, true);
    DDX_UnitDouble(pDX, kDzEdit, m_dz, m_pUnitsTable, kLengthQuantity, true);
    DDX_UnitDouble(pDX, kThicknessEdit, m_thickness, m_pUnitsTable, kLengthQuantity, true);
    DDX_UnitDouble(pDX, kLengthEdit, m_length, m_pUnitsTable, kLengthQuantity, false);
    DDX_UnitDouble(pDX, kAngleEdit, m_angle, m_pUnitsTable, kAngleQuantity, false);
}

void CSizePageInclined::DeriveSlope()
{
    // The slope spans only the height above the slab. With dy 4, dz 3.5 and slab 0.5, the rise is
    // 3, the length 5 and the angle about 0.6435 radians.
    const double rise = m_dz - m_slabThickness;
    m_length = std::sqrt(m_dy * m_dy + rise * rise);
    // atan2 needs no division, so dy 0 with a positive rise gives a right angle. A dz below the
    // slab makes the rise, and with it the angle, negative.
    m_angle = std::atan2(rise, m_dy);
}

void CSizePageInclined::OnSlopeChanged()
{
    // The page itself is filling the fields, so this notice does not come from the user.
    if (m_nGuard)
        return;
    double angle = 0.0;
    double length = 0.0;
    // While the user types, a field may briefly hold no readable number. Then dy and dz keep their
    // texts until both values can be read.
    if (!GetDlgItemUnitDouble(this, kAngleEdit, angle, m_pUnitsTable, kAngleQuantity, false) ||
        !GetDlgItemUnitDouble(this, kLengthEdit, length, m_pUnitsTable, kLengthQuantity, false))
        return;
    // Setting dy and dz raises OnSidesChanged, which would otherwise rewrite the angle and length
    // in the middle of the user's typing.
    const CGuardCount guard(m_nGuard);
    // The inverse of DeriveSlope: length 5 at 0.6435 radians gives dy 4 and a rise of 3, and
    // adding the slab of 0.5 gives dz 3.5. Only the edits change; the members follow at the next
    // saving exchange.
    SetDlgItemUnitDouble(this, kDyEdit, std::cos(angle) * length, m_pUnitsTable, kLengthQuantity);
    SetDlgItemUnitDouble(this, kDzEdit, std::sin(angle) * length + m_slabThickness, m_pUnitsTable,
                         kLengthQuantity);
}

void CSizePageInclined::OnSidesChanged()
{
    if (m_nGuard)
        return;
    double dy = 0.0;
    double dz = 0.0;
    if (!GetDlgItemUnitDouble(this, kDyEdit, dy, m_pUnitsTable, kLengthQuantity, true) ||
        !GetDlgItemUnitDouble(this, kDzEdit, dz, m_pUnitsTable, kLengthQuantity, true))
        return;
    // The same formula as DeriveSlope, but fed from the edits, because the members still hold the
    // values of the last fill or exchange.
    const double rise = dz - m_slabThickness;
    // Keeps OnSlopeChanged from answering the two writes below and replacing the side being typed.
    const CGuardCount guard(m_nGuard);
    SetDlgItemUnitDouble(this, kAngleEdit, std::atan2(rise, dy), m_pUnitsTable, kAngleQuantity);
    SetDlgItemUnitDouble(this, kLengthEdit, std::sqrt(dy * dy + rise * rise), m_pUnitsTable,
                         kLengthQuantity);
}

void CSizePageInclined::EnableEdits(BOOL enable)
{
    EnableItems({kDxEdit, kDyEdit, kDzEdit}, enable);
}

BOOL CSizePageInclined::GetThickness(double& value) const
{
    value = m_thickness;
    return TRUE;
}

BOOL CSizePageInclined::Validate()
{
    return ValidateSizes({0, 1, 2});
}

IMPLEMENT_DYNAMIC(CSizePage_IBlock, CSizePageInclined)

CSizePage_IBlock::CSizePage_IBlock(IFrameApp& app) : CSizePageInclined(kTemplateId, app)
{
}

void CSizePage_IBlock::FillFrom(const CNodeObj& node, const CTransform& placement)
{
    CSizePageBase::FillFrom(node, placement);
    const CCompObj* component = node.AsCompObj();
    // A cast of a null pointer gives null, so a node that is no component, or whose geometry is of
    // another class, ends up with a slab of 0.
    const auto* block =
        dynamic_cast<const CGeom_IBlock*>(component ? component->GetGeometry() : nullptr);
    m_slabThickness = block ? block->GetThickness() : 0.0;
    m_thickness = m_slabThickness;
    // Needs the sizes and the slab set above, and must run before WriteFields so that the length
    // and angle shown belong to this node.
    DeriveSlope();
    WriteFields();
}

IMPLEMENT_DYNAMIC(CSizePage_Baffle, CSizePageInclined)

CSizePage_Baffle::CSizePage_Baffle(IFrameApp& app) : CSizePageInclined(kTemplateId, app)
{
}

void CSizePage_Baffle::FillFrom(const CNodeObj& node, const CTransform& placement)
{
    CSizePageBase::FillFrom(node, placement);
    // With no slab the slope spans all of dz: dy 4 and dz 3 give length 5.
    m_slabThickness = 0.0;
    // On success the thickness goes straight into the member that WriteFields shows.
    if (!ReadThicknessProp(node, m_thickness))
    {
        // Hidden only: the page never shows them again.
        m_thickness = 0.0;
        ShowItems({kThicknessEdit, kThicknessLabel}, FALSE);
        EnableItem(kThicknessEdit, FALSE);
    }
    // The thickness plays no part in a baffle's slope; only dy and dz do.
    DeriveSlope();
    WriteFields();
}
