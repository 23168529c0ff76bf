// The enclosure properties dialog: size, side kinds, room floor and ceiling, submodel data.
#include "dialogs/editing/CEnclosurePropertiesDlg.h"

#include "dialogs/editing/EditToolIds.h"
#include "dialogs/editing/CGSPageBase.h"

#include "objects/datacenter/CRoomSettings.h"

#include "document/CProjectSettings.h"
#include "document/CSorvikDoc.h"

#include "ui/NumericExchange.h"

#include "model/IModelDocument.h"
#include "model/props/CModelProps.h"
#include "model/tree/CESideObj.h"
#include "model/tree/CEnclosureObj.h"
#include "model/tree/CPackageObj.h"

#include "foundation/dialogs/DialogUtils.h"

#include "platform/window/CDataExchange.h"
#include "platform/window/DDX.h"

#include <algorithm>

namespace
{
// Edits the enclosure's size and side kinds and the room's floor and ceiling through one set of
// values, m_values. OnInitDialog fills it from the model and keeps a copy in m_original;
// DoDataExchange moves it to and from the controls, and ValidateData checks it. ApplyData and
// RevertData both write through Store, one with the edited values and the other with the original
// ones. A side number indexes the combos, the buttons, the kinds and the enclosure's sides alike.
// While the submodel is used, size and sides are neither editable nor stored.
constexpr unsigned int IDS_FLOOR_ABOVE_ROOM = 1796;
constexpr unsigned int IDS_CEILING_ABOVE_ROOM = 1797;

using EnclosureDlg = CEnclosurePropertiesDlg;
// Holds the size edits, the move checks and, for each side, its combo and its properties button;
// -1 ends the list. Since the buttons are in it, enabling the list also enables buttons that
// UpdatePropertiesButtons may have to disable again.
constexpr int kSizeAndSideIds[] = {EnclosureDlg::IDC_DX,   EnclosureDlg::IDC_MOVE_X, EnclosureDlg::IDC_DY,   EnclosureDlg::IDC_MOVE_Y,
                                   EnclosureDlg::IDC_DZ,   EnclosureDlg::IDC_MOVE_Z, 10091,         10085,
                                   10090,         10084,           10093,         10087,
                                   10092,         10086,           10095,         10089,
                                   10094,         10088,           -1};
constexpr int kFloorIds[] = {EnclosureDlg::IDC_FLOOR_HEIGHT, 11508, EnclosureDlg::IDC_TILE_SIZE, 11509,
                             EnclosureDlg::IDC_FLOOR_LEAKAGE, 11517, -1};
constexpr int kCeilingIds[] = {EnclosureDlg::IDC_CEILING_HEIGHT, 11514, EnclosureDlg::IDC_CEILING_LEAKAGE, 11518,
                               EnclosureDlg::IDC_RETURN_DUCTS, -1};
// Matched to m_labels by position in OnInitDialog, not ended by -1; it needs an entry for each
// label.
constexpr int kLabelIds[] = {EnclosureDlg::IDC_SIZE_LABEL, 11508, 11509, 11514};

/// The opposite side of the same axis.
int Opposite(int side)
{
    // Flips the lowest bit, so 0 pairs with 1, 2 with 3 and 4 with 5. This holds only while the
    // two sides of an axis are numbered next to each other, starting at an even number.
    return side ^ 1;
}
} // namespace

IMPLEMENT_DYNAMIC(CEnclosurePropertiesDlg, CPropDlgBase)

BEGIN_MESSAGE_MAP(CEnclosurePropertiesDlg, CPropDlgBase)
    ON_CONTROL_RANGE(CBN_SELCHANGE, 10090, 10095, OnSideChanged)
    ON_CONTROL_RANGE(BN_CLICKED, 10084, 10089, OnSideProperties)
    ON_BN_CLICKED(CEnclosurePropertiesDlg::IDC_USE_SUBMODEL, OnUseSubmodel)
    ON_BN_CLICKED(CEnclosurePropertiesDlg::IDC_RAISED_FLOOR, OnRaisedFloor)
    ON_BN_CLICKED(CEnclosurePropertiesDlg::IDC_DROP_CEILING, OnDropCeiling)
