// The headless default of the material-name lookup.
#include "document/IMaterialNames.h"

namespace
{
class CNoMaterialNames : public IMaterialNames
{
public:
    CString FindGasName(double, double, int, double, double) const override { return {}; }
    CString FindLiquidName(double, double, double, double) const override { return {}; }
};
} // namespace

template <> const IMaterialNames& TRegistry<const IMaterialNames>::Headless()
{
    // A function-local static is built on the first call and lives until the program ends, so the
    // returned reference stays valid for callers.
    static const CNoMaterialNames none;
    return none;
}
