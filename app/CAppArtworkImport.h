// CAppArtworkImport: the application's board artwork import for the PCB layers panel: the
// artwork import dialog run modally, its chosen layers measured and handed over with their
// entities.
#pragma once

#include "dialogs/pcb/IArtworkImport.h"

class CAppArtworkImport : public IArtworkImport
{
public:
    bool IsAvailable() const override { return true; }
    bool RunImport(CWnd* parent, IModelDocument* document, TArtworkImport& result) override;

private:
    /// The artwork file opened last in this run.
    CString m_lastPath;
};
