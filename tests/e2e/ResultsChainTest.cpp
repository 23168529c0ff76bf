// The chain from the modeller to the viewer with the real programs, in an empty folder and
// without a display: the modeller's command-file mode writes the sample's solver input set,
// the run list hands it to the stand-in solver, and the plot file the solver writes opens in
// the viewer's document. The chain runs once for the suite; each test checks one link, and the
// time of each step is printed, so that the cost of the chain stays in sight.
#include "tests/app/ProgramRun.h"
#include "tests/e2e/SolverChainRun.h"
#include "tests/platform/TempFolder.h"
#include "tests/viewer/document/ProbeAndSection.h"
#include "tests/viewer/views/scene3d/ColourMatch.h"

#include "viewer/views/scene3d/CPlot3DViewScene.h"
#include "viewer/views/scene3d/CSceneComponent.h"

#include "viewer/document/CPlot3DDoc.h"

#include "viewer/settings/CModelViewSettings.h"
#include "viewer/settings/CPaletteTable.h"

#include "viewer/componentdata/CZuvLibraryLoader.h"

#include "viewer/treenodes/CObjManComp.h"
#include "viewer/treenodes/CObjManNode.h"
#include "viewer/treenodes/ObjManRootGroups.h"

#include "viewer/fields/CGrid.h"
#include "viewer/fields/CPlotComponent.h"
#include "viewer/fields/CPlotSection.h"
#include "viewer/fields/CSVarDescriptor.h"
#include "viewer/fields/CScalarField.h"
#include "viewer/fields/CScalarFieldContainer.h"
#include "viewer/fields/PaletteScale.h"

#include "foundation/DibFiles.h"
#include "foundation/TDIBMem.h"

#include "platform/CScriptedUiService.h"
#include "platform/CStringTable.h"
#include "platform/TRegistry.h"
#include "platform/window/CDialog.h"
#include "platform/window/CDialogTemplate.h"
#include "platform/window/CHeadlessHost.h"

#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using namespace solver_chain;
using Clock = std::chrono::steady_clock;

/// The sample's component: "Comp1", a 0.2 m cube from (0.4, 0.4, 0.4), 1 W.
constexpr const char* kSampleComponent = "Comp1";
constexpr double kSampleLow = 0.4;
constexpr double kSampleHigh = 0.6;
constexpr double kSamplePower = 1.0;

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

/// The first node named `name` at or below `node`; null when none.
const CObjManNode* FindNode(const CObjManNode* node, const char* name)
{
    if (!node)
        return nullptr;
    if (node->GetName() == name)
        return node;
    if (const auto* group = dynamic_cast<const CObjManGroup*>(node))
        for (int i = 0; i < group->GetChildCount(); ++i)
            if (const CObjManNode* found = FindNode(group->GetChild(i), name))
                return found;
    return nullptr;
}

class ResultsChainTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The viewer's texts while the suite runs; the modeller's suites after it in the same
        // process name the enclosure's walls from the table they find.
        s_previousStrings = GetCurrentStringTable();
        SetCurrentStringTable("quenvale");
        s_folder = std::make_unique<TempFolder>();
        const fs::path home = s_folder->Path() / "home";
        s_work = s_folder->Path() / "work";
        fs::create_directories(home);
        fs::create_directories(s_work);

        // 1. The modeller writes the sample's input set into the folder that holds only its
        // command file, and runs the solver on its project.
        std::ofstream(s_work / "run.txt") << "\n";
        const Clock::time_point start = Clock::now();
        s_modeller = RunProgram(SORVIK_PROGRAM, {"-c", "run.txt"}, nullptr, home, s_work);
        s_modellerSeconds = SecondsSince(start);

        // 2. The run list names the files of the base name "a". The sample keeps no listing;
        // the run asks for one, as the user's solver setting would.
        const fs::path task = s_work / "a.tsk";
        std::string taskText = ReadText(task);
        const std::string noListing = "       F               PrintFields";
        if (const std::size_t at = taskText.find(noListing); at != std::string::npos)
        {
            taskText[at + 7] = 'T';
            std::ofstream(task, std::ios::binary) << taskText;
        }
        std::ofstream(s_work / "batch.dat", std::ios::binary) << RunListText(s_work, "a");

        // 3. The solver runs on it.
        const Clock::time_point solverStart = Clock::now();
        s_solverExit =
            RunSolver(SOLVER_PROGRAM, s_work, s_work / "batch.dat", s_work / "output.dat");
        s_solverSeconds = SecondsSince(solverStart);
        s_console = ReadText(s_work / "output.dat");

        // 4. The viewer's document opens the plot file, its component data through the
        // library beside the programs.
        const Clock::time_point viewerStart = Clock::now();
        s_ui = std::make_unique<CScriptedUiService>();
        s_previousUi = TRegistry<IUiService>::Set(s_ui.get());
        s_doc = std::make_unique<CPlot3DDoc>();
        s_doc->SetComponentDataFactory(MakeZuvLibraryFactory(ZUVDATA_FOLDER));
        s_opened = fs::exists(s_work / "a.plt") &&
                   s_doc->OpenDocumentFile((s_work / "a.plt").c_str()) != FALSE;
        s_viewerSeconds = SecondsSince(viewerStart);
        std::printf("The chain took %.1f s: modeller %.1f s, solver %.1f s, viewer %.1f s\n",
                    SecondsSince(start), s_modellerSeconds, s_solverSeconds, s_viewerSeconds);
    }

    static void TearDownTestSuite()
    {
        s_doc.reset();
        TRegistry<IUiService>::Set(s_previousUi);
        s_ui.reset();
        s_folder.reset();
        if (s_previousStrings)
            SetCurrentStringTable(*s_previousStrings);
    }

    /// The loaded step's temperature field; null when the file brought none.
    static const CScalarField* Temperature()
    {
        const CScalarFieldContainer* fields = s_doc->GetCurrentFields();
        return fields ? fields->FindField(s_doc->FindScalarVariable("T")) : nullptr;
    }

    static inline std::unique_ptr<TempFolder> s_folder;
    static inline fs::path s_work;
    static inline TRun s_modeller;
    static inline int s_solverExit = -1;
    static inline std::string s_console;
    static inline std::unique_ptr<CScriptedUiService> s_ui;
    static inline IUiService* s_previousUi = nullptr;
    static inline std::shared_ptr<const CStringTable> s_previousStrings;
    static inline std::unique_ptr<CPlot3DDoc> s_doc;
    static inline bool s_opened = false;
    static inline double s_modellerSeconds = 0.0;
    static inline double s_solverSeconds = 0.0;
    static inline double s_viewerSeconds = 0.0;
};
} // namespace

TEST_F(ResultsChainTest, ModellerWritesTheInputSetWithoutADisplay)
{
    EXPECT_EQ(s_modeller.exitCode, 0) << s_modeller.err;
    for (const char* name : {"a.tsk", "a.grd", "a.elm", "a.zuv", "tmp.hcc"})
        EXPECT_TRUE(fs::exists(s_work / name)) << name;
}

TEST_F(ResultsChainTest, ModellerRunsTheSolverOnItsProjectToTheEnd)
{
    // The whole chain in the command-file mode: the run's results beside the project, and
    // the end's message, which a window would show, on standard error.
    EXPECT_TRUE(fs::exists(s_work / "tmp.plt"));
    EXPECT_NE(s_modeller.err.find("Solution converged."), std::string::npos) << s_modeller.err;
}

TEST_F(ResultsChainTest, SolverEndsWithTheConvergedLine)
{
    EXPECT_EQ(s_solverExit, 0) << ConsoleTail(s_console);
    EXPECT_EQ(StatusLine(s_console), kConverged) << ConsoleTail(s_console);
}

TEST_F(ResultsChainTest, PlotFileOpensInTheViewersDocument)
{
    ASSERT_TRUE(s_opened) << ConsoleTail(s_console);
    EXPECT_TRUE(s_doc->IsDataLoaded());
    EXPECT_TRUE(s_ui->GetBoxes().empty());
    EXPECT_NE(Temperature(), nullptr);
}

TEST_F(ResultsChainTest, HottestPointLiesInTheSampleComponent)
{
    ASSERT_TRUE(s_opened);
    const CScalarField* temperature = Temperature();
    ASSERT_NE(temperature, nullptr);
    const TPoint3D hottest = temperature->GetMaxPoint();
    SCOPED_TRACE(testing::Message() << "hottest " << temperature->GetMaxValue() << " K at ("
                                    << hottest.x << ", " << hottest.y << ", " << hottest.z << ")");
    constexpr double kOnTheFace = 1e-9;
    for (const double coordinate : {hottest.x, hottest.y, hottest.z})
    {
        EXPECT_GE(coordinate, kSampleLow - kOnTheFace);
        EXPECT_LE(coordinate, kSampleHigh + kOnTheFace);
    }
    EXPECT_GT(temperature->GetMaxValue(), temperature->GetMinValue());
}

