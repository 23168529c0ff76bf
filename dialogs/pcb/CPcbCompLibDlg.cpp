// The PCB components library dialog: the project's and the library file's component types, the
// type form, removal, drag and drop between the two lists and the choice for the components
// page.
#include "dialogs/pcb/CPcbCompLibDlg.h"

#include "dialogs/pcb/IPcbComponentsLibrary.h"
#include "dialogs/pcb/PcbDialogSupport.h"

#include "dialogs/properties/IPropDialogHost.h"
#include "ui/CLibraryBrowserDlg.h"
#include "ui/CTestEnableCmdUI.h"
#include "ui/NumericExchange.h"

#include "objects/pcb/CPcbCompsContainer.h"

#include "document/CGlobalSettings.h"
#include "document/CSorvikDoc.h"

#include "model/IEditingDialogs.h"
#include "model/looks/CVisualProps.h"
#include "model/materials/CMaterialSolid.h"
#include "model/materials/CMaterialSurface.h"

#include "foundation/CUnitsTable.h"
#include "foundation/CommandIds.h"
#include "foundation/ResMsg.h"

#include "platform/CStringTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

// Drives one tree in which a root item carries a container pointer and a child item carries a type
// pointer, so the depth of an item tells RootOf, ContainerOf and TypeOf how to read its data.
// Selecting a type copies it into the form with ShowType; Add and Update pass the form through
// ReadComponentForm before a type is written. While m_nLoading is above zero the selection handler
// does nothing, so tree items can be rebuilt or deleted without touching the form. The handlers
// change container and tree in step and report changes under the library root with SetModified.
BEGIN_MESSAGE_MAP(CPcbCompLibDlg, CTreeDragDlgBase)
ON_BN_CLICKED(CPcbCompLibDlg::IDC_LIBRARY_FILE, OnLibraryFileMenu)
ON_COMMAND_RANGE(ID_PCBLIB_OPEN, ID_PCBLIB_SAVE_AS, OnLibraryCommand)
ON_BN_CLICKED(CPcbCompLibDlg::IDC_ADD, OnAdd)
ON_BN_CLICKED(CPcbCompLibDlg::IDC_UPDATE, OnUpdate)
ON_BN_CLICKED(CPcbCompLibDlg::IDC_REMOVE, OnRemove)
ON_BN_CLICKED(CPcbCompLibDlg::IDC_REMOVE_ALL, OnRemoveAll)
ON_BN_CLICKED(CPcbCompLibDlg::IDC_ISOTROPIC, OnIsotropic)
ON_BN_CLICKED(CPcbCompLibDlg::IDC_MATERIALS, OnMaterials)
ON_BN_CLICKED(CPcbCompLibDlg::IDC_ENABLE_EMISSIVITY, OnEnableEmissivity)
ON_BN_CLICKED(CPcbCompLibDlg::IDC_COLOR, OnColor)
ON_CBN_SELCHANGE(CPcbCompLibDlg::IDC_KIND, OnKindChange)
ON_EN_CHANGE(CPcbCompLibDlg::IDC_KX, OnKxChanged)
ON_NOTIFY(TVN_SELCHANGED, CPcbCompLibDlg::IDC_TREE, OnSelChanged)
ON_NOTIFY(NM_DBLCLK, CPcbCompLibDlg::IDC_TREE, OnTreeDoubleClick)
ON_NOTIFY(TVN_BEGINDRAG, CPcbCompLibDlg::IDC_TREE, OnBeginDrag)
END_MESSAGE_MAP()

namespace
{
constexpr unsigned int kCopyToProjectId = 4315;
constexpr unsigned int kInUseId = 4319;
constexpr unsigned int kSomeInUseId = 4320;
// These two go with the strict limits on emissivity in ReadComponentForm: greater than 0 and less
// than 1.
constexpr unsigned int kGreaterId = 443;
constexpr unsigned int kLessId = 447;
constexpr const char* kLibraryMenuPath = "sorvik/menus/4300-pcb-library-file.json";
// The position in this list is the value stored in a type's Type field, so reordering it would
// change the meaning of stored types. Position 2 is the heat source, which kHeatSource has to keep
// matching.
constexpr const char* kKinds[] = {"Solid Block", "Plate", "Heat Source", "Cylinder"};
constexpr int kHeatSource = 2;
/// Solid properties of the material picker: conductivity x, y, z; surface: emissivity.
constexpr int kSolidK[3] = {2, 3, 4};
constexpr int kSurfaceEmissivity = 13;
} // namespace

