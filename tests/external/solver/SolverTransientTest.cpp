// Transient runs of the solver on small cases of known answer: a lumped block cooling
// exponentially, a semi-infinite slab after a step of its surface temperature, the order of
// the time stepping, the energy balance over a run and the steady limit; then the run's
// exchange with the modeller and the viewer: monitor records, the plot file's output times,
// restart files and a restart, and a time step that collapses.
#include "external/solver/run/CBlockSteppers.h"
#include "external/solver/run/TSolverRun.h"

#include "external/solver/exchange/CRestartFile.h"
#include "external/solver/exchange/SolverStatus.h"

#include "viewer/reader/CPlotFileData.h"
#include "viewer/reader/PlotFileReader.h"

#include "platform/CArchive.h"
#include "platform/CMemFile.h"

#include "tests/external/solver/SolverTestModels.h"
#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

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

/// Density times heat capacity of the solids below (J/m3 K).
constexpr double kVolumetricCapacity = 1e6;

TMaterial Solid(double conductivity)
{
    TMaterial solid = TMaterial::Isotropic(conductivity);
    solid.density = 1000.0;
    solid.heatCapacity = kVolumetricCapacity / 1000.0;
    return solid;
}

/// A transient heat-only case of one block, starting at the block's ambient temperature.
TSolverCase Transient(TBlockModel model, double end, double step, std::vector<double> outputs = {})
{
    TSolverCase c;
    c.blocks = {std::move(model)};
    c.parents = {-1};
    c.outerLayers = {{}};
    c.task.onlyHeat = true;
    c.task.steady = false;
    c.task.convergencePrecision = 1e-6;
    c.task.timeInterval = end;
    c.task.timeStep = {{0.0, step}};
    c.task.outputTimes = std::move(outputs);
    c.task.saveFrequency = 0;
    return c;
}

/// A 1 cm cube of high conductivity at 100 degrees, cooled through one face by a heat
/// transfer coefficient of 100 W/m2 K to 0 degrees: its time constant is rho c V / (h A)
/// = 100 s, and its Biot number 1e-3, so that it cools as one lump.
constexpr double kLumpTau = 100.0;
TBlockModel LumpedBlock()
{
    TBlockModel model;
    model.lines = {Uniform(3, 0.01), Uniform(3, 0.01), Uniform(3, 0.01)};
    model.materials = {Solid(1000.0)};
    model.ambient = 100.0;
    model.patches = {Wall(model, EFace::XHigh, EPatchKind::HeatTransfer, 100.0, 0.0)};
    return model;
}

double Mean(const std::vector<double>& values)
{
    double sum = 0.0;
    for (double v : values)
        sum += v;
    return values.empty() ? 0.0 : sum / static_cast<double>(values.size());
}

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
    const std::size_t end = text.rfind('\n');
    return text.substr(end == std::string::npos ? 0 : end + 1);
}

class SolverTransientTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = m_temp.Path();
        m_paths = RunFilesIn(m_folder);
    }

    /// Runs `c` in double precision; the run stays for the test to look at.
    ERunStatus Run(const TSolverCase& c)
    {
        m_console.str("");
        m_run = std::make_unique<TSolverRun<double>>(c, m_paths, m_console);
        return m_run->Run();
    }

    /// The mean temperature of the first block at each output of the last run.
    std::vector<std::pair<double, double>> MeanTemperatures() const
    {
        std::vector<std::pair<double, double>> means;
        for (const auto& output : m_run->Outputs())
            means.emplace_back(output.time, Mean(output.fields[0].temperature));
        return means;
    }

    TempFolder m_temp{"solver-transient"};
    std::filesystem::path m_folder;
    TRunList m_paths;
    std::ostringstream m_console;
    std::unique_ptr<TSolverRun<double>> m_run;
};

/// The largest error relative to exp(-t/tau) of the lumped block's mean over the outputs.
double LumpError(const std::vector<std::pair<double, double>>& means)
{
    double worst = means.empty() ? INFINITY : 0.0;
    for (const auto& [time, mean] : means)
    {
        const double exact = 100.0 * std::exp(-time / kLumpTau);
        worst = std::max(worst, std::abs(mean - exact) / exact);
    }
    return worst;
}

