// CCompArrayDlg: the components array's dialog: the component type from a table of kinds and
// shapes with a property set per entry, the element size, and the shared array fields.
#pragma once

#include "dialogs/parametric/CArrayDlgBase.h"

#include "platform/window/CComboBox.h"

#include <vector>

class CCompArrayLayout;
class CCompArrayObj;
class CModelProps;

/// Entries of the component-type table.
inline constexpr int kComponentTypeCount = 22;

/// The entry's text and its pair (props code | geometry code << 16); -1 (text untouched) for
/// an index outside 0..21.
int GetComponentTypeEntry(int index, CString& text);

class CCompArrayDlg : public CArrayDlgBase
{
    DECLARE_DYNAMIC(CCompArrayDlg)

public:
    static constexpr UINT kTemplate = 217;
    static constexpr int IDC_TYPE = 10491;
    static constexpr int IDC_PROPERTIES = 10452;

    CCompArrayDlg(CCompArrayObj* object, IModelDocument* document, CWnd* parent);
    ~CCompArrayDlg() override;

    void DoDataExchange(CDataExchange* pDX) override;

    /// The selected entry of the table; -1 before initialisation.
    int GetSelectedEntry() const { return m_nSelected; }
    /// The set kept for an entry; null outside the table or before initialisation.
    CModelProps* GetCandidate(int entry) const;

protected:
    void InitKind() override;
    void AfterInit() override;
    void ExchangeElementSize(CDataExchange* pDX) override;
    double GetElementSize(int axis) const override;
    int& Count(int axis) override;
    TPoint3D& Pitch() override;
    bool AreSizesPlausible() const override;
    bool ChecksOuter(int axis) const override;
    BOOL ValidateElementSize() override;
    void WriteWorkingCopy() override;
    void PostNcDestroy() override;

    void OnComponentType();
    void OnProperties();

    DECLARE_MESSAGE_MAP()

private:
    CCompArrayLayout* Working() const;
    int SelectedPropsCode() const;
    /// The kind is planar (its z is a thickness or nothing).
    bool IsPlanarSelection() const;
    /// The kind is planar and has no thickness: its dz counts for nothing.
    bool IgnoresDz() const;

    std::vector<ObjRefHolder<CModelProps>> m_candidates;
    int m_nSelected = -1;
    int m_nComboPos = -1;
    CComboBox m_type;
};
