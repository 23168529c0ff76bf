// CSetRefPointDlg: the modeless "Set Reference Point" window: the reference point typed, or
// snapped per axis to the Min, Center, Max or Origin of the current object, and the switch that
// shows it in the views.
#pragma once

#include "dialogs/editing/CEditToolDlgBase.h"

#include "foundation/TBox3D.h"
#include "foundation/dialogs/CUnitLabel.h"

#include <array>

class CSetRefPointDlg : public CEditToolDlgBase
{
public:
    static constexpr UINT kTemplate = 247;
    static constexpr int IDC_UNIT_LABEL = 10509;
    static constexpr int IDC_OBJECT_GROUP = 10510;
    static constexpr int IDC_RESET = 10511;
    static constexpr int IDC_SHOW = 10512;
    static constexpr std::array<int, 3> kEdits = {10513, 10518, 10523};
    /// The snap radio buttons per axis: Min, Center, Max, Origin.
    static constexpr int kSnaps[3][4] = {
        {10516, 10514, 10515, 10517}, {10521, 10519, 10520, 10522}, {10526, 10524, 10525, 10527}};

    CSetRefPointDlg(CSorvikDoc& document, CWnd* parent);
    ~CSetRefPointDlg() override;

    void OnUpdate(const void* sender, std::uint64_t hints, CObject* object) override;
    void OnUnitsChanging() override;
    void OnUnitsChanged() override;

    const TPoint3D& GetPoint() const { return m_point; }
    /// The snap column of an axis: -1 none, 0 Min, 1 Center, 2 Max, 3 Origin.
    int GetSnap(int axis) const { return m_snap[static_cast<std::size_t>(axis)]; }
    static CRect& RememberedRect();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnReset();
    void OnSnap(UINT id);
    void OnCoordinateChanged(UINT id);
    void CloseThroughDocument() override;

    DECLARE_MESSAGE_MAP()

private:
    /// The value of a snap column on an axis.
    double SnapValue(int axis, int column) const;
    void WriteEdits();
    void WriteRadios();
    /// Reads the three edits as expressions; false (string 1218, focus there) on the first that
    /// does not read.
    bool ReadEdits(TPoint3D& point);

    CUnitLabel m_label;
    CString m_groupFormat;
    TPoint3D m_point;
    TBox3D m_box;
    TPoint3D m_origin;
    bool m_bHasObject = false;
    std::array<int, 3> m_snap{-1, -1, -1};
    bool m_bGuard = false;
};
