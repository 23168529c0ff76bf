// IModelExport: what the document's export commands need of the model exchange: the
// preprocessed model written as STL. The model exchange registers it; headless, nothing is
// written.
#pragma once

#include "platform/CString.h"
#include "platform/TRegistry.h"

class CUnitsTable;
class IPreprocModelData;

class IModelExport
{
public:
    /// Writes the model as STL to `path` (binary or ASCII), all in one file or one file per
    /// component and per parametric object, lengths in unit `unitIndex` of the Length
    /// quantity. False with the paths that could not be written in `failedPaths`.
    virtual bool ExportStl(IPreprocModelData& model, const CString& path, bool binary,
                           const CUnitsTable& units, int unitIndex, bool singleFile,
                           CString& failedPaths) = 0;
    /// Writes the IDF board and library files of every PCB object into `folder`, lengths in
    /// the display unit of lengths. False with the files that could not be written in
    /// `failedPaths`; `renamed` names the PCB objects written under another file name.
    virtual bool ExportIdf(IPreprocModelData& model, const CString& folder,
                           const CUnitsTable& units, CString& failedPaths, CString& renamed) = 0;

protected:
    IModelExport() = default;
    IModelExport(const IModelExport&) = default;
    IModelExport& operator=(const IModelExport&) = default;
    ~IModelExport() = default;
};

/// Headless: nothing is written, and the path is reported.
template <> IModelExport& TRegistry<IModelExport>::Headless();
