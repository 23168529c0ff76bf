// What the XY plot tests share: a plot file whose temperature is linear in space and in time
// over steps of our own times, and a fixture that opens it in a real document.
#pragma once

#include "viewer/document/CPlot3DDoc.h"

#include "tests/platform/TempFolder.h"
#include "tests/viewer/reader/PlotFileSamples.h"

#include "viewer/xyplotdata/CXyPlotMultipleGraphs.h"
#include "viewer/xyplotdata/CXyPlotPoint.h"
#include "viewer/xyplotdata/CXyPlotSingleGraph.h"

#include "external/plotfile/CPlotFileWriter.h"

#include "platform/CScriptedUiService.h"
#include "platform/CStringTable.h"
#include "platform/TRegistry.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace xyplot_test
{

/// T at (x, y, z) and time t in the file of LinearModel: the domain is [0, 1] x [0, 2] x
/// [0, 3] on lines x 0, 0.5, 1; y 0, 1, 2; z 0..3, so that interpolation reproduces it.
inline double LinearT(double x, double y, double z, double t)
{
    return 300.0 + 2.0 * x + 10.0 * y + 100.0 * z + 10.0 * t;
}

/// One variable T (and p = T + 1000) on one grid, one step per time in `times`.
inline TPlotFileModel LinearModel(const std::vector<float>& times)
{
    TPlotFileModel model = plotfile_test::SmallModel();
    model.variables.push_back({"p", "Pressure [Pa]", 3, 0, 3, {0, 0, 0}});
    model.steps.clear();
    for (float t : times)
    {
        TPlotStep step;
        step.time = t;
        step.fields.push_back({1, {{1, plotfile_test::NodeValues(3, 3, 4, 300.0f + 10.0f * t)}}});
        step.fields.push_back({2, {{1, plotfile_test::NodeValues(3, 3, 4, 1300.0f + 10.0f * t)}}});
        model.steps.push_back(step);
    }
    return model;
}

class CXyPlotFixture : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { SetCurrentStringTable("quenvale"); }
    void SetUp() override { m_folder = m_temp.Path(); }

    std::string Write(const TPlotFileModel& model)
    {
        const std::string path = (m_folder / "case.plt").string();
        std::string cause;
        EXPECT_TRUE(CPlotFileWriter::Write(path, model, cause)) << cause;
        return path;
    }
    bool Open(CPlot3DDoc& doc, const TPlotFileModel& model)
    {
        return doc.OpenDocumentFile(Write(model).c_str()) != FALSE;
    }

    TempFolder m_temp{"xyplot"};
    std::filesystem::path m_folder;
    CScriptedUiService m_ui;
    TScopedRegistration<IUiService> m_uiRegistration{m_ui};
};

} // namespace xyplot_test
