// IViewStates: the cameras of the view panels, which the document keeps in configuration
// files apart from the project. The views live above the document, so the window layer
// registers this at start-up; without it a file holds eight empty states and reading one
// changes no view.
#pragma once

#include "platform/CObject.h"

#include <memory>
#include <vector>

class CSorvikDoc;

using ViewStateList = std::vector<std::unique_ptr<CObject>>;

class IViewStates
{
public:
    virtual ~IViewStates() = default;
    /// The states of panels 0 to 3 of the main frame, then of panels 0 to 3 of the second
    /// frame: new view-state objects, an empty one for a panel without a view or a frame that
    /// is not open. The caller stores exactly the first eight, making empty ones for any
    /// missing.
    virtual void SaveViewStates(const CSorvikDoc& document, ViewStateList& states) = 0;
    /// Applies the states read (eight, or fewer when the file ended early): each panel's view
    /// takes the first of its frame's four states whose view kind is its own.
    virtual void RestoreViewStates(CSorvikDoc& document, const ViewStateList& states) = 0;
};

/// Registers the panels' states (non-owning); null for none. Returns the one before.
IViewStates* SetViewStates(IViewStates* states);
IViewStates* GetViewStates();
