// Helper of the function table tests: the table is filled through its JSON reader, as a file
// would fill it.
#include "PieceLinearFuncTestTables.h"

#include <nlohmann/json.hpp>

ObjRefHolder<CPieceLinearFunc>
MakePieceLinearFunc(std::initializer_list<CPieceLinearFunc::TPoint> points)
{
    ObjRefHolder<CPieceLinearFunc> func(new CPieceLinearFunc);
    nlohmann::json j = {{"Argument", nlohmann::json::array()}, {"Value", nlohmann::json::array()}};
    for (const CPieceLinearFunc::TPoint& p : points)
    {
        j["Argument"].push_back(p.argument);
        j["Value"].push_back(p.value);
    }
    func->FromJson(j);
    return func;
}
