// CPcbCompLibDlg: "PCB Components Library": the project's component types and those of the open
// PCB components library file in one tree, with a form to add and update types, removal of
// types no placed component uses, copies and moves by drag and drop, and, for the components
// page, the choice of the type to place (a library type is copied into the project first).
#pragma once

#include "ui/CTreeDragDlgBase.h"

#include "foundation/ObjRefHolder.h"

#include "platform/window/CComboBox.h"
#include "platform/window/CTreeCtrl.h"

class CPcbComp_Box;
class CPcbCompNameChecker;
class CPcbCompsContainer;
class CVisualProps;
class IModelDocument;
struct NMHDR;

class CPcbCompLibDlg : public CTreeDragDlgBase
{
public:
    static constexpr UINT IDD = 4302;
    static constexpr int IDC_TREE = 12301;
    static constexpr int IDC_LIBRARY_FILE = 12304;
    static constexpr int IDC_ADD = 12306;
    static constexpr int IDC_REMOVE = 12307;
    static constexpr int IDC_REMOVE_ALL = 12308;
    static constexpr int IDC_UPDATE = 12309;
    static constexpr int IDC_NAME = 12329;
    static constexpr int IDC_R_CB = 12335;
    static constexpr int IDC_R_CB_LABEL = 12336;
    static constexpr int IDC_R_JC = 12339;
    static constexpr int IDC_R_JC_LABEL = 12340;
    static constexpr int IDC_ISOTROPIC = 12346;
    static constexpr int IDC_MATERIALS = 12350;
    static constexpr int IDC_DIMENSIONS = 12354;
    static constexpr int IDC_XMIN = 12355;
    static constexpr int IDC_XMAX = 12356;
    static constexpr int IDC_YMIN = 12357;
    static constexpr int IDC_YMAX = 12358;
    static constexpr int IDC_HEIGHT = 12359;
    static constexpr int IDC_POWER_LABEL = 12360;
    static constexpr int IDC_POWER = 12361;
    static constexpr int IDC_K_LABEL = 12363;
    static constexpr int IDC_KX = 12364;
    static constexpr int IDC_KY = 12365;
    static constexpr int IDC_KZ = 12366;
    static constexpr int IDC_KIND = 12372;
    static constexpr int IDC_COLOR = 12399;
    static constexpr int IDC_ENABLE_EMISSIVITY = 12403;
    static constexpr int IDC_EMISSIVITY_LABEL = 12404;
    static constexpr int IDC_EMISSIVITY = 12405;
    static constexpr UINT kLibraryMenu = 4300;
    static constexpr UINT_PTR kDragTimer = 6292;

    /// The type to preselect (may be null), the document whose project types are shown, select
    /// mode 1 ("Select" shown) or 0.
    CPcbCompLibDlg(CPcbComp_Box* preselect, IModelDocument* document, int selectMode, CWnd* parent);
    ~CPcbCompLibDlg() override;

    /// After DoModal: the type chosen with "Select" (in the project's list); null on Close.
    CPcbComp_Box* GetChosenType() const { return m_pChosen; }
    HTREEITEM GetProjectRoot() const { return m_hProject; }
    HTREEITEM GetLibraryRoot() const { return m_hLibrary; }
    /// The project's types; null without a document.
    CPcbCompsContainer* GetProjectTypes() const;

    /// The form into the type: name (a taken one asked about), box, conductivity, power,
    /// resistances, look and emissivity; false at the first field that fails (told, focused),
    /// the type unchanged.
    bool ReadComponentForm(CPcbComp_Box& type, const CPcbCompNameChecker& checker);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    void OnLibraryFileMenu();
    void OnLibraryCommand(UINT id);
    void OnAdd();
    void OnUpdate();
    void OnRemove();
    void OnRemoveAll();
    void OnKindChange();
    void OnIsotropic();
    void OnKxChanged();
    void OnMaterials();
    void OnEnableEmissivity();
    void OnColor();
    void OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnTreeDoubleClick(NMHDR* pNMHDR, LRESULT* pResult);

    void Drop(CPoint dialogPoint, bool move) override;
    void RemoveSelected() override { OnRemove(); }

    DECLARE_MESSAGE_MAP()

private:
    /// A root item (bold, expanded) with one child per type of the container.
    HTREEITEM AddRoot(const CString& text, CPcbCompsContainer& container, HTREEITEM after);
    /// The library root made again from the open library (none when none is open).
    void RebuildLibraryRoot();
    void ShowType(const CPcbComp_Box& type);
    void UpdateControlStates();
    /// The root item of an item (itself for a root), and its container.
    HTREEITEM RootOf(HTREEITEM item) const;
    CPcbCompsContainer* ContainerOf(HTREEITEM root) const;
    CPcbComp_Box* TypeOf(HTREEITEM item) const;
    void MarkModified(HTREEITEM root);
    bool Warn(unsigned int messageId, int id);
    void Choose();

    IModelDocument* m_pDocument;
    int m_nSelectMode;
    CPcbComp_Box* m_pPreselect;
    CPcbComp_Box* m_pChosen = nullptr;
    CComboBox m_kind;
    HTREEITEM m_hProject = nullptr;
    HTREEITEM m_hLibrary = nullptr;
    ObjRefHolder<CVisualProps> m_look;
    bool m_bRadiation = false;
    bool m_bRadiationModel1 = false;
    int m_nLoading = 0;
};
