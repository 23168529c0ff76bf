// The solver's run loop on hand-built cases, with the modeller's side played by the test: the
// requests of the stop file, the monitor records as the modeller stores them, the results
// (plot file read back by the viewer's reader, listing, field file) and the status line.
#include "external/solver/run/CBlockSteppers.h"
#include "external/solver/run/ObjectiveAnswer.h"
#include "external/solver/run/SolverPlotFile.h"
#include "external/solver/run/SolverRunCase.h"
#include "external/solver/run/TSolverRun.h"

#include "viewer/reader/CPlotFileData.h"
#include "viewer/reader/PlotFileReader.h"

#include "viewer/fields/CGrid.h"
#include "viewer/fields/CPlotComponent.h"
#include "viewer/fields/CSVarDescriptor.h"
#include "viewer/fields/CScalarFieldBlock.h"
#include "viewer/fields/CScalarFieldContainer.h"

#include "external/solver/SolverThreads.h"
#include "external/solver/exchange/CRestartFile.h"

#include "platform/CArchive.h"
#include "platform/CMemFile.h"

#include "tests/external/solver/SolverTestModels.h"
#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <unistd.h>

namespace solver
{
namespace
{

using namespace test;

/// Forced air through a heated channel: flow and heat on one block.
TSolverCase Channel()
{
    TSolverCase c;
    TBlockModel model;
    model.lines = {Uniform(12, 0.3), Uniform(4, 0.05), Uniform(3, 0.05)};
    model.materials = {Air()};
    model.ambient = 20.0;
    model.referenceTemperature = 20.0;
    model.patches = {Wall(model, EFace::XLow, EPatchKind::FixedFlow, 1e-4, 20.0),
                     Wall(model, EFace::XHigh, EPatchKind::Opening, 0.0, 20.0)};
    model.volumeSources = {{{{4, 1, 1}, {8, 3, 2}}, 1.0}};
    c.blocks = {model};
    c.parents = {-1};
    c.outerLayers = {{}};
    c.task.maxIterations = 60;
    c.task.convergencePrecision = 1e-3;
    c.components = {{"chip", 0, {{4, 1, 1}, {8, 3, 2}}, 7, 0, 1.0, 0, {}}};
    c.monitors = {{"probe", 0, {0.25, 0.025, 0.025}}};
    return c;
}

/// Heat only in a conducting slab: a source, a wall at a fixed temperature and one cooled
/// through a heat-transfer coefficient.
TSolverCase Slab()
{
    TSolverCase c;
    TBlockModel model;
    model.lines = {Uniform(10, 0.1), Uniform(2, 0.05), Uniform(1, 0.05)};
    model.materials = {TMaterial::Isotropic(10.0)};
    model.ambient = 20.0;
    model.patches = {Wall(model, EFace::XLow, EPatchKind::Temperature, 20.0),
                     Wall(model, EFace::XHigh, EPatchKind::HeatTransfer, 50.0, 10.0)};
    model.volumeSources = {{model.All(), 10.0}};
    c.blocks = {model};
    c.parents = {-1};
    c.outerLayers = {{}};
    c.task.onlyHeat = true;
    c.task.convergencePrecision = 1e-6;
    return c;
}

/// The slab with a nested block over its middle (the source in both models).
TSolverCase NestedSlab()
{
    TSolverCase nested = Slab();
    TBlockModel inner = nested.blocks[0];
    inner.lines[0] = {0.02, 0.03, 0.035, 0.04, 0.045, 0.05, 0.06, 0.07};
    inner.patches.clear();
    inner.volumeSources = {{inner.All(), 10.0 * 0.05 / 0.1}};
    nested.blocks.push_back(inner);
    nested.parents = {-1, 0};
    nested.outerLayers = {{}, {true, true, false, false, false, false}};
    nested.task.convergencePrecision = 1e-9;
    nested.task.maxIterations = 500;
    return nested;
}

/// The channel with a nested block over its heated middle whose lines continue the parent's.
TSolverCase NestedChannel()
{
    TSolverCase c = Channel();
    TBlockModel inner = c.blocks[0];
    inner.lines[0] = {0.075, 0.1, 0.125, 0.15, 0.175, 0.2, 0.225};
    inner.patches.clear();
    inner.volumeSources = {{{{1, 1, 1}, {5, 3, 2}}, 1.0}};
    c.blocks[0].volumeSources.clear();
    c.blocks.push_back(inner);
    c.parents = {-1, 0};
    c.outerLayers = {{}, {true, true, false, false, false, false}};
    c.task.maxIterations = 400;
    return c;
}

double LargestDifference(const std::vector<double>& a, const std::vector<double>& b)
{
    double worst = a.size() == b.size() ? 0.0 : INFINITY;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        worst = std::max(worst, std::abs(a[i] - b[i]));
    return worst;
}

double Span(const std::vector<double>& values)
{
    const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    return values.empty() ? 0.0 : std::max(*hi - *lo, std::abs(*hi));
}

/// What the modeller keeps of the monitor file: it reads the whole file at every look and
/// stores a record unless its iteration is that of the last one stored; a negative iteration
/// only tells the fraction of the initialisation done.
struct TModeller
{
    std::vector<int> stored;
    std::vector<bool> temperatureFlags;
    float initFraction = -1.0f;
    int looks = 0;

    void Look(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return;
        ++looks;
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        std::size_t at = 0;
        auto next = [&](std::int32_t& v)
        {
            std::memcpy(&v, bytes.data() + at, 4);
            at += 4;
        };
        while (bytes.size() - at >= 32)
        {
            std::int32_t iteration, flag, count;
            float residuals[5];
            next(iteration);
            next(flag);
            std::memcpy(residuals, bytes.data() + at, 20);
            at += 20;
            next(count);
            if (count < 0 || bytes.size() - at < 16u * static_cast<std::size_t>(count))
                break;
            at += 16u * static_cast<std::size_t>(count);
            if (iteration < 0)
                initFraction = residuals[0];
            else if (stored.empty() || stored.back() != iteration)
            {
                stored.push_back(iteration);
                temperatureFlags.push_back(flag != 0);
            }
        }
    }
};

/// A stepper that hands every step to a real one, and afterwards lets the test act as the
/// modeller does while the solver runs.
class CWatchedStepper : public CRunStepper
{
public:
    CWatchedStepper(std::unique_ptr<CRunStepper> inner,
                    std::function<void(int, CRunStepper&)> after)
        : m_inner(std::move(inner)), m_after(std::move(after))
    {
    }
    TStepResult Step(double precision, int maxIterations) override
    {
        const TStepResult result = m_inner->Step(precision, maxIterations);
        m_after(++m_steps, *m_inner);
        return result;
    }
    void SetSolveHeat(bool on) override { m_inner->SetSolveHeat(on); }
    void Finish() override { m_inner->Finish(); }
    bool Restore(const std::vector<TBlockFields>& fields) override
    {
        return m_inner->Restore(fields);
    }
    void BeginTimeStep(double time, double step) override { m_inner->BeginTimeStep(time, step); }
    std::vector<TBlockFields> Fields() const override { return m_inner->Fields(); }
    TListingBalance Balance() const override { return m_inner->Balance(); }
    TListingTurbulence Turbulence() const override { return m_inner->Turbulence(); }
    TDeviceResults Devices() const override { return m_inner->Devices(); }

private:
    std::unique_ptr<CRunStepper> m_inner;
    std::function<void(int, CRunStepper&)> m_after;
    int m_steps = 0;
};

std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string LastLine(const std::string& console)
{
    std::string text = console;
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text.substr(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1);
}

class SolverRunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = m_temp.Path();
        m_paths = RunFilesIn(m_folder);
    }

