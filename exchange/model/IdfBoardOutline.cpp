// IdfBoardOutline: board description in, STL body out.
#include "exchange/model/IdfBoardOutline.h"

#include "exchange/model/CStlImportData.h"
#include "exchange/model/CTarrowConverter.h"
#include "exchange/model/IdfBoardGeometry.h"
#include "exchange/model/ImportToModel.h"
#include "exchange/model/StlReader.h"
#include "exchange/model/StlTypes.h"

#include "objects/parametric/CImportObj.h"

#include <filesystem>

namespace
{
/// The converter writes metres.
constexpr int kMetreUnitIndex = 2;
} // namespace

// The steps depend on each other: the converter reads the file written first, and `body` is filled
// only by the last step, so it counts only when the result is Body.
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
    // If the old file cannot be deleted, it would look just like a fresh result, so no conversion
    // is started.
    if (std::filesystem::exists(stlPath, ignored))
        return EIdfOutlineResult::NoBody;
    const int result = converter.ConvertBoard(datPath.c_str(), stlPath.c_str(), progress);
    if (result == kBoardCancelled)
        return EIdfOutlineResult::Cancelled;
    // The success code alone is not enough; the STL file must also exist before it is read.
    if (result != kBoardConverted || !std::filesystem::exists(stlPath, ignored))
        return EIdfOutlineResult::NoBody;
    if (!ReadStlFile(body, stlPath.c_str()))
        return EIdfOutlineResult::NoBody;
    // An STL file carries no length unit, so the unit is set here after reading.
    body.m_unitIndex = kMetreUnitIndex;
    return EIdfOutlineResult::Body;
}

ObjRefHolder<CImportObj> MakeIdfBoardOutlineBody(const CStlImportData& data)
{
    CStlObject body;
    body.SetFromData(data);
    body.m_importType = kStlDetailedSolid;
    // The lengths pass through the identity function unchanged, and the data's minimum corner
    // becomes the object's position.
    ObjRefHolder<CImportObj> object = MakeImportedBodyObject(
        data, body, [](double v) { return v; }, {data.m_min[0], data.m_min[1], data.m_min[2]});
    object->SetName("Board outline");
    return object;
}
