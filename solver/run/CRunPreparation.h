// CRunPreparation: what every solver run of a project passes through before it starts: the
// modified texture libraries offered for saving, the restart file, the emissivities, the grids
// and elements, the model check, and the disk and memory estimates; then the run starts or the
// input set is written. Why a check stopped the run stays with the document (its run-check
// code), where the batch queue and the studies read it.
#pragma once

#include "platform/CString.h"
#include "platform/window/WinTypes.h"

class CSorvikDoc;
struct TSolverElementsEstimate;
struct TSolverInputResult;

/// Why the last pre-run check stopped or warned (CDocRunState::GetRunCheckResult).
enum ERunCheck
{
    kRunCheckNone = 0,
    kRunCheckWarnings = 1,
    kRunCheckDiskSpace = 2,
    kRunCheckMemory = 3,
    kRunCheckConflicts = 4,
    kRunCheckRadiationModel = 5,
};

class CRunPreparation
{
public:
    /// Prepares and starts a run (restart with the given restart file, or one the user picks
    /// when it is null); 1 when the run started.
    static int RunSolver(CSorvikDoc& doc, int restart, const char* restartFile);
    /// The same preparation; then, with a base name, writes the solver input set under it
    /// (1 when every file was written), or without one starts a run.
    static int WriteSolverInputFiles(CSorvikDoc& doc, const char* baseName);
    /// Keeps what the writing of an input set computed: the run's start time (when the run
    /// had none yet) and each monitor probe's place in the probe list.
    static void KeepSolverInputResult(CSorvikDoc& doc, const TSolverInputResult& result);
    /// The model check before a run; 0 to stop it.
    static int CheckModelBeforeRun(CSorvikDoc& doc, int silent);
    /// Brings the solver elements up to date and estimates the disk space and memory of the
    /// run; 0 to stop it.
    static int CheckResourcesBeforeRun(CSorvikDoc& doc, int silent);
    /// The disk and memory checks on the grids' answer; 0 to stop the run.
    static int CheckRunResources(CSorvikDoc& doc, const TSolverElementsEstimate& estimate,
                                 int silent);
    /// The text of the document's run-check code; false, the text untouched, for 0 or an
    /// unknown code.
    static BOOL GetRunFailureText(const CSorvikDoc& doc, CString& text);
    /// Offers to save the modified texture libraries the model uses; false to stop.
    static bool SaveModifiedTextureLibraries(CSorvikDoc& doc);
    /// Writes the project report (kind 0 HTML, 1 XML); false when it was not written. An
    /// empty path writes the report settings' file in their kind.
    static bool WriteProjectReport(CSorvikDoc& doc, const CString& path, int kind);
};
