// The fin heat sinks' pages: load, store and checks of the base, fins, options, sink type
// and grid pages.
#include "dialogs/parametric/HeatSinkPanels.h"
#include "dialogs/properties/IPropDialogHost.h"

#include "objects/parametric/CHeatSinkPinsLayout.h"

#include "ui/NumericExchange.h"

#include "foundation/dialogs/CUnitLabel.h"
#include "foundation/dialogs/DialogUtils.h"

#include "model/ActiveDocument.h"
#include "model/materials/BuiltInMaterialRows.h"
#include "model/materials/CMaterialSolid.h"
#include "model/parametric/CParametricObj.h"
#include "model/props/CModelProps.h"
#include "model/props/CProps_CTR.h"
#include "model/shapes/CCompGeom.h"

#include "platform/IUiService.h"
#include "platform/TRegistry.h"
#include "platform/window/CDataExchange.h"
#include "platform/window/DDX.h"

namespace
{
// Moves a fin heat sink's settings between a CHeatSinkPinsLayout working copy and the controls of
// five dialog pages. A page is given its working copy by Attach, copies its part into members with
// Load, exchanges them with the controls in DoDataExchange, checks them in ValidateData and writes
// them back with Store. CHeatSinkPanel supplies the unit labels, the refusal message and the
// property editing that the pages share. The checks read members and not controls, so a saving
// exchange has to come first. Pin and plate sinks use the same fins and margins classes, with a
// flag that turns the pin-only fields on.
constexpr unsigned int kAboveZeroId = 476;
constexpr unsigned int kNotNegativeId = 478;
constexpr unsigned int kOneOffsetZeroId = 485;
constexpr unsigned int kAboveOneId = 1304;
constexpr unsigned int kTipTooWideId = 1307;
// These limits set the range of the spin buttons. The lower one agrees with ValidateData, which
// refuses a count of 1 or less.
constexpr int kMinFinCount = 2;
constexpr int kMaxFinCount = 1000;
// Controls shared by the fins pages.
constexpr int IDC_COUNT_X = 10416;
constexpr int IDC_SPIN_X = 10417;
constexpr int IDC_COUNT_Y = 10418;
constexpr int IDC_SPIN_Y = 10419;
constexpr int IDC_WIDTH = 10426;
constexpr int IDC_LENGTH = 10427;
constexpr int IDC_HEIGHT = 10429;
constexpr int IDC_TAPERED = 11033;
constexpr int IDC_TIP = 11034;
constexpr int IDC_PIN_TYPE = 11035;
// The margins left, right, front, back and the offsets.
constexpr int kMarginIds[4] = {10412, 10411, 10414, 10413};
constexpr int IDC_OFFSET_X = 10422;
constexpr int IDC_OFFSET_Y = 10423;
// Sink type.
constexpr int IDC_EXTRUDED = 11036;
constexpr int IDC_GROOVE_WIDTH = 11040;
constexpr int IDC_GROOVE_DEPTH = 11041;
constexpr int IDC_FIN_MATERIAL = 10431;
constexpr int IDC_PICK_MATERIAL = 11042;
// The material property that holds the conductivity.
constexpr int kPropConductivity = 2;
constexpr int IDC_ADHESIVE = 11054;
// Grid.
constexpr int kCellIds[3] = {11269, 11270, 11271};

} // namespace

// ---- Shared ----------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CHeatSinkPanel, CDlgPanelBase)

CHeatSinkPanel::CHeatSinkPanel(UINT templateId) : m_nTemplate(templateId) {}

// Defined here because the header only declares CUnitLabel, and destroying the vector of
// unique_ptr needs the complete type.
CHeatSinkPanel::~CHeatSinkPanel() = default;