TEST_F(SolverTransientTest, LumpedBlockCoolsExponentially)
{
    const std::vector<double> outputs{25.0, 50.0, 75.0, 100.0, 125.0};
    EXPECT_EQ(Run(Transient(LumpedBlock(), 125.0, 0.5, outputs)), ERunStatus::TimeReached);
    EXPECT_EQ(LastLine(m_console.str()), StatusLine(ERunStatus::TimeReached));
    const auto means = MeanTemperatures();
    ASSERT_EQ(means.size(), outputs.size());
    for (std::size_t i = 0; i < outputs.size(); ++i)
        EXPECT_DOUBLE_EQ(means[i].first, outputs[i]);
    EXPECT_LE(LumpError(means), 0.01);
    EXPECT_EQ(m_run->TimeSteps(), 250);
}

TEST_F(SolverTransientTest, SinglePrecisionStepsAsDoubleDoes)
{
    // The program computes in single precision: its steps must not lose the small change
    // a step makes to temperatures far above it (a block at 300 degrees).
    TBlockModel model = LumpedBlock();
    model.ambient = 300.0;
    model.patches[0].ambient = 200.0;
    const TSolverCase c = Transient(model, 50.0, 0.5, {50.0});
    std::ostringstream console;
    TSolverRun<float> single(c, m_paths, console);
    ASSERT_EQ(single.Run(), ERunStatus::TimeReached) << console.str();
    ASSERT_EQ(single.Outputs().size(), 1u);
    const double exact = 200.0 + 100.0 * std::exp(-50.0 / kLumpTau);
    EXPECT_NEAR(Mean(single.Outputs()[0].fields[0].temperature), exact, 0.01 * 100.0);
}

TEST_F(SolverTransientTest, HalvingTheStepHalvesTheError)
{
    // Backward Euler is first order: its error at a time falls with the step.
    double errors[2] = {0.0, 0.0};
    const double steps[2] = {4.0, 2.0};
    for (int i = 0; i < 2; ++i)
    {
        ASSERT_EQ(Run(Transient(LumpedBlock(), 100.0, steps[i], {100.0})), ERunStatus::TimeReached);
        errors[i] = LumpError(MeanTemperatures());
    }
    EXPECT_GT(errors[1], 0.0);
    EXPECT_NEAR(errors[0] / errors[1], 2.0, 0.2);
}

TEST_F(SolverTransientTest, SlabFollowsTheErrorFunction)
{
    // A bar of diffusivity 1e-6 m2/s, its face at x = 0 raised from 0 to 100 degrees at the
    // start; 10 cm is long enough to stand for a semi-infinite slab over 100 s.
    TBlockModel model;
    model.lines = {Uniform(200, 0.1), Uniform(1, 0.01), Uniform(1, 0.01)};
    model.materials = {Solid(1.0)};
    model.ambient = 0.0;
    model.patches = {Wall(model, EFace::XLow, EPatchKind::Temperature, 100.0)};
    const std::vector<double> outputs{25.0, 50.0, 100.0};
    ASSERT_EQ(Run(Transient(model, 100.0, 0.25, outputs)), ERunStatus::TimeReached);
    ASSERT_EQ(m_run->Outputs().size(), outputs.size());
    const int cell = 19; // centre at x = 9.75 mm
    const double x = 0.0005 * (cell + 0.5);
    for (const auto& output : m_run->Outputs())
    {
        SCOPED_TRACE(output.time);
        const double exact = 100.0 * std::erfc(x / (2.0 * std::sqrt(1e-6 * output.time)));
        EXPECT_NEAR(output.fields[0].temperature[cell], exact, 0.02 * exact);
    }
}

TEST_F(SolverTransientTest, EnergyIsConservedOverTheRun)
{
    // A block heated by a source whose power rises with the time (0 to 20 W over 10 s),
    // cooled through a heat transfer coefficient on one face and held at 20 degrees on
    // another: what the cells stored and what left make up what the source gave.
    TBlockModel model;
    model.lines = {Uniform(6, 0.06), Uniform(4, 0.04), Uniform(3, 0.03)};
    model.materials = {Solid(5.0)};
    model.ambient = 20.0;
    model.patches = {Wall(model, EFace::XHigh, EPatchKind::HeatTransfer, 50.0, 10.0),
                     Wall(model, EFace::YLow, EPatchKind::Temperature, 20.0)};
    TVolumeSource source{{{1, 1, 1}, {4, 3, 2}}, 0.0};
    source.timeTable.points = {{0.0, 0.0}, {10.0, 20.0}};
    model.volumeSources = {source};
    const TSolverCase c = Transient(model, 10.0, 0.1, {5.0, 10.0});
    ASSERT_EQ(Run(c), ERunStatus::TimeReached);

    const std::vector<double>& end = m_run->Fields()[0].temperature;
    const double cellVolume = 0.01 * 0.01 * 0.01;
    double stored = 0.0;
    for (double t : end)
        stored += kVolumetricCapacity * cellVolume * (t - model.ambient);
    const auto& energy = m_run->Energy();
    // The source follows its table: 100 J over the run, within the steps' sampling.
    EXPECT_NEAR(energy.sources, 100.0, 1.5);
    EXPECT_GT(stored, 0.0);
    EXPECT_GT(energy.outflow, 0.0);
    EXPECT_NEAR(stored + energy.outflow, energy.sources, 1e-3 * energy.sources);
}

