// CProgressDlg: the viewer's modeless progress window (a message line, a bar and "Cancel"),
// polled by long work on the user-interface thread: reading a plot file among them. Cancel
// only raises a flag; the work sees it at its next poll and then destroys the window.
#pragma once

#include "viewer/document/IPlotProgressHost.h"

#include "viewer/reader/IPlotLoadProgress.h"

#include "platform/window/CDialog.h"
#include "platform/window/CProgressCtrl.h"

class CProgressDlg : public CDialog, public IPlotLoadProgress
{
    DECLARE_DYNAMIC(CProgressDlg)

public:
    static constexpr UINT kTemplateId = 141;
    static constexpr int kMessageId = 1137;
    static constexpr int kBarId = 1136;

    CProgressDlg() = default;
    ~CProgressDlg() override;

    /// Makes the window from its template as a modeless window; the caller shows it.
    BOOL Create(CWnd* parent);
    BOOL OnInitDialog() override;
    /// "Cancel" and Escape: the work stops at its next poll.
    void OnCancel() override;

    /// Loads string `id` into the message line.
    void SetMessage(UINT id);
    /// The bar at current x 100 / total (0 for a total that is not positive).
    void SetProgress(int current, int total);
    /// 0 once Cancel was pressed (and the press is forgotten), else 1.
    int PumpMessages();
    int GetBarPosition() const;

    // As the plot-file reader's progress.
    void SetText(const CString& text) override;
    bool SetPercent(int percent) override;

private:
    int m_cancel = 0;
    CProgressCtrl m_bar;
};

/// Shows a CProgressDlg while a plot file loads.
class CPlotProgressHost : public IPlotProgressHost
{
public:
    std::unique_ptr<IPlotLoadProgress> ShowLoadProgress() override;
};
