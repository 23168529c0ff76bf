// IdfBoardOutline: board description in, STL body out.
#include "exchange/model/IdfBoardOutline.h"

#include "exchange/model/CStlImportData.h"
#include "exchange/model/CTarrowConverter.h"
#include "exchange/model/IdfBoardGeometry.h"
#include "exchange/model/StlReader.h"

#include <filesystem>

EIdfOutlineResult ConvertIdfBoardOutline(const CTarrowConverter& converter,
                                         const std::string& folder, const std::string& boardDat,
                                         TarrowProgressCallback progress, CStlImportData& body)
{
    const std::filesystem::path base(folder);
    const std::string datPath = (base / "board.dat").string();
    const std::string stlPath = (base / "stltemp.stl").string();
    if (!WriteBoardDat(datPath, boardDat))
        return EIdfOutlineResult::NotWritten;
    // A file left by an earlier conversion must never pass for this board's outline.
    std::error_code ignored;
    std::filesystem::remove(stlPath, ignored);
    if (std::filesystem::exists(stlPath, ignored))
        return EIdfOutlineResult::NoBody;
    const int result = converter.ConvertBoard(datPath.c_str(), stlPath.c_str(), progress);
    if (result == kBoardCancelled)
        return EIdfOutlineResult::Cancelled;
    if (result != kBoardConverted || !std::filesystem::exists(stlPath, ignored))
        return EIdfOutlineResult::NoBody;
    return ReadStlFile(body, stlPath.c_str()) ? EIdfOutlineResult::Body
                                              : EIdfOutlineResult::NoBody;
}
