// The STEP export of a model: every component described to the converter library as a simple
// solid by its corner points, pieces grouped into parts and members into parametric objects,
// each with a name and a colour; the library builds the solids and writes the file.
#pragma once

#include "external/tarrow/TarrowEntries.h"

#include <string>

class CNodeObj;
class CPreprocModelData;
class CPreprocObj;
class CSharedLibrary;
class CUnitsTable;

/// The library's export entries: the seven it must have, and the unit entry it may have.
struct TStepExportEntries
{
    TarrowExportBeginFn begin = nullptr;
    TarrowExportProcessObjectFn processObject = nullptr;
    TarrowExportPartBeginFn partBegin = nullptr;
    TarrowExportPartEndFn partEnd = nullptr;
    TarrowExportParamBeginFn paramBegin = nullptr;
    TarrowExportParamEndFn paramEnd = nullptr;
    TarrowExportEndFn end = nullptr;
    /// Optional: without it the file is written in millimetres whatever the unit chosen.
    TarrowExportSetUnitFn setUnit = nullptr;
};

/// Looks the entries up by name; false when the library is not loaded or one of the seven is
/// missing.
bool FindStepExportEntries(CSharedLibrary* library, TStepExportEntries& entries);

/// What the export needs of the document besides the model.
struct TStepExportJob
{
    std::string path;
    int unitIndex = 0;
    std::string author;
    std::string company;
    /// The project's title ("Untitled" for a new project) and its file extension.
    std::string projectName;
    std::string projectExtension;
};

/// Describes the model to the library: Begin, the components outside parametric objects, each
/// parametric object between its Begin and End, then End with the path and header texts.
void ExportStep(const CPreprocModelData& model, const TStepExportJob& job,
                const CUnitsTable& units, const TStepExportEntries& entries);

/// Describes one component: nothing for the enclosure's sides, cutouts and records without a
/// node; one solid, or a part of one solid per box piece.
void ExportStepObject(const CPreprocObj& record, const CUnitsTable& units, int unitIndex,
                      const CNodeObj* packageRoot, const TStepExportEntries& entries,
                      int inParametric);
