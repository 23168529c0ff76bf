// CStudyDialogs: the studies' dialogs that the document's commands open, registered by the
// application as the document's IStudyDialogs.
#pragma once

#include "document/IStudyDialogs.h"

class CCmdParameter;

class CStudyDialogs : public IStudyDialogs
{
public:
    /// The user parameters dialog in library mode, with Close only.
    bool RunParametersLibrary(CSorvikDoc& document, CWnd* parent) override;

    /// The user parameters dialog in select mode, for a dialog that binds a parameter to a
    /// property: `current` is preselected, the chosen parameter must be of `requiredType` (a
    /// quantity index, -1 for none). The chosen parameter, or null when the user closed it.
    static CCmdParameter* ChooseParameter(CSorvikDoc& document, CWnd* parent, int requiredType,
                                          CCmdParameter* current);
};
