// CModelExport: the document's model export, answered by the STL writer.
#pragma once

#include "document/IModelExport.h"

class CModelExport : public IModelExport
{
public:
    bool ExportStl(IPreprocModelData& model, const CString& path, bool binary,
                   const CUnitsTable& units, int unitIndex, bool singleFile,
                   CString& failedPaths) override;
    bool ExportIdf(IPreprocModelData& model, const CString& folder, const CUnitsTable& units,
                   CString& failedPaths, CString& renamed) override;
};
