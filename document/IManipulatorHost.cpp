// The headless default of the drags' way to the application.
#include "document/IManipulatorHost.h"

namespace
{
class CHeadlessManipulatorHost : public IManipulatorHost
{
public:
    bool GetSnapToAnchorLines() const override { return true; }
    bool GetSnapToGrid() const override { return false; }
    bool ConfirmChangeObject() override { return true; }
};
} // namespace

template <> IManipulatorHost& TRegistry<IManipulatorHost>::Headless()
{
    static CHeadlessManipulatorHost headless;
    return headless;
}
