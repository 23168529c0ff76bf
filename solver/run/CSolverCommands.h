// CSolverCommands: the document commands of the solver runs: Start/Stop and Restart/Stop, the
// writing of the solver input set and of the project report, and Start viewer. A run goes
// through CRunPreparation; the running image on the toolbar button and the update rules stay
// with the document's rule table.
#pragma once

#include "document/IDocCommandSet.h"

class CSolverCommands : public IDocCommandSet
{
public:
    void Execute(CSorvikDoc& doc, UINT id) override;

    /// Start/Stop and Restart/Stop: a running solver is asked to stop; otherwise a run starts.
    static void StartOrStop(CSorvikDoc& doc, UINT id);
    /// Writes the solver input set, the report and the picture under a name the user picks.
    static void WriteSolverFiles(CSorvikDoc& doc);
    /// Writes the project report where and in the form the user chooses.
    static void WriteReportFile(CSorvikDoc& doc);
    /// Hands the project's plot file (CSorvikDoc::GetViewerPlotPath) to the viewer.
    static void StartViewer(CSorvikDoc& doc);
};