TEST_F(SolverTransientTest, LongRunReachesTheSteadyAnswer)
{
    // The slab of the run tests, with a source, a wall at a fixed temperature and one cooled
    // through a coefficient; its time constant is about 1000 s.
    TBlockModel model;
    model.lines = {Uniform(10, 0.1), Uniform(2, 0.05), Uniform(1, 0.05)};
    model.materials = {Solid(10.0)};
    model.ambient = 20.0;
    model.patches = {Wall(model, EFace::XLow, EPatchKind::Temperature, 20.0),
                     Wall(model, EFace::XHigh, EPatchKind::HeatTransfer, 50.0, 10.0)};
    model.volumeSources = {{model.All(), 10.0}};
    TSolverCase steady = Transient(model, 1.0, 1.0);
    steady.task.steady = true;
    steady.task.maxIterations = 500;
    ASSERT_EQ(Run(steady), ERunStatus::Converged);
    const std::vector<double> answer = m_run->Fields()[0].temperature;

    TSolverCase transient = Transient(model, 40000.0, 10.0);
    // Steps that grow with the time, as a user's table would.
    transient.task.timeStep = {{0.0, 10.0}, {2000.0, 500.0}};
    transient.task.convergencePrecision = 1e-3;
    ASSERT_EQ(Run(transient), ERunStatus::TimeReached);
    const std::vector<double>& reached = m_run->Fields()[0].temperature;
    ASSERT_EQ(reached.size(), answer.size());
    const auto [lo, hi] = std::minmax_element(answer.begin(), answer.end());
    for (std::size_t c = 0; c < answer.size(); ++c)
        EXPECT_NEAR(reached[c], answer[c], 1e-3 * (*hi - *lo)) << c;
    EXPECT_LT(m_run->TimeSteps(), 200);
}

TEST_F(SolverTransientTest, ForcedFlowSettlesToTheSteadyFlow)
{
    // Air driven through a heated channel: from rest, the flow and the heat settle within
    // a few times the time the air takes to pass (0.3 m at 0.04 m/s).
    TBlockModel model;
    model.lines = {Uniform(12, 0.3), Uniform(4, 0.05), Uniform(3, 0.05)};
    model.materials = {Air()};
    model.ambient = 20.0;
    model.referenceTemperature = 20.0;
    model.patches = {Wall(model, EFace::XLow, EPatchKind::FixedFlow, 1e-4, 20.0),
                     Wall(model, EFace::XHigh, EPatchKind::Opening, 0.0, 20.0)};
    model.volumeSources = {{{{4, 1, 1}, {8, 3, 2}}, 1.0}};
    TSolverCase steady = Transient(model, 1.0, 1.0);
    steady.task.onlyHeat = false;
    steady.task.steady = true;
    steady.task.maxIterations = 400;
    steady.task.convergencePrecision = 1e-4;
    ASSERT_EQ(Run(steady), ERunStatus::Converged);
    const std::vector<double> answer = m_run->Fields()[0].temperature;
    const std::vector<double> flow = m_run->Fields()[0].velocity[0];

    TSolverCase transient = steady;
    transient.task.steady = false;
    transient.task.timeInterval = 200.0;
    transient.task.timeStep = {{0.0, 0.5}, {10.0, 5.0}};
    transient.task.innerIterations = 30;
    ASSERT_EQ(Run(transient), ERunStatus::TimeReached);
    const std::vector<double>& reached = m_run->Fields()[0].temperature;
    const auto [lo, hi] = std::minmax_element(answer.begin(), answer.end());
    for (std::size_t c = 0; c < answer.size(); ++c)
        EXPECT_NEAR(reached[c], answer[c], 0.01 * (*hi - *lo)) << c;
    const std::vector<double>& settled = m_run->Fields()[0].velocity[0];
    for (std::size_t f = 0; f < flow.size(); ++f)
        EXPECT_NEAR(settled[f], flow[f], 1e-3 * 0.04) << f;
}