CPcbCompLibDlg::CPcbCompLibDlg(CPcbComp_Box* preselect, IModelDocument* document, int selectMode,
                               CWnd* parent)
    : CTreeDragDlgBase(IDD, parent, kDragTimer), m_pDocument(document),
      m_nSelectMode(selectMode), m_pPreselect(preselect)
{
}

// Defined here because the header only forward-declares CVisualProps, which the m_look holder
// refers to.
CPcbCompLibDlg::~CPcbCompLibDlg() = default;

// Null also when the document is not a CSorvikDoc or its component list is of another class, so
// callers test the result before use.
CPcbCompsContainer* CPcbCompLibDlg::GetProjectTypes() const
{
    const auto* document = dynamic_cast<const CSorvikDoc*>(m_pDocument);
    return document ? dynamic_cast<CPcbCompsContainer*>(document->GetPcbComps()) : nullptr;
}

// The kind box and the tree are attached before the first ShowType and AddRoot calls, which write
// to them. The preselection comes last so that it passes through the normal selection handler.
BOOL CPcbCompLibDlg::OnInitDialog()
{
    FormatUnitCaption(*this, IDC_DIMENSIONS, m_pUnitsTable, kPcbUnitLength);
    FormatUnitCaption(*this, IDC_POWER_LABEL, m_pUnitsTable, kPcbUnitPower);
    FormatUnitCaption(*this, IDC_K_LABEL, m_pUnitsTable, kPcbUnitConductivity);
    (void)m_tree.SubclassDlgItem(IDC_TREE, this);
    if (m_kind.SubclassDlgItem(IDC_KIND, this))
        for (const char* kind : kKinds)
            (void)m_kind.AddString(kind);
    CTreeDragDlgBase::OnInitDialog();
    if (CWnd* select = GetDlgItem(IDOK))
        select->ShowWindow(m_nSelectMode ? SW_SHOW : SW_HIDE);
    // Both radiation flags keep their initial false when there is no document or settings object;
    // UpdateControlStates then leaves the emissivity controls disabled.
    if (const auto* document = dynamic_cast<const CSorvikDoc*>(m_pDocument))
        if (const CGlobalSettings* settings = document->GetGlobalSettingsObject())
        {
            m_bRadiation = settings->bEnableRadiation != 0;
            m_bRadiationModel1 = settings->nRadiationModel == 1;
        }
    // The form starts with the values of a default-constructed type. The raised counter keeps a
    // selection made while the roots are being added from replacing them.
    ++m_nLoading;
    CPcbComp_Box defaults;
    ShowType(defaults);
    if (CPcbCompsContainer* project = GetProjectTypes())
        m_hProject = AddRoot("Project", *project, TVI_LAST);
    RebuildLibraryRoot();
    --m_nLoading;
    // The counter is down again, so SelectItem reaches OnSelChanged and the type fills the form.
    // The search covers the children of the project root alone; a type not found there leaves the
    // defaults showing.
    if (m_pPreselect)
        if (const HTREEITEM item = CTreeDragTracker::ChildWithData(
                m_tree, m_hProject, reinterpret_cast<DWORD_PTR>(m_pPreselect)))
            m_tree.SelectItem(item);
    return TRUE;
}

// Children are added in container order, so tree order mirrors list order. The item data are plain
// pointers, and an item must not be read any more once its type or container is gone.
HTREEITEM CPcbCompLibDlg::AddRoot(const CString& text, CPcbCompsContainer& container,
                                  HTREEITEM after)
{
    const HTREEITEM root = m_tree.InsertItem(text, TVI_ROOT, after);
    m_tree.SetItemData(root, reinterpret_cast<DWORD_PTR>(&container));
    m_tree.SetItemState(root, TVIS_BOLD, TVIS_BOLD);
    for (int i = 0; i < container.GetCount(); ++i)
    {
        const HTREEITEM item = m_tree.InsertItem(container.GetAt(i)->Name, root, TVI_LAST);
        m_tree.SetItemData(item, reinterpret_cast<DWORD_PTR>(container.GetAt(i)));
    }
    m_tree.Expand(root, TVE_EXPAND);
    return root;
}