    /// Runs `solverCase` in double precision, `after` acting after every step.
    ERunStatus Run(
        const TSolverCase& solverCase,
        std::function<void(int, CRunStepper&)> after = [](int, CRunStepper&) {})
    {
        m_console.str("");
        TSolverRun<double> run(solverCase, m_paths, m_console,
                               std::make_unique<CWatchedStepper>(
                                   MakeStepper<double>(solverCase, m_console), std::move(after)));
        const ERunStatus status = run.Run();
        m_fields = run.Fields();
        m_iterations = run.Iterations();
        return status;
    }
    void Request(const std::string& bytes) const
    {
        std::ofstream(m_paths[kStopFile], std::ios::binary) << bytes;
    }
    /// The run's plot file as the viewer's reader reads it.
    void ReadBack(CPlotFileData& data) const
    {
        const std::string plot = Slurp(m_paths[kPlotFile]);
        std::vector<std::uint8_t> bytes(plot.begin(), plot.end());
        CMemFile file(bytes.data(), static_cast<unsigned int>(bytes.size()));
        CArchive archive(&file, CArchive::load);
        ReadPlotFile(data, archive);
    }

    TempFolder m_temp{"solver-run"};
    std::filesystem::path m_folder;
    TRunList m_paths;
    std::ostringstream m_console;
    std::vector<TBlockFields> m_fields;
    int m_iterations = 0;
};

TEST_F(SolverRunTest, ActsOnTheRequestsOfTheStopFile)
{
    struct TCase
    {
        const char* name;
        std::string bytes;
        bool stops;
        bool plotsNow;
        bool temperatureAfter;
    } cases[] = {
        {"stop, temperature equation on", "TFT", true, false, true},
        {"stop of a remote run", "TF", true, false, true},
        {"plot now, temperature equation off", "FTF", false, true, false},
        {"not understood", "XY", false, false, true},
    };
    const TSolverCase channel = Channel();
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (int f : {kPlotFile, kListingFile, kFieldFile, kMonitorFile})
            std::filesystem::remove(m_paths[f]);
        TModeller modeller;
        std::vector<double> temperatureAtRequest;
        bool plotBeforeEnd = false;
        const ERunStatus status =
            Run(channel,
                [&](int step, CRunStepper& stepper)
                {
                    modeller.Look(m_paths[kMonitorFile]);
                    if (step == 3)
                    {
                        Request(c.bytes);
                        temperatureAtRequest = stepper.Fields()[0].temperature;
                    }
                    if (step == 4)
                        plotBeforeEnd = std::filesystem::exists(m_paths[kPlotFile]);
                });
        modeller.Look(m_paths[kMonitorFile]);
        const std::string console = m_console.str();
        EXPECT_FALSE(std::filesystem::exists(m_paths[kStopFile]));
        if (c.stops)
        {
            EXPECT_EQ(status, ERunStatus::UserStop);
            EXPECT_EQ(m_iterations, 3);
            EXPECT_EQ(LastLine(console), ">>>>>  Terminated by user");
            // The results of a stopped run are written all the same.
            EXPECT_NE(Slurp(m_paths[kListingFile]).find("Terminated by user"), std::string::npos);
            EXPECT_EQ(CRestartFile::Read(m_paths[kFieldFile], {{12, 4, 3}})[0].temperature,
                      m_fields[0].temperature);
            EXPECT_TRUE(std::filesystem::exists(m_paths[kPlotFile]));
        }
        else
        {
            EXPECT_NE(status, ERunStatus::UserStop);
            EXPECT_GT(m_iterations, 3);
        }
        EXPECT_EQ(plotBeforeEnd, c.plotsNow);
        if (c.plotsNow)
        {
            EXPECT_NE(console.find("Plot file written at iteration 3\n"), std::string::npos)
                << console;
        }
        if (!c.temperatureAfter)
        {
            // Skipped from the request on: the temperatures stay as they were then.
            EXPECT_EQ(m_fields[0].temperature, temperatureAtRequest);
            EXPECT_NE(console.find("temperature equation is skipped"), std::string::npos);
        }
        ASSERT_GE(modeller.temperatureFlags.size(), c.stops ? 3u : 4u);
        EXPECT_TRUE(modeller.temperatureFlags[2]);
        if (!c.stops)
        {
            EXPECT_EQ(modeller.temperatureFlags[3], c.temperatureAfter);
        }
        EXPECT_EQ(console.find("not understood") != std::string::npos, c.bytes == "XY");
    }
}

TEST_F(SolverRunTest, TheModellerStoresEveryRecordOnce)
{
    TSolverCase channel = Channel();
    channel.task.convergencePrecision = 0.0; // never met: every iteration is made
    channel.task.maxIterations = 20;
    std::vector<int> every(20);
    for (int i = 0; i < 20; ++i)
        every[i] = i + 1;
    // 0: the modeller looks only once, at the end.
    for (int interval : {1, 2, 3, 7, 0})
    {
        SCOPED_TRACE(interval);
        std::filesystem::remove(m_paths[kMonitorFile]);
        TModeller modeller;
        const ERunStatus status = Run(channel,
                                      [&](int step, CRunStepper&)
                                      {
                                          if (interval > 0 && step % interval == 0)
                                              modeller.Look(m_paths[kMonitorFile]);
                                      });
        modeller.Look(m_paths[kMonitorFile]);
        EXPECT_EQ(status, ERunStatus::MaxIterations);
        EXPECT_EQ(LastLine(m_console.str()), ">>>>>  Not converged: Max iterations reached");
        EXPECT_EQ(modeller.stored, every);
        EXPECT_EQ(modeller.initFraction, 1.0f);
    }
}

TEST_F(SolverRunTest, OneAndTwoThreadsAgree)
{
    TSolverCase channel = Channel();
    channel.task.maxIterations = 400;
    channel.task.convergencePrecision = 1e-5;
    const int threads = SolverThreadCount();
    std::vector<TBlockFields> results[2];
    for (int n : {1, 2})
    {
        SetSolverThreadCount(n);
        EXPECT_EQ(Run(channel), ERunStatus::Converged);
        results[n - 1] = m_fields;
    }
    SetSolverThreadCount(threads);
    const std::vector<double>& one = results[0][0].temperature;
    const std::vector<double>& two = results[1][0].temperature;
    double lo = one[0], hi = one[0], worst = 0.0;
    for (std::size_t c = 0; c < one.size(); ++c)
    {
        lo = std::min(lo, one[c]);
        hi = std::max(hi, one[c]);
        worst = std::max(worst, std::abs(one[c] - two[c]));
    }
    EXPECT_GT(hi - lo, 0.1);
    EXPECT_LE(worst, channel.task.convergencePrecision * (hi - lo));
}

