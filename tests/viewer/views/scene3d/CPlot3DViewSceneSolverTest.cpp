// The 3-D view on a result of the stand-in solver (a block giving off 1 W in the middle of a
// closed metre cube): the block where its box is, coloured by the temperatures of its
// surface, the enclosure a wireframe round it.
#include "tests/external/solver/SolverTestModels.h"

#include "external/solver/exchange/SolverStatus.h"
#include "external/solver/run/TSolverRun.h"

#include "tests/viewer/views/scene3d/Scene3DTestSupport.h"

#include "viewer/treenodes/CObjManComp.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <sstream>

using namespace scene3d_test;

TEST_F(CScene3DTest, TheStandInSolversBlockIsColouredByItsSurfaceTemperatures)
{
    const std::filesystem::path folder = m_folder.Path() / "run";
    std::filesystem::create_directories(folder);
    const solver::TRunList paths = solver::test::RunFilesIn(folder);
    std::ostringstream console;
    // The run keeps a reference to its case.
    const solver::TSolverCase heated = solver::test::HeatedBlockInABox();
    solver::TSolverRun<float> run(heated, paths, console);
    ASSERT_EQ(run.Run(), solver::ERunStatus::Converged) << console.str();
    ASSERT_TRUE(m_doc.OpenDocumentFile(paths[solver::kPlotFile].c_str()));
    m_doc.SetCurrentObject(nullptr);
    if (CObjManGroup* sections = m_doc.GetSections())
        for (int i = 0; i < sections->GetChildCount(); ++i)
            sections->GetChild(i)->ModifyFlags(0, CObjManNode::kHidden);
    ASSERT_NO_FATAL_FAILURE(MakeView());
    ASSERT_EQ(m_doc.GetPlotComponentCount(), 1);
    CSVarDescriptor* t = m_doc.FindScalarVariable("T");
    ASSERT_NE(t, nullptr);
    const CPlotComponent& block = *m_doc.GetPlotComponent(0);
    const CSurfaceValues* values = block.FindSurfaceValues(t);
    ASSERT_NE(values, nullptr) << "the solver writes the temperatures of the block's surface";
    const std::vector<std::array<int, 3>> nodes = block.GetSurfaceNodes();
    ASSERT_EQ(nodes.size(), static_cast<std::size_t>(values->GetCount()));
    // The block's top face: lines 4 to 8 on x and y (0.4 to 0.6, 0.05 apart), line 8 on z.
    const int* box = block.GetIndexBox();
    ASSERT_EQ((std::array<int, 6>{box[0], box[1], box[2], box[3], box[4], box[5]}),
              (std::array<int, 6>{4, 8, 4, 8, 4, 8}));
    const auto topValue = [&](int i, int j)
    {
        double value = NAN;
        for (std::size_t v = 0; v < nodes.size(); ++v)
            if (nodes[v] == std::array<int, 3>{i, j, box[5]})
                value = values->GetData()[v];
        return value;
    };
    // The heated block is warmer than anything round it; its palette range is the file's.
    EXPECT_GT(topValue(6, 6), t->m_paletteMin + 0.5 * (t->m_paletteMax - t->m_paletteMin));
    ASSERT_TRUE(m_doc.SetObjectAppearance(NodeOf(0), CObjManNode::kVariableColour));
    // Looking down, the cube spans 300 pixels: the top face's nodes lie 15 pixels apart round
    // the centre, each pixel in the palette entry of its node's surface value.
    const int cx = kWidth / 2, cy = kHeight / 2;
    ASSERT_NO_FATAL_FAILURE(Frame());
    for (int n = -1; n <= 1; ++n)
        for (int m = -1; m <= 1; ++m)
        {
            const double value = topValue(6 + m, 6 + n);
            ASSERT_FALSE(std::isnan(value)) << m << "," << n;
            const int index = PaletteIndex(value, t->m_paletteMin, t->m_paletteMax);
            const COLORREF pixel = Pixel(cx + 15 * m, cy - 15 * n);
            EXPECT_NEAR(NearestPaletteIndex(pixel), index, 2)
                << "node " << 6 + m << "," << 6 + n << " value " << value << " pixel " << std::hex
                << pixel;
        }
    // A palette range below the block's coolest surface value paints every face top colour.
    double coolest = INFINITY;
    for (int v = 0; v < values->GetCount(); ++v)
        coolest = std::min(coolest, values->GetData()[v]);
    m_doc.GetVariablePart().SetVariablePaletteRange(t, coolest - 2, coolest - 1);
    ASSERT_NO_FATAL_FAILURE(Frame());
    for (int y = cy - 24; y <= cy + 24; y += 12)
        for (int x = cx - 24; x <= cx + 24; x += 12)
            EXPECT_NEAR(NearestPaletteIndex(Pixel(x, y)), CPaletteTable::kPaletteSize - 1, 2)
                << x << "," << y << " " << std::hex << Pixel(x, y);
    // The enclosure: its outline in the frames' colour, nothing drawn inside it but the block.
    // The cube spans 300 pixels; its left and right edges fall on columns 49 and 349.
    EXPECT_EQ(Pixel(cx - 151, cy + 60), m_settings.m_framesColor);
    EXPECT_EQ(Pixel(cx + 149, cy - 60), m_settings.m_framesColor);
    EXPECT_EQ(Pixel(cx - 100, cy + 60), m_settings.m_backgroundColor);
    EXPECT_EQ(Pixel(cx + 90, cy - 90), m_settings.m_backgroundColor);
}
