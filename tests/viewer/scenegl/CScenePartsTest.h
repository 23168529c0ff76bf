// CScenePartsTest: a suite whose cases draw component parts of a small grid (X 0 1 2, Y 0 1 2,
// Z 0 1 2 3) under the scene matrix of its domain, which maps it onto the cube -1..1.
#pragma once

#include "viewer/fields/CDeviceParamTable.h"
#include "viewer/fields/CGrid.h"
#include "viewer/fields/CPlotDocContext.h"
#include "viewer/fields/TMatrix4x4.h"

#include "tests/viewer/fields/GridTestSupport.h"
#include "tests/viewer/scenegl/SceneTestSupport.h"

#include "platform/CStringTable.h"

#include <memory>

namespace scene_test
{
class CScenePartsTest : public CScenePictureTest
{
protected:
    static void SetUpTestSuite()
    {
        CScenePictureTest::SetUpTestSuite();
        SetCurrentStringTable("quenvale");
    }
    void SetUp() override
    {
        CScenePictureTest::SetUp();
        root = MakeGrid({0, 1, 2}, {0, 1, 2}, {0, 1, 2, 3});
        catalogue.Build();
        context.m_catalogue = &catalogue;
        const double domain[6] = {0, 0, 0, 2, 2, 3};
        scene.MapBoxToUnitCube(domain);
    }

    std::unique_ptr<CGrid> root;
    CDeviceParamTable catalogue;
    CPlotDocContext context;
    TMatrix4x4 scene;
};
} // namespace scene_test