TEST_F(SolverRunTest, SourceWithNoPathForItsHeatDiverges)
{
    // The slab's walls taken away: its heat has nowhere to go, the temperatures climb until a
    // step no longer changes them and the residuals vanish. That is no converged case.
    TSolverCase closed = Slab();
    closed.blocks[0].patches.clear();
    closed.task.maxIterations = 200;
    EXPECT_EQ(Run(closed), ERunStatus::Diverged) << m_console.str();
    EXPECT_NE(m_console.str().find(StatusLine(ERunStatus::Diverged)), std::string::npos);
    // The slab as it is still converges.
    EXPECT_EQ(Run(Slab()), ERunStatus::Converged) << m_console.str();
}

TEST_F(SolverRunTest, ListingHoldsTheEnergyBalance)
{
    // The slab alone, and with a nested block over its middle: the source in both models,
    // or in the nested block alone (3 of its 5 W lie in its inner cells, the rest in its
    // outer layer, which is the parent's).
    const TSolverCase nested = NestedSlab();
    TSolverCase onlyNested = nested;
    onlyNested.blocks[0].volumeSources.clear();
    // A block nested in the nested one, next to the outer layer of its parent: the cell
    // between them meets both.
    TSolverCase twoLevels = nested;
    TBlockModel innermost = nested.blocks[1];
    innermost.lines[0] = {0.03, 0.035, 0.0375, 0.04, 0.0425, 0.045, 0.05};
    innermost.volumeSources = {{innermost.All(), 5.0 * 0.02 / 0.05}};
    twoLevels.blocks.push_back(innermost);
    twoLevels.parents = {-1, 0, 1};
    twoLevels.outerLayers.push_back({true, true, false, false, false, false});
    // The heat crossing the nested block's faces is the fine side's on both sides: the
    // blocks together keep the balance as one block does.
    const struct
    {
        const char* name;
        TSolverCase solverCase;
        double power;     // W
        double tolerance; // W
    } cases[] = {{"one block", Slab(), 10.0, 1e-6 * 10.0},
                 {"nested block", nested, 10.0, 1e-4 * 10.0},
                 {"source in the nested block only", onlyNested, 3.0, 1e-4 * 3.0},
                 {"two levels of nesting", twoLevels, 10.0, 1e-4 * 10.0}};
    for (const auto& [name, solverCase, power, tolerance] : cases)
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(Run(solverCase), ERunStatus::Converged);
        const std::string listing = Slurp(m_paths[kListingFile]);
        auto value = [&](const std::string& label)
        {
            const std::size_t at = listing.find("\n" + label + " ");
            EXPECT_NE(at, std::string::npos) << label << "\n" << listing;
            return at == std::string::npos ? NAN : std::stod(listing.substr(at + label.size() + 1));
        };
        const double sources = value("Sources");
        const double fixed = value("Outflow, fixed temperature");
        const double cooled = value("Outflow, heat transfer coefficient");
        EXPECT_NEAR(sources, power, 1e-9);
        // Both walls take part of the heat; together all of it.
        EXPECT_GT(fixed, 0.05 * power);
        EXPECT_GT(cooled, 0.05 * power);
        const double total = value("Outflow, total");
        EXPECT_NEAR(total, power, tolerance);
        EXPECT_NEAR(fixed + cooled, total, 1e-6 * power); // the rest is adiabatic
        EXPECT_NEAR(value("Imbalance"), sources - total, 1e-6);
        EXPECT_LT(std::abs(value("Imbalance")), tolerance);
        EXPECT_NE(listing.find(">>>>>  Case converged"), std::string::npos);
    }
}

TEST_F(SolverRunTest, ListingHoldsTheRadiationBalanceAndTheDevices)
{
    // A heated block in a sealed box of still air with walls at 300 K, radiating; a cooler
    // and a block of wax on the floor.
    TSolverCase solverCase;
    solverCase.task.onlyHeat = true;
    solverCase.task.maxIterations = 200;
    TBlockModel model;
    model.lines = {Uniform(10, 0.2), Uniform(10, 0.2), Uniform(10, 0.2)};
    model.materials = {Air(), TMaterial::Isotropic(200.0), TMaterial::Isotropic(0.0),
                       TMaterial::Isotropic(0.3)};
    model.materials[1].emissivity = 0.9;
    model.materials[3].emissivity = 0.9;
    model.Fill({{4, 4, 4}, {7, 7, 7}}, 1);
    model.Fill({{1, 1, 1}, {3, 3, 2}}, 2);
    model.Fill({{6, 1, 0}, {9, 3, 2}}, 3);
    model.volumeSources.push_back({{{4, 4, 4}, {7, 7, 7}}, 5.0});
    model.ambient = 300.0;
    model.radiation.on = true;
    model.radiation.patchSize = 0.04;
    model.radiation.facePatchSize = 0.05;
    for (int face = 0; face < 6; ++face)
    {
        TPatch wall = Wall(model, static_cast<EFace>(face), EPatchKind::Temperature, 300.0);
        wall.emissivity = 0.9;
        model.patches.push_back(wall);
    }
    TThermoelectric cooler = TenCoupleCooler({{1, 1, 1}, {3, 3, 2}}, 2, true, 1.0);
    cooler.linkId = 7;
    model.coolers.push_back(cooler);
    model.phaseChanges.push_back({{{6, 1, 0}, {9, 3, 2}}, 290.0, 0.01, 2e5, 8});
    solverCase.blocks = {model};
    solverCase.parents = {-1};
    solverCase.outerLayers = {{false, false, false, false, false, false}};
    TSolverComponent block;
    block.name = "Block";
    block.cells = {{4, 4, 4}, {7, 7, 7}};
    block.linkId = 5;
    TSolverComponent tec = block;
    tec.name = "Cooler";
    tec.cells = cooler.cells;
    tec.linkId = 7;
    TSolverComponent wax = block;
    wax.name = "Wax";
    wax.cells = {{6, 1, 0}, {9, 3, 2}};
    wax.linkId = 8;
    solverCase.components = {block, tec, wax};

    EXPECT_EQ(Run(solverCase), ERunStatus::Converged);
    const std::string listing = Slurp(m_paths[kListingFile]);
    const auto value = [&](const std::string& label)
    {
        const std::size_t at = listing.find("\n" + label + " ");
        EXPECT_NE(at, std::string::npos) << label << "\n" << listing;
        return at == std::string::npos ? NAN : std::stod(listing.substr(at + label.size() + 1));
    };
    // The block gives off a good share of its power by radiation; what the components give
    // off the box's walls take up, and the walls' share leaves the case.
    const std::size_t section = listing.find("\nRadiation (W given off, net)\n");
    ASSERT_NE(section, std::string::npos) << listing;
    const double radiated = std::stod(listing.substr(listing.find("\nBlock ", section) + 7));
    EXPECT_GT(radiated, 1.0);
    EXPECT_LT(radiated, 5.0);
    EXPECT_NEAR(value("Given off, total"), value("Taken up by the block faces"), 1e-3);
    EXPECT_NEAR(value("Outflow, radiation to the surroundings"),
                value("Taken up by the block faces"), 1e-3);
    EXPECT_LT(std::abs(value("Imbalance")), 1e-3 * value("Sources"));
    EXPECT_NE(listing.find("\nThermoelectric coolers\n"), std::string::npos) << listing;
    EXPECT_NE(listing.find("\nCooler "), std::string::npos) << listing;
    // The wax melts at 290 K: in a box at 300 K and above, all of it.
    const std::size_t melted = listing.find("\nPhase change (melted share of the volume)\n");
    ASSERT_NE(melted, std::string::npos) << listing;
    EXPECT_EQ(std::stod(listing.substr(listing.find("\nWax ", melted) + 5)), 1.0);
}

