// IdfBoardOutline: the exact board outline of an IDF board through the converter library: the
// board description is written, the converter's board entry turns it into "stltemp.stl", and
// that file is read back as the board's body.
#pragma once

#include "external/tarrow/TarrowEntries.h"

#include "foundation/ObjRefHolder.h"

#include <string>

class CImportObj;
class CStlImportData;
class CTarrowConverter;

enum class EIdfOutlineResult
{
    /// The body was read into the data.
    Body,
    /// No body: no converter, a failed conversion or an unreadable STL file; the board block
    /// stays.
    NoBody,
    /// The progress callback asked to stop.
    Cancelled,
    /// The board description could not be written.
    NotWritten
};

/// Writes `boardDat` as "board.dat" in `folder`, deletes any "stltemp.stl" left there by an
/// earlier conversion, converts and reads the new file (lengths in metres, unit index 2). Safe
/// on a worker thread.
EIdfOutlineResult ConvertIdfBoardOutline(const CTarrowConverter& converter,
                                         const std::string& folder, const std::string& boardDat,
                                         TarrowProgressCallback progress, CStlImportData& body);

/// The imported body "Board outline" of the converted outline, placed at its minimum corner.
ObjRefHolder<CImportObj> MakeIdfBoardOutlineBody(const CStlImportData& body);
