// CDXFCompTypeDlg: the "Component Type" dialog of the Import DXF file command. For each shape
// of a drawing it names the shape, lists the component kinds that suit the shape (planar or
// solid) with the kind's last choice selected, and on "&Continue" keeps the selection as that
// choice. It holds one template property set per kind, which "&Properties..." edits in the
// kind's own dialog, so the edit applies to every later component of that kind in the same
// import; and "&Assume this type for all components", after which the import stops asking.
// One dialog object serves one import.
#pragma once

#include "foundation/ObjRefHolder.h"

#include "platform/window/CDialog.h"
#include "platform/window/CListBox.h"

#include <array>

class CCompObj;
class CModelProps;
class IModelDocument;

class CDXFCompTypeDlg : public CDialog
{
public:
    static constexpr UINT IDD = 192;
    static constexpr int IDC_ASSUME_FOR_ALL = 10074;
    static constexpr int IDC_NAME = 10076;
    static constexpr int IDC_PROPERTIES = 10079;
    static constexpr int IDC_KINDS = 10080;

    /// The kinds of box the list is filtered for: 1 planar and 2 volumetric enclosure sides,
    /// 3 planar and 4 volumetric components inside; 0 lists every kind.
    static constexpr int kBoxKinds = 5;
    static constexpr int kKindCount = 29;

    CDXFCompTypeDlg(IModelDocument* document, CWnd* pParent);
    ~CDXFCompTypeDlg() override;
    CDXFCompTypeDlg(const CDXFCompTypeDlg&) = delete;
    CDXFCompTypeDlg& operator=(const CDXFCompTypeDlg&) = delete;

    /// Runs the dialog for a box of `boxKind` and the component being typed (its name shown).
    INT_PTR DoModal(int boxKind, CCompObj* component);
    using CDialog::DoModal;

    /// The kind code chosen last for a box kind; at first Solid Block, Enclosure Wall Patch,
    /// Enclosure Vent, Plate and Solid Block for box kinds 0 to 4.
    int GetRememberedType(int boxKind) const;
    /// The template property set of a kind code; null for a kind this program has no set of.
    CModelProps* GetPropertySet(int typeCode) const;
    /// Whether "&Assume this type for all components" is ticked.
    bool IsAssumedForAll() const { return m_assumeForAll != 0; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnKindChange();
    void OnKindDoubleClick();
    void OnProperties();
    DECLARE_MESSAGE_MAP()

private:
    /// Whether a kind is listed for the current box kind.
    bool SuitsBoxKind(int typeCode) const;
    /// The kind code of the selected row; -1 when none is selected.
    int GetSelectedType() const;

    IModelDocument* m_document;
    CCompObj* m_component = nullptr;
    int m_boxKind = 0;
    std::array<int, kBoxKinds> m_rememberedType = {0, 7, 8, 3, 0};
    std::array<ObjRefHolder<CModelProps>, kKindCount> m_propertySets;
    int m_assumeForAll = 0;
    CListBox m_kinds;
};