TEST_F(SolverRunTest, LinearSolvesStoppedAtTheirLimitAreSaidOnceAndListed)
{
    // The channel's real solves, with the pressure's marked as stopped at their limit at
    // iterations 3 and 7 and the temperature's at 5: each equation is named once, at its
    // first stop, and the listing counts the stops in the ranges where they fell.
    TSolverCase channel = Channel();
    channel.task.convergencePrecision = 1e-12; // all 60 iterations
    class CLimitedStepper : public CWatchedStepper
    {
    public:
        explicit CLimitedStepper(std::unique_ptr<CRunStepper> inner)
            : CWatchedStepper(std::move(inner), [](int, CRunStepper&) {})
        {
        }
        TStepResult Step(double precision, int maxIterations) override
        {
            TStepResult result = CWatchedStepper::Step(precision, maxIterations);
            ++m_steps;
            const auto limit = [&](int equation, double residual)
            {
                result.solves[equation].capped = true;
                result.solves[equation].relativeResidual = residual;
            };
            if (m_steps == 3 || m_steps == 7)
                limit(1, 0.02);
            if (m_steps == 5)
                limit(0, 0.5);
            return result;
        }

    private:
        int m_steps = 0;
    };
    TSolverRun<double> run(
        channel, m_paths, m_console,
        std::make_unique<CLimitedStepper>(MakeStepper<double>(channel, m_console)));
    EXPECT_EQ(run.Run(), ERunStatus::MaxIterations);
    const std::string console = m_console.str();
    const auto count = [](const std::string& text, const std::string& what)
    {
        int n = 0;
        for (std::size_t at = text.find(what); at != std::string::npos;
             at = text.find(what, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count(console, "linear solve stopped at its limit"), 2) << console;
    EXPECT_NE(console.find("The pressure equation's linear solve stopped at its limit of"),
              std::string::npos);
    EXPECT_NE(console.find("at iteration 3, its residual at 2.00e-02 of its start"),
              std::string::npos)
        << console;
    EXPECT_NE(console.find("The temperature equation's linear solve stopped at its limit of"),
              std::string::npos);
    EXPECT_NE(console.find("at iteration 5, its residual at 5.00e-01 of its start"),
              std::string::npos)
        << console;
    EXPECT_EQ(LastLine(console), StatusLine(ERunStatus::MaxIterations));

    // Ranges of 3 iterations over the 60: the stops in the first three, the rest without.
    const std::string listing = Slurp(m_paths[kListingFile]);
    const std::size_t table = listing.find("\nLinear solves");
    ASSERT_NE(table, std::string::npos) << listing;
    std::istringstream rows(listing.substr(table));
    std::string row;
    std::getline(rows, row);
    std::getline(rows, row);
    std::getline(rows, row);
    std::vector<std::string> ranges;
    int rowsWithLimits = 0;
    for (; std::getline(rows, row) && !row.empty();)
    {
        std::istringstream fields(row);
        std::string range;
        fields >> range;
        ranges.push_back(range);
        double iterations = 0.0, residual = 0.0;
        fields >> iterations >> residual;
        EXPECT_GT(iterations, 0.0) << row; // the energy is solved at every step
        rowsWithLimits += row.find("limit") != std::string::npos ? 1 : 0;
    }
    ASSERT_EQ(ranges.size(), 20u) << listing;
    EXPECT_EQ(ranges.front(), "1-3");
    EXPECT_EQ(ranges.back(), "58-60");
    EXPECT_EQ(rowsWithLimits, 3) << listing; // 1-3, 4-6, 7-9
    EXPECT_EQ(count(listing, "limit 1"), 3) << listing;
}

TEST_F(SolverRunTest, FilesThatCannotBeWrittenAreNamedOnce)
{
    const std::string missing = (m_folder / "gone").string() + "/";
    for (int f : {kMonitorFile, kPlotFile, kListingFile, kFieldFile})
        m_paths[f] = missing + std::to_string(f);
    TSolverCase slab = Slab();
    slab.task.convergencePrecision = 0.0;
    slab.task.maxIterations = 5;
    EXPECT_EQ(Run(slab), ERunStatus::MaxIterations);
    const std::string console = m_console.str();
    for (const char* what : {"monitor file", "plot file", "listing file", "field file"})
    {
        SCOPED_TRACE(what);
        const std::string line = std::string("Cannot write the ") + what + " " + missing;
        const std::size_t at = console.find(line);
        EXPECT_NE(at, std::string::npos) << console;
        EXPECT_EQ(console.find(line, at + 1), std::string::npos) << console;
    }
    EXPECT_EQ(LastLine(console), ">>>>>  Not converged: Max iterations reached");
}

TEST_F(SolverRunTest, PlotFileReadsBackInTheViewer)
{
    // A slab between 0 and 100 degrees, with a nested block over its middle that carries an
    // outer layer of its parent's cells along x.
    TSolverCase c;
    TBlockModel parent;
    parent.lines = {Uniform(10, 1.0), Uniform(2, 0.2), Uniform(2, 0.2)};
    parent.materials = {TMaterial::Isotropic(5.0)};
    parent.patches = {Wall(parent, EFace::XLow, EPatchKind::Temperature, 0.0),
                      Wall(parent, EFace::XHigh, EPatchKind::Temperature, 100.0)};
    TBlockModel inner = parent;
    inner.lines[0] = {0.2, 0.3, 0.35, 0.4, 0.45, 0.5, 0.6, 0.7};
    inner.patches.clear();
    c.blocks = {parent, inner};
    c.parents = {-1, 0};
    c.outerLayers = {{}, {true, true, false, false, false, false}};
    c.task.onlyHeat = true;
    c.task.convergencePrecision = 1e-8;
    c.task.maxIterations = 500;
    c.components = {{"plate", 0, {{1, 0, 0}, {2, 2, 2}}, 7, 0, 0.0, 0, {}},
                    {"insert", 1, {{2, 0, 0}, {4, 1, 2}}, 65535, 0, 0.0, 0, {}}};
    c.monitors = {{"middle", 1, {0.42, 0.1, 0.1}}};
    std::ofstream(m_paths[kReportFile], std::ios::binary) << "<html>report</html>";
    EXPECT_EQ(Run(c), ERunStatus::Converged);
    std::vector<std::uint8_t> bytes;
    {
        const std::string plot = Slurp(m_paths[kPlotFile]);
        bytes.assign(plot.begin(), plot.end());
    }
    CMemFile file(bytes.data(), static_cast<unsigned int>(bytes.size()));
    CArchive archive(&file, CArchive::load);
    CPlotFileData data;
    ReadPlotFile(data, archive);

    ASSERT_EQ(data.m_scalars.size(), 5u);
    const char* names[] = {"T", "p", "Vx", "Vy", "Vz"};
    for (int v = 0; v < 5; ++v)
        EXPECT_EQ(std::string(data.m_scalars[v]->m_name), names[v]);
    ASSERT_EQ(data.m_vectors.size(), 1u);
    // The nested grid without its outer layer: from 0.3 to 0.6.
    ASSERT_EQ(data.m_rootGrid->GetChildren().GetCount(), 1);
    const CGrid& child = *data.m_rootGrid->GetChildren()[0];
    ASSERT_EQ(child.GetLineCount(0), 6);
    EXPECT_DOUBLE_EQ(child.GetAxis(0)[0], 0.3f);
    EXPECT_DOUBLE_EQ(child.GetAxis(0)[5], 0.6f);
    EXPECT_EQ(data.m_rootGrid->GetLineCount(0), 11);
    ASSERT_EQ(data.m_components.size(), 2u);
    ASSERT_EQ(data.m_links.count(7), 1u);
    EXPECT_EQ(data.m_links.at(7).size(), 1u);
    ASSERT_NE(data.m_reportFile, nullptr);
    std::rewind(data.m_reportFile);
    char report[64] = {};
    EXPECT_EQ(std::fread(report, 1, sizeof report - 1, data.m_reportFile), 19u);
    EXPECT_STREQ(report, "<html>report</html>");
    ASSERT_EQ(data.m_monitorPoints.size(), 1u);
    EXPECT_EQ(std::string(data.m_monitorPoints[0].m_name), "middle");
    EXPECT_NEAR(data.m_monitorPoints[0].m_series[0][1], 42.5, 1e-3); // the cell 0.4 .. 0.45

    // The temperature is linear in x: exact at every node between cell centres; the outer
    // layer makes the nested grid's end lines inner ones.
    const CSVarDescriptor* t = data.FindScalarVariable("T");
    ASSERT_NE(t, nullptr);
    const CScalarFieldBlock* childT = data.m_fields->FindBlock(t, &child);
    const CScalarFieldBlock* rootT = data.m_fields->FindBlock(t, data.m_rootGrid.get());
    ASSERT_NE(childT, nullptr);
    ASSERT_NE(rootT, nullptr);
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(childT->At(i, 1, 1), 100.0 * child.GetAxis(0)[i], 1e-4) << i;
    for (int i = 1; i < 10; ++i)
        EXPECT_NEAR(rootT->At(i, 2, 0), 10.0 * i, 1e-4) << i;
    // The end lines take the boundary cells' values.
    EXPECT_NEAR(rootT->At(0, 0, 0), 5.0, 1e-4);
}

TEST_F(SolverRunTest, ComponentSurfacesCarryTheTemperaturesOfTheirOuterCells)
{
    // The slab with its nested block, warmed from inside so that no two cells agree: a block
    // on the parent grid, one on the nested grid (whose plot lines start one line in), a flat
    // plate, a block at the domain's top corner, and a component without cells.
    TSolverCase c;
    TBlockModel parent;
    parent.lines = {Uniform(10, 1.0), Uniform(3, 0.3), Uniform(4, 0.4)};
    parent.materials = {TMaterial::Isotropic(5.0)};
    parent.patches = {Wall(parent, EFace::XLow, EPatchKind::Temperature, 0.0),
                      Wall(parent, EFace::YHigh, EPatchKind::Temperature, 100.0)};
    parent.volumeSources = {{{{6, 0, 1}, {9, 2, 3}}, 50.0}};
    TBlockModel inner = parent;
    inner.lines[0] = {0.2, 0.3, 0.35, 0.4, 0.45, 0.5, 0.6, 0.7};
    inner.patches.clear();
    inner.volumeSources.clear();
    c.blocks = {parent, inner};
    c.parents = {-1, 0};
    c.outerLayers = {{}, {true, true, false, false, false, false}};
    c.task.onlyHeat = true;
    c.task.convergencePrecision = 1e-8;
    c.task.maxIterations = 500;
    c.components = {{"block", 0, {{6, 0, 1}, {9, 2, 3}}, 7, 0, 50.0, 0, {}},
                    {"insert", 1, {{2, 0, 1}, {4, 2, 4}}, 8, 0, 0.0, 0, {}},
                    {"plate", 0, {{1, 1, 2}, {4, 3, 2}}, 9, 0, 0.0, 0, {}},
                    {"corner", 0, {{8, 1, 3}, {10, 3, 4}}, 10, 0, 0.0, 0, {}},
                    {"nowhere", -1, {}, 11, 0, 0.0, 0, {}}};
    ASSERT_EQ(Run(c), ERunStatus::Converged);
    CPlotFileData data;
    ReadBack(data);
    const CSVarDescriptor* t = data.FindScalarVariable("T");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->m_flags & CVarBase::kSurfaceValues, CVarBase::kSurfaceValues);
    for (const char* other : {"p", "Vx", "Vy", "Vz"})
        EXPECT_EQ(data.FindScalarVariable(other)->m_flags & CVarBase::kSurfaceValues, 0u) << other;
    ASSERT_EQ(data.m_components.size(), c.components.size());
    EXPECT_EQ(data.m_header->m_surfaceVariableCounts.back(), 0);
    EXPECT_EQ(data.m_components.back()->FindSurfaceValues(t), nullptr);
    for (std::size_t n = 0; n + 1 < c.components.size(); ++n)
    {
        const TSolverComponent& component = c.components[n];
        SCOPED_TRACE(component.name);
        CPlotComponent& part = *data.m_components[n];
        const CSurfaceValues* values = part.FindSurfaceValues(t);
        ASSERT_NE(values, nullptr);
        const std::vector<std::array<int, 3>> nodes = part.GetSurfaceNodes();
        ASSERT_EQ(values->GetCount(), part.GetSurfaceValueCount());
        ASSERT_EQ(nodes.size(), static_cast<std::size_t>(values->GetCount()));
        // Each node in the reader's order holds the temperature of the component's own cell
        // nearest to it (plot lines of the nested grid are one line in from its own).
        const TBlockModel& model = c.blocks[static_cast<std::size_t>(component.block)];
        const int shift = component.block == 1 ? 1 : 0;
        std::array<int, 3> lo{}, hi{};
        for (int a = 0; a < 3; ++a)
        {
            lo[a] = std::min(component.cells.lo[a], model.Cells(a) - 1);
            hi[a] = std::max(component.cells.hi[a], lo[a] + 1);
        }
        double lowest = INFINITY, highest = -INFINITY;
        for (std::size_t v = 0; v < nodes.size(); ++v)
        {
            std::array<int, 3> cell{};
            for (int a = 0; a < 3; ++a)
                cell[a] = std::clamp(nodes[v][a] + (a == 0 ? shift : 0), lo[a], hi[a] - 1);
            const double expected = m_fields[static_cast<std::size_t>(component.block)]
                                        .temperature[model.Index(cell[0], cell[1], cell[2])];
            ASSERT_FLOAT_EQ(values->GetData()[v], static_cast<float>(expected))
                << "value " << v << " at node " << nodes[v][0] << "," << nodes[v][1] << ","
                << nodes[v][2];
            lowest = std::min(lowest, expected);
            highest = std::max(highest, expected);
        }
        // The same extremes as the solver's own answer for the component's surface.
        double answer = 0.0;
        c.components[n].path = "/" + component.name;
        ASSERT_TRUE(EvaluateObjective(c, m_fields, kMinSurfaceTemperatureFunc, "/" + component.name,
                                      answer));
        EXPECT_DOUBLE_EQ(answer, lowest);
        ASSERT_TRUE(EvaluateObjective(c, m_fields, kMaxSurfaceTemperatureFunc, "/" + component.name,
                                      answer));
        EXPECT_DOUBLE_EQ(answer, highest);
        EXPECT_LT(lowest, highest);
    }
}

TEST_F(SolverRunTest, LinkedComponentsCarryTheirDeviceParameters)
{
    TSolverCase c = Slab();
    c.components = {{"heater", 0, {{0, 0, 0}, {10, 2, 1}}, 3, 0, 10.0, 0, {}},
                    {"unlinked", 0, {{0, 0, 0}, {1, 1, 1}}, 65535, 0, 0.0, 0, {}}};
    std::vector<TBlockFields> fields = {TBlockFields{}};
    fields[0].temperature.assign(20, 30.0);
    fields[0].temperature[5] = 40.0;
    fields[0].pressure.assign(20, 0.0);
    fields[0].velocity = {std::vector<double>(22, 0.0), std::vector<double>(30, 0.0),
                          std::vector<double>(40, 0.0)};
    for (bool withModel : {false, true})
    {
        SCOPED_TRACE(withModel);
        c.modelFileBytes = withModel ? "model" : "";
        const TPlotFileModel plot = BuildPlotFile(c, fields, "");
        ASSERT_EQ(plot.components.size(), 2u);
        EXPECT_EQ(plot.components[0].link, "3");
        EXPECT_EQ(plot.components[1].link, "");
        EXPECT_EQ(plot.componentData, c.modelFileBytes);
        const std::vector<TPlotDeviceRecord>& params = plot.steps[0].deviceParams[0];
        EXPECT_EQ(plot.components[0].deviceParamCount, static_cast<int>(params.size()));
        EXPECT_TRUE(plot.steps[0].deviceParams[1].empty());
        if (!withModel)
        {
            // Without the model file's tree the viewer reads no device parameters.
            EXPECT_TRUE(params.empty());
            continue;
        }
        ASSERT_EQ(params.size(), 4u);
        const std::pair<int, float> expected[] = {{kAverageTemperature, 30.5f},
                                                  {kMinTemperature, 30.0f},
                                                  {kMaxTemperature, 40.0f},
                                                  {kPower, 10.0f}};
        for (int p = 0; p < 4; ++p)
        {
            EXPECT_EQ(params[p].code, expected[p].first);
            EXPECT_FLOAT_EQ(params[p].value, expected[p].second);
        }
    }
}

TEST_F(SolverRunTest, UnusableRestartFileEndsWithOneLine)
{
    TSolverCase slab = Slab();
    slab.outputs.readFields = true;
    std::string cause;
    ASSERT_TRUE(CRestartFile::Write(m_paths[kRestartFile],
                                    {TBlockFields{{3, 1, 1}, {}, {}, {}, {}, {}}}, cause));
    for (bool present : {true, false})
    {
        SCOPED_TRACE(present);
        if (!present)
            std::filesystem::remove(m_paths[kRestartFile]);
        std::ostringstream console;
        EXPECT_EQ(RunSolverCase<double>(slab, m_paths, console), 2);
        const std::string text = console.str();
        EXPECT_EQ(LastLine(text).rfind(m_paths[kRestartFile] + "(0): ", 0), 0u) << text;
        if (present)
        {
            EXPECT_NE(text.find("another grid: its block 1 has 3 x 1 x 1 cells, the grid's 10 x "
                                "2 x 1"),
                      std::string::npos)
                << text;
        }
        EXPECT_EQ(text.find(">>>>>"), std::string::npos);
    }
    // The field file a run writes is one a restart run takes.
    slab.outputs.readFields = false;
    std::ostringstream console;
    EXPECT_EQ(RunSolverCase<double>(slab, m_paths, console), 0);
    std::filesystem::rename(m_paths[kFieldFile], m_paths[kRestartFile]);
    slab.outputs.readFields = true;
    EXPECT_EQ(RunSolverCase<double>(slab, m_paths, console), 0);
    EXPECT_EQ(LastLine(console.str()), ">>>>>  Case converged");
}

TEST_F(SolverRunTest, RestartedRunEndsWhereAnUninterruptedOneDoes)
{
    // Each case runs once to convergence, once cut off after a few iterations; the cut-off
    // run's field file is the restart file of a third run, which must go on from where the
    // second stopped (fewer iterations) and end where the first did.
    TSolverCase channel = Channel();
    channel.task.maxIterations = 400;
    // Nested flow is the slowest: a coarser precision keeps it to seconds.
    TSolverCase nestedChannel = NestedChannel();
    nestedChannel.task.convergencePrecision = 1e-2;
    TSolverCase nestedHeat = NestedChannel();
    nestedHeat.task.onlyHeat = true;
    nestedHeat.task.convergencePrecision = 1e-9;
    // Faster air under Spalart-Allmaras: its transported variable must come back with the
    // fields, or the restarted run starts it again from the entering level.
    TSolverCase turbulent = channel;
    turbulent.blocks[0].patches[0].value = 2e-3;
    turbulent.task.turbulence = 6;
    turbulent.blocks[0].turbulence = TurbulenceSettings(turbulent.task);
    const struct
    {
        const char* name;
        TSolverCase solverCase;
        int cutAfter;
    } cases[] = {{"flow and heat on one block", channel, 12},
                 {"heat on nested blocks", nestedHeat, 4},
                 {"flow and heat on nested blocks", nestedChannel, 8},
                 {"turbulent flow and heat on one block", turbulent, 8}};
    for (const auto& [name, solverCase, cutAfter] : cases)
    {
        SCOPED_TRACE(name);
        const double precision = solverCase.task.convergencePrecision;
        ASSERT_EQ(Run(solverCase), ERunStatus::Converged) << m_console.str();
        const std::vector<TBlockFields> whole = m_fields;
        const int wholeIterations = m_iterations;

        TSolverCase cut = solverCase;
        cut.task.maxIterations = cutAfter;
        ASSERT_EQ(Run(cut), ERunStatus::MaxIterations);
        for (const TBlockFields& fields : m_fields)
            EXPECT_EQ(fields.turbulence.empty(), solverCase.task.turbulence == 0);
        std::filesystem::rename(m_paths[kFieldFile], m_paths[kRestartFile]);

        TSolverCase restarted = solverCase;
        restarted.outputs.readFields = true;
        ASSERT_EQ(Run(restarted), ERunStatus::Converged) << m_console.str();
        EXPECT_NE(m_console.str().find("Started from the fields of " + m_paths[kRestartFile]),
                  std::string::npos);
        EXPECT_LT(m_iterations, wholeIterations);
        EXPECT_LE(m_iterations, wholeIterations - cutAfter + 1);
        ASSERT_EQ(m_fields.size(), whole.size());
        for (std::size_t b = 0; b < whole.size(); ++b)
        {
            SCOPED_TRACE(b);
            const std::vector<double>& t = whole[b].temperature;
            EXPECT_LE(LargestDifference(m_fields[b].temperature, t), 10 * precision * Span(t));
            if (solverCase.task.onlyHeat)
                continue;
            const std::vector<double>& u = whole[b].velocity[0];
            EXPECT_LE(LargestDifference(m_fields[b].velocity[0], u), 10 * precision * Span(u));
            const std::vector<double>& nu = whole[b].turbulence;
            ASSERT_EQ(m_fields[b].turbulence.size(), nu.size());
            if (!nu.empty())
            {
                EXPECT_LE(LargestDifference(m_fields[b].turbulence, nu), 10 * precision * Span(nu));
            }
        }
    }
}

/// A Spalart-Allmaras run cut off and restarted goes on with the turbulence it had, not with
/// one started again from the entering level: one iteration after the restart, its
/// turbulence is the uninterrupted run's one iteration after the cut.
TEST_F(SolverRunTest, RestartedTurbulentRunGoesOnWithItsTurbulence)
{
    TSolverCase turbulent = Channel();
    turbulent.blocks[0].patches[0].value = 2e-3;
    turbulent.task.turbulence = 6;
    turbulent.blocks[0].turbulence = TurbulenceSettings(turbulent.task);
    turbulent.task.maxIterations = 9;
    ASSERT_EQ(Run(turbulent), ERunStatus::MaxIterations) << m_console.str();
    const std::vector<double> whole = m_fields[0].turbulence;
    ASSERT_EQ(whole.size(), 12u * 4u * 3u);

    TSolverCase cut = turbulent;
    cut.task.maxIterations = 8;
    ASSERT_EQ(Run(cut), ERunStatus::MaxIterations);
    const std::vector<double> atCut = m_fields[0].turbulence;
    std::filesystem::rename(m_paths[kFieldFile], m_paths[kRestartFile]);
    TSolverCase restarted = turbulent;
    restarted.outputs.readFields = true;
    restarted.task.maxIterations = 1;
    ASSERT_EQ(Run(restarted), ERunStatus::MaxIterations);
    // The iterations before the cut took the variable far from the entering level; a
    // restart that lost it would land about as far from the uninterrupted run.
    const double level = turbulent.blocks[0].turbulence.level;
    const double entering = LargestDifference(atCut, std::vector<double>(atCut.size(), level));
    EXPECT_GT(entering, 0.1 * level);
    EXPECT_LT(LargestDifference(m_fields[0].turbulence, whole), 0.1 * entering);
}

TEST_F(SolverRunTest, FlowCrossesNestedBlocks)
{
    // The run solves flow in both blocks, and the heat leaves with the air.
    const ERunStatus status = Run(NestedChannel());
    EXPECT_TRUE(status == ERunStatus::Converged || status == ERunStatus::MaxIterations)
        << m_console.str();
    EXPECT_EQ(m_console.str().find("heat only"), std::string::npos) << m_console.str();
    ASSERT_EQ(m_fields.size(), 2u);
    // The fan's flow passes through the nested block: its x velocities carry it.
    const TBlockFields& nested = m_fields[1];
    double largest = 0.0;
    for (double u : nested.velocity[0])
        largest = std::max(largest, u);
    EXPECT_GT(largest, 0.5 * 1e-4 / (0.05 * 0.05));
    // The air leaving is warmer than the air coming in.
    double hottest = 0.0;
    for (double t : nested.temperature)
        hottest = std::max(hottest, t);
    EXPECT_GT(hottest, 20.0);
    // What the nested block gives off across its faces is what the parent takes in: the
    // listing's balance closes as for one block.
    const std::string listing = Slurp(m_paths[kListingFile]);
    const std::size_t at = listing.find("\nImbalance ");
    ASSERT_NE(at, std::string::npos) << listing;
    EXPECT_LT(std::abs(std::stod(listing.substr(at + 11))), 1e-3 * 1.0) << listing;
}

} // namespace
} // namespace solver

