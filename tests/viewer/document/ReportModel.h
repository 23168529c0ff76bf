// ReportModel: a plot file of our own for the report, results-table and find tests: a model
// with an "Enclosure" group (a wall patch) and an "Interior" group of solid blocks, a fan and
// a block with a name full of HTML's special characters, each with its power; the modeller's
// report carried along as given; one or several time steps.
#pragma once

#include "tests/viewer/document/DataCenterModel.h"

#include <string>

namespace plotfile_test
{
/// Names and powers (watts) of the interior's components, in tree order.
struct TReportPart
{
    const char* name;
    int kind;
    double power;
};
inline constexpr TReportPart kReportParts[] = {
    {"Block-A", 1, 2.5},
    {"block-b", 1, 2.0},
    {"Fan-1", 6, 0.0},
    {"<b>&\"x\"", 1, 1.0},
};
/// The power of the enclosure's wall patch.
inline constexpr double kWallPower = 4.0;

inline std::string ReportTreeBlock()
{
    using namespace detail;
    CZuvData* data = nullptr;
    CZuvData::CreateNew(&data);
    CZuvNodeGroup* root = DcGroup(nullptr, "Model", 0);
    CZuvNodeGroup* enclosure = DcGroup(root, "Enclosure", 0);
    CZuvNodeComponent* wall = DcPart(enclosure, "Wall-1", 1, 8);
    wall->SetPower(1, kWallPower);
    CZuvNodeGroup* interior = DcGroup(root, "Interior", 0);
    int link = 2;
    for (const TReportPart& part : kReportParts)
        DcPart(interior, part.name, link++, part.kind)->SetPower(1, part.power);
    data->SetRootObject(root);
    root->Release();
    std::string block;
    data->WriteObject(block);
    data->Release();
    return block;
}

/// The model with `report` embedded and `steps` time steps.
inline TPlotFileModel ReportModelOf(const std::string& report, int steps)
{
    TPlotFileModel model = SmallModel();
    const char* names[] = {"wall", "a", "b", "fan", "special"};
    int link = 1;
    for (const char* name : names)
    {
        TPlotComponentRecord record = Component(0, 1, name);
        record.link = std::to_string(link++);
        record.box = {1, 2, 1, 2, 1, 2};
        record.deviceParamCount = 1;
        model.components.push_back(record);
        model.steps[0].deviceParams.push_back({{2, 300.0f + static_cast<float>(link)}});
    }
    TPlotModelParam heat = Param("Heat Sum", "Power", 0);
    heat.real = 9.5f;
    model.steps[0].params = {heat};
    const TPlotStep first = model.steps[0];
    for (int s = 1; s < steps; ++s)
    {
        TPlotStep next = first;
        next.time = first.time + static_cast<float>(s);
        model.steps.push_back(next);
    }
    model.componentData = ReportTreeBlock();
    model.report = report;
    return model;
}

/// The model's plot file at `path`.
inline bool WriteReportModelFile(const std::string& path, const std::string& report, int steps,
                                 std::string& cause)
{
    return CPlotFileWriter::Write(path, ReportModelOf(report, steps), cause);
}
} // namespace plotfile_test
