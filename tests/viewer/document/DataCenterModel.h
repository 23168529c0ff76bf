// DataCenterModel: a plot file of a small data hall of our own, with the component-data block
// the component-data library writes: a CRAC inside a plain group, a rack holding another rack,
// two floor tiles, the floor's leakage and two boards with resistor components. The rack's
// hottest outlet is 0.5 C, a real temperature below 1 in the display unit. Two time steps;
// the second doubles every flow.
#pragma once

#include "tests/viewer/reader/PlotFileSamples.h"

#include "external/plotfile/CPlotFileWriter.h"
#include "external/zuvdata/CZuvData.h"

#include <string>
#include <utility>
#include <vector>

namespace plotfile_test
{
/// Component-data kinds of the equipment.
inline constexpr int kDcCracKind = 46;
inline constexpr int kDcRackKind = 48;
inline constexpr int kDcTileKind = 49;
inline constexpr int kDcBoardKind = 27;
inline constexpr int kDcResistorKind = 38;

namespace detail
{
inline CZuvNodeGroup* DcGroup(CZuvNodeGroup* parent, const char* name, int kind)
{
    CZuvNodeGroup* group = nullptr;
    CZuvNodeGroup::CreateNew(&group);
    group->SetNodeInfo(name, "", kind, 1, false);
    if (parent)
    {
        parent->AppendNode(group);
        group->Release();
    }
    return group;
}

inline CZuvNodeComponent* DcPart(CZuvNodeGroup* parent, const char* name, int link,
                                 int kind = 10)
{
    CZuvNodeComponent* node = nullptr;
    CZuvNodeComponent::CreateNew(&node);
    node->SetNodeInfo(name, "", kind, 1, false);
    node->SetLinkId(link);
    parent->AppendNode(node);
    node->Release();
    return node;
}
} // namespace detail

/// The component-data block of the hall; `chipName` names the first resistor.
inline std::string DataCenterBlock(const char* chipName = "U1")
{
    using namespace detail;
    CZuvData* data = nullptr;
    CZuvData::CreateNew(&data);
    CZuvNodeGroup* root = DcGroup(nullptr, "Model", 0);
    CZuvNodeGroup* hall = DcGroup(root, "Hall", 0);
    CZuvNodeGroup* crac = DcGroup(hall, "CRAC-1", kDcCracKind);
    DcPart(crac, "Inlet-1", 1);
    DcPart(crac, "Outlet-1", 2);
    CZuvNodeGroup* rack = DcGroup(root, "Rack-A", kDcRackKind);
    rack->SetMaxTemperature(300.0);
    DcPart(rack, "Inlet-1", 3);
    DcPart(rack, "Outlet-1", 4);
    CZuvNodeGroup* inner = DcGroup(rack, "Rack-B", kDcRackKind);
    DcPart(inner, "Outlet-1", 5);
    CZuvNodeGroup* tile = DcGroup(root, "Tile-1", kDcTileKind);
    DcPart(tile, "Grille", 6);
    CZuvNodeGroup* tile2 = DcGroup(root, "Tile-2", kDcTileKind);
    DcPart(tile2, "Grille", 11);
    DcPart(root, "Floor", 7);
    CZuvNodeGroup* board = DcGroup(root, "Board-1", kDcBoardKind);
    DcPart(board, "Board", 8, 3);
    CZuvNodeComponent* chip = DcPart(board, chipName, 9, kDcResistorKind);
    chip->SetPower(1, 1.5);
    DcPart(board, "U2", 10, kDcResistorKind);
    CZuvNodeGroup* board2 = DcGroup(root, "Board-2", kDcBoardKind);
    DcPart(board2, "R1", 12, kDcResistorKind);
    data->SetRootObject(root);
    root->Release();
    std::string block;
    data->WriteObject(block);
    data->Release();
    return block;
}

/// The hall's plot file at `path`; false with `cause` when it cannot be written.
inline bool WriteDataCenterFile(const std::string& path, std::string& cause,
                                const char* chipName = "U1")
{
    TPlotFileModel model = SmallModel();
    // Parts in link order, each with its values of step 0 (code, value).
    const std::vector<std::pair<const char*, std::vector<TPlotDeviceRecord>>> parts = {
        {"crac in", {{3, 303.15f}}},
        {"crac out", {{3, 293.15f}, {13, -2.4f}}},
        {"rack in", {{3, 298.0f}, {2, 305.0f}}},
        {"rack out", {{3, 308.0f}, {2, 273.65f}, {13, 0.6f}}},
        {"inner out", {{13, 0.0f}}},
        {"grille", {{13, -0.36f}, {3, 291.0f}, {10, 5.0f}}},
        {"floor", {{14, 0.05f}}},
        {"board", {}},
        {"chip 1", {{1, 300.0f}, {2, 330.0f}, {3, 310.0f}, {31, 320.0f}, {34, 2.0f}, {63, 305.0f}}},
        {"chip 2", {{2, 340.0f}}},
        {"grille 2", {{13, -0.6f}, {3, 293.0f}, {10, 6.0f}}},
        {"chip 3", {{2, 350.0f}}},
    };
    TPlotStep first = model.steps[0];
    TPlotStep second = first;
    second.time = 1.5f;
    int link = 1;
    for (const auto& [name, values] : parts)
    {
        TPlotComponentRecord record = Component(6, 1, name);
        record.link = std::to_string(link++);
        record.deviceParamCount = static_cast<std::int32_t>(values.size());
        model.components.push_back(record);
        first.deviceParams.push_back(values);
        std::vector<TPlotDeviceRecord> doubled = values;
        for (TPlotDeviceRecord& value : doubled)
            if (value.code == 13)
                value.value *= 2.0f;
        second.deviceParams.push_back(doubled);
    }
    model.steps = {first, second};
    model.componentData = DataCenterBlock(chipName);
    return CPlotFileWriter::Write(path, model, cause);
}
} // namespace plotfile_test