// The three pointers are borrowed: the panel never deletes them, so they must outlive its use of
// them. Load and Store do nothing with a null layout, so a page that is not attached keeps its
// default values.
void CHeatSinkPanel::Attach(CHeatSinkPinsLayout* layout, CParametricObj* object,
                            IModelDocument* document)
{
    m_pLayout = layout;
    m_pObject = object;
    m_pDocument = document;
}

BOOL CHeatSinkPanel::OnInitDialog()
{
    CDlgPanelBase::OnInitDialog();
    // The labels are bound after the base initialisation because binding looks up controls of this
    // window. BindLabels is virtual, so each page's own list is used.
    BindLabels();
    UpdateUnitLabels();
    return TRUE;
}

void CHeatSinkPanel::BindLabel(int id, int quantity)
{
    // The group captions get the first try at the control. If they do not take it, a separate
    // label object is made, and it is kept only when its own Bind succeeds; otherwise the
    // unique_ptr destroys it on return.
    if (m_groups.Bind(*this, id, quantity, GetUnitsTable()))
        return;
    auto label = std::make_unique<CUnitLabel>();
    if (label->Bind(this, id, quantity, GetUnitsTable(), GetHostListener()))
        m_labels.push_back(std::move(label));
}

void CHeatSinkPanel::UpdateUnitLabels()
{
    m_groups.Update();
    for (const auto& label : m_labels)
        if (label->GetSafeHwnd())
            label->UpdateUnit();
}

// Returning FALSE lets a ValidateData report and fail in one statement. The focus moves after the
// message box has closed, so it ends on the control to correct.
BOOL CHeatSinkPanel::Refuse(int controlId, unsigned int messageId)
{
    (void)AfxMessageBox(messageId, MB_OK | MB_ICONERROR);
    if (CWnd* item = GetDlgItem(controlId))
        GotoDlgCtrl(item);
    return FALSE;
}

void CHeatSinkPanel::EditProps(CModelProps* props)
{
    // What the user has typed is saved into the members first. Without that, the UpdateData(FALSE)
    // below would write the old values over it. Text that fails the exchange keeps the dialog from
    // opening, and so does an empty property holder.
    if (!UpdateData(TRUE) || !props)
        return;
    (void)props->EditPropertiesDialog(nullptr, m_pDocument ? m_pDocument : GetActiveSorvikDoc(),
                                      this);
    // Labels and numbers are refreshed together, so that the values on the page match the units
    // written beside them.
    UpdateUnitLabels();
    (void)UpdateData(FALSE);
    if (CWnd* parent = GetParent())
        parent->Invalidate();
}

void CHeatSinkPanel::SubclassSpin(CSpinButtonCtrl& spin, int spinId, int buddyId, int lower,
                                  int upper)
{
    // If the spin control cannot be subclassed, nothing is set up and the count can still be typed
    // into its edit.
    if (!spin.SubclassDlgItem(spinId, this))
        return;
    spin.SetBuddy(GetDlgItem(buddyId));
    spin.SetRange32(lower, upper);
}

// ---- Base ------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CPropPanelHeatSinkBase, CHeatSinkPanel)

BEGIN_MESSAGE_MAP(CPropPanelHeatSinkBase, CHeatSinkPanel)
    ON_BN_CLICKED(10442, OnProperties)
END_MESSAGE_MAP()

CPropPanelHeatSinkBase::CPropPanelHeatSinkBase() : CHeatSinkPanel(kTemplate) {}

// Defined here, where CModelProps.h is included, because the header only declares the type that
// m_props holds.
CPropPanelHeatSinkBase::~CPropPanelHeatSinkBase() = default;

void CPropPanelHeatSinkBase::BindLabels()
{
    BindLabel(11031, kQuantityLength);
}