END_MESSAGE_MAP()

CEnclosurePropertiesDlg::CEnclosurePropertiesDlg(IModelDocument& document, CWnd* parent)
    : CPropDlgBase(kTemplate, dynamic_cast<IObjectEditDocument*>(&document), parent),
      m_pDoc(dynamic_cast<CSorvikDoc*>(&document)),
      m_pEnclosure(m_pDoc && m_pDoc->GetPackageRoot() ? m_pDoc->GetPackageRoot()->GetEnclosure()
                                                      : nullptr),
      m_pRoom(m_pDoc ? dynamic_cast<CRoomSettings*>(m_pDoc->GetRoomSettings()) : nullptr)
{
}

CEnclosurePropertiesDlg::~CEnclosurePropertiesDlg() = default;

int CEnclosurePropertiesDlg::SideIndexOfCode(int code)
{
    // A code that is not in the table, such as the -1 passed for a missing side, falls back to
    // index 0, so the result can be used as a combo index and to look up kSideKindCodes.
    const auto* found = std::find(kSideKindCodes.begin(), kSideKindCodes.end(), code);
    return found == kSideKindCodes.end() ? 0 : static_cast<int>(found - kSideKindCodes.begin());
}

BOOL CEnclosurePropertiesDlg::OnInitDialog()
{
    for (std::size_t i = 0; i < m_labels.size(); ++i)
        (void)m_labels[i].Bind(this, kLabelIds[i], edit_tools::kQuantityLength, GetUnitsTable(), this);

    m_bHasSubmodel = m_pDoc && GetSubmodelBoundary(m_pDoc->GetPackageRoot()) != nullptr;
    m_bUseSubmodel = m_bHasSubmodel ? 1 : 0;
    // The enclosure and the room are each optional: either pointer is null when the document is of
    // another class or does not have that part. Its values then keep their defaults, and Store
    // skips it too.
    if (m_pEnclosure)
    {
        m_values.size = m_pEnclosure->GetSize();
        for (int side = 0; side < kSideCount; ++side)
        {
            const CESideObj* object = m_pEnclosure->GetSide(side);
            m_values.kinds[static_cast<std::size_t>(side)] =
                SideIndexOfCode(object ? object->GetSideKind() : -1);
        }
    }
    if (m_pRoom)
    {
        m_values.floorHeight = m_pRoom->FloorHeight;
        m_values.tileSize = m_pRoom->TileSize;
        m_values.raisedFloor = m_pRoom->RaisedFloor;
        m_values.ceilingHeight = m_pRoom->CeilingHeight;
        m_values.dropCeiling = m_pRoom->DropCeiling;
        m_values.returnDucts = m_pRoom->ReturnDucts;
        m_values.floorLeakage = m_pRoom->FloorLeakage;
        m_values.ceilingLeakage = m_pRoom->CeilingLeakage;
    }
    // Copied before any control is read back, so RevertData restores the model's exact numbers and
    // not ones rounded for display.
    m_original = m_values;

    CPropDlgBase::OnInitDialog();

    const HWND dialog = GetSafeHwnd();
    ShowDlgItem(dialog, IDC_USE_SUBMODEL, m_bHasSubmodel);
    EnableDlgItem(dialog, IDC_USE_SUBMODEL, m_bHasSubmodel);
    // Read back from the box so that the enabling steps below follow what the dialog really shows.
    m_bUseSubmodel = IsDlgButtonChecked(IDC_USE_SUBMODEL) == BST_CHECKED ? 1 : 0;
    EnableSizeAndSides();
    EnableFloor();
    EnableCeiling();
    UpdatePropertiesButtons();
    return TRUE;
}

