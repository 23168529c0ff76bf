// CDistanceMeasureDlg: the modeless "Measure" panel of the viewer's distance measurement. It
// shows the measure's base point, the object picked last, the vector from the base point to
// the picked vertex and its length, all in the display unit of Length; the user may type the
// base point (expressions) and lock it. The main frame makes it once, shows and hides it, and
// hands it every document update.
#pragma once

#include "viewer/dialogs/CHoverEditBox2.h"

#include "foundation/TPoint3D.h"
#include "foundation/dialogs/CMonitorProbeTip.h"
#include "foundation/dialogs/CUnitLabel.h"
#include "foundation/dialogs/IUnitLabelListener.h"

#include "platform/window/CDialog.h"

#include <cstdint>

class CDistanceMeasure;
class CPlot3DDoc;
class CUnitsTable;
class CWndPlacement;

namespace quenvale
{

class CDistanceMeasureDlg : public CDialog, public IUnitLabelListener
{
    DECLARE_DYNAMIC(CDistanceMeasureDlg)

public:
    static constexpr UINT kTemplateId = 375;
    static constexpr int kBaseLabel = 1381;
    static constexpr int kBaseX = 1382;
    static constexpr int kBaseY = 1383;
    static constexpr int kBaseZ = 1384;
    static constexpr int kLock = 1385;
    static constexpr int kVectorLabel = 1386;
    static constexpr int kObjectText = 1387;
    static constexpr int kLength = 1388;
    static constexpr int kDeltaX = 1389;
    static constexpr int kDeltaY = 1390;
    static constexpr int kDeltaZ = 1391;
    static constexpr UINT_PTR kTipTimer = 16673;
    static constexpr UINT kTipTime = 1500;
    static constexpr UINT kInvalidExpression = 422;
    /// The built-in quantity "Length" of the units table.
    static constexpr int kLengthQuantity = 9;
    /// Values this small (SI) are shown as 0.
    static constexpr double kZeroBelow = 1e-7;

    /// `units` is the program's table (its unit changes reach every label); `placement` keeps
    /// where the panel was (both borrowed, may be null).
    CDistanceMeasureDlg(CUnitsTable* units, CWndPlacement* placement);
    ~CDistanceMeasureDlg() override;

    /// Makes the panel hidden, as a modeless window of `parent`; after its window is destroyed
    /// the panel deletes itself.
    BOOL CreatePanel(CWnd* parent);
    BOOL OnInitDialog() override;
    /// Enter: the typed base point.
    void OnOK() override;
    /// Escape: the panel hides and keeps its place.
    void OnCancel() override;
    void PostNcDestroy() override;

    /// A document update: the panel follows `doc`; a new file (0x8000) brings its measure,
    /// units (0x1000) and measure changes (0x8000000) refresh.
    void OnDocumentUpdate(CPlot3DDoc* doc, std::uint32_t hint);
    /// Shows the measure (or no document) in the controls.
    void Refresh();

    // IUnitLabelListener
    void OnUnitsChanging() override;
    void OnUnitsChanged() override;

    const TPoint3D& GetBasePoint() const { return m_base; }
    const TPoint3D& GetVector() const { return m_vector; }
    double GetLength() const { return m_length; }
    CMonitorProbeTip& GetTip() { return m_tip; }

protected:
    void OnLock();
    void OnMouseHover(UINT flags, CPoint point);
    void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()

private:
    /// Reads the control as an expression in the display unit of `quantity` into `result`
    /// (SI); on failure, with `showError`, message 422 and the focus on the control.
    bool EvalDlgItemExpression(int id, int quantity, bool showError, double& result);

    CPlot3DDoc* m_doc = nullptr;
    CDistanceMeasure* m_measure = nullptr;
    CUnitsTable* m_units = nullptr;
    TPoint3D m_base;
    TPoint3D m_vector;
    double m_length = 0;
    CHoverEditBox2 m_objectText;
    CUnitLabel m_baseLabel;
    CUnitLabel m_vectorLabel;
    CString m_tipText;
    CWndPlacement* m_placement = nullptr;
    CMonitorProbeTip m_tip{CMonitorProbeTip::kViewerBackground};
    CPoint m_lastTipCursor{-1, -1};
    bool m_modeless = false;
};

} // namespace quenvale