void CPropPanelHeatSinkBase::Load()
{
    // The name belongs to the object and not to the layout, so it is loaded even when there is no
    // layout. Store is split in the same way.
    if (m_pObject)
        m_strName = m_pObject->GetName();
    if (!m_pLayout)
        return;
    m_props = m_pLayout->BaseProps;
    m_width = m_pLayout->BaseSizeX;
    m_length = m_pLayout->BaseSizeY;
    m_thickness = m_pLayout->BaseThickness;
    // Any non-zero flag becomes 1, the value that stands for a checked box in DDX_Check; a stored
    // 5 would load as 1.
    m_bCompact = m_pLayout->CompactModel != 0 ? 1 : 0;
}

void CPropPanelHeatSinkBase::Store()
{
    if (m_pObject)
        m_pObject->SetName(m_strName);
    if (!m_pLayout)
        return;
    m_pLayout->BaseProps = m_props;
    m_pLayout->BaseSizeX = m_width;
    m_pLayout->BaseSizeY = m_length;
    m_pLayout->BaseThickness = m_thickness;
    m_pLayout->CompactModel = m_bCompact ? 1 : 0;
}

void CPropPanelHeatSinkBase::DoDataExchange(CDataExchange* pDX)
{
    const CUnitsTable* units = GetUnitsTable();
    DDX_Text(pDX, 10415, m_strName);
    DDX_UnitDouble(pDX, 10438, m_width, units, kQuantityLength, false);
    DDX_UnitDouble(pDX, 10439, m_length, units, kQuantityLength, false);
    DDX_UnitDouble(pDX, 10440, m_thickness, units, kQuantityLength, false);
    DDX_Check(pDX, 11116, m_bCompact);
}

BOOL CPropPanelHeatSinkBase::ValidateData()
{
    const CUnitsTable* units = GetUnitsTable();
    // The && chain stops at the first failing size, so the user gets one message, with width
    // checked before length and length before thickness.
    return ValidateGreater(m_width, 0.0, units, kQuantityLength, this, 10438, false) &&
           ValidateGreater(m_length, 0.0, units, kQuantityLength, this, 10439, false) &&
           ValidateGreater(m_thickness, 0.0, units, kQuantityLength, this, 10440, false);
}

void CPropPanelHeatSinkBase::OnProperties()
{
    EditProps(m_props.Get());
}

// ---- Fins ------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CPropPanelHeatSinkFins, CHeatSinkPanel)

BEGIN_MESSAGE_MAP(CPropPanelHeatSinkFins, CHeatSinkPanel)
    ON_BN_CLICKED(11033, OnTapered)
END_MESSAGE_MAP()

CPropPanelHeatSinkFins::CPropPanelHeatSinkFins(UINT templateId, bool pins)
    : CHeatSinkPanel(templateId), m_bPins(pins)
{
}

BOOL CPropPanelHeatSinkFins::OnInitDialog()
{
    SubclassSpin(m_spinX, IDC_SPIN_X, IDC_COUNT_X, kMinFinCount, kMaxFinCount);
    // Only the pin page has the second count and the pin type, so their controls are attached for
    // pins alone.
    if (m_bPins)
    {
        SubclassSpin(m_spinY, IDC_SPIN_Y, IDC_COUNT_Y, kMinFinCount, kMaxFinCount);
        (void)m_type.SubclassDlgItem(IDC_PIN_TYPE, this);
    }
    CHeatSinkPanel::OnInitDialog();
    // The tip width can be edited only for tapered fins. Load applies the same rule when the
    // window already exists; this line covers a Load that ran before the window was created.
    EnableDlgItem(GetSafeHwnd(), IDC_TIP, m_bTapered != 0);
    return TRUE;
}

void CPropPanelHeatSinkFins::BindLabels()
{
    BindLabel(11032, kQuantityLength);
}

