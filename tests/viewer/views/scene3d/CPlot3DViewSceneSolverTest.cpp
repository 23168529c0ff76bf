// The 3-D view on a result of the stand-in solver (a block giving off 1 W in the middle of a
// closed metre cube): the block where its box is, the enclosure a wireframe round it.
#include "tests/external/solver/SolverTestModels.h"

#include "external/solver/exchange/SolverStatus.h"
#include "external/solver/run/TSolverRun.h"

#include "tests/viewer/views/scene3d/Scene3DTestSupport.h"

#include "viewer/frame/CObjManComp.h"


#include <filesystem>
#include <sstream>

using namespace scene3d_test;

TEST_F(CScene3DTest, TheStandInSolversBlockShowsInsideAWireframeEnclosure)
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
    // The stand-in solver writes no surface values of its components: coloured by T, the
    // block keeps its type colour whatever the palette's range.
    ASSERT_EQ(m_doc.GetPlotComponent(0)->FindSurfaceValues(t), nullptr);
    ASSERT_TRUE(m_doc.SetObjectAppearance(NodeOf(0), CObjManNode::kVariableColour));
    // The block spans 0.4 to 0.6 of the cube: looking down, 60 pixels round the centre.
    const int cx = kWidth / 2, cy = kHeight / 2;
    const COLORREF type = GetSceneTypeColor(m_doc.GetPlotComponent(0)->GetType());
    const std::vector<COLORREF> candidates = {m_settings.m_backgroundColor, type,
                                              PaletteColour(300), PaletteColour(400)};
    for (const double below : {0.0, 1.0})
    {
        SCOPED_TRACE(below);
        if (below > 0)
            m_doc.SetVariablePaletteRange(t, t->m_paletteMin - 100, t->m_paletteMin - 50);
        ASSERT_NO_FATAL_FAILURE(Frame());
        for (int y = cy - 24; y <= cy + 24; y += 12)
            for (int x = cx - 24; x <= cx + 24; x += 12)
                EXPECT_EQ(candidates[static_cast<std::size_t>(Nearest(Pixel(x, y), candidates))],
                          type)
                    << x << "," << y << " " << std::hex << Pixel(x, y);
    }
    // The enclosure: its outline in the frames' colour, nothing drawn inside it but the block.
    // The cube spans 300 pixels; its left and right edges fall on columns 49 and 349.
    EXPECT_EQ(Pixel(cx - 151, cy + 60), m_settings.m_framesColor);
    EXPECT_EQ(Pixel(cx + 149, cy - 60), m_settings.m_framesColor);
    EXPECT_EQ(Pixel(cx - 100, cy + 60), m_settings.m_backgroundColor);
    EXPECT_EQ(Pixel(cx + 90, cy - 90), m_settings.m_backgroundColor);
}
