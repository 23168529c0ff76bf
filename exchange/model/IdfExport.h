// The IDF 3.0 export: for every PCB object of the model a board file (".brd": the board
// outline and the placements of its resistor-model components) and a library file (".lib":
// one electrical outline per component with its height and thermal properties).
#pragma once

#include <ctime>
#include <string>
#include <vector>

class CNewPcbObj;
class CPreprocModelData;
class CUnitsTable;

/// The length unit of both files: "THOU" or "MM" by the display unit of lengths ("MM" for any
/// other), and the factor from metres.
struct TIdfExportUnit
{
    std::string name;
    double perMetre = 1000.0;
};
TIdfExportUnit GetIdfExportUnit(const CUnitsTable& units);

/// Writes the two files of one PCB object; each goes to a temporary name first and replaces
/// the old file only when complete. False when either could not be written.
[[nodiscard]] bool WriteIdfFile(CNewPcbObj& pcb, const std::string& boardPath,
                                const std::string& libraryPath, const CUnitsTable& units,
                                const std::tm& when);

/// What an export wrote, what it could not write, and the PCB objects it renamed.
struct TIdfExportResult
{
    std::vector<std::string> written;
    std::vector<std::string> failed;
    std::vector<std::string> renamed;
};

/// Writes the files of every PCB object of the preprocessed model into `folder`, once per
/// object, named after it with path characters replaced; a second object of the same name
/// gets " (2)" and so on.
TIdfExportResult ExportIdf(const CPreprocModelData& model, const std::string& folder,
                           const CUnitsTable& units, const std::tm& when);

/// The file name stem of a PCB object's name: "/", "\" and ":" become "_".
std::string IdfExportFileStem(const std::string& name);