namespace solver
{
namespace
{

/// A run's listing names the turbulence model that ran and the y+ range of the cells next
/// to walls; a laminar run's says nothing of turbulence.
TEST_F(SolverRunTest, ListingNamesTheTurbulenceModelAndTheFirstCellsYPlus)
{
    TSolverCase c;
    TBlockModel model;
    model.lines = {Uniform(20, 1.0), Uniform(8, 0.05), Uniform(1, 0.01)};
    model.materials = {Air()};
    model.ambient = 20.0;
    model.patches = {Wall(model, EFace::XLow, EPatchKind::FixedFlow, 5.0 * 0.05 * 0.01, 20.0),
                     Wall(model, EFace::XHigh, EPatchKind::Opening, 0.0, 20.0),
                     Wall(model, EFace::ZLow, EPatchKind::Symmetry, 0.0),
                     Wall(model, EFace::ZHigh, EPatchKind::Symmetry, 0.0)};
    c.parents = {-1};
    c.outerLayers = {{}};
    c.task.onlyDyn = true;
    c.task.maxIterations = 100; // the y+ range is set long before the run converges
    c.task.convergencePrecision = 1e-3;
    for (int code : {0, 1, 6})
    {
        SCOPED_TRACE(code);
        c.task.turbulence = code;
        model.turbulence = TurbulenceSettings(c.task);
        c.blocks = {model};
        Run(c);
        const std::string listing = Slurp(m_paths[kListingFile]);
        const std::size_t at = listing.find("y+ of the cells next to walls: ");
        if (code == 0)
        {
            EXPECT_EQ(listing.find("Turbulence"), std::string::npos) << listing;
            EXPECT_EQ(at, std::string::npos) << listing;
            continue;
        }
        EXPECT_NE(listing.find(TurbulenceNote(c.task) + "\n"), std::string::npos) << listing;
        ASSERT_NE(at, std::string::npos) << listing;
        double lo = 0.0, hi = 0.0;
        ASSERT_EQ(std::sscanf(listing.c_str() + at, "y+ of the cells next to walls: %lf to %lf",
                              &lo, &hi),
                  2);
        // 5 m/s between walls 5 cm apart, the first cells' centres 3 mm from the walls.
        EXPECT_GT(lo, 5.0);
        EXPECT_LE(lo, hi);
        EXPECT_LT(hi, 200.0);
    }
}

} // namespace
} // namespace solver

