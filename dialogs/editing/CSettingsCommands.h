// CSettingsCommands: the document commands of the project's settings sheets: Global Settings
// brings the open modeless sheet forward (on the page asked for) or opens one; Solver Settings
// shows the sheet while it runs, or runs a new one modally, OK marking the project modified.
#pragma once

#include "document/IDocCommandSet.h"

class CSettingsCommands : public IDocCommandSet
{
public:
    void Execute(CSorvikDoc& doc, UINT id) override;

private:
    static void OpenGlobalSettings(CSorvikDoc& doc);
    static void RunSolverSettings(CSorvikDoc& doc);
};
