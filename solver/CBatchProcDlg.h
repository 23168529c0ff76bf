// CBatchProcDlg: the modeless batch queue dialog. It lists the cases of the application's
// batch queue with a picture of each case's state, restart option and whether it is the
// current case; shows the selected case's restart file and state in two status lines; lets
// the user add, rename, remove and reorder cases and choose their restart files; and carries
// the batch, solver and server commands as buttons, which go on to the application.
#pragma once

#include "solver/CTippedStatic.h"

#include "solver/run/IBatchQueueView.h"

#include "ui/CLayeredImageList.h"

#include "foundation/IUpdateListener.h"
#include "foundation/dialogs/CMonitorProbeTip.h"

#include "platform/window/CDialog.h"
#include "platform/window/CImageList.h"
#include "platform/window/CListCtrl.h"

class CBatchList;
class CBatchProcDlg;
class IBatchDialogOwner;

/// The resource of the batch queue dialog, and of the question how to stop a batch.
inline constexpr UINT IDD_BATCH_QUEUE = 178;
inline constexpr UINT IDD_STOP_BATCH = 179;

/// Asks how a running batch is to stop; the id of the button pressed, or IDCANCEL when the
/// dialog was closed otherwise.
int RunStopBatchDialog(CWnd* owner);

/// The text of a row: the whole path when it fits `width`, else its first 25 characters,
/// "..." and as many of its last characters as fit. `fits` tells which.
CString ShortenRowText(const CString& path, int width, const TTextWidth& measure, bool& fits);

/// The case list: it shows a shortened row's whole path in a tip while the mouse rests on it.
class CTippedListCtrl : public CListCtrl
{
public:
    explicit CTippedListCtrl(CBatchProcDlg& owner) : m_owner(owner) {}

protected:
    void OnMouseMove(UINT flags, CPoint point);
    void OnMouseHover(UINT flags, CPoint point);
    void OnTimer(UINT_PTR id);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    CBatchProcDlg& m_owner;
    /// The timer that checks a shown tip (0 none).
    UINT_PTR m_nHoverTimer = 0;
};

class CBatchProcDlg : public CDialog, public IUpdateListener, public IBatchQueueView
{
public:
    /// The row's item data: the case index in the low 16 bits, bit 16 set when the row shows
    /// the whole path.
    static constexpr DWORD_PTR kFitsBit = 1u << 16;
    /// The list tip's check.
    static constexpr UINT_PTR kListTipTimer = 13120;
    /// The pictures: the current-case marker, the restart option and the case state, each a
    /// strip of frames in the program's bitmap table, magenta where nothing is drawn.
    static constexpr UINT kMarkerBitmap = 143;
    static constexpr UINT kRestartBitmap = 144;
    static constexpr UINT kStateBitmap = 145;
    static constexpr COLORREF kTransparent = RGB(255, 0, 255);

    CBatchProcDlg(IBatchDialogOwner& owner, CWnd* parent);
    ~CBatchProcDlg() override;

    /// Makes and shows the modeless window; FALSE when it could not be made.
    BOOL Create(CWnd* parent);
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    /// The application's news: the queue replaced, the states changed, the file renamed.
    void OnUpdate(const void* sender, std::uint64_t hints, CObject* object) override;
    void BringForward() override { SetFocus(); }
    void Close() override { DestroyWindow(); }
    void ShowChange(std::uint64_t hint) override;
    void EnableRemoveButtons(bool enable) override;
    /// The temperature-equation button's text and check.
    void SetTEquationButton(bool on);
    bool IsNetworkChecked() const override;

    void Refresh(int row);
    void FillList(int row);
    void UpdateStateImages();
    void UpdateStatus(int row);
    void UpdateCaption();
    /// Shows the whole path of the row at the screen point in the list tip; false when there
    /// is no shortened row there.
    bool ShowListTip(CPoint screenPoint);
    /// The row of the list at a point in the list's client coordinates; -1 for none.
    int HitTestRow(CPoint point) const;
    /// The state image (counted from 1) of a case in the given state, current or not.
    int GetStateImage(int state, bool current);
    /// The row selected now; -1 for none.
    int GetSelectedRow() const;

    CTippedListCtrl& GetList() { return m_list; }
    CTippedStatic& GetStatusLine(int line) { return line == 1 ? m_statusLine1 : m_statusLine2; }
    CMonitorProbeTip& GetListTip() { return m_listTip; }
    bool IsDragging() const { return m_bDragging; }

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void PostNcDestroy() override;
    void OnAdd();
    void OnRename();
    void OnRestartFile();
    void OnRestartOption();
    void OnRemove();
    void OnRemoveAll();
    void OnItemChanged(NMHDR* header, LRESULT* result);
    void OnBeginDrag(NMHDR* header, LRESULT* result);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnCancelMode();
    DECLARE_MESSAGE_MAP()

private:
    friend class CTippedListCtrl;
    /// The text and item data of a row for its case.
    void SetRowText(int row);
    void EndDrag();
    /// The point of the dialog's client area as a point of the list's.
    CPoint DialogToList(CPoint point);

    IBatchDialogOwner& m_owner;
    CBatchList& m_queue;
    CTippedListCtrl m_list{*this};
    /// The rows' small images: from scratch, restart.
    CImageList m_restartImages;
    /// The rows' state images, composed of the case state and the current-case marker.
    CImageList m_stateImages;
    CLayeredImageList m_layers;
    bool m_bDragging = false;
    int m_nDragRow = -1;
    int m_nDropRow = -1;
    CString m_strScratch;
    CString m_strRestartFormat;
    CString m_strCaptionFormat;
    CTippedStatic m_statusLine1{1};
    CTippedStatic m_statusLine2{0};
    CMonitorProbeTip m_listTip;
    /// Set by the creation handler when the list tip could not be made.
    bool m_bTipFailed = false;
    bool m_bCreated = false;
};