/// The transient records of the monitor file: step number and model time.
std::vector<std::pair<int, float>> MonitorSteps(const std::string& path)
{
    const std::string bytes = Slurp(path);
    std::vector<std::pair<int, float>> steps;
    std::size_t at = 0;
    while (bytes.size() - at >= 32)
    {
        std::int32_t iteration, count;
        float time;
        std::memcpy(&iteration, bytes.data() + at, 4);
        std::memcpy(&time, bytes.data() + at + 8, 4);
        std::memcpy(&count, bytes.data() + at + 28, 4);
        at += 32 + 16 * static_cast<std::size_t>(std::max(count, 0));
        if (iteration >= 0)
            steps.emplace_back(iteration, time);
    }
    return steps;
}

TEST_F(SolverTransientTest, PlotFileHoldsOneStepPerOutputTime)
{
    // Output times between the steps' ends: the steps end on them.
    TSolverCase c = Transient(LumpedBlock(), 10.0, 3.0, {2.0, 5.0, 9.0});
    c.monitors = {{"middle", 0, {0.005, 0.005, 0.005}}};
    ASSERT_EQ(Run(c), ERunStatus::TimeReached);
    std::vector<std::uint8_t> bytes;
    {
        const std::string plot = Slurp(m_paths[kPlotFile]);
        bytes.assign(plot.begin(), plot.end());
    }
    ASSERT_FALSE(bytes.empty());
    CMemFile file(bytes.data(), static_cast<unsigned int>(bytes.size()));
    CArchive archive(&file, CArchive::load);
    CPlotFileData data;
    ReadPlotFile(data, archive);
    // The output times, and the end of the run, which is none of them.
    const double times[] = {2.0, 5.0, 9.0, 10.0};
    ASSERT_EQ(data.m_steps.size(), 4u);
    for (std::size_t s = 0; s < 4; ++s)
        EXPECT_DOUBLE_EQ(data.m_steps[s].m_time, times[s]) << s;
    ASSERT_EQ(data.m_monitorPoints.size(), 1u);
    ASSERT_EQ(data.m_monitorPoints[0].m_series.size(), 4u);
    EXPECT_NEAR(data.m_monitorPoints[0].m_series[3][1], MeanTemperatures().back().second, 0.1);

    // One record per step: the steps of 3 s end at 2, 5, 8, 9 and 10.
    const auto records = MonitorSteps(m_paths[kMonitorFile]);
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.back().first, 5);
    EXPECT_FLOAT_EQ(records.back().second, 10.0f);
}

TEST_F(SolverTransientTest, RestartGoesOnFromTheLastSavedStep)
{
    TSolverCase whole = Transient(LumpedBlock(), 10.0, 0.5, {5.0, 10.0});
    whole.task.saveFrequency = 4;
    whole.task.filesKeep = 2;
    ASSERT_EQ(Run(whole), ERunStatus::TimeReached);
    const std::vector<double> answer = m_run->Fields()[0].temperature;
    // Saved at steps 4, 8, 12, 16 and 20; the last two are kept.
    for (int step : {4, 8, 12})
        EXPECT_FALSE(std::filesystem::exists(m_folder / ("task-" + std::to_string(step) + ".fld")))
            << step;
    ASSERT_TRUE(std::filesystem::exists(m_folder / "task-16.fld"));
    ASSERT_TRUE(std::filesystem::exists(m_folder / "task-20.fld"));
    TRestartClock clock;
    (void)CRestartFile::Decode("task-16.fld", Slurp((m_folder / "task-16.fld").string()), &clock);
    EXPECT_TRUE(clock.transient);
    EXPECT_DOUBLE_EQ(clock.time, 8.0);
    EXPECT_EQ(clock.step, 16);

    // From step 16 (8 s) on for 2 s more: the same end as the run without a break.
    std::filesystem::copy_file(m_folder / "task-16.fld", m_paths[kRestartFile]);
    std::filesystem::remove(m_paths[kMonitorFile]);
    TSolverCase rest = whole;
    rest.outputs.readFields = true;
    rest.task.timeInterval = 2.0;
    ASSERT_EQ(Run(rest), ERunStatus::TimeReached);
    EXPECT_DOUBLE_EQ(m_run->ModelTime(), 10.0);
    EXPECT_EQ(m_run->TimeSteps(), 20);
    const std::vector<double>& restarted = m_run->Fields()[0].temperature;
    ASSERT_EQ(restarted.size(), answer.size());
    for (std::size_t c = 0; c < answer.size(); ++c)
        EXPECT_NEAR(restarted[c], answer[c], 1e-9) << c;
    // Its records go on with the step numbers and the model time.
    const auto records = MonitorSteps(m_paths[kMonitorFile]);
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.back().first, 20);
    EXPECT_FLOAT_EQ(records.back().second, 10.0f);
    // Only the output time after the restart.
    ASSERT_EQ(m_run->Outputs().size(), 1u);
    EXPECT_DOUBLE_EQ(m_run->Outputs()[0].time, 10.0);
}

