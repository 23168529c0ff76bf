// ISolverSettingsSheet: the modal sheet of the project's solver settings, which the document
// runs from its command. The editing dialogs register the implementation; headless there is
// none and the command opens nothing.
#pragma once

#include "platform/TRegistry.h"

#include <memory>

class CPropertySheet;
class CSorvikDoc;
class CWnd;

class ISolverSettingsSheet
{
public:
    /// Makes the sheet for the document, not yet shown, to start on `startPage` (-1: the page
    /// the last sheet closed on); null when there is none to make. The document runs it
    /// modally and deletes it.
    virtual std::unique_ptr<CPropertySheet> CreateSolverSettings(CSorvikDoc* document,
                                                                 CWnd* parent, int startPage) = 0;

protected:
    ISolverSettingsSheet() = default;
    ISolverSettingsSheet(const ISolverSettingsSheet&) = default;
    ISolverSettingsSheet& operator=(const ISolverSettingsSheet&) = default;
    ~ISolverSettingsSheet() = default;
};

/// Headless: no sheet.
template <> ISolverSettingsSheet& TRegistry<ISolverSettingsSheet>::Headless();