void CEnclosurePropertiesDlg::DoDataExchange(CDataExchange* pDX)
{
    CUnitsTable* units = GetUnitsTable();
    DDX_Check(pDX, IDC_USE_SUBMODEL, m_bUseSubmodel);
    DDX_UnitDouble(pDX, IDC_DX, m_values.size.x, units, edit_tools::kQuantityLength, false);
    DDX_UnitDouble(pDX, IDC_DY, m_values.size.y, units, edit_tools::kQuantityLength, false);
    DDX_UnitDouble(pDX, IDC_DZ, m_values.size.z, units, edit_tools::kQuantityLength, false);
    DDX_Check(pDX, IDC_MOVE_X, m_moveFlags[0]);
    DDX_Check(pDX, IDC_MOVE_Y, m_moveFlags[1]);
    DDX_Check(pDX, IDC_MOVE_Z, m_moveFlags[2]);
    // Exchanges the position in the combo, not the kind code, so the entries of each combo must
    // stand in the order of kSideKindCodes. OnInitDialog and Store do the conversion between the
    // two.
    for (int side = 0; side < kSideCount; ++side)
        DDX_CBIndex(pDX, kSideCombos[static_cast<std::size_t>(side)],
                    m_values.kinds[static_cast<std::size_t>(side)]);
    DDX_Check(pDX, IDC_RAISED_FLOOR, m_values.raisedFloor);
    DDX_UnitDouble(pDX, IDC_FLOOR_HEIGHT, m_values.floorHeight, units, edit_tools::kQuantityLength, false);
    // Leakage is a plain number without unit conversion, unlike the lengths around it;
    // ValidateData holds it between 0 and 100.
    DDX_Double(pDX, IDC_FLOOR_LEAKAGE, m_values.floorLeakage, false);
    DDX_UnitDouble(pDX, IDC_TILE_SIZE, m_values.tileSize, units, edit_tools::kQuantityLength, false);
    DDX_Check(pDX, IDC_DROP_CEILING, m_values.dropCeiling);
    DDX_UnitDouble(pDX, IDC_CEILING_HEIGHT, m_values.ceilingHeight, units, edit_tools::kQuantityLength, false);
    DDX_Double(pDX, IDC_CEILING_LEAKAGE, m_values.ceilingLeakage, false);
    DDX_Check(pDX, IDC_RETURN_DUCTS, m_values.returnDucts);
}

void CEnclosurePropertiesDlg::EnableSizeAndSides()
{
    EnableDlgItems(GetSafeHwnd(), kSizeAndSideIds, m_bUseSubmodel == 0);
    // The list has just enabled every properties button, so the ones whose chosen kind has nothing
    // to edit are disabled again here.
    if (!m_bUseSubmodel)
        UpdatePropertiesButtons();
}

void CEnclosurePropertiesDlg::EnableFloor()
{
    EnableDlgItems(GetSafeHwnd(), kFloorIds, m_values.raisedFloor != 0);
}

void CEnclosurePropertiesDlg::EnableCeiling()
{
    EnableDlgItems(GetSafeHwnd(), kCeilingIds, m_values.dropCeiling != 0);
}

void CEnclosurePropertiesDlg::UpdatePropertiesButtons()
{
    for (int side = 0; side < kSideCount; ++side)
    {
        const auto i = static_cast<std::size_t>(side);
        // The state follows the kind chosen in the combo, which the side itself may not have yet.
        // With no selection CB_GETCURSEL gives -1, which the range check below turns into a
        // disabled button.
        const int index = static_cast<int>(SendDlgItemMessage(kSideCombos[i], CB_GETCURSEL));
        const CESideObj* object = m_pEnclosure ? m_pEnclosure->GetSide(side) : nullptr;
        const CModelProps* props =
            object && index >= 0 && index < static_cast<int>(kSideKindCodes.size())
                ? object->FindSideProps(kSideKindCodes[static_cast<std::size_t>(index)])
                : nullptr;
        EnableDlgItem(GetSafeHwnd(), kSideButtons[i],
                      !m_bUseSubmodel && props && props->HasPropertiesDialog());
    }
}

