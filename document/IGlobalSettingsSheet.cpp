// The headless default of the global settings sheet: none.
#include "document/IGlobalSettingsSheet.h"

namespace
{
class CNoGlobalSettingsSheet : public IGlobalSettingsSheet
{
public:
    CPropertySheet* OpenGlobalSettings(CSorvikDoc*, CWnd*, int) override { return nullptr; }
};
} // namespace

template <> IGlobalSettingsSheet& TRegistry<IGlobalSettingsSheet>::Headless()
{
    static CNoGlobalSettingsSheet none;
    return none;
}
