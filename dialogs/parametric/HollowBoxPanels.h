// The pages of the hollow box's dialog: the Size page (name, size, the walls present, one
// common wall or custom walls, and the common wall's kind and thickness) and one page per
// wall. Every page offers eight wall kinds, each with a property set of its own that the page
// holds; the selected kind's set goes into the layout.
#pragma once

#include "dialogs/properties/CDlgPanelBase.h"

#include "dialogs/parametric/CGroupUnitCaptions.h"

#include "foundation/ObjRefHolder.h"
#include "foundation/TPoint3D.h"

#include "platform/CString.h"

#include <memory>
#include <vector>

class CHollowBoxDlg;
class CHollowBoxLayout;
class CModelProps;
class CParametricObj;
class CUnitLabel;
class IModelDocument;

class CHollowBoxPanel : public CDlgPanelBase
{
    DECLARE_DYNAMIC(CHollowBoxPanel)

public:
    static constexpr int kQuantityLength = 9;
    static constexpr int kKindCount = 8;
    /// The kinds offered, in the order of the combo box.
    static constexpr int kKindCodes[kKindCount] = {0, 1, 2, 3, 4, 12, 13, 18};
    static constexpr int IDC_KIND = 10491;
    static constexpr int IDC_KIND_LABEL = 11489;
    static constexpr int IDC_PROPERTIES = 10452;
    static constexpr int IDC_THICKNESS = 10487;
    static constexpr int IDC_THICKNESS_LABEL = 10488;

    CHollowBoxPanel(UINT templateId, CHollowBoxDlg* dialog);
    ~CHollowBoxPanel() override;

    UINT GetTemplateId() const { return m_nTemplate; }
    /// The working copy, the edited object and the document; makes the eight sets.
    void Attach(CHollowBoxLayout* layout, CParametricObj* object, IModelDocument* document);
    /// Working copy -> the page's values.
    virtual void Load() = 0;
    /// The page's values -> working copy.
    virtual void Store() = 0;
    void UpdateUnitLabels() override;

    /// The Properties... button by the selected kind's dialog, the thickness by whether the
    /// kind is not planar or has a thickness.
    void ApplyKindRules();
    /// The wall controls (kind, its label, Properties..., the thickness and its label) alike.
    void EnableWallControls(bool enable);

    /// The combo box index of the kind; -1 for none.
    int m_kind = -1;
    double m_thickness = 0.0;
    /// One set per offered kind.
    ObjRefHolder<CModelProps> m_sets[kKindCount];

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    /// Selects the set's kind and takes the set as the page's set of that kind.
    void LoadWall(const ObjRefHolder<CModelProps>& props, double thickness);
    /// The thickness, and the set of the selected kind when one is selected.
    void StoreWall(ObjRefHolder<CModelProps>& props, double& thickness) const;
    void BindLabel(int id);
    /// The thickness within (0, limit) when its edit is enabled; the limit in the message.
    BOOL ValidateThickness(double limit);
    void OnKindChanged();
    void OnProperties();

    CHollowBoxDlg* const m_pDialog;
    CHollowBoxLayout* m_pLayout = nullptr;
    CParametricObj* m_pObject = nullptr;
    IModelDocument* m_pDocument = nullptr;

    DECLARE_MESSAGE_MAP()

private:
    const UINT m_nTemplate;
    std::vector<std::unique_ptr<CUnitLabel>> m_labels;
    CGroupUnitCaptions m_groups;
};

class CPropPanelHollowBoxBase : public CHollowBoxPanel
{
    DECLARE_DYNAMIC(CPropPanelHollowBoxBase)

public:
    static constexpr UINT kTemplate = 1802;
    static constexpr int IDC_NAME = 10415;
    static constexpr int IDC_SIZE_X = 10368;
    static constexpr int IDC_SIZE_Y = 10369;
    static constexpr int IDC_SIZE_Z = 10370;
    static constexpr int IDC_SIZE_LABEL = 10463;
    /// Check boxes x min ... z max.
    static constexpr int IDC_WALL_FIRST = 10497;
    static constexpr int IDC_SAME = 11487;
    static constexpr int IDC_CUSTOM = 11488;

    explicit CPropPanelHollowBoxBase(CHollowBoxDlg* dialog);
    void Load() override;
    /// Also names the object.
    void Store() override;
    BOOL ValidateData() override;

    /// Whether the All Sides the Same radio button is the checked one.
    bool IsSameChecked() const;
    /// Whether the wall's check box is checked.
    bool IsWallChecked(int wall) const;

    CString m_strName;
    TPoint3D m_size;
    int m_walls[6] = {0, 0, 0, 0, 0, 0};
    /// 0: All Sides the Same; 1: Custom Sides.
    int m_nSides = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnSides();
    void OnWall(UINT id);

    DECLARE_MESSAGE_MAP()
};

class CPropPanelHollowBoxSide : public CHollowBoxPanel
{
    DECLARE_DYNAMIC(CPropPanelHollowBoxSide)

public:
    static constexpr UINT kTemplate = 1803;

    CPropPanelHollowBoxSide(CHollowBoxDlg* dialog, int side);
    void Load() override;
    void Store() override;
    /// Nothing while the thickness is disabled; else within the box along the wall's axis.
    BOOL ValidateData() override;

    int GetSide() const { return m_nSide; }

private:
    const int m_nSide;
};
