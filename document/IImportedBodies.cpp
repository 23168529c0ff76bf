// The headless default of the imported-body objects' services.
#include "document/IImportedBodies.h"

namespace
{
class CNoImportedBodies : public IImportedBodies
{
public:
    bool IsImportedBody(const CNodeObj&) const override { return false; }
    void Regenerate(CNodeObj&, int, int, IProgressReporter&, const CString&) override {}
};
} // namespace

template <> IImportedBodies& TRegistry<IImportedBodies>::Headless()
{
    static CNoImportedBodies none;
    return none;
}
