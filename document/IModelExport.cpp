// The headless default of the model export.
#include "document/IModelExport.h"

namespace
{
class CNoModelExport : public IModelExport
{
public:
    bool ExportStl(IPreprocModelData&, const CString& path, bool, const CUnitsTable&, int, bool,
                   CString& failedPaths) override
    {
        // The whole target counts as failed, so a caller that reports `failedPaths` after a false
        // result has a path to name.
        failedPaths = path;
        return false;
    }
    bool ExportIdf(IPreprocModelData&, const CString& folder, const CUnitsTable&,
                   CString& failedPaths, CString&) override
    {
        // The folder stands for the files that would go into it; `renamed` keeps whatever the
        // caller put there.
        failedPaths = folder;
        return false;
    }
};
} // namespace

template <> IModelExport& TRegistry<IModelExport>::Headless()
{
    static CNoModelExport none;
    return none;
}