// Runs at start-up and after each library command. By the time a command has returned, the old
// items may point to types of a library that is closed, so the counter is raised before the
// delete: a selection change caused by it must not make OnSelChanged read such a pointer.
void CPcbCompLibDlg::RebuildLibraryRoot()
{
    ++m_nLoading;
    if (m_hLibrary)
        m_tree.DeleteItem(m_hLibrary);
    m_hLibrary = nullptr;
    IPcbComponentsLibrary& library = TRegistry<IPcbComponentsLibrary>::Get();
    if (CPcbCompsContainer* types = library.GetTypes())
    {
        CString text;
        text.Format("Library-[%s]", library.GetPath().GetString());
        // The library root is placed right after the project root; without a project it goes to
        // the end of the tree.
        m_hLibrary = AddRoot(text, *types, m_hProject ? m_hProject : TVI_LAST);
    }
    --m_nLoading;
}

// One step up is enough because AddRoot builds the tree just two levels deep.
HTREEITEM CPcbCompLibDlg::RootOf(HTREEITEM item) const
{
    if (!item)
        return nullptr;
    const HTREEITEM parent = m_tree.GetParentItem(item);
    return parent ? parent : item;
}

// Takes a root handle or null. The data of a child item is a type, not a container, so a caller
// holding a child goes through RootOf first.
CPcbCompsContainer* CPcbCompLibDlg::ContainerOf(HTREEITEM root) const
{
    return root ? reinterpret_cast<CPcbCompsContainer*>(m_tree.GetItemData(root)) : nullptr;
}

// Null for no item and for a root, whose data is a container and would be misread as a type.
// Callers use this null as the test for "no type selected".
CPcbComp_Box* CPcbCompLibDlg::TypeOf(HTREEITEM item) const
{
    return item && m_tree.GetParentItem(item)
               ? reinterpret_cast<CPcbComp_Box*>(m_tree.GetItemData(item))
               : nullptr;
}

// Acts on the library root alone; for the project root this dialog records nothing. The null test
// matters because m_hLibrary is null when no library is open, and a null root would otherwise
// compare equal to it.
void CPcbCompLibDlg::MarkModified(HTREEITEM root)
{
    if (root && root == m_hLibrary)
        TRegistry<IPcbComponentsLibrary>::Get().SetModified();
}

// The constant false lets a failing check warn and leave ReadComponentForm in one return
// statement.
bool CPcbCompLibDlg::Warn(unsigned int messageId, int id)
{
    WarnAndFocusItem(GetSafeHwnd(), messageId, id, true);
    return false;
}

// ---- The form --------------------------------------------------------------------------------

