// The headless default of the Model Check window.
#include "document/IModelCheckWindow.h"

namespace
{
class CNoModelCheckWindow : public IModelCheckWindow
{
public:
    void Open(CSorvikDoc&) override {}
    void Refresh(CSorvikDoc&) override {}
    void ShowCategoryPage(CSorvikDoc&, int, const CString&) override {}
};
} // namespace

template <> IModelCheckWindow& TRegistry<IModelCheckWindow>::Headless()
{
    static CNoModelCheckWindow none;
    return none;
}
