// IGlobalSettingsSheet: the modeless sheet of the project's global physics, which the document
// opens from its command. The editing dialogs register the implementation; headless there is
// none and the command opens nothing.
#pragma once

#include "platform/TRegistry.h"

class CPropertySheet;
class CSorvikDoc;
class CWnd;

class IGlobalSettingsSheet
{
public:
    /// Makes the sheet for the document and opens it modeless on `startPage` (-1: the page
    /// the last sheet closed on). Null when its window could not be made.
    virtual CPropertySheet* OpenGlobalSettings(CSorvikDoc* document, CWnd* parent,
                                               int startPage) = 0;

protected:
    IGlobalSettingsSheet() = default;
    IGlobalSettingsSheet(const IGlobalSettingsSheet&) = default;
    IGlobalSettingsSheet& operator=(const IGlobalSettingsSheet&) = default;
    ~IGlobalSettingsSheet() = default;
};

/// Headless: no sheet.
template <> IGlobalSettingsSheet& TRegistry<IGlobalSettingsSheet>::Headless();
