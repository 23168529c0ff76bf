// Helper of the function table tests: a table of the given points, built through its JSON
// reader, which takes them in the order given.
#pragma once

#include "foundation/CPieceLinearFunc.h"
#include "foundation/ObjRefHolder.h"

#include <nlohmann/json.hpp>

#include <initializer_list>

inline ObjRefHolder<CPieceLinearFunc>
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
