// CBoxPlacementPage: the Distance Toolkit's page of the current object: its Min, Center, Max
// and Origin on each world axis, measured from the reference point. Typing moves or resizes a
// preview of the object's box; Apply (or Close) hands the preview to the document.
#pragma once

#include "foundation/CTransform.h"
#include "foundation/IUpdateListener.h"
#include "foundation/TBox3D.h"
#include "foundation/TPoint3D.h"
#include "foundation/dialogs/CUnitLabel.h"
#include "foundation/dialogs/IUnitLabelListener.h"

#include "platform/CString.h"
#include "platform/window/CDialog.h"

#include <array>

class CObjPlacementDlg;
class CSorvikDoc;
class CUnitsTable;

class CBoxPlacementPage : public CDialog, public IUpdateListener, public IUnitLabelListener
{
public:
    static constexpr UINT kTemplate = 180;
    static constexpr int IDC_OBJECT_NAME = 10030;
    static constexpr int IDC_UNIT_LABEL = 10032;
    static constexpr int IDC_MOVE = 10029;
    static constexpr int IDC_RESIZE = 10031;
    static constexpr UINT kApplyCommand = 10017;
    enum EColumn
    {
        kMin = 0,
        kCenter = 1,
        kMax = 2,
        kOrigin = 3,
    };
    /// The coordinate edits by axis (rows X, Y, Z) and column (Min, Center, Max, Origin).
    static constexpr int kEdits[3][4] = {
        {10035, 10033, 10034, 10036}, {10039, 10037, 10038, 10040}, {10043, 10041, 10042, 10044}};

    CBoxPlacementPage(CSorvikDoc& document, CObjPlacementDlg& owner);
    ~CBoxPlacementPage() override;

    void OnUpdate(const void* sender, std::uint64_t hints, CObject* object) override;
    void OnUnitsChanging() override {}
    void OnUnitsChanged() override;

    /// 0 Move, 1 Resize.
    int GetMode() const { return m_nMode; }
    const TBox3D& GetWorkingBox() const { return m_work; }
    const TPoint3D& GetWorkingOrigin() const { return m_workOrigin; }
    /// The six permissions: move along x, y, z, resize along x, y, z (world axes).
    const std::array<bool, 6>& GetPermissions() const { return m_allowed; }

    /// Apply: the preview goes to the document (origin in Move mode, box in Resize mode).
    void OnApply();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override {}
    void OnModeChanged();
    void OnCoordinateChanged(UINT id);

    DECLARE_MESSAGE_MAP()

private:
    void ApplyEnablingRules();
    /// Writes the axis's four values (but the skipped edit, -1 for none) under the guard.
    void RedrawAxis(int axis, int skippedColumn);

    CSorvikDoc& m_document;
    CObjPlacementDlg& m_owner;
    CUnitsTable* m_pUnits;
    CUnitLabel m_label;
    CString m_nameFormat;
    int m_nMode = 0;
    TPoint3D m_refPoint;
    TBox3D m_base;
    TPoint3D m_baseOrigin;
    CTransform m_transform;
    TBox3D m_work;
    TPoint3D m_workOrigin;
    std::array<bool, 6> m_allowed{};
    bool m_bGuard = false;
};
