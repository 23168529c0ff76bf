// The headless default of the rack import.
#include "document/IRackImport.h"

#include "model/tree/CGroupObj.h"

namespace
{
class CNoRackImport : public IRackImport
{
public:
    ObjRefHolder<CGroupObj> ImportRacks(const CString&, const CGroupObj*, IModelDocument*,
                                        CString& errorPlace) override
    {
        // Text left from an earlier call would read as an error position, so it is cleared; the
        // empty holder returned next alone signals that nothing was imported.
        errorPlace.Empty();
        return {};
    }
};
} // namespace

template <> IRackImport& TRegistry<IRackImport>::Headless()
{
    static CNoRackImport none;
    return none;
}
