// CAppManipulatorHost: the application's side of the document's drags: the snapping switches
// of the user profile and the Confirm Move/Size question. It finds the running application
// object when asked, so that it can be registered before that object is complete.
#pragma once

#include "document/IManipulatorHost.h"

class CAppManipulatorHost : public IManipulatorHost
{
public:
    bool GetSnapToAnchorLines() const override;
    bool GetSnapToGrid() const override;
    bool ConfirmChangeObject() override;
};
