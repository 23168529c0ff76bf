// CAppSolverRunHost: the application's side of its solver run objects: the private run folder
// and the solver programs beside the program, the batch queue's and the study's state, the
// profile's run-copy option, the boxes and the session log, the solver's status texts, the
// support package, the run document, the convergence window and the end message of the main
// window.
#pragma once

#include "solver/run/ISolverRunHost.h"

#include <array>

class CAppObj;

class CAppSolverRunHost : public ISolverRunHost
{
public:
    /// The solver's status and report texts, in the order the run code reads them.
    static constexpr int kStatusTexts = 10;

    explicit CAppSolverRunHost(CAppObj& app) : m_app(app) {}

    /// Loads the status and report texts from the string table (at start-up).
    void LoadStatusTexts();

    CString GetRunFolder() const override;
    CString GetSolverProgram(bool doublePrecision) const override;
    bool IsQuietRun() const override;
    bool IsStudyRunning() const override;
    bool IsBatchRunning() const override;
    bool KeepsRunCopy() const override;
    TSolverInputOptions GetSolverInputOptions() const override;
    int ShowMessage(const CString& text, UINT type) override;
    void AppendLog(const CString& text) override;
    void UpdateSupportPackage(const CString& path, bool numbered) override;
    const CString& GetStatusText(int index) const override;
    bool StartViewer(const CString& path) override;
    CSorvikDoc* GetRunDocument() const override;
    void SetRunDocument(CSorvikDoc* document) override;
    CSorvikDoc* GetCurrentDocument() const override;
    void ShowRunFollowed() override;
    void ShowRunUnfollowed() override;
    void CountRun() override;
    void OnBatchCaseEnded(int index, bool converged, const CString& statusLine,
                          LPARAM event) override;
    bool WriteStudyRequest(CSorvikDoc& document, const CString& path) override;
    void OnStudyCaseEnded(bool converged, int caseIndex) override;
    std::uint64_t GetStudyCaseSlot(CSorvikDoc& document) const override;
    void OnStudyServerCaseEnded(bool converged, std::uint64_t slot) override;
    void OnStudyServerCaseFailed(std::uint64_t slot) override;
    void OnRunEnded(int caseIndex, int code) override;

private:
    CAppObj& m_app;
    std::array<CString, kStatusTexts> m_statusTexts;
};
