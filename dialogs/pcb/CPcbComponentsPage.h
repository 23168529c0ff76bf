// CPcbComponentsPage: the "Components Placement" page of the board editor: the components placed
// on the working layout (designator, power, type, gap), and a form to add, update, clone and
// remove them; the component types come from the project's list, which the PCB components
// library dialog extends.
#pragma once

#include "foundation/ObjRefHolder.h"

#include "platform/window/CComboBox.h"
#include "platform/window/CListCtrl.h"
#include "platform/window/CPropertyPage.h"

#include <memory>

class CPcbComp_Box;
class CPcbCompInstance;
class CPcbCompInstNameChecker;
class CPcbCompsContainer;
class CPcbLayout;
class CPcbLayoutDlg;
class CUnitsTable;
class CVisualProps;
struct NMHDR;

class CPcbComponentsPage : public CPropertyPage
{
public:
    static constexpr UINT IDD = 4305;
    static constexpr int IDC_CLONE = 12302;
    static constexpr int IDC_LIBRARY = 12303;
    static constexpr int IDC_TYPE = 12305;
    static constexpr int IDC_ADD = 12306;
    static constexpr int IDC_REMOVE = 12307;
    static constexpr int IDC_REMOVE_ALL = 12308;
    static constexpr int IDC_UPDATE = 12309;
    static constexpr int IDC_GAP_KIND = 12318;
    static constexpr int IDC_GAP_HEIGHT = 12319;
    static constexpr int IDC_GAP_HEIGHT_LABEL = 12320;
    static constexpr int IDC_LIST = 12321;
    static constexpr int IDC_POWER_LABEL = 12331;
    static constexpr int IDC_POWER = 12332;
    static constexpr int IDC_OVERRIDE = 12333;
    static constexpr int IDC_NAME = 12337;
    static constexpr int IDC_ROTATION = 12341;
    static constexpr int IDC_SIDE = 12342;
    static constexpr int IDC_GAP_K = 12343;
    static constexpr int IDC_GAP_MATERIALS = 12344;
    static constexpr int IDC_GAP_K_LABEL = 12345;
    static constexpr int IDC_POSITION_LABEL = 12374;
    static constexpr int IDC_X = 12375;
    static constexpr int IDC_Y = 12383;
    static constexpr int IDC_COLOR = 12398;

    explicit CPcbComponentsPage(CPcbLayoutDlg& sheet);
    ~CPcbComponentsPage() override;

    CListCtrl& GetList() { return m_list; }
    /// The project's component types; null without a document.
    CPcbCompsContainer* GetProjectTypes() const;
    /// The type chosen in the combo; null for none.
    CPcbComp_Box* GetChosenType() const;

    BOOL OnInitDialog() override;
    /// Insert in the list adds, Delete removes.
    BOOL PreTranslateMessage(MSG* pMsg) override;

    /// The form into the placed component: designator (a taken one asked about through the
    /// name question), type, place, turn, side, power and gap; false at the first field that
    /// fails (told, focused), the component unchanged.
    bool ReadInstanceForm(CPcbCompInstance& component, const CPcbCompInstNameChecker& checker);

protected:
    void OnAdd();
    void OnClone();
    void OnUpdate();
    void OnRemove();
    void OnRemoveAll();
    void OnLibrary();
    void OnTypeChange();
    void OnOverride();
    void OnPowerChanged();
    void OnGapKindChange();
    void OnGapMaterials();
    void OnColor();
    void OnListChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnListDoubleClick(NMHDR* pNMHDR, LRESULT* pResult);

    DECLARE_MESSAGE_MAP()

private:
    /// The combo of types refilled from the project, `chosen` selected when it is there.
    void FillTypes(CPcbComp_Box* chosen);
    void WriteRow(int row, const CPcbCompInstance& component);
    void ShowInstance(const CPcbCompInstance& component);
    /// The gap fields of the kind: enabled, emptied or showing the working values.
    void ShowGapFields(int kind);
    /// The chosen type's power in the field, without checking "Override".
    void ShowTypePower();
    int GetSelectedRow() const;
    void SelectRow(int row);
    /// Where a new placement goes: after the selected row, else at the end.
    int InsertionIndex() const;
    /// Inserts the placement (taken) into the layout and the list at `index`.
    void InsertPlacement(int index, std::unique_ptr<CPcbCompInstance> component);
    bool Warn(unsigned int messageId, int id);

    CPcbLayoutDlg& m_sheet;
    CPcbLayout* m_pLayout;
    const CUnitsTable* m_pUnits;
    CComboBox m_types;
    CComboBox m_rotation;
    CComboBox m_side;
    CComboBox m_gapKind;
    CListCtrl m_list;
    ObjRefHolder<CVisualProps> m_look;
    /// The gap's working values, kept while a kind without them is shown.
    int m_nShownGapKind = 0;
    double m_gapHeight = 0.001;
    double m_gapConductivity = 38.7;
    /// Off while the page itself writes a type's power into the field.
    bool m_bAutoOverride = true;
};
