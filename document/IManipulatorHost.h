// IManipulatorHost: what the document's drags need of the application: the user's snapping
// switches (to anchor lines, to the snap grid) and the confirmation of a finished move or
// resize. The application registers it at start-up; headless (batch runs, tests of the
// document alone) drags snap to anchor lines, not to the grid, and need no confirmation.
#pragma once

#include "platform/TRegistry.h"

class IManipulatorHost
{
public:
    /// The profile's snap-to-anchor-lines switch.
    virtual bool GetSnapToAnchorLines() const = 0;
    /// The profile's snap-to-grid switch.
    virtual bool GetSnapToGrid() const = 0;
    /// Whether a finished move or resize stands: asks the user when the profile wants it.
    virtual bool ConfirmChangeObject() = 0;

protected:
    IManipulatorHost() = default;
    IManipulatorHost(const IManipulatorHost&) = default;
    IManipulatorHost& operator=(const IManipulatorHost&) = default;
    ~IManipulatorHost() = default;
};

/// Headless: snap to anchor lines only; every change stands.
template <> IManipulatorHost& TRegistry<IManipulatorHost>::Headless();