void CPropPanelHeatSinkFins::Load()
{
    if (!m_pLayout)
        return;
    // A shape other than GEOM_CYLINDER is shown as type 0, and Store writes type 0 back as
    // GEOM_BOX.
    m_nType = m_pLayout->FinShape == GEOM_CYLINDER ? 1 : 0;
    m_countX = m_pLayout->FinsX;
    m_countY = m_pLayout->FinsY;
    m_width = m_pLayout->FinSize.x;
    m_length = m_pLayout->FinSize.y;
    m_height = m_pLayout->FinSize.z;
    m_bTapered = m_pLayout->Tapered != 0 ? 1 : 0;
    m_tip = m_pLayout->TipWidth;
    if (GetSafeHwnd())
        EnableDlgItem(GetSafeHwnd(), IDC_TIP, m_bTapered != 0);
}

void CPropPanelHeatSinkFins::Store()
{
    if (!m_pLayout)
        return;
    m_pLayout->FinsX = m_countX;
    m_pLayout->FinSize.x = m_width;
    m_pLayout->FinSize.z = m_height;
    m_pLayout->Tapered = m_bTapered ? 1 : 0;
    m_pLayout->TipWidth = m_tip;
    // For plates the function stops here, so the shape, the second count and the fin length in the
    // working copy keep their values. Load did read them into the members, but the plate page
    // offers no way to change them.
    if (!m_bPins)
        return;
    m_pLayout->FinShape = m_nType == 1 ? GEOM_CYLINDER : GEOM_BOX;
    m_pLayout->FinsY = m_countY;
    m_pLayout->FinSize.y = m_length;
}

void CPropPanelHeatSinkFins::DoDataExchange(CDataExchange* pDX)
{
    const CUnitsTable* units = GetUnitsTable();
    // The pin-only fields are skipped for plates, in line with Store, which does not write them
    // for plates either.
    if (m_bPins)
        DDX_CBIndex(pDX, IDC_PIN_TYPE, m_nType);
    DDX_Text(pDX, IDC_COUNT_X, m_countX);
    if (m_bPins)
        DDX_Text(pDX, IDC_COUNT_Y, m_countY);
    DDX_UnitDouble(pDX, IDC_WIDTH, m_width, units, kQuantityLength, false);
    if (m_bPins)
        DDX_UnitDouble(pDX, IDC_LENGTH, m_length, units, kQuantityLength, false);
    DDX_UnitDouble(pDX, IDC_HEIGHT, m_height, units, kQuantityLength, false);
    DDX_Check(pDX, IDC_TAPERED, m_bTapered);
    DDX_UnitDouble(pDX, IDC_TIP, m_tip, units, kQuantityLength, false);
}

void CPropPanelHeatSinkFins::OnTapered()
{
    // The button is read directly because m_bTapered still holds the value of the last exchange
    // when the click arrives.
    EnableDlgItem(GetSafeHwnd(), IDC_TIP, IsDlgButtonChecked(IDC_TAPERED) == BST_CHECKED);
}

BOOL CPropPanelHeatSinkFins::ValidateData()
{
    if (m_countX <= 1)
        return Refuse(IDC_COUNT_X, kAboveOneId);
    if (m_bPins && m_countY <= 1)
        return Refuse(IDC_COUNT_Y, kAboveOneId);
    // The negated comparison also refuses NaN, which would slip through a test for width <= 0. The
    // other sizes and the tip are tested in the same form.
    if (!(m_width > 0.0))
        return Refuse(IDC_WIDTH, kAboveZeroId);
    if (m_bPins && !(m_length > 0.0))
        return Refuse(IDC_LENGTH, kAboveZeroId);
    if (!(m_height > 0.0))
        return Refuse(IDC_HEIGHT, kAboveZeroId);
    // The tip may be as wide as the fin but no wider: with a width of 2, a tip of 2 passes and a
    // tip of 3 is refused. Without taper the tip is not checked, since its edit is disabled.
    if (m_bTapered && !(m_tip <= m_width))
        return Refuse(IDC_TIP, kTipTooWideId);
    return TRUE;
}

// ---- Margins and offsets ---------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CPropPanelHeatSinkOptions, CHeatSinkPanel)