void CEnclosurePropertiesDlg::OnSideChanged(UINT id)
{
    // Keeps the handler from running again while it changes the opposite combo itself.
    if (m_bInSideChange)
        return;
    // The side is found by looking the id up in the table, not by subtracting the first id, so
    // control ids need not follow the side order.
    const auto* found = std::find(kSideCombos.begin(), kSideCombos.end(), static_cast<int>(id));
    if (found == kSideCombos.end())
        return;
    m_bInSideChange = true;
    const int side = static_cast<int>(found - kSideCombos.begin());
    const int other = kSideCombos[static_cast<std::size_t>(Opposite(side))];
    // Example: making side 0 cyclic makes side 1 cyclic too. If side 0 then gets another kind,
    // side 1 is still cyclic and takes that same kind. When neither is cyclic, the opposite side
    // keeps its own choice.
    const auto kind = SendDlgItemMessage(static_cast<int>(id), CB_GETCURSEL);
    // The two sides of an axis are cyclic together or not at all.
    if (kind == kCyclicIndex)
        SendDlgItemMessage(other, CB_SETCURSEL, kCyclicIndex);
    else if (SendDlgItemMessage(other, CB_GETCURSEL) == kCyclicIndex)
        SendDlgItemMessage(other, CB_SETCURSEL, static_cast<WPARAM>(kind));
    m_bInSideChange = false;
    UpdatePropertiesButtons();
}

void CEnclosurePropertiesDlg::OnSideProperties(UINT id)
{
    const auto* found = std::find(kSideButtons.begin(), kSideButtons.end(), static_cast<int>(id));
    if (found == kSideButtons.end() || !m_pEnclosure || !m_pDoc)
        return;
    const int side = static_cast<int>(found - kSideButtons.begin());
    CESideObj* object = m_pEnclosure->GetSide(side);
    const int index = static_cast<int>(
        SendDlgItemMessage(kSideCombos[static_cast<std::size_t>(side)], CB_GETCURSEL));
    if (!object || index < 0 || index >= static_cast<int>(kSideKindCodes.size()))
        return;
    // The kept set of the chosen kind, whether or not the side has that kind yet.
    CModelProps* props = object->FindSideProps(kSideKindCodes[static_cast<std::size_t>(index)]);
    // The property dialog works on the side's own set, outside m_values. Store does not write
    // these sets, so RevertData does not bring earlier properties back, and the document is marked
    // modified here at once.
    if (props && props->HasPropertiesDialog() &&
        props->EditPropertiesDialog(object->GetSideComponent(), m_pDoc, this))
        m_pDoc->SetModifiedFlag(TRUE);
}

void CEnclosurePropertiesDlg::OnUseSubmodel()
{
    // Reads just this box instead of exchanging all fields, which would also parse edits the user
    // has not finished.
    m_bUseSubmodel = IsDlgButtonChecked(IDC_USE_SUBMODEL) == BST_CHECKED ? 1 : 0;
    EnableSizeAndSides();
}

void CEnclosurePropertiesDlg::OnRaisedFloor()
{
    m_values.raisedFloor = IsDlgButtonChecked(IDC_RAISED_FLOOR) == BST_CHECKED ? 1 : 0;
    EnableFloor();
    if (m_values.raisedFloor && m_pRoom && m_pRoom->FloorHeight == 0.0)
        SetDlgItemUnitDouble(this, IDC_FLOOR_HEIGHT, 0.0, GetUnitsTable(), edit_tools::kQuantityLength);
}

void CEnclosurePropertiesDlg::OnDropCeiling()
{
    m_values.dropCeiling = IsDlgButtonChecked(IDC_DROP_CEILING) == BST_CHECKED ? 1 : 0;
    EnableCeiling();
}

