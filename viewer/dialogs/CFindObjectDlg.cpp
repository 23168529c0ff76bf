// The viewer's Find Object dialog.
#include "viewer/dialogs/CFindObjectDlg.h"

#include "viewer/dialogs/ViewerDialogTemplate.h"

#include "viewer/document/CPlot3DDoc.h"

#include "viewer/treenodes/CObjManComp.h"
#include "viewer/treenodes/CObjManNode.h"
#include "viewer/treenodes/ObjManRootGroups.h"

#include "viewer/fields/CDeviceParamValues.h"

#include "ui/NumericExchange.h"

#include "foundation/CUnitsTable.h"
#include "foundation/TQuantityDef.h"
#include "foundation/TUnitDef.h"
#include "foundation/dialogs/DialogUtils.h"
#include "foundation/dialogs/WindowUtils.h"

#include "platform/window/CDataExchange.h"
#include "platform/window/DDX.h"
#include "platform/window/WindowMessages.h"

namespace quenvale
{

namespace
{
/// Room the list keeps beside its one column.
constexpr int kListMargin = 5;
/// Nodes with this flag are never listed, as hidden ones are not.
constexpr std::uint32_t kNotListed = 0x100000;
} // namespace

// Searches two trees of the document by criteria that must hold together and lists the paths of
// the matching nodes. OnFind reads the controls, prepares the pattern and type code once, and lets
// Search walk each tree while Matches judges each node. Every row carries an index into m_found,
// through which a selected row leads back to its node and makes it the document's current object.
// The criteria live in a static set, are copied at opening and are written back whenever the
// controls are read successfully.
BEGIN_MESSAGE_MAP(CFindObjectDlg, CDialog)
    ON_BN_CLICKED(CFindObjectDlg::kFind, OnFind)
    ON_CBN_SELCHANGE(CFindObjectDlg::kNameMode, OnModeChanged)
    ON_CBN_SELCHANGE(CFindObjectDlg::kTypeMode, OnModeChanged)
    ON_CBN_SELCHANGE(CFindObjectDlg::kPowerMode, OnModeChanged)
    ON_NOTIFY(LVN_ITEMCHANGED, CFindObjectDlg::kResults, OnResultChanged)
END_MESSAGE_MAP()

CFindObjectDlg::TSettings& CFindObjectDlg::GetSettings()
{
    static TSettings settings;
    return settings;
}

const std::vector<CFindObjectDlg::TType>& CFindObjectDlg::GetTypes()
{
    // The codes do not follow the row order: "Monitor Probe" is at index 7 but has code 50. Each
    // combo row therefore carries its code as item data, and the search uses that instead of the
    // row index.
    static const std::vector<TType> types = {
        {"Solid Block", 1},
        {"Porous Volume Resistance", 2},
        {"Heat Source 3D", 3},
        {"Plate", 4},
        {"Planar Porous Resistance", 5},
        {"Fan", 6},
        {"Gauge", 14},
        {"Monitor Probe", 50},
        {"Flow Source", 33},
        {"Contact Resistance", 35},
        {"Thermoelectric Cooler", 37},
        {"Resistor", 38},
        {"Fluid Region", 43},
        {"Enclosure Wall Patch", 8},
        {"Enclosure Vent", 9},
        {"Enclosure Fan", 10},
        {"Enclosure Open", 11},
        {"Baffle", 16},
        {"Cylinder", 17},
        {"Prism", 28},
        {"Tetrahedron", 29},
        {"Pyramid", 30},
        {"Cap", 34},
        {"Inclined Block", 44},
        {"CAD Import Object", 51},
    };
    return types;
}

CFindObjectDlg::CFindObjectDlg(CPlot3DDoc& doc, CWnd* parent, const CUnitsTable* units)
    : CDialog(kTemplateId, parent), m_doc(doc), m_pUnits(units ? units : &doc.GetUnitsTable())
{
}

CFindObjectDlg::~CFindObjectDlg() = default;

const CDialogTemplate* CFindObjectDlg::GetDialogTemplate()
{
    return FindViewerDialogTemplate("quenvale/dialogs/491-find-object.json");
}

BOOL CFindObjectDlg::OnInitDialog()
{
    if (const TQuantityDef* power = m_pUnits->GetQuantity(kQuantityPower))
        if (const TUnitDef* unit = power->GetUnit(power->GetSelectedIndex()))
        {
            CString label = GetDlgItemText(kPowerUnit);
            label.Replace("%s", unit->GetName());
            SetDlgItemText(kPowerUnit, label);
        }
    // The dialog edits a copy, so the shared criteria stay as they were until a complete read of
    // the controls.
    m_settings = GetSettings();
    (void)m_results.SubclassDlgItem(kResults, this);
    (void)m_types.SubclassDlgItem(kType, this);
    m_results.SetExtendedStyle(m_results.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    CRect client;
    m_results.GetClientRect(&client);
    m_results.InsertColumn(0, "", LVCFMT_LEFT, client.Width() - kListMargin);
    for (const TType& type : GetTypes())
        (void)ComboAddItem(m_types.GetSafeHwnd(), type.name, static_cast<DWORD_PTR>(type.code));
    // The base call loads the criteria into the controls, so the type list must be filled before
    // it; an index cannot be selected in an empty combo box.
    CDialog::OnInitDialog();
    // Reads the mode lists on screen, so it has to follow the load above.
    UpdateEnabling();
    (void)m_types.SelectString(-1, kStartType);
    FocusDlgItem(GetSafeHwnd(), kText);
    // FALSE tells the dialog manager that the focus has been set here; TRUE would move it to the
    // first control.
    return FALSE;
}

void CFindObjectDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_CBIndex(pDX, kNameMode, m_settings.nameMode);
    DDX_Text(pDX, kText, m_settings.text);
    DDX_Check(pDX, kCase, m_settings.caseSensitive);
    DDX_CBIndex(pDX, kTypeMode, m_settings.typeMode);
    DDX_CBIndex(pDX, kType, m_settings.typeIndex);
    DDX_CBIndex(pDX, kPowerMode, m_settings.powerMode);
    DDX_UnitDouble(pDX, kThreshold, m_settings.threshold, m_pUnits, kQuantityPower, false);
    // Reached on a save only when no exchange above has failed, so an unreadable threshold does
    // not get into the shared criteria.
    if (pDX->m_bSaveAndValidate)
        GetSettings() = m_settings;
}

// Takes the modes from the controls, not from m_settings, which still holds the values of the last
// exchange when a list selection changes.
void CFindObjectDlg::UpdateEnabling()
{
    const HWND dialog = GetSafeHwnd();
    const auto modeOf = [this](int id)
    { return static_cast<int>(SendDlgItemMessage(id, CB_GETCURSEL, 0, 0)); };
    const int nameMode = modeOf(kNameMode);
    const int powerMode = modeOf(kPowerMode);
    EnableDlgItem(dialog, kText, nameMode != 0);
    EnableDlgItem(dialog, kCase, nameMode != 0);
    EnableDlgItem(dialog, kType, modeOf(kTypeMode) != 0);
    // Modes 3 and 4 are the two that Matches compares with the threshold.
    EnableDlgItem(dialog, kThreshold, powerMode == 3 || powerMode == 4);
}

void CFindObjectDlg::OnModeChanged()
{
    UpdateEnabling();
}

// Applies name, type and power in turn and rejects at the first that fails; mode 0 of each
// criterion lets every node pass. The power test comes last, so result values are fetched only for
// nodes that passed the others.
bool CFindObjectDlg::Matches(CObjManNode& node, const CString& path) const
{
    // Folds the node's side just as OnFind folded m_pattern; the two must stay alike or a search
    // that ignores case would miss matches.
    const auto fold = [this](CString text)
    {
        if (!m_settings.caseSensitive)
            text.MakeUpper();
        return text;
    };
    switch (m_settings.nameMode)
    {
    case 1:
        if (fold(node.GetName()) != m_pattern)
            return false;
        break;
    case 2:
        if (fold(node.GetName()).Find(m_pattern) < 0)
            return false;
        break;
    case 3:
        if (fold(path).Find(m_pattern) < 0)
            return false;
        break;
    default:
        break;
    }
    auto* component = dynamic_cast<CObjManComp*>(&node);
    if (m_settings.typeMode == 1 && (!component || component->GetKind() != m_typeCode))
        return false;
    if (m_settings.powerMode == 0)
        return true;
    // Once a power criterion is set, nodes that are not components or have no power value drop
    // out, even in mode 2, which asks for zero power.
    if (!component)
        return false;
    CDeviceParamValues values;
    component->GetResultValues(values, -1);
    double power = 0.0;
    if (!values.FindValue(kPowerCode, power))
        return false;
    switch (m_settings.powerMode)
    {
    case 1:
        return power != 0.0;
    case 2:
        return power == 0.0;
    case 3:
        // Both comparisons are strict: with a threshold of 5, a power of exactly 5 is listed by
        // neither mode 3 nor mode 4.
        return m_settings.threshold < power;
    case 4:
        return power < m_settings.threshold;
    default:
        return false;
    }
}

// Visits the node before its children and extends the path on the way down: a root "Model" with
// group "Board" and part "U1" gives "Model/Board/U1". The root ignores parentPath, so its path has
// no leading slash.
void CFindObjectDlg::Search(CObjManNode& node, const CString& parentPath, bool root)
{
    const CString path = root ? node.GetName() : parentPath + "/" + node.GetName();
    // The flags keep only this node off the list; the children of a hidden group are still
    // searched below.
    if (Matches(node, path) && !(node.GetFlags() & (CObjManNode::kHidden | kNotListed)))
    {
        const int row = m_results.InsertItem(m_results.GetItemCount(), path);
        if (row >= 0)
        {
            // Stored only after the row exists, so the index put into the item data is that of the
            // entry just added.
            m_found.push_back(&node);
            (void)m_results.SetItemData(row, static_cast<DWORD_PTR>(m_found.size() - 1));
        }
    }
    if (auto* group = dynamic_cast<CObjManGroup*>(&node))
        for (int i = 0; i < group->GetChildCount(); ++i)
            Search(*group->GetChild(i), path, false);
}

void CFindObjectDlg::OnFind()
{
    // A failed read leaves the previous results in place.
    if (!UpdateData(TRUE))
        return;
    // Clearing and filling the list send change notifications too; the flag keeps OnResultChanged
    // from acting on them.
    m_bFilling = true;
    m_results.DeleteAllItems();
    m_found.clear();
    m_pattern = m_settings.text;
    if (!m_settings.caseSensitive)
        m_pattern.MakeUpper();
    m_typeCode = static_cast<int>(ComboGetSelData(m_types.GetSafeHwnd()));
    if (CObjManNode* components = m_doc.GetComponentsRoot())
        Search(*components, CString(), true);
    if (CObjManNode* probes = m_doc.GetProbes())
        Search(*probes, CString(), true);
    m_bFilling = false;
    SetDlgItemText(kCount, FormatString("%d", m_results.GetItemCount()));
}

CObjManNode* CFindObjectDlg::GetResultNode(int row) const
{
    if (row < 0 || row >= m_results.GetItemCount())
        return nullptr;
    const DWORD_PTR index = m_results.GetItemData(row);
    return index < m_found.size() ? m_found[index] : nullptr;
}

void CFindObjectDlg::OnResultChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
    if (m_bFilling || !change)
        return;
    const UINT state = LVIS_FOCUSED | LVIS_SELECTED;
    // Passes only a change that leaves the row focused or selected in a new way; a row losing both
    // states is ignored.
    if (!(change->uNewState & state) || (change->uOldState & state) == (change->uNewState & state))
        return;
    if (CObjManNode* node = GetResultNode(change->iItem))
        m_doc.SetCurrentObject(node);
}

} // namespace quenvale
