// CModelExport: hands the document's preprocessed model to the STL writer.
#include "exchange/model/CModelExport.h"

#include "exchange/model/StlExport.h"

#include "check/CPreprocModelData.h"

bool CModelExport::ExportStl(IPreprocModelData& model, const CString& path, bool binary,
                             const CUnitsTable& units, int unitIndex, bool singleFile,
                             CString& failedPaths)
{
    const auto* data = dynamic_cast<const CPreprocModelData*>(&model);
    if (!data)
    {
        failedPaths = path;
        return false;
    }
    const StlExportResult result =
        ::ExportStl(*data, path.str(), binary, units, unitIndex, singleFile);
    failedPaths = result.failedPaths;
    return result.ok;
}