CPropPanelHeatSinkOptions::CPropPanelHeatSinkOptions(UINT templateId, bool offsets)
    : CHeatSinkPanel(templateId), m_bOffsets(offsets)
{
}

void CPropPanelHeatSinkOptions::BindLabels()
{
    BindLabel(10410, kQuantityLength);
    // The offsets have their own unit label, which is bound only on the page that shows them.
    if (m_bOffsets)
        BindLabel(11043, kQuantityLength);
}

void CPropPanelHeatSinkOptions::Load()
{
    if (!m_pLayout)
        return;
    // The index order left, right, front, back has to match kMarginIds, because the exchange and
    // the check pair margin and control by index. It must also match Store.
    m_margins[0] = m_pLayout->MarginLeft;
    m_margins[1] = m_pLayout->MarginRight;
    m_margins[2] = m_pLayout->MarginFront;
    m_margins[3] = m_pLayout->MarginBack;
    m_offsetX = m_pLayout->OffsetX;
    m_offsetY = m_pLayout->OffsetY;
}

void CPropPanelHeatSinkOptions::Store()
{
    if (!m_pLayout)
        return;
    m_pLayout->MarginLeft = m_margins[0];
    m_pLayout->MarginRight = m_margins[1];
    m_pLayout->MarginFront = m_margins[2];
    m_pLayout->MarginBack = m_margins[3];
    // A page without offsets leaves those of the working copy as they are.
    if (!m_bOffsets)
        return;
    m_pLayout->OffsetX = m_offsetX;
    m_pLayout->OffsetY = m_offsetY;
}

void CPropPanelHeatSinkOptions::DoDataExchange(CDataExchange* pDX)
{
    const CUnitsTable* units = GetUnitsTable();
    for (int i = 0; i < 4; ++i)
        DDX_UnitDouble(pDX, kMarginIds[i], m_margins[i], units, kQuantityLength, false);
    if (!m_bOffsets)
        return;
    DDX_UnitDouble(pDX, IDC_OFFSET_X, m_offsetX, units, kQuantityLength, false);
    DDX_UnitDouble(pDX, IDC_OFFSET_Y, m_offsetY, units, kQuantityLength, false);
}

BOOL CPropPanelHeatSinkOptions::ValidateData()
{
    // Zero is a valid margin; a negative one or NaN is refused, with the focus on the first margin
    // that fails.
    for (int i = 0; i < 4; ++i)
        if (!(m_margins[i] >= 0.0))
            return Refuse(kMarginIds[i], kNotNegativeId);
    // The pins may be shifted along one axis only. Offsets of 3 and 0 pass, as do 0 and 3, while 3
    // and 3 are refused with the focus on the X offset.
    if (m_bOffsets && m_offsetX != 0.0 && m_offsetY != 0.0)
        return Refuse(IDC_OFFSET_X, kOneOffsetZeroId);
    return TRUE;
}

// ---- Sink type -------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CPropPanelHeatSinkType, CHeatSinkPanel)

BEGIN_MESSAGE_MAP(CPropPanelHeatSinkType, CHeatSinkPanel)
    ON_BN_CLICKED(11036, OnType)
    ON_BN_CLICKED(11037, OnType)
    ON_BN_CLICKED(10431, OnFinProperties)
    ON_BN_CLICKED(IDC_PICK_MATERIAL, OnPickMaterial)
END_MESSAGE_MAP()

CPropPanelHeatSinkType::CPropPanelHeatSinkType() : CHeatSinkPanel(kTemplate) {}

// Defined here for the same reason as the base page's destructor: m_finProps and m_adhesive hold a
// type that the header only declares.
CPropPanelHeatSinkType::~CPropPanelHeatSinkType() = default;

BOOL CPropPanelHeatSinkType::OnInitDialog()
{
    CHeatSinkPanel::OnInitDialog();
    // The rule reads the radio buttons and not m_nType, so it has to follow the base
    // initialisation.
    ApplyTypeRule();
    return TRUE;
}

