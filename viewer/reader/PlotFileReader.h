// PlotFileReader: reads a solver's plot file into a CPlotFileData: the header, the variables,
// the grid tree, the components with their meshes, the component-data block, the project
// report and the time steps. Every count the file gives is checked against the bytes left
// before anything is allocated for it.
#pragma once

#include <cstdint>
#include <string>

class CArchive;
class CPlotFileData;
class CPlotFileHeader;
class CScalarFieldContainer;
class CString;

/// Reads a whole plot file from a loading archive into `data`, which the caller cleared.
/// A damaged file, a file cut short before its first whole step included, is reported (one
/// message; none when the user cancelled) and ends the load with CUserException. A file cut short inside a later time step keeps the steps before it.
void LoadPlotFile(CPlotFileData& data, CArchive& archive);

/// LoadPlotFile without the message: a damaged file throws its EPltBinaryException, a file
/// cut short in the header, the sections or the first step CArchiveException.
void ReadPlotFile(CPlotFileData& data, CArchive& archive);

/// Opens the file at `path` and loads it into `data` (cleared first), remembering the path
/// and the file's modification time. False, `data` cleared, when the file cannot be opened or
/// read (a damaged file was reported).
[[nodiscard]] bool OpenPlotFile(CPlotFileData& data, const std::string& path);

/// Reads the step at the archive's position whose index is the header's step being read:
/// its model parameters, fields, surface values, device parameters and monitor points become
/// the data's current ones. A step beyond the step list is appended to it.
void ReadTimeStep(CPlotFileData& data, CArchive& archive, CPlotFileHeader& header,
                  bool resetRanges);

/// A string: a 32-bit count, the Windows-1252 bytes, padding to a multiple of four.
void ReadPltString(CArchive& archive, CString& text);
void ReadPltInt(CArchive& archive, std::int32_t& value);
