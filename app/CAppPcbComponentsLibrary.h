// CAppPcbComponentsLibrary: the application's PCB components library file for the library
// dialog: its types, path and modified flag, and the file commands its manager runs.
#pragma once

#include "dialogs/pcb/IPcbComponentsLibrary.h"

class CAppPcbComponentsLibrary : public IPcbComponentsLibrary
{
public:
    CPcbCompsContainer* GetTypes() override;
    CString GetPath() override;
    void SetModified() override;
    bool IsCommandEnabled(UINT id) override;
    void RunCommand(UINT id, CWnd* parent) override;
};