BOOL CEnclosurePropertiesDlg::PreTranslateMessage(MSG* pMsg)
{
    if (!CGSPageBase::IsExpertKey(pMsg))
        return CPropDlgBase::PreTranslateMessage(pMsg);
    const HWND dialog = GetSafeHwnd();
    CWnd* check = GetDlgItem(IDC_USE_SUBMODEL);
    // Tests the control's own visible style, so the key toggles the box: hidden becomes shown and
    // enabled, shown becomes hidden and disabled. The check state and m_bUseSubmodel stay as they
    // are, and returning TRUE ends the handling of the key.
    const bool show = !(check && (check->GetStyle() & WS_VISIBLE));
    ShowDlgItem(dialog, IDC_USE_SUBMODEL, show);
    EnableDlgItem(dialog, IDC_USE_SUBMODEL, show);
    return TRUE;
}

BOOL CEnclosurePropertiesDlg::ValidateData()
{
    CUnitsTable* units = GetUnitsTable();
    // The model needs an inside: every side longer than the smallest object the model allows.
    if (!m_bUseSubmodel)
    {
        // When the document gives no smallest size the limit is 0, so each side must still be
        // greater than zero.
        double minSize = 0.0;
        if (!m_pDoc || !m_pDoc->GetMinObjectSize(minSize))
            minSize = 0.0;
        // In the order of the size's components, so that a refused value is reported at its own
        // edit.
        const int ids[3] = {IDC_DX, IDC_DY, IDC_DZ};
        for (int axis = 0; axis < 3; ++axis)
            if (!ValidateGreater(m_values.size[axis], minSize, units, edit_tools::kQuantityLength, this,
                                 ids[axis], false))
                return FALSE;
    }
    if (m_values.raisedFloor)
    {
        // A floor height of 0 passes, but the tile size must be above 0; Store also uses it as a
        // snap step. Leakage may be exactly 0 or 100.
        if (!ValidateGreaterOrEqual(m_values.floorHeight, 0.0, units, edit_tools::kQuantityLength, this,
                                    IDC_FLOOR_HEIGHT, false) ||
            !ValidateGreater(m_values.tileSize, 0.0, units, edit_tools::kQuantityLength, this, IDC_TILE_SIZE,
                             false) ||
            !ValidateGreaterOrEqual(m_values.floorLeakage, 0.0, units, edit_tools::kQuantityNone, this,
                                    IDC_FLOOR_LEAKAGE, false) ||
            !ValidateLessOrEqual(m_values.floorLeakage, 100.0, units, edit_tools::kQuantityNone, this,
                                 IDC_FLOOR_LEAKAGE, false))
            return FALSE;
        // The y size is the room's height. With a room of 3.0 a floor at 0.6 passes and one at 3.0
        // is refused. Written as a negated "less than", the test also refuses a value that is not
        // a number.
        if (!(m_values.floorHeight < m_values.size.y))
        {
            AfxMessageBox(IDS_FLOOR_ABOVE_ROOM, MB_ICONWARNING);
            return FALSE;
        }
    }
    if (m_values.dropCeiling)
    {
        if (!ValidateGreaterOrEqual(m_values.ceilingLeakage, 0.0, units, edit_tools::kQuantityNone, this,
                                    IDC_CEILING_LEAKAGE, false) ||
            !ValidateLessOrEqual(m_values.ceilingLeakage, 100.0, units, edit_tools::kQuantityNone, this,
                                 IDC_CEILING_LEAKAGE, false))
            return FALSE;
        // The same strict rule as for the floor: a ceiling exactly at the room's height is
        // refused.
        if (!(m_values.ceilingHeight < m_values.size.y))
        {
            AfxMessageBox(IDS_CEILING_ABOVE_ROOM, MB_ICONWARNING);
            return FALSE;
        }
    }
    return TRUE;
}

