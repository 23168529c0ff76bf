// The headless default of the solver settings sheet: none.
#include "document/ISolverSettingsSheet.h"

#include "platform/window/CPropertySheet.h"

namespace
{
class CNoSolverSettingsSheet : public ISolverSettingsSheet
{
public:
    std::unique_ptr<CPropertySheet> CreateSolverSettings(CSorvikDoc*, CWnd*, int) override
    {
        return nullptr;
    }
};
} // namespace

template <> ISolverSettingsSheet& TRegistry<ISolverSettingsSheet>::Headless()
{
    static CNoSolverSettingsSheet none;
    return none;
}
