// CModelExport: hands the document's preprocessed model to the STL writer.
#include "exchange/model/CModelExport.h"

#include "exchange/model/IdfExport.h"
#include "exchange/model/StlExport.h"

#include "check/CPreprocModelData.h"

#include <ctime>

bool CModelExport::ExportStl(IPreprocModelData& model, const CString& path, bool binary,
                             const CUnitsTable& units, int unitIndex, bool singleFile,
                             CString& failedPaths)
{
    // The writer takes the concrete preprocessed model, so the interface is cast down. For another
    // implementation nothing is written and the whole path is reported as failed.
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

bool CModelExport::ExportIdf(IPreprocModelData& model, const CString& folder,
                             const CUnitsTable& units, CString& failedPaths, CString& renamed)
{
    const auto* data = dynamic_cast<const CPreprocModelData*>(&model);
    if (!data)
    {
        failedPaths = folder;
        return false;
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The leading :: picks the free function; the bare name would find this method instead.
    const TIdfExportResult result = ::ExportIdf(*data, folder.str(), units, local);
    // Ends every item with a line break, so two items give two lines and an empty list gives an
    // empty string.
    const auto lines = [](const std::vector<std::string>& items)
    {
        std::string text;
        for (const std::string& item : items)
            text += item + "\n";
        return CString(text);
    };
    failedPaths = lines(result.failed);
    renamed = lines(result.renamed);
    // Only failed items make the result false; renamed ones are reported through `renamed` and
    // still count as success.
    return result.failed.empty();
}