TEST_F(ResultsChainTest, ListingBalancesTheSamplesWatt)
{
    const std::string listing = ReadText(s_work / "a.lst");
    ASSERT_FALSE(listing.empty()) << "no listing";
    // The energy equation's fluxes are conservative: the balance holds at the end of a run
    // whether or not its flow has settled.
    const std::optional<double> sources = ListingValue(listing, "Sources");
    const std::optional<double> outflow = ListingValue(listing, "Outflow, total");
    ASSERT_TRUE(sources && outflow) << listing;
    EXPECT_NEAR(*sources, kSamplePower, 0.01 * kSamplePower) << listing;
    EXPECT_NEAR(*outflow, kSamplePower, 0.01 * kSamplePower) << listing;
}

TEST_F(ResultsChainTest, ProbeAtTheCentreEqualsTheSectionThroughIt)
{
    ASSERT_TRUE(s_opened);
    CPlotSection* section = s_doc->GetCurrentSection();
    ASSERT_NE(section, nullptr);
    s_doc->GetSectionPart().SetSectionScalarVariable(s_doc->FindScalarVariable("T"), section);
    // Normal code 1: the plane y = const.
    s_doc->GetSectionPart().SetSectionPlane(1, 0.5, section);
    ASSERT_DOUBLE_EQ(section->GetPosition(), 0.5);
    const auto values = ProbeAndSectionValues(*s_doc, *section, {0.5, 0.5, 0.5});
    ASSERT_TRUE(values);
    const auto [probeValue, sectionValue] = *values;
    EXPECT_NEAR(probeValue, sectionValue, 1e-9 * std::abs(sectionValue));
    // The centre lies in the heated cube: warmer than the coolest place of the domain.
    ASSERT_NE(Temperature(), nullptr);
    EXPECT_GT(probeValue, Temperature()->GetMinValue());
}

TEST_F(ResultsChainTest, ComponentTreeNamesTheSampleComponent)
{
    ASSERT_TRUE(s_opened);
    ASSERT_NE(s_doc->GetComponentsRoot(), nullptr);
    EXPECT_NE(s_doc->GetComponentsRoot()->GetName(), "Components list")
        << "the component data did not load: the flat list stands in";
    EXPECT_NE(FindNode(s_doc->GetComponentsRoot(), kSampleComponent), nullptr);
}

