// CChipsLibDlg: the IC packages library browser. One tree shows every open library of the
// manager (the read-only standard library first) with its folders and packages; the user makes,
// opens, saves and closes libraries, adds folders and packages, renames folders, deletes nodes,
// copies and moves nodes by drag and drop, finds nodes by the start of their names and edits a
// package on the tab panel of its type. Opened from a package's properties dialog it offers
// "Select", which hands the chosen package's layout back.
#pragma once

#include "ui/CLibraryBrowserDlg.h"
#include "ui/FooButton.h"

#include "foundation/ObjRefHolder.h"

#include "platform/window/CComboBox.h"
#include "platform/window/CImageList.h"
#include "platform/window/CToolTipCtrl.h"
#include "platform/window/CTreeCtrl.h"

#include <array>
#include <memory>

class CChipNameChecker;
class CChipObjLayout;
class CChipPropsTabs;
class CChipsBrowserNode;
class CChipsBrowserNode_Chip;
class CChipsBrowserNode_Dir;
class CChipsLib;
class CChipsManager;
struct NMHDR;

class CChipsLibDlg : public CLibraryBrowserDlg
{
    DECLARE_DYNAMIC(CChipsLibDlg)

public:
    static constexpr UINT IDD = 4902;
    static constexpr int IDC_LIBRARY_FILE = 12902;
    static constexpr int IDC_TREE = 12903;
    static constexpr int IDC_NAME = 12904;
    static constexpr int IDC_TYPE = 12905;
    static constexpr int IDC_NEW_FOLDER = 12906;
    static constexpr int IDC_NEW_PACKAGE = 12907;
    static constexpr int IDC_REMOVE = 12908;
    static constexpr int IDC_CLEAR = 12909;
    static constexpr int IDC_FIND_NEXT = 12910;
    static constexpr int IDC_FIND_TEXT = 12911;
    static constexpr int IDC_PANEL_PLACE = 12919;
    static constexpr int IDC_UPDATE = 13123;
    static constexpr int IDC_SELECT = 13124;
    static constexpr UINT kLibraryMenu = 4907;
    static constexpr UINT kImageStrip = 4905;
    /// The faces of the tool buttons ND, NC, R, RA and FN.
    static constexpr UINT kToolBitmaps[5] = {4913, 4912, 4920, 4916, 4918};
    static constexpr UINT kLibraryNameFormat = 4904;
    static constexpr UINT kFolderNameFormat = 4910;
    static constexpr int kImageWidth = 18;
    static constexpr int kTreeIndent = 15;
    static constexpr UINT_PTR kDragTimer = 6405;
    static constexpr int kPanelCount = 6;

    /// The panel (0 two-resistor, 1 BGA, 2 DIP, 3 QFP, 4 TO-220, 5 DELPHI) of a package type;
    /// -1 for another type. And the type of a panel; -1 outside.
    static int PanelOfType(int type);
    static int TypeOfPanel(int panel);
    /// The images (normal, selected) of a node: folders and libraries 1 and 2, packages by
    /// type (two-resistor 3, BGA 5, DIP 7, QFP 9, TO-220 11, DELPHI 13), anything else 0.
    static void NodeImages(const CChipsBrowserNode& node, int& image, int& selectedImage);

    /// The manager (not owned). Select mode ("Select" shown) when the parent is a package's
    /// properties dialog.
    CChipsLibDlg(CChipsManager& manager, CWnd* parent);
    ~CChipsLibDlg() override;

    /// Before DoModal: select mode, whatever the parent.
    void SetSelectMode(bool selectMode) { m_bSelectMode = selectMode; }
    bool IsSelectMode() const { return m_bSelectMode; }
    /// After DoModal with OK: the layout of the package selected last (owned by its library,
    /// only to be read); null when none was.
    CChipObjLayout* GetSelectedLayout() const;
    /// The package node selected last; null when none is (or it has gone).
    CChipsBrowserNode_Chip* GetRememberedPackage() const { return m_pRemembered; }

    CChipPropsTabs* GetPanel(int panel) const;
    /// The panel shown now; -1 before one is.
    int GetCurrentPanel() const { return m_nPanel; }
    /// The node an item of the tree stands for; null for none.
    CChipsBrowserNode* NodeOf(HTREEITEM item) const;
    /// The library holding the item's node, and the item of its root.
    CChipsLib* LibraryOf(HTREEITEM item, HTREEITEM* root = nullptr) const;

    /// The name in the name field checked (a new one asked for when it is taken in the
    /// checker's folder) and the shown panel's values, into `layout` when it is of the panel's
    /// type, else into a new layout of that type. Null, nothing changed, when the name question
    /// is cancelled or a page refuses its values.
    ObjRefHolder<CChipObjLayout> MakeLayout(CChipObjLayout* layout, const CChipNameChecker& checker);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

    void OnLibraryFileMenu();
    void OnNewPackage();
    void OnUpdate();
    void OnSelect();
    void OnTypeChange();

    void OnSelectionChanged() override;
    const void* GetChosenTreeNode() const override;
    void ForgetChosenTreeNode() override { m_pRemembered = nullptr; }
    /// A library is saved with the package being edited.
    void BeforeSave() override { OnUpdate(); }

    DECLARE_MESSAGE_MAP()

private:
    class CTreeAdapter;

    void ShowPanel(int panel);

    bool m_bSelectMode;
    CChipsBrowserNode_Chip* m_pRemembered = nullptr;
    int m_nPanel = -1;
    CComboBox m_typeCombo;
    CImageList m_images;
    std::array<FooButton, 5> m_iconButtons;
    CToolTipCtrl m_toolTips;
    std::array<std::unique_ptr<CChipPropsTabs>, kPanelCount> m_panels;
};
