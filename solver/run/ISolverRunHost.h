// ISolverRunHost: what a solver run needs of the application that owns it: the program's run
// folder and solver programs, whether runs go without boxes and what drives them, the user's
// options, the boxes and the session log, the support package, the document the run follows,
// the convergence window, the end of a run on the user-interface thread and the end of a batch
// case. The application implements it and hands it to its run objects.
#pragma once

#include "document/DocumentParts.h"

#include "platform/CString.h"
#include "platform/window/WinTypes.h"

#include <cstdint>

class CSorvikDoc;

class ISolverRunHost
{
public:
    virtual ~ISolverRunHost() = default;

    /// The folder of the local runs, ending in a separator; empty when there is none.
    virtual CString GetRunFolder() const = 0;
    /// The solver program of the precision; empty when it was not found.
    virtual CString GetSolverProgram(bool doublePrecision) const = 0;
    /// Whether runs go without boxes now (a batch queue or a study drives them).
    virtual bool IsQuietRun() const = 0;
    /// Whether a study drives the runs: it shows their convergence itself.
    virtual bool IsStudyRunning() const = 0;
    /// Whether a batch of the queue drives the runs: their ends go to it.
    virtual bool IsBatchRunning() const = 0;
    /// Whether the user's options save a copy of the project for each run.
    virtual bool KeepsRunCopy() const = 0;
    /// What the input sets are written with now.
    virtual TSolverInputOptions GetSolverInputOptions() const = 0;

    /// Shows a box; its answer.
    virtual int ShowMessage(const CString& text, UINT type) = 0;
    virtual void AppendLog(const CString& text) = 0;
    /// Takes a file into the support package of its project.
    virtual void UpdateSupportPackage(const CString& path, bool numbered) = 0;
    /// A text of the solver's status lines and end reports, by its place.
    virtual const CString& GetStatusText(int index) const = 0;
    /// Hands a results file to the viewer.
    virtual bool StartViewer(const CString& path) = 0;

    /// The document the application follows a run of; the project shown now.
    virtual CSorvikDoc* GetRunDocument() const = 0;
    virtual void SetRunDocument(CSorvikDoc* document) = 0;
    virtual CSorvikDoc* GetCurrentDocument() const = 0;
    /// A local run is followed: the convergence window shows it.
    virtual void ShowRunFollowed() = 0;
    /// A run is not followed while it goes (a case of a network batch, read at its end): the
    /// convergence window is hidden.
    virtual void ShowRunUnfollowed() = 0;
    /// A local run started, for the usage statistics.
    virtual void CountRun() = 0;
    /// A case of the batch ended: its index, whether it converged, the solver's status line
    /// and the event value of the end.
    virtual void OnBatchCaseEnded(int index, bool converged, const CString& statusLine,
                                  LPARAM event) = 0;
    /// A study's case is about to run: its objective request goes to `path`; false when it
    /// could not be written.
    virtual bool WriteStudyRequest(CSorvikDoc& document, const CString& path)
    {
        (void)document;
        (void)path;
        return true;
    }
    /// A study's case ended: `converged` as the status line tells, `caseIndex` -1 for the
    /// local run.
    virtual void OnStudyCaseEnded(bool converged, int caseIndex)
    {
        (void)converged;
        (void)caseIndex;
    }
    /// The server a study gave the case about to run: its slot number, or 0 when the case
    /// runs here.
    virtual std::uint64_t GetStudyCaseSlot(CSorvikDoc& document) const
    {
        (void)document;
        return 0;
    }
    /// A study's case on a server ended: its results, objective answer and residual records
    /// are in place, its server given back; `slot` names the server it had.
    virtual void OnStudyServerCaseEnded(bool converged, std::uint64_t slot)
    {
        (void)converged;
        (void)slot;
    }
    /// A study's case given to a server could not go up or start there (the log says why);
    /// its server is given back. `slot` names the server it had.
    virtual void OnStudyServerCaseFailed(std::uint64_t slot) { (void)slot; }
    /// The end of a run, told on the user-interface thread: `caseIndex` 0 for a local run, the
    /// case's index for a case of a network batch; `code` the starter's end code.
    virtual void OnRunEnded(int caseIndex, int code) = 0;
};