TEST_F(ResultsChainTest, ThreeDViewColoursTheBlockByItsSurfaceTemperatures)
{
    ASSERT_TRUE(s_opened);
    constexpr UINT kParentTemplate = 64436;
    constexpr int kWidth = 400, kHeight = 300;
    CHeadlessHost host;
    host.Install();
    CDialogTemplate::Register(CDialogTemplate::Parse(
        R"({"id": )" + std::to_string(kParentTemplate) + R"(, "controls": []})",
        "chain-view-parent"));
    CDialog parent;
    ASSERT_TRUE(parent.Create(kParentTemplate));
    TDIBMem builtIn;
    ASSERT_TRUE(LoadDibResource("quenvale/bitmaps/103.bmp", builtIn));
    CPaletteTable palettes;
    palettes.Load(&builtIn, nullptr, 0);
    const TPaletteEntry* palette = palettes.GetCurrentPalette();
    CModelViewSettings settings;
    settings.m_bShowAxesTriad = 0;
    settings.m_bShowMinMax = 0;
    settings.m_projection = 0;
    s_doc->SetModelViewSettings(&settings);
    s_doc->SetCurrentObject(nullptr);
    CSVarDescriptor* t = s_doc->FindScalarVariable("T");
    ASSERT_TRUE(t);

    // The block's part.
    const CPlotComponent* block = nullptr;
    for (int i = 0; i < s_doc->GetPlotComponentCount(); ++i)
        if (std::abs(s_doc->GetPlotComponent(i)->GetLowerCorner().x - kSampleLow) < 1e-6 &&
            std::abs(s_doc->GetPlotComponent(i)->GetUpperCorner().y - kSampleHigh) < 1e-6)
            block = s_doc->GetPlotComponent(i);
    ASSERT_TRUE(block);
    if (CObjManComp* node = const_cast<CObjManComp*>(s_doc->GetComponentNode(block).m_node))
    {
        ASSERT_TRUE(s_doc->SetObjectAppearance(node, CObjManNode::kVariableColour));
    }

    // The section the file opens with would stand between the eye and the air left of the
    // block; hidden here, it is left as it was for the other tests.
    std::vector<CObjManNode*> shownSections;
    if (auto* sections = s_doc->GetSections())
        for (int i = 0; i < sections->GetChildCount(); ++i)
            if (!sections->GetChild(i)->HasFlags(CObjManNode::kHidden))
            {
                shownSections.push_back(sections->GetChild(i));
                sections->GetChild(i)->ModifyFlags(0, CObjManNode::kHidden);
            }
    struct ShowAgain
    {
        std::vector<CObjManNode*>& nodes;
        ~ShowAgain()
        {
            for (CObjManNode* node : nodes)
                node->ModifyFlags(CObjManNode::kHidden, 0);
        }
    } showAgain{shownSections};
    CPlot3DViewScene::TEnvironment environment;
    environment.settings = &settings;
    environment.palettes = &palettes;
    CPlot3DViewScene view(*s_doc, environment);
    ASSERT_TRUE(view.CreateView(&parent, CRect(0, 0, kWidth, kHeight), 1000));
    ASSERT_TRUE(view.HasScene());
    // Looking down -y: scene y turned onto the eye's z; the domain's middle is the window's.
    const double down[16] = {1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1};
    view.SetRotation(down);
    view.SetZoom(1);
    std::vector<std::uint32_t> pixels;
    const auto frame = [&]
    {
        ASSERT_TRUE(view.GetDrawable().MakeCurrent());
        view.RenderScene(0);
        pixels = view.GetDrawable().GetSurface()->ReadPixels();
        ASSERT_EQ(pixels.size(), static_cast<std::size_t>(kWidth * kHeight));
    };
    const auto pixel = [&](int x, int y)
    { return pixels[static_cast<std::size_t>(y * kWidth + x)]; };
    // The palette entry nearest in hue to a pixel (the light scales it and adds some white).
    const auto nearestEntry = [&](std::uint32_t p)
    {
        const COLORREF c = p & 0xFFFFFF;
        int best = 0;
        for (int i = 1; i < 256; ++i)
            if (scene3d_test::ColourDistance(
                    c, RGB(palette[i].red, palette[i].green, palette[i].blue)) <
                scene3d_test::ColourDistance(
                    c, RGB(palette[best].red, palette[best].green, palette[best].blue)))
                best = i;
        return best;
    };
    ASSERT_NO_FATAL_FAILURE(frame());
    // The enclosure is its wireframe in the Frames colour: the domain's edge on the left is
    // black, the air inside it the background.
    bool edge = false;
    for (int x = 47; x <= 53; ++x)
        edge = edge || (pixel(x, kHeight / 2) & 0xFFFFFF) == settings.m_framesColor;
    EXPECT_TRUE(edge);
    EXPECT_EQ(pixel(100, kHeight / 2) & 0xFFFFFF, settings.m_backgroundColor);

    // The solver writes the temperatures of the block's surface: the pixel at the middle of
    // its top face takes the palette entry of the top face's node nearest to that middle.
    const CSurfaceValues* values = block->FindSurfaceValues(t);
    ASSERT_NE(values, nullptr) << "the plot file holds no surface values of the block";
    const std::vector<std::array<int, 3>> nodes = block->GetSurfaceNodes();
    ASSERT_EQ(static_cast<int>(nodes.size()), values->GetCount());
    double middle = std::nan(""), lowest = DBL_MAX, nearest = DBL_MAX;
    for (int v = 0; v < values->GetCount(); ++v)
    {
        lowest = std::min(lowest, (*values)[v]);
        const std::array<int, 3>& n = nodes[static_cast<std::size_t>(v)];
        const double p[3] = {block->GetGrid()->GetAxis(0)[n[0]], block->GetGrid()->GetAxis(1)[n[1]],
                             block->GetGrid()->GetAxis(2)[n[2]]};
        // Grid lines are single precision in the file.
        const double off = std::hypot(p[0] - 0.5, p[2] - 0.5);
        if (std::abs(p[1] - kSampleHigh) < 1e-6 && off < nearest)
        {
            nearest = off;
            middle = (*values)[v];
        }
    }
    ASSERT_FALSE(std::isnan(middle));
    EXPECT_LT(nearest, 0.06) << "a node of the top face lies near its middle";
    const int expected = PaletteIndex(middle, t->m_paletteMin, t->m_paletteMax);
    EXPECT_NEAR(nearestEntry(pixel(kWidth / 2, kHeight / 2)), expected, 2)
        << "T " << middle << " K in " << t->m_paletteMin << ".." << t->m_paletteMax;

    // A palette range below the block's lowest surface temperature: the top colour all over.
    s_doc->GetVariablePart().SetVariablePaletteRange(t, t->m_domainMin,
                                                     lowest - 1e-3 * (lowest - t->m_domainMin));
    ASSERT_LT(t->m_paletteMax, lowest);
    ASSERT_NO_FATAL_FAILURE(frame());
    for (const auto& [dx, dy] : {std::pair{0, 0}, {-10, 10}, {10, -10}})
        EXPECT_NEAR(nearestEntry(pixel(kWidth / 2 + dx, kHeight / 2 + dy)), 255, 2) << dx;
    s_doc->SetModelViewSettings(nullptr);
    parent.DestroyWindow();
    host.Uninstall();
}
