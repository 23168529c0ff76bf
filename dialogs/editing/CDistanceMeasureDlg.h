// CDistanceMeasureDlg: the modeless "Measure" window: the base point, the vector from it to the
// last point picked in a view and its length. The base point can be typed and locked; a typed
// distance moves the picked object so that its picked vertex lands at base + distance. The
// measure itself lives in the document's CRefPoints, which the views draw.
#pragma once

#include "dialogs/editing/CEditToolDlgBase.h"

#include "document/IEditToolDialogs.h"

#include "foundation/dialogs/CUnitLabel.h"

#include <array>

class CNodeObj;
class CRefPoints;

class CDistanceMeasureDlg : public CEditToolDlgBase, public IMeasurePicks
{
public:
    static constexpr UINT kTemplate = 328;
    static constexpr int IDC_BASE_LABEL = 10932;
    static constexpr int IDC_DISTANCE_LABEL = 10937;
    static constexpr int IDC_OBJECT = 10938;
    static constexpr std::array<int, 3> kBaseEdits = {10933, 10934, 10935};
    static constexpr std::array<int, 3> kDistanceEdits = {10939, 10940, 10941};
    static constexpr int IDC_LOCK = 10936;
    static constexpr int IDC_LENGTH = 10942;

    CDistanceMeasureDlg(CSorvikDoc& document, CWnd* parent);
    ~CDistanceMeasureDlg() override;

    void OnUpdate(const void* sender, std::uint64_t hints, CObject* object) override;
    void OnUnitsChanging() override;
    void OnUnitsChanged() override;
    void PickVertex(CNodeObj* node, int index) override;
    void PickPoint(CNodeObj* node, int index, const TPoint3D& point) override;

    /// Whether the distance has a direction (false after a zero length).
    bool HasDirection() const;
    static CRect& RememberedRect();

protected:
    BOOL OnInitDialog() override;
    /// Apply: the base point, then the distance; the window stays open.
    void OnOK() override;
    void OnCancel() override;
    void OnLock();
    void OnDistanceChanged();
    void OnLengthChanged();
    void CloseThroughDocument() override;

    DECLARE_MESSAGE_MAP()

private:
    void FullRefresh();
    void EnableDistanceFields();
    /// Writes the copies into the fields under the guard.
    void WriteFields();
    void SetDirection(const TPoint3D& vector, double length);
    void ResetMeasure();

    std::array<CUnitLabel, 2> m_labels;
    CString m_objectFormat;
    CString m_notSelected;
    CRefPoints* m_pPoints = nullptr;
    TPoint3D m_base;
    TPoint3D m_distance;
    TPoint3D m_direction;
    bool m_bGuard = false;
};