void CPcbCompLibDlg::ShowType(const CPcbComp_Box& type)
{
    const CUnitsTable* units = m_pUnitsTable;
    SetDlgItemText(IDC_NAME, type.Name);
    (void)m_kind.SetCurSel(type.Type >= 0 && type.Type < 4 ? type.Type : -1);
    SetDlgItemUnitDouble(this, IDC_XMIN, type.Min[0], units, kPcbUnitLength);
    SetDlgItemUnitDouble(this, IDC_XMAX, type.Max[0], units, kPcbUnitLength);
    SetDlgItemUnitDouble(this, IDC_YMIN, type.Min[1], units, kPcbUnitLength);
    SetDlgItemUnitDouble(this, IDC_YMAX, type.Max[1], units, kPcbUnitLength);
    // The form holds a height instead of two z values: a type from z 0.5 to 2.0 shows 1.5, and
    // ReadComponentForm stores that as 0 to 1.5.
    SetDlgItemUnitDouble(this, IDC_HEIGHT, type.Max[2] - type.Min[2], units, kPcbUnitLength);
    // Set before the conductivities, because writing IDC_KX raises the change notification and
    // OnKxChanged looks at this box to decide whether to copy the text to y and z.
    CheckDlgButton(IDC_ISOTROPIC, type.Isotropic ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemUnitDouble(this, IDC_KX, type.K[0], units, kPcbUnitConductivity);
    SetDlgItemUnitDouble(this, IDC_KY, type.K[1], units, kPcbUnitConductivity);
    SetDlgItemUnitDouble(this, IDC_KZ, type.K[2], units, kPcbUnitConductivity);
    SetDlgItemUnitDouble(this, IDC_POWER, type.Power, units, kPcbUnitPower);
    SetDlgItemText(IDC_R_JC, FormatPlainNumber(type.JunctionToCase));
    SetDlgItemText(IDC_R_CB, FormatPlainNumber(type.CaseToBoard));
    SetDlgItemText(IDC_EMISSIVITY, FormatPlainNumber(type.Emissivity));
    // A clone, so that OnColor edits the form's own look and the type keeps its look until Add or
    // Update stores the form.
    m_look.Assign(type.GetVisualProps() ? type.GetVisualProps()->Clone() : nullptr);
    // The box is a real choice under radiation model 1 alone. Under another model it is shown
    // ticked, and UpdateControlStates disables it, whatever the type has stored.
    CheckDlgButton(IDC_ENABLE_EMISSIVITY,
                   !m_bRadiationModel1 || type.EmissivityEnabled ? BST_CHECKED : BST_UNCHECKED);
    UpdateControlStates();
}

// Derives the enabled state from the kind, the isotropic box and the radiation flags, so it has to
// run after a change to one of them. A heat source disables conductivity, resistances and
// emissivity; an isotropic solid keeps x and disables y and z.
void CPcbCompLibDlg::UpdateControlStates()
{
    const bool heatSource = m_kind.GetSafeHwnd() && m_kind.GetCurSel() == kHeatSource;
    const bool isotropic = IsDlgButtonChecked(IDC_ISOTROPIC) == BST_CHECKED;
    const auto enable = [this](int id, bool on)
    {
        if (CWnd* item = GetDlgItem(id))
            item->EnableWindow(on ? TRUE : FALSE);
    };
    for (int id : {IDC_K_LABEL, IDC_ISOTROPIC, IDC_MATERIALS, IDC_KX, IDC_R_JC_LABEL, IDC_R_JC,
                   IDC_R_CB_LABEL, IDC_R_CB})
        enable(id, !heatSource);
    enable(IDC_KY, !heatSource && !isotropic);
    enable(IDC_KZ, !heatSource && !isotropic);
    enable(IDC_ENABLE_EMISSIVITY, m_bRadiation && m_bRadiationModel1 && !heatSource);
    // Reads the tick box rather than the model: under a model other than 1 ShowType has ticked it,
    // so the emissivity field stays open although the box itself is disabled.
    const bool emissivity = m_bRadiation &&
                            IsDlgButtonChecked(IDC_ENABLE_EMISSIVITY) == BST_CHECKED && !heatSource;
    enable(IDC_EMISSIVITY_LABEL, emissivity);
    enable(IDC_EMISSIVITY, emissivity);
}

// Reads and checks the whole form into locals and writes to the type at the end, so a failure or a
// cancelled name question leaves the type as it was. Disabled fields are read and checked too, so
// a heat source still needs valid numbers in its conductivity fields.
bool CPcbCompLibDlg::ReadComponentForm(CPcbComp_Box& type, const CPcbCompNameChecker& checker)
{
    const CUnitsTable* units = m_pUnitsTable;
    CString name;
    GetDlgItemText(IDC_NAME, name);
    if (!checker.IsValid(name.GetString()))
        return Warn(kPcbValidNameId, IDC_NAME);
    CString resolved;
    // Zero means the question about a taken name was cancelled; the read ends without a warning.
    // Otherwise the resolved name goes back into the field, where it stays even if a later field
    // fails.
    if (TRegistry<IEditingDialogs>::Get().ResolveName(checker, name.GetString(), resolved, this) == 0)
        return false;
    SetDlgItemText(IDC_NAME, resolved);
    double xMin = 0.0, xMax = 0.0, yMin = 0.0, yMax = 0.0, height = 0.0;
    if (!GetDlgItemUnitDouble(this, IDC_XMIN, xMin, units, kPcbUnitLength, false))
        return Warn(kPcbNumberId, IDC_XMIN);
    // Written as !(xMax > xMin) so that equal bounds and a NaN are refused as well: 5 to 5 fails,
    // 5 to 5.1 passes. The checks on y, height, conductivity and emissivity use the same form.
    if (!GetDlgItemUnitDouble(this, IDC_XMAX, xMax, units, kPcbUnitLength, false) || !(xMax > xMin))
        return Warn(kPcbXMaxId, IDC_XMAX);
    if (!GetDlgItemUnitDouble(this, IDC_YMIN, yMin, units, kPcbUnitLength, false))
        return Warn(kPcbNumberId, IDC_YMIN);
    if (!GetDlgItemUnitDouble(this, IDC_YMAX, yMax, units, kPcbUnitLength, false) || !(yMax > yMin))
        return Warn(kPcbYMaxId, IDC_YMAX);
    if (!GetDlgItemUnitDouble(this, IDC_HEIGHT, height, units, kPcbUnitLength, false) ||
        !(height > 0.0))
        return Warn(kPcbHeightId, IDC_HEIGHT);
    double k[3] = {0.0, 0.0, 0.0};
    const int kIds[3] = {IDC_KX, IDC_KY, IDC_KZ};
    for (int i = 0; i < 3; ++i)
        if (!GetDlgItemUnitDouble(this, kIds[i], k[i], units, kPcbUnitConductivity, false) ||
            !(k[i] >= 0.0))
            return Warn(kPcbConductivityId, kIds[i]);
    double power = 0.0, rjc = 0.0, rcb = 0.0, emissivity = 0.0;
    if (!GetDlgItemUnitDouble(this, IDC_POWER, power, units, kPcbUnitPower, false))
        return Warn(kPcbNumberId, IDC_POWER);
    if (!GetDlgItemDouble(this, IDC_R_JC, rjc, false))
        return Warn(kPcbNumberId, IDC_R_JC);
    if (!GetDlgItemDouble(this, IDC_R_CB, rcb, false))
        return Warn(kPcbNumberId, IDC_R_CB);
    if (!GetDlgItemDouble(this, IDC_EMISSIVITY, emissivity, false))
        return Warn(kPcbNumberId, IDC_EMISSIVITY);
    const bool enabled = IsDlgButtonChecked(IDC_ENABLE_EMISSIVITY) == BST_CHECKED;
    // The range applies when emissivity takes part in the calculation settings: radiation is on
    // and either the box is ticked or the model is not 1. Both ends are excluded, so 0.9 passes
    // while 0 and 1 are refused. With radiation off, a number of whatever size is accepted.
    if (m_bRadiation && (enabled || !m_bRadiationModel1))
    {
        if (!(emissivity > 0.0))
        {
            ReportLimitViolation(0.0, nullptr, 0, this, IDC_EMISSIVITY, kGreaterId, false);
            return false;
        }
        if (!(emissivity < 1.0))
        {
            ReportLimitViolation(1.0, nullptr, 0, this, IDC_EMISSIVITY, kLessId, false);
            return false;
        }
    }
    type.Name = resolved;
    // The kind box returns -1 when nothing is selected; max turns that into 0, Solid Block.
    type.Type = std::max(m_kind.GetCurSel(), 0);
    type.Min[0] = xMin;
    type.Min[1] = yMin;
    type.Min[2] = 0.0;
    type.Max[0] = xMax;
    type.Max[1] = yMax;
    type.Max[2] = height;
    const bool isotropic = IsDlgButtonChecked(IDC_ISOTROPIC) == BST_CHECKED;
    // For an isotropic type the x value is stored three times whatever the other fields hold:
    // fields 20, 5, 7 with the box ticked give K = 20, 20, 20.
    for (int i = 0; i < 3; ++i)
        type.K[i] = isotropic ? k[0] : k[i];
    type.Isotropic = isotropic ? 1 : 0;
    type.Power = power;
    type.JunctionToCase = rjc;
    type.CaseToBoard = rcb;
    type.SetVisualProps(m_look ? m_look->Clone() : nullptr);
    type.Emissivity = emissivity;
    type.EmissivityEnabled = enabled ? 1 : 0;
    return true;
}

void CPcbCompLibDlg::OnKindChange()
{
    UpdateControlStates();
}

// Ticking the box copies x to y and z at once; clearing it keeps the three texts and opens y and z
// for editing.
void CPcbCompLibDlg::OnIsotropic()
{
    if (IsDlgButtonChecked(IDC_ISOTROPIC) == BST_CHECKED)
        OnKxChanged();
    UpdateControlStates();
}

// Copies the raw text, not a parsed number, so y and z follow x keystroke by keystroke, including
// a half-typed value that is not yet a number.
void CPcbCompLibDlg::OnKxChanged()
{
    if (IsDlgButtonChecked(IDC_ISOTROPIC) != BST_CHECKED)
        return;
    CString kx;
    GetDlgItemText(IDC_KX, kx);
    SetDlgItemText(IDC_KY, kx);
    SetDlgItemText(IDC_KZ, kx);
}

void CPcbCompLibDlg::OnEnableEmissivity()
{
    UpdateControlStates();
}

void CPcbCompLibDlg::OnColor()
{
    if (m_look)
        (void)m_look->EditDialog(m_pDocument, this, nullptr);
}

// Seeds the material picker with the form's values and writes the picks back to the form; no type
// changes until Add or Update. The three conductivities must be valid numbers first, otherwise the
// picker does not open.
void CPcbCompLibDlg::OnMaterials()
{
    const CUnitsTable* units = m_pUnitsTable;
    double k[3] = {0.0, 0.0, 0.0};
    const int kIds[3] = {IDC_KX, IDC_KY, IDC_KZ};
    for (int i = 0; i < 3; ++i)
        if (!GetDlgItemUnitDouble(this, kIds[i], k[i], units, kPcbUnitConductivity, false) ||
            !(k[i] >= 0.0))
        {
            (void)Warn(kPcbConductivityId, kIds[i]);
            return;
        }
    // Unlike the conductivities, an emissivity that cannot be read gives no warning and does not
    // stop the picker.
    double emissivity = 0.9;
    (void)GetDlgItemDouble(this, IDC_EMISSIVITY, emissivity, false);
    CMaterialSolid solid;
    solid.Init(CString(), k[0], k[1], k[2], 0.0, 0.0, 8);
    CMaterialSurface surface;
    VARIANT value;
    value.vt = VT_R8;
    value.dblVal = emissivity;
    (void)surface.SetProperty(kSurfaceEmissivity, value);
    bool solidChosen = false;
    bool surfaceChosen = false;
    if (!TRegistry<IPropDialogHost>::Get().PickMaterialAndSurface(solid, surface, solidChosen,
                                                                  surfaceChosen, this))
        return;
    // Solid and surface are picked independently, and the part not chosen leaves its fields as
    // they were.
    if (solidChosen)
    {
        for (int i = 0; i < 3; ++i)
            if (solid.GetProperty(kSolidK[i], &value) && value.vt == VT_R8)
                k[i] = value.dblVal;
        // Exact comparison: a material with 200, 200, 200 ticks the box, one with 200, 200, 50
        // clears it. UpdateControlStates at the end then opens or closes the y and z fields to
        // match.
        const bool isotropic = k[0] == k[1] && k[1] == k[2];
        CheckDlgButton(IDC_ISOTROPIC, isotropic ? BST_CHECKED : BST_UNCHECKED);
        for (int i = 0; i < 3; ++i)
            SetDlgItemUnitDouble(this, kIds[i], k[i], units, kPcbUnitConductivity);
    }
    if (surfaceChosen && surface.GetProperty(kSurfaceEmissivity, &value) && value.vt == VT_R8)
        SetDlgItemText(IDC_EMISSIVITY, FormatPlainNumber(value.dblVal));
    UpdateControlStates();
}

// ---- Tree and commands -----------------------------------------------------------------------

void CPcbCompLibDlg::OnSelChanged(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    if (m_nLoading > 0)
        return;
    if (const CPcbComp_Box* type = TypeOf(m_tree.GetSelectedItem()))
        ShowType(*type);
}

// The new type goes after the selected one, or to the end of the tree list when a root or nothing
// is selected. The container takes it first; if Insert refuses, no tree item is made.
void CPcbCompLibDlg::OnAdd()
{
    HTREEITEM selected = m_tree.GetSelectedItem();
    // Nothing selected: the project's list takes the new type.
    HTREEITEM root = selected ? RootOf(selected) : m_hProject;
    CPcbCompsContainer* container = ContainerOf(root);
    if (!container)
        return;
    ObjRefHolder<CPcbComp_Box> type(new CPcbComp_Box);
    const CPcbCompNameChecker checker(container, nullptr);
    if (!ReadComponentForm(*type, checker))
        return;
    CPcbComp_Box* after = TypeOf(selected);
    if (!container->Insert(type.Get(), after, 0))
        return;
    const HTREEITEM item = m_tree.InsertItem(type->Name, root, after ? selected : TVI_LAST);
    m_tree.SetItemData(item, reinterpret_cast<DWORD_PTR>(type.Get()));
    m_tree.SelectItem(item);
    MarkModified(root);
}

// Edits the selected type in place, so its address stays the same and the tree item and placed
// components go on pointing to it. The checker receives the type itself, while Add passes null,
// because here the name being checked may be the type's own.
void CPcbCompLibDlg::OnUpdate()
{
    const HTREEITEM selected = m_tree.GetSelectedItem();
    CPcbComp_Box* type = TypeOf(selected);
    if (!type)
    {
        ResMsgWarning(this, kPcbSelectComponentId);
        return;
    }
    const CPcbCompNameChecker checker(ContainerOf(RootOf(selected)), type);
    if (!ReadComponentForm(*type, checker))
        return;
    m_tree.SetItemText(selected, type->Name);
    MarkModified(RootOf(selected));
}

void CPcbCompLibDlg::OnRemove()
{
    const HTREEITEM selected = m_tree.GetSelectedItem();
    CPcbComp_Box* type = TypeOf(selected);
    if (!type)
    {
        ResMsgWarning(this, kPcbSelectComponentId);
        return;
    }
    if (!ResMsgYesNo(this, kPcbRemoveComponentId))
        return;
    // The container holds one reference; placed components hold the others.
    if (type->GetRefCount() > 1)
    {
        ResMsgWarning(this, kInUseId);
        return;
    }
    const HTREEITEM root = RootOf(selected);
    // Fetched before the delete, since the handle of a deleted item can no longer be asked for its
    // neighbour. With no next sibling the selection goes to the root.
    HTREEITEM next = m_tree.GetNextSiblingItem(selected);
    (void)ContainerOf(root)->Remove(type);
    ++m_nLoading;
    m_tree.DeleteItem(selected);
    --m_nLoading;
    m_tree.SelectItem(next ? next : root);
    MarkModified(root);
}

// Clears one list, the one the selected item belongs to; with a project type selected the library
// is left alone. Types with further references stay in both the container and the tree, and a
// single message at the end tells of them.
void CPcbCompLibDlg::OnRemoveAll()
{
    const HTREEITEM selected = m_tree.GetSelectedItem();
    if (!selected)
    {
        ResMsgWarning(this, kPcbSelectComponentId);
        return;
    }
    if (!ResMsgYesNo(this, kPcbRemoveAllComponentsId))
        return;
    const HTREEITEM root = RootOf(selected);
    CPcbCompsContainer* container = ContainerOf(root);
    bool kept = false;
    ++m_nLoading;
    // Moving the selection to the root first means the loop does not delete the selected item.
    m_tree.SelectItem(root);
    for (HTREEITEM item = m_tree.GetChildItem(root); item;)
    {
        // The next handle is taken before the current item may be deleted, which keeps the walk
        // valid.
        const HTREEITEM next = m_tree.GetNextSiblingItem(item);
        CPcbComp_Box* type = TypeOf(item);
        if (type->GetRefCount() > 1)
            kept = true;
        else
        {
            (void)container->Remove(type);
            m_tree.DeleteItem(item);
        }
        item = next;
    }
    --m_nLoading;
    if (kept)
        ResMsgWarning(this, kSomeInUseId);
    MarkModified(root);
}

void CPcbCompLibDlg::OnLibraryFileMenu()
{
    CLibraryBrowserDlg::ShowCommandMenu(
        *this, IDC_LIBRARY_FILE, kLibraryMenuPath,
        [](UINT id) { return TRegistry<IPcbComponentsLibrary>::Get().IsCommandEnabled(id); });
}

// The command comes first and the rebuild second, so that the root's caption and children reflect
// the library left by the command.
void CPcbCompLibDlg::OnLibraryCommand(UINT id)
{
    TRegistry<IPcbComponentsLibrary>::Get().RunCommand(id, this);
    // The library may be another one now, or none.
    RebuildLibraryRoot();
}

// Ends the dialog with a type that lives in the project's list. Without a selected type, or when
// the copy question or the name question is cancelled, the dialog stays open.
void CPcbCompLibDlg::Choose()
{
    const HTREEITEM selected = m_tree.GetSelectedItem();
    CPcbComp_Box* type = TypeOf(selected);
    if (!type)
    {
        m_pChosen = nullptr;
        ResMsgWarning(this, kPcbSelectComponentId);
        return;
    }
    if (RootOf(selected) != m_hLibrary)
    {
        m_pChosen = type;
        EndDialog(IDOK);
        return;
    }
    CPcbCompsContainer* project = GetProjectTypes();
    if (!project || !ResMsgOkCancel(this, kCopyToProjectId))
        return;
    // The library keeps its own type. The copy's name is checked against the project's list, so a
    // library type can share a name with a project type and still be brought in under another one.
    ObjRefHolder<CPcbComp_Box> copy(type->Clone());
    const CPcbCompNameChecker checker(project, nullptr);
    CString name;
    if (TRegistry<IEditingDialogs>::Get().ResolveName(checker, copy->Name.GetString(), name, this) == 0)
        return;
    copy->Name = name;
    project->Add(copy.Get());
    // A plain pointer is enough after the local holder ends, because the project's container keeps
    // its reference to the copy.
    m_pChosen = copy.Get();
    EndDialog(IDOK);
}

void CPcbCompLibDlg::OnOK()
{
    // "Select" (id 1) chooses in select mode; Enter otherwise runs the default button, Update.
    if (m_nSelectMode)
        Choose();
    else
        OnUpdate();
}

// Clears the choice so that a caller reading GetChosenType after Close gets null.
void CPcbCompLibDlg::OnCancel()
{
    m_pChosen = nullptr;
    CTreeDragDlgBase::OnCancel();
}

void CPcbCompLibDlg::OnTreeDoubleClick(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    if (m_nSelectMode)
        Choose();
}

// ---- Drag and drop ---------------------------------------------------------------------------

void CPcbCompLibDlg::Drop(CPoint dialogPoint, bool move)
{
    // A drop on a root has no type to go after and lands at the end of that root's items. A drop
    // outside the items, or a dragged root, ends here.
    const HTREEITEM target = m_drag.ItemAt(dialogPoint);
    const HTREEITEM dragItem = m_drag.GetDragItem();
    CPcbComp_Box* dragged = TypeOf(dragItem);
    if (!target || !dragged)
        return;
    const HTREEITEM sourceRoot = RootOf(dragItem);
    const HTREEITEM targetRoot = RootOf(target);
    CPcbCompsContainer* source = ContainerOf(sourceRoot);
    CPcbCompsContainer* dest = ContainerOf(targetRoot);
    CPcbComp_Box* after = TypeOf(target);
    // A type cannot be placed after itself; for a move, the item named as the position would be
    // the one removed.
    if (!source || !dest || after == dragged)
    {
        m_drag.Refuse();
        return;
    }
    // The name first (the dragged type's own name counts as taken): Cancel changes nothing.
    const CPcbCompNameChecker checker(dest, nullptr);
    CString name;
    if (TRegistry<IEditingDialogs>::Get().ResolveName(checker, dragged->Name.GetString(), name, this) ==
        0)
    {
        m_drag.Refuse();
        return;
    }
    // A move reuses the dragged object, a copy works on a clone. The holder spans the gap between
    // Remove and Insert, when a moved type is in neither list.
    ObjRefHolder<CPcbComp_Box> placed(move ? dragged : dragged->Clone());
    placed->Name = name;
    if (move)
        (void)source->Remove(dragged);
    // Insertion can fail after a move has already taken the type out, so the type is added back to
    // its source before the drop is refused. The tree has not been touched yet.
    if (!dest->Insert(placed.Get(), after, 0))
    {
        if (move)
            source->Add(dragged);
        m_drag.Refuse();
        return;
    }
    // The raised counter covers both the delete and the insert; the SelectItem after it is
    // unguarded and shows the placed type in the form.
    ++m_nLoading;
    if (move)
        m_tree.DeleteItem(dragItem);
    // A move has just deleted the source item, so the tracker must not use its old handle again.
    m_drag.ForgetSource();
    const HTREEITEM afterItem =
        after ? CTreeDragTracker::ChildWithData(m_tree, targetRoot, reinterpret_cast<DWORD_PTR>(after))
              : TVI_LAST;
    // The position is looked up by type pointer after the delete; if no item matches, the new one
    // goes to the end.
    const HTREEITEM item = m_tree.InsertItem(placed->Name, targetRoot, afterItem ? afterItem : TVI_LAST);
    m_tree.SetItemData(item, reinterpret_cast<DWORD_PTR>(placed.Get()));
    --m_nLoading;
    m_tree.SelectItem(item);
    m_tree.EnsureVisible(item);
    // Either end counts: a type dragged out of the library changes it just as one dropped into it
    // does. The project's list alone needs no mark here.
    if (sourceRoot == m_hLibrary || targetRoot == m_hLibrary)
        TRegistry<IPcbComponentsLibrary>::Get().SetModified();
}