namespace solver
{
namespace
{
TEST_F(SolverRunTest, AnswersTheObjectiveRequestOverTheObjectsCells)
{
    // A block heated inside a box whose two ends are held at 20 degrees.
    TSolverCase c;
    TBlockModel model;
    model.lines = {Uniform(10, 0.1), Uniform(4, 0.04), Uniform(2, 0.02)};
    model.materials = {TMaterial::Isotropic(5.0)};
    model.patches = {Wall(model, EFace::XLow, EPatchKind::Temperature, 20.0),
                     Wall(model, EFace::XHigh, EPatchKind::Temperature, 20.0)};
    model.volumeSources = {{{{3, 1, 0}, {6, 3, 2}}, 2.0}};
    c.blocks = {model};
    c.parents = {-1};
    c.outerLayers = {{}};
    c.task.onlyHeat = true;
    c.task.convergencePrecision = 1e-8;
    c.task.maxIterations = 500;
    c.components = {{"Heater", 0, {{3, 1, 0}, {6, 3, 2}}, 3, 0, 2.0, 0, "/Box/Heater"},
                    {"Wall", 0, {{0, 0, 0}, {1, 4, 2}}, 4, 0, 0.0, 0, "/Box/End Wall"}};
    std::ofstream(m_paths[kObjectiveFile], std::ios::binary)
        << "    6                  Number OF\n"
           "0 /Box/Heater\n"
           "1 /Box/Heater\n"
           "1 /Box\n"
           "3 /Box/End Wall\n"
           "3 /Box/Heater\n"
           "4 /Box/Heater\n"
           "    4                  Number Case\n";
    ASSERT_EQ(Run(c), ERunStatus::Converged);

    // The plot file's own extremes of the heater's cells (its device parameters, which the
    // file carries with the model's component tree).
    c.modelFileBytes = "model";
    const TPlotFileModel plot = BuildPlotFile(c, m_fields, "");
    float lowest = 0.0f, highest = 0.0f;
    for (const TPlotDeviceRecord& record : plot.steps.back().deviceParams[0])
    {
        if (record.code == kMinTemperature)
            lowest = record.value;
        if (record.code == kMaxTemperature)
            highest = record.value;
    }
    ASSERT_GT(highest, lowest);
    std::istringstream answer(Slurp(m_paths[kObjectiveFile]));
    int count = 0, id = 0, caseNumber = 0;
    double values[6] = {};
    answer >> count;
    ASSERT_EQ(count, 6);
    for (double& value : values)
        answer >> id >> value;
    answer >> caseNumber;
    EXPECT_EQ(caseNumber, 4);
    EXPECT_NEAR(values[0], lowest, 1e-5 * std::fabs(lowest));
    EXPECT_NEAR(values[1], highest, 1e-5 * std::fabs(highest));
    // The box holds the heater: its hottest cell is the heater's.
    EXPECT_EQ(values[2], values[1]);
    // The end wall's coolest face lies on the held end.
    EXPECT_LT(values[3], lowest);
    EXPECT_GE(values[3], 20.0 - 1e-6);

    // The heater's surface in the plot file the run wrote, as the viewer reads it: its
    // extremes are the answers for the heater's surface, to the file's single precision.
    CPlotFileData data;
    ReadBack(data);
    const CSVarDescriptor* t = data.FindScalarVariable("T");
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(data.m_components.size(), 2u);
    CVariableStats surface;
    ASSERT_TRUE(data.m_components[0]->FindSurfaceExtremes(t, surface));
    EXPECT_NEAR(values[4], surface.minimum, 1e-6 * std::fabs(surface.minimum));
    EXPECT_NEAR(values[5], surface.maximum, 1e-6 * std::fabs(surface.maximum));
    EXPECT_LT(surface.minimum, surface.maximum);
    EXPECT_LE(surface.maximum, highest);
}

TEST_F(SolverRunTest, AnUnknownObjectLeavesTheRequestUnanswered)
{
    TSolverCase c = Slab();
    c.components = {{"heater", 0, {{0, 0, 0}, {10, 2, 1}}, 3, 0, 10.0, 0, "/heater"}};
    const std::string request = "    1                  Number OF\n"
                                "1 /no such object\n"
                                "    0                  Number Case\n";
    std::ofstream(m_paths[kObjectiveFile], std::ios::binary) << request;
    (void)Run(c);
    EXPECT_EQ(Slurp(m_paths[kObjectiveFile]), request);
    EXPECT_NE(m_console.str().find("\"/no such object\""), std::string::npos) << m_console.str();
}

TEST(ObjectiveRequestTest, OnlyAWholeRequestIsRead)
{
    struct TCase
    {
        const char* text;
        bool read;
        std::size_t items;
    };
    const TCase cases[] = {
        {"    2                  Number OF\n1 /a b/c\n7 /d\n    3                  Number Case\n",
         true, 2},
        {"    0                  Number OF\r\n    0                  Number Case\r\n", true, 0},
        // Counts the lines do not hold, before anything is kept.
        {"999999999                  Number OF\n1 /a\n", false, 0},
        {"   -1                  Number OF\n    0                  Number Case\n", false, 0},
        {"    1                  Number OF\n9 /a\n    0                  Number Case\n", false, 0},
        {"    1                  Number OF\n1\n    0                  Number Case\n", false, 0},
        {"    1                  Number OF\n1 /a\n", false, 0},
        // An answer already written.
        {"    1\n    1 3.0E+02\n    0\n", false, 0},
        {"", false, 0},
    };
    for (const TCase& item : cases)
    {
        TObjectiveRequest request;
        std::string error;
        EXPECT_EQ(ParseObjectiveRequest(item.text, request, error), item.read) << item.text;
        EXPECT_EQ(request.items.size(), item.items) << item.text;
        EXPECT_EQ(error.empty(), item.read) << item.text;
    }
    TObjectiveRequest request;
    std::string error;
    ASSERT_TRUE(ParseObjectiveRequest(cases[0].text, request, error));
    EXPECT_EQ(request.items[0].second, "/a b/c");
    EXPECT_EQ(request.caseNumber, 3);
    EXPECT_EQ(FormatObjectiveAnswer(request, {300.5, -2.0}),
              "    2\n    1 3.005000E+02\n    7 -2.000000E+00\n    3\n");
}
} // namespace
} // namespace solver
