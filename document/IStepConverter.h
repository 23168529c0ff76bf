// IStepConverter: what the document's STEP commands need of the model exchange: the model
// described to the STEP converter library, which writes the file. Registered only while the
// library is loaded with its export entries; without it the STEP commands are disabled.
#pragma once

#include "platform/CString.h"
#include "platform/TRegistry.h"

class CUnitsTable;
class IPreprocModelData;

/// The texts the STEP file's header and name carry.
struct TStepExportTexts
{
    CString author;
    CString company;
    /// The project's name ("Untitled" for a new project) and its file extension.
    CString projectName;
    CString projectExtension;
};

class IStepConverter
{
public:
    /// Describes the model to the converter, which writes the STEP file at `path` with lengths
    /// in unit `unitIndex` of the Length quantity. The converter reports nothing back.
    virtual void ExportStep(IPreprocModelData& model, const CString& path,
                            const CUnitsTable& units, int unitIndex,
                            const TStepExportTexts& texts) = 0;

protected:
    IStepConverter() = default;
    IStepConverter(const IStepConverter&) = default;
    IStepConverter& operator=(const IStepConverter&) = default;
    ~IStepConverter() = default;
};

/// Headless: nothing is written.
template <> IStepConverter& TRegistry<IStepConverter>::Headless();