void CPropPanelHeatSinkType::BindLabels()
{
    BindLabel(11038, kQuantityLength);
    BindLabel(11039, kQuantityLength);
    BindLabel(11055, kQuantityConductivity);
}

void CPropPanelHeatSinkType::Load()
{
    if (!m_pLayout)
        return;
    // Attachment 1 is the bonded sink and selects the second radio button. Any other value is
    // shown as 0, extruded, and Store then writes 0.
    m_nType = m_pLayout->Attachment == 1 ? 1 : 0;
    m_finProps = m_pLayout->FinProps;
    m_grooveWidth = m_pLayout->GrooveWidth;
    m_grooveDepth = m_pLayout->GrooveDepth;
    m_adhesive = m_pLayout->AdhesiveProps;
    // The conductivity is a property of the contact set. An empty holder or a set of another class
    // makes the cast give null, and the page then shows 0.
    const auto* contact = dynamic_cast<const CProps_CTR*>(m_adhesive.Get());
    m_conductivity = contact ? contact->GetInterfaceConductivity() : 0.0;
    if (GetSafeHwnd())
        ApplyTypeRule();
}

void CPropPanelHeatSinkType::Store()
{
    if (!m_pLayout)
        return;
    m_pLayout->Attachment = m_nType;
    m_pLayout->FinProps = m_finProps;
    m_pLayout->GrooveWidth = m_grooveWidth;
    m_pLayout->GrooveDepth = m_grooveDepth;
    // The conductivity is written into the set that m_adhesive refers to, not into the layout, so
    // whoever shares that set sees the change. With no contact set there is nowhere to write it,
    // and this step is skipped.
    if (auto* contact = dynamic_cast<CProps_CTR*>(m_adhesive.Get()))
        contact->SetInterfaceConductivity(m_conductivity);
    m_pLayout->AdhesiveProps = m_adhesive;
}

void CPropPanelHeatSinkType::DoDataExchange(CDataExchange* pDX)
{
    const CUnitsTable* units = GetUnitsTable();
    DDX_Radio(pDX, IDC_EXTRUDED, m_nType);
    DDX_UnitDouble(pDX, IDC_GROOVE_WIDTH, m_grooveWidth, units, kQuantityLength, false);
    DDX_UnitDouble(pDX, IDC_GROOVE_DEPTH, m_grooveDepth, units, kQuantityLength, false);
    DDX_UnitDouble(pDX, IDC_ADHESIVE, m_conductivity, units, kQuantityConductivity, false);
}

void CPropPanelHeatSinkType::ApplyTypeRule()
{
    // The bonded button's id is the one after IDC_EXTRUDED, 11037, which the message map also
    // sends to OnType. The groove, fin material and adhesive controls apply to a bonded sink only.
    const bool bonded = IsDlgButtonChecked(IDC_EXTRUDED + 1) == BST_CHECKED;
    for (const int id : {IDC_GROOVE_WIDTH, IDC_GROOVE_DEPTH, IDC_FIN_MATERIAL, IDC_ADHESIVE})
        EnableDlgItem(GetSafeHwnd(), id, bonded);
    // Without a material picker there is nothing to pick from.
    EnableDlgItem(GetSafeHwnd(), IDC_PICK_MATERIAL,
                  bonded && TRegistry<IPropDialogHost>::Get().HasMaterialPicker());
}

void CPropPanelHeatSinkType::OnType()
{
    // Only the enabling changes here; m_nType follows at the next saving exchange.
    ApplyTypeRule();
}

void CPropPanelHeatSinkType::OnFinProperties()
{
    EditProps(m_finProps.Get());
}

