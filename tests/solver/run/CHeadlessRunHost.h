// The run host of the solver runs' tests: no window, no boxes, no documents; only the run
// folder it is made with.
#pragma once

#include "solver/run/ISolverRunHost.h"

/// A host without a window: only the run folder matters to the runs of these tests.
class CHeadlessRunHost : public ISolverRunHost
{
public:
    explicit CHeadlessRunHost(const CString& runFolder) : m_runFolder(runFolder) {}

    CString GetRunFolder() const override { return m_runFolder; }
    CString GetSolverProgram(bool) const override { return CString(); }
    bool IsQuietRun() const override { return true; }
    bool IsStudyRunning() const override { return false; }
    bool IsBatchRunning() const override { return false; }
    bool KeepsRunCopy() const override { return false; }
    TSolverInputOptions GetSolverInputOptions() const override { return {}; }
    int ShowMessage(const CString&, UINT) override { return 0; }
    void AppendLog(const CString&) override {}
    void UpdateSupportPackage(const CString&, bool) override {}
    const CString& GetStatusText(int) const override { return m_runFolder; }
    bool StartViewer(const CString&) override { return false; }
    CSorvikDoc* GetRunDocument() const override { return nullptr; }
    void SetRunDocument(CSorvikDoc*) override {}
    CSorvikDoc* GetCurrentDocument() const override { return nullptr; }
    void ShowRunFollowed() override {}
    void ShowRunUnfollowed() override {}
    void CountRun() override {}
    void OnBatchCaseEnded(int, bool, const CString&, LPARAM) override {}
    void OnRunEnded(int, int) override {}

private:
    CString m_runFolder;
};
