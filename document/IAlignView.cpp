// The headless default of the active view that aligns objects: there is none.
#include "document/IAlignView.h"

namespace
{
class CNoAlignView : public IAlignView
{
public:
    int GetActiveViewKind() const override { return -1; }
    void AlignObjects(int, CNodeObj*, const std::vector<CNodeObj*>&) override {}
};
} // namespace

template <> IAlignView& TRegistry<IAlignView>::Headless()
{
    static CNoAlignView none;
    return none;
}