void CEnclosurePropertiesDlg::UpdateUnitLabels()
{
    // A label that has no window is passed over, so the call is harmless for labels that were not
    // bound.
    for (CUnitLabel& label : m_labels)
        if (label.GetSafeHwnd())
            label.UpdateUnit();
}

void CEnclosurePropertiesDlg::Store(const TState& state, const std::array<int, 3>& moveFlags,
                                    bool roomOnly)
{
    if (!m_pDoc)
        return;
    // One undo step for all of it; the resize's own edit nests inside.
    m_pDoc->BeginUndoableEdit(0);
    // With roomOnly set, which both callers do while the submodel is used, size and side kinds
    // stay untouched and only the room part is written.
    if (!roomOnly && m_pEnclosure)
    {
        // The batch spans the resize alone; the side kinds are set after it has ended, on the
        // enclosure in its new size.
        m_pDoc->BeginUpdateBatch();
        m_pDoc->SetEnclosureBox(nullptr);
        (void)m_pDoc->ResizeEnclosure(state.size, moveFlags.data(), false);
        m_pDoc->EndUpdateBatch(false);
        for (int side = 0; side < kSideCount; ++side)
            if (CESideObj* object = m_pEnclosure->GetSide(side))
                object->SetSideKind(
                    kSideKindCodes[static_cast<std::size_t>(state.kinds[static_cast<std::size_t>(side)])]);
    }
    if (m_pRoom)
    {
        // Saved before the fields are overwritten, because CreateFloorAndCeiling below is given
        // the old height beside the new one in the room.
        const double previousFloorHeight = m_pRoom->FloorHeight;
        m_pRoom->FloorHeight = state.floorHeight;
        m_pRoom->TileSize = state.tileSize;
        m_pRoom->RaisedFloor = state.raisedFloor;
        m_pRoom->CeilingHeight = state.ceilingHeight;
        m_pRoom->DropCeiling = state.dropCeiling;
        m_pRoom->ReturnDucts = state.returnDucts;
        m_pRoom->FloorLeakage = state.floorLeakage;
        m_pRoom->CeilingLeakage = state.ceilingLeakage;
        // The snap grid follows the tiles, with the floor height as vertical step. Tile size 0.6
        // and a raised floor at 0.45 give steps 0.6, 0.45, 0.6; with a drop ceiling alone all
        // three are 0.6. With neither, the project's steps are left as they are.
        if (state.raisedFloor || state.dropCeiling)
        {
            if (CProjectSettings* project = m_pDoc->GetProjectSettings())
            {
                project->m_fSnapStep[0] = state.tileSize;
                project->m_fSnapStep[1] = state.raisedFloor ? state.floorHeight : state.tileSize;
                project->m_fSnapStep[2] = state.tileSize;
            }
        }
        // Called after all the room fields hold their new values.
        m_pRoom->CreateFloorAndCeiling(TPoint3D(), previousFloorHeight);
    }
    // Closes the edit begun at the top. There must be no return between the two calls, or the undo
    // step would stay open.
    m_pDoc->EndUndoableEdit(1);
    m_pDoc->SetModifiedFlag(TRUE);
}

void CEnclosurePropertiesDlg::ApplyData()
{
    Store(m_values, m_moveFlags, m_bUseSubmodel != 0);
    // Tells RevertData that there is something to take back. m_original is not renewed here, so
    // after several applies a revert still goes back to the values from when the dialog was
    // opened.
    m_bStored = true;
}

void CEnclosurePropertiesDlg::RevertData()
{
    // Nothing has been applied, so the model still holds its own values and no empty undo step is
    // made.
    if (!m_bStored)
        return;
    // The contents moved with the size go back the same way.
    Store(m_original, m_moveFlags, m_bUseSubmodel != 0);
    // A second revert without another apply in between then does nothing.
    m_bStored = false;
}