TEST_F(SolverTransientTest, CollapsingTimeStepEndsAsDivergedWithTheLastGoodStep)
{
    // The step shrinks with the time left to 1 s: it falls below 1e-12 of the end time
    // before the run gets there.
    TSolverCase c = Transient(LumpedBlock(), 2.0, 0.5, {0.5});
    c.task.timeStep = {{0.0, 0.5}, {1.0, 0.0}};
    ASSERT_EQ(Run(c), ERunStatus::Diverged);
    EXPECT_EQ(LastLine(m_console.str()), StatusLine(ERunStatus::Diverged));
    EXPECT_NE(m_console.str().find("is below 1e-12 of the end time"), std::string::npos);
    ASSERT_EQ(m_run->Outputs().size(), 2u);
    EXPECT_DOUBLE_EQ(m_run->Outputs()[0].time, 0.5);
    EXPECT_LT(m_run->Outputs()[1].time, 1.0);
    EXPECT_GT(m_run->Outputs()[1].time, 0.99);
    EXPECT_FALSE(Slurp(m_paths[kPlotFile]).empty());
}

TEST_F(SolverTransientTest, PhaseChangeStoresWhatItIsGivenInEveryStep)
{
    // A 1 kg box of wax (c 2000 J/kg K, L 2e5 J/kg, melting at 305 K over the narrowest range
    // the input allows) from 300 K, heated by 100 W in half of it and insulated: at every time
    // what it holds, m c (T - 300) + m L f, is 100 W times the time, and the listing's last
    // step books the 100 W as stored. The run is in single precision, as the program's.
    TBlockModel model;
    model.lines = {Uniform(6, 0.1), Uniform(5, 0.1), Uniform(5, 0.1)};
    TMaterial wax = TMaterial::Isotropic(5.0);
    wax.density = 1000.0;
    wax.heatCapacity = 2000.0;
    model.materials = {wax};
    model.ambient = 300.0;
    model.phaseChanges.push_back({model.All(), 305.0, 0.01, 2e5});
    model.volumeSources = {{{{0, 0, 0}, {3, 5, 5}}, 100.0}};
    // Solid still, melting begun, half melted, nearly all melted, all liquid.
    for (const double end : {50.0, 100.0, 1000.0, 2100.0, 4000.0})
    {
        SCOPED_TRACE(testing::Message() << "at " << end << " s");
        const TSolverCase c = Transient(model, end, 10.0);
        std::ostringstream console;
        TSolverRun<float> run(c, m_paths, console);
        ASSERT_EQ(run.Run(), ERunStatus::TimeReached) << console.str();
        const std::string listing = Slurp(m_paths[kListingFile]);
        const auto value = [&](const std::string& label, std::size_t from = 0)
        {
            const std::size_t at = listing.find("\n" + label + " ", from);
            EXPECT_NE(at, std::string::npos) << label << "\n" << listing;
            return at == std::string::npos ? NAN : std::stod(listing.substr(at + label.size() + 1));
        };
        const double melted =
            value("phase change", listing.find("\nPhase change (melted share of the volume)\n"));
        const double held = 2000.0 * (Mean(run.Fields()[0].temperature) - 300.0) + 2e5 * melted;
        EXPECT_NEAR(held, 100.0 * end, 1e-4 * 100.0 * end);
        EXPECT_NEAR(value("Sources"), 100.0, 1e-9);
        EXPECT_NEAR(value("Outflow, heat stored in the cells"), 100.0, 1e-3 * 100.0);
        EXPECT_LT(std::abs(value("Imbalance")), 1e-3 * 100.0);
        if (end == 50.0)
        {
            EXPECT_EQ(melted, 0.0);
        }
        if (end == 4000.0)
        {
            EXPECT_EQ(melted, 1.0);
        }
    }
}

} // namespace
} // namespace solver