void CPropPanelHeatSinkType::OnPickMaterial()
{
    // Saving first keeps the other edits through the UpdateData(FALSE) at the end. The check also
    // means that, for a bonded sink, the picker starts from a conductivity above zero.
    if (!UpdateData(TRUE) || !ValidateData())
        return;
    // The picker starts from a solid that conducts as the adhesive does; the chosen
    // material's conductivity becomes the adhesive's.
    CMaterialSolid solid;
    solid.Init(CString(), m_conductivity, m_conductivity, m_conductivity, 0.0, 0.0,
               kMaterialCategoryOthers);
    // When the picker returns false, the function leaves before m_conductivity is touched, so the
    // adhesive keeps its value.
    if (!TRegistry<IPropDialogHost>::Get().PickMaterial(solid, this))
        return;
    (void)solid.GetDoubleProperty(kPropConductivity, &m_conductivity);
    UpdateUnitLabels();
    (void)UpdateData(FALSE);
    if (CWnd* parent = GetParent())
        parent->Invalidate();
}

BOOL CPropPanelHeatSinkType::ValidateData()
{
    // An extruded sink has its groove and adhesive fields disabled, so whatever they hold must not
    // stop the user from leaving the page.
    if (m_nType != 1)
        return TRUE;
    if (!(m_grooveWidth > 0.0))
        return Refuse(IDC_GROOVE_WIDTH, kAboveZeroId);
    if (!(m_grooveDepth > 0.0))
        return Refuse(IDC_GROOVE_DEPTH, kAboveZeroId);
    if (!(m_conductivity > 0.0))
        return Refuse(IDC_ADHESIVE, kAboveZeroId);
    return TRUE;
}

// ---- Grid ------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CPropPanelHeatSinkGridOptions, CHeatSinkPanel)

CPropPanelHeatSinkGridOptions::CPropPanelHeatSinkGridOptions() : CHeatSinkPanel(kTemplate) {}

void CPropPanelHeatSinkGridOptions::Load()
{
    if (!m_pLayout)
        return;
    // The order between fins, height, length is shared with kCellIds and Store; changing it in one
    // place would put a count into the wrong control or field.
    m_cells[0] = m_pLayout->CellsBetweenFins;
    m_cells[1] = m_pLayout->CellsAlongHeight;
    m_cells[2] = m_pLayout->CellsAlongLength;
    // The counts above are loaded with or without a window, but the rows can be switched only once
    // their controls exist. A Load before creation leaves the template's visibility as it is.
    if (!GetSafeHwnd())
        return;
    // One group box holds both kinds' rows: pins show their own labels and no plate-length
    // row.
    const bool pins = m_pLayout->PinFins != 0;
    // Id 11271 is the edit of the third count. It is hidden for pins and not removed, so
    // DoDataExchange and Store still carry its value.
    for (const int id : {11272, 11273, 11274, 11271})
        if (CWnd* item = GetDlgItem(id))
            item->ShowWindow(pins ? SW_HIDE : SW_SHOW);
    for (const int id : {11276, 11279})
        if (CWnd* item = GetDlgItem(id))
            item->ShowWindow(pins ? SW_SHOW : SW_HIDE);
}

void CPropPanelHeatSinkGridOptions::Store()
{
    if (!m_pLayout)
        return;
    m_pLayout->CellsBetweenFins = m_cells[0];
    m_pLayout->CellsAlongHeight = m_cells[1];
    m_pLayout->CellsAlongLength = m_cells[2];
}

void CPropPanelHeatSinkGridOptions::DoDataExchange(CDataExchange* pDX)
{
    for (int i = 0; i < 3; ++i)
        DDX_Text(pDX, kCellIds[i], m_cells[i]);
}

BOOL CPropPanelHeatSinkGridOptions::ValidateData()
{
    // Zero and negative counts are refused, so 1 is the smallest that passes. The loop stops at
    // the first bad count and names its control by the same index.
    for (int i = 0; i < 3; ++i)
        if (m_cells[i] <= 0)
            return Refuse(kCellIds[i], kAboveZeroId);
    return TRUE;
}
