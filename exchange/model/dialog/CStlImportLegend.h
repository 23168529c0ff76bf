// CStlImportLegend: the small progress dialog of the import window that names the body being
// read and shows the stages and steps of a body's block approximation; its Cancel is only a
// request that the work confirms when it polls. CStepImportLegend: the "Please Wait..."
// dialog of a STEP conversion; its confirmed Cancel raises the window's cancel byte.
#pragma once

#include "platform/CString.h"
#include "platform/window/CDialog.h"
#include "platform/window/CProgressCtrl.h"

class CStlImportWnd;

class CStlImportLegend : public CDialog
{
    DECLARE_DYNAMIC(CStlImportLegend)

public:
    static constexpr UINT kTemplate = 273;
    static constexpr int IDC_OBJECT = 10697;
    static constexpr int IDC_STAGE = 10690;
    static constexpr int IDC_STATUS = 10742;
    static constexpr int IDC_STAGE_BAR = 10691;
    static constexpr int IDC_STEP_BAR = 10692;

    CStlImportLegend();
    ~CStlImportLegend() override;

    /// Made hidden as a child of the import window.
    BOOL CreateLegend(CWnd* parent);

    /// No pending Cancel, positions 0, the texts loaded again, the status line emptied.
    void Reset();
    void ShowObjectName(const CString& name);
    /// Stores the count and restarts the step bar at 0 of 0..100.
    void SetStageCount(int count);
    void SetStepCount(int count);
    /// The bar at position · 100 / count; a count of 0 leaves the bar where it is.
    void SetStagePos(int position);
    void SetStepPos(int position);
    /// The stage format filled with the stage position, then the text.
    void SetStageText(const CString& text);
    void SetStatusText(const CString& text);
    /// True to go on. A pending Cancel asks "Are you sure?": Yes gives false, No clears the
    /// request and gives true.
    bool ContinueOrCancel();

    bool IsCancelPending() const { return m_cancel != 0; }
    int GetStagePos() const { return m_stagePos; }
    int GetStepPos() const { return m_stepPos; }

    BOOL OnInitDialog() override;
    /// Only asks: the dialog stays open.
    void OnCancel() override;

private:
    void ResetStepBar();

    CProgressCtrl m_stageBar;
    CProgressCtrl m_stepBar;
    int m_stagePos = 0;
    int m_stepPos = 0;
    int m_stageCount = 0;
    int m_stepCount = 0;
    int m_cancel = 0;
    CString m_stageFormat;
    CString m_question;
    CString m_caption;
};

class CStepImportLegend : public CDialog
{
    DECLARE_DYNAMIC(CStepImportLegend)

public:
    static constexpr UINT kTemplate = 492;

    CStepImportLegend();
    ~CStepImportLegend() override;

    /// How often the dialog has the window take the converted parts.
    static constexpr UINT kServeTimer = 1;
    static constexpr UINT kServePeriodMs = 30;

    /// Runs the dialog modal over the window while its conversion goes on (so the window is
    /// disabled and every message is served): a timer has the window take the worker's parts,
    /// and the dialog ends once the conversion is over.
    INT_PTR RunWhileConverting(CStlImportWnd* window);

    BOOL OnInitDialog() override;
    /// Asks "Are you sure?"; Yes raises the window's cancel byte. The dialog stays open.
    void OnCancel() override;
    void OnOK() override {}
    void OnTimer(UINT_PTR id);

protected:
    DECLARE_MESSAGE_MAP()

private:
    CStlImportWnd* m_window = nullptr;
    CString m_question;
    CString m_caption;
};
