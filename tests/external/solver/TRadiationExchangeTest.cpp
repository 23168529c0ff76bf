// Radiation between grey diffuse surfaces against analytic answers: view factors of squares,
// the exchange of two large parallel plates, and the heat balance of a heated block in a
// sealed box with and without radiation, and of one standing against a wall.
#include "external/solver/TEnergyEquation.h"
#include "external/solver/TRadiationExchange.h"

#include "tests/external/solver/SolverTestModels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace solver
{
namespace
{

constexpr double kSigma = 5.670374419e-8;
constexpr double kPi = 3.14159265358979323846;

TRadiationRectangle Square(int axis, bool high, double plane, double u0, double u1, double v0,
                           double v1)
{
    TRadiationRectangle r;
    r.axis = axis;
    r.high = high;
    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
    r.lo[axis] = r.hi[axis] = plane;
    r.lo[u] = u0;
    r.hi[u] = u1;
    r.lo[v] = v0;
    r.hi[v] = v1;
    return r;
}

/// Coaxial parallel squares of side a at distance c.
double CoaxialSquares(double a, double c)
{
    const double x = a / c;
    const double x2 = x * x;
    return (std::log((1 + x2) * (1 + x2) / (1 + 2 * x2)) +
            4 * x * std::sqrt(1 + x2) * std::atan(x / std::sqrt(1 + x2)) - 4 * x * std::atan(x)) /
           (kPi * x2);
}

TEST(TRadiationExchangeTest, ViewFactorsOfSquaresMatchTheAnalyticOnes)
{
    for (const double ratio : {0.2, 0.5, 1.0, 2.0, 5.0, 20.0})
    {
        SCOPED_TRACE(ratio);
        const TRadiationRectangle bottom = Square(2, true, 0.0, 0.0, ratio, 0.0, ratio);
        const TRadiationRectangle top = Square(2, false, 1.0, 0.0, ratio, 0.0, ratio);
        const double f = RectangleViewFactor(bottom, top, ViewFactorOrder(bottom, top));
        EXPECT_NEAR(f, CoaxialSquares(ratio, 1.0), 0.01 * CoaxialSquares(ratio, 1.0));
    }
    // Two unit squares at right angles along a common edge: 0.20004.
    const TRadiationRectangle floor = Square(2, true, 0.0, 0.0, 1.0, 0.0, 1.0);
    const TRadiationRectangle wall = Square(0, true, 0.0, 0.0, 1.0, 0.0, 1.0);
    EXPECT_NEAR(RectangleViewFactor(floor, wall, ViewFactorOrder(floor, wall)), 0.20004, 0.002);
    // Back to back, or on one plane, they do not see each other.
    EXPECT_EQ(RectangleViewFactor(floor, Square(2, false, -1.0, 0, 1, 0, 1), 3), 0.0);
    EXPECT_EQ(RectangleViewFactor(floor, Square(2, true, 0.0, 2, 3, 0, 1), 3), 0.0);
}

/// Parallel rectangles [x1, x2] x [y1, y2] and [e1, e2] x [n1, n2] at distance c, from the
/// first: the sum of the corner function over the sixteen corner pairs.
double ParallelRectangles(double x1, double x2, double y1, double y2, double e1, double e2,
                          double n1, double n2, double c)
{
    const auto g = [c](double x, double y)
    {
        const double cy = std::sqrt(c * c + y * y), cx = std::sqrt(c * c + x * x);
        double value = -0.25 * c * c * std::log(c * c + x * x + y * y);
        if (x != 0.0)
            value += 0.5 * x * cy * std::atan(x / cy);
        if (y != 0.0)
            value += 0.5 * y * cx * std::atan(y / cx);
        return value;
    };
    const double xs[] = {x1, x2}, ys[] = {y1, y2}, es[] = {e1, e2}, ns[] = {n1, n2};
    double sum = 0.0;
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            for (int k = 0; k < 2; ++k)
                for (int l = 0; l < 2; ++l)
                    sum +=
                        ((i + j + k + l) % 2 == 0 ? 1.0 : -1.0) * g(es[k] - xs[i], ns[l] - ys[j]);
    return sum / (kPi * (x2 - x1) * (y2 - y1));
}

/// Rectangles at right angles along a common edge of length l, from the one of width w to
/// the one of height h.
double PerpendicularRectangles(double l, double w, double h)
{
    const double W = w / l, H = h / l, W2 = W * W, H2 = H * H, R = std::sqrt(W2 + H2);
    const double logTerm = std::log((1 + W2) * (1 + H2) / (1 + W2 + H2)) +
                           W2 * std::log(W2 * (1 + W2 + H2) / ((1 + W2) * (W2 + H2))) +
                           H2 * std::log(H2 * (1 + H2 + W2) / ((1 + H2) * (H2 + W2)));
    return (W * std::atan(1 / W) + H * std::atan(1 / H) - R * std::atan(1 / R) + 0.25 * logTerm) /
           (kPi * W);
}

TEST(TRadiationExchangeTest, ViewFactorsOfMismatchedRectanglesMatchTheAnalyticOnes)
{
    // Patches of unlike sizes and places, as the grid's cuts and the walls' patches meet.
    struct TParallel
    {
        const char* what;
        double x1, x2, y1, y2, e1, e2, n1, n2, c;
    };
    const TParallel parallel[] = {
        {"small under the middle of a large one", 0.4, 0.6, 0.4, 0.6, 0, 1, 0, 1, 0.1},
        {"small under the corner of a large one", 0, 0.1, 0, 0.1, 0, 1, 0, 1, 0.05},
        {"small beside a large one, not under it", 1.0, 1.1, 0, 0.1, 0, 1, 0, 1, 0.05},
        {"long strip across a square", 0, 2, 0.45, 0.55, 0.5, 1.5, 0, 1, 0.2},
        {"large over a small one far off", 0, 1, 0, 1, 2, 2.2, 2, 2.2, 0.5},
        // Under the edge of a large one, close: the edge crosses the integrand at the
        // distance's scale (6 % and 2.4 % off when the points went by the centres alone).
        {"small close under the edge of a large one", 0, 0.05, 0.3, 0.35, 0, 1, 0, 1, 0.01},
        {"as wide as its distance, under an edge", 0, 0.05, 0.3, 0.35, 0, 1, 0, 1, 0.05},
        {"tiny very close under an edge", 0, 0.01, 0.3, 0.31, 0, 1, 0, 1, 0.002},
    };
    // The exchange is integrated from the smaller of the two, exactly over the larger: A_i
    // F_ij, the same both ways.
    const auto exchange = [](const TRadiationRectangle& a, const TRadiationRectangle& b)
    {
        const bool aSmaller = a.Area() <= b.Area();
        const TRadiationRectangle& from = aSmaller ? a : b;
        const TRadiationRectangle& to = aSmaller ? b : a;
        return from.Area() * RectangleViewFactor(from, to, ViewFactorOrder(from, to));
    };
    for (const TParallel& p : parallel)
    {
        SCOPED_TRACE(p.what);
        const TRadiationRectangle a = Square(2, true, 0.0, p.x1, p.x2, p.y1, p.y2);
        const TRadiationRectangle b = Square(2, false, p.c, p.e1, p.e2, p.n1, p.n2);
        const double expected =
            a.Area() * ParallelRectangles(p.x1, p.x2, p.y1, p.y2, p.e1, p.e2, p.n1, p.n2, p.c);
        EXPECT_NEAR(exchange(a, b), expected, 0.002 * expected);
    }
    // At right angles along a common edge of 1: widths and heights apart.
    for (const auto& [w, h] : {std::pair{1.0, 0.1}, std::pair{0.1, 1.0}, std::pair{2.0, 0.5},
                               std::pair{0.2, 3.0}, std::pair{1.0, 0.02}})
    {
        SCOPED_TRACE(testing::Message() << w << " by " << h);
        const TRadiationRectangle floor = Square(2, true, 0.0, 0.0, w, 0.0, 1.0);
        const TRadiationRectangle wall = Square(0, true, 0.0, 0.0, 1.0, 0.0, h);
        const double expected = w * PerpendicularRectangles(1.0, w, h);
        EXPECT_NEAR(exchange(floor, wall), expected, 0.01 * expected);
    }
}

/// A block of air over [0, size]^2 x [0, gap] with `cells` x `cells` x `layers` cells.
TBlockModel Slab(double size, double gap, int cells, int layers)
{
    TBlockModel model;
    model.lines = {test::Uniform(cells, size), test::Uniform(cells, size),
                   test::Uniform(layers, gap)};
    model.materials = {test::Air()};
    model.ambient = 300.0;
    model.radiation.on = true;
    model.radiation.facePatchSize = size / 4;
    return model;
}

TEST(TRadiationExchangeTest, ParallelPlatesExchangeAsInfiniteOnes)
{
    // Plates of 1 m at 1 cm, 400 K with 0.3 and 300 K with 0.8; the narrow sides between
    // them reradiate.
    TBlockModel model = Slab(1.0, 0.01, 8, 2);
    TPatch hot = test::Wall(model, EFace::ZLow, EPatchKind::Temperature, 400.0);
    hot.emissivity = 0.3;
    TPatch cold = test::Wall(model, EFace::ZHigh, EPatchKind::Temperature, 300.0);
    cold.emissivity = 0.8;
    model.patches = {hot, cold};
    const TBlockGeometry geometry(model);
    const TFacePlates plates(model);
    TRadiationExchange exchange(model, geometry, plates);
    std::vector<double> heat, centre;
    exchange.Update(std::vector<double>(model.CellCount(), 350.0), 300.0, heat, centre);
    double fromHot = 0.0, intoCold = 0.0;
    for (std::size_t i = 0; i < exchange.Count(); ++i)
    {
        const TRadiationRectangle& r = exchange.Surfaces()[i].rectangle;
        if (r.axis == 2)
            (r.high ? fromHot : intoCold) += exchange.SurfaceHeat(i);
    }
    const double expected =
        kSigma * (std::pow(400.0, 4) - std::pow(300.0, 4)) / (1 / 0.3 + 1 / 0.8 - 1);
    EXPECT_NEAR(fromHot, expected, 0.02 * expected);
    // What one gives off the other takes up: the reradiating sides keep nothing.
    EXPECT_NEAR(intoCold, -fromHot, 1e-6 * expected);
    // The corrected rows sum to one, and the factors are reciprocal.
    for (std::size_t i = 0; i < exchange.Count(); ++i)
    {
        double sum = 0.0;
        for (std::size_t j = 0; j < exchange.Count(); ++j)
        {
            sum += exchange.ViewFactor(i, j);
            EXPECT_NEAR(exchange.Surfaces()[i].area * exchange.ViewFactor(i, j),
                        exchange.Surfaces()[j].area * exchange.ViewFactor(j, i), 1e-9);
        }
        EXPECT_NEAR(sum, 1.0, 1e-6);
    }
}

/// A sealed box of 0.2 m with walls at 300 K and emissivity 0.9, a block of 0.06 m in the
/// middle with `power` W, and still air: conduction only, radiation `on` or off.
struct TBox
{
    TBlockModel model;
    std::vector<double> t;
    TEnergyBalance balance;
    double blockTemperature = 0.0;

    TBox(bool on, double power, double emissivity)
    {
        model.lines = {test::Uniform(10, 0.2), test::Uniform(10, 0.2), test::Uniform(10, 0.2)};
        model.materials = {test::Air(), TMaterial::Isotropic(200.0)};
        model.materials[1].emissivity = emissivity;
        model.materials[1].density = 2700.0;
        model.materials[1].heatCapacity = 900.0;
        const TCellBox block{{4, 4, 4}, {7, 7, 7}};
        model.Fill(block, 1);
        model.volumeSources.push_back({block, power});
        model.ambient = 300.0;
        model.radiation.on = on;
        model.radiation.patchSize = 0.03;
        model.radiation.facePatchSize = 0.05;
        for (int face = 0; face < 6; ++face)
        {
            TPatch wall =
                test::Wall(model, static_cast<EFace>(face), EPatchKind::Temperature, 300.0);
            wall.emissivity = 0.9;
            model.patches.push_back(wall);
        }
        TEnergyEquation<double> energy(model);
        t.assign(model.CellCount(), model.ambient);
        energy.SolveChange(t, 1e-10);
        std::vector<double> rounded(t.begin(), t.end());
        balance = energy.Balance(rounded);
        double sum = 0.0;
        int count = 0;
        for (int k = 4; k < 7; ++k)
            for (int j = 4; j < 7; ++j)
                for (int i = 4; i < 7; ++i, ++count)
                    sum += t[model.Index(i, j, k)];
        blockTemperature = sum / count;
    }
};

TEST(TRadiationExchangeTest, SealedBoxBalancesAndRadiationCoolsTheBlock)
{
    const double power = 10.0;
    const TBox off(false, power, 0.9);
    const TBox on(true, power, 0.9);
    EXPECT_EQ(off.balance.radiation, 0.0);
    for (const TBox* box : {&off, &on})
        EXPECT_NEAR(box->balance.outflow + box->balance.radiation, power, 1e-3 * power);
    EXPECT_GT(on.balance.radiation, 0.2 * power);

    // A hand estimate: the conduction the run without radiation shows, and a block of area
    // A seeing only the walls: P = G (Tb - Tw) + sigma A / (1/eb + A/Aw (1/ew - 1)) (Tb^4 - Tw^4).
    const double tw = 300.0, area = 6 * 0.06 * 0.06, walls = 6 * 0.2 * 0.2;
    const double conductance = power / (off.blockTemperature - tw);
    const double effective = 1.0 / (1.0 / 0.9 + area / walls * (1.0 / 0.9 - 1.0));
    double lo = tw, hi = off.blockTemperature;
    for (int i = 0; i < 100; ++i)
    {
        const double tb = 0.5 * (lo + hi);
        const double out = conductance * (tb - tw) +
                           kSigma * area * effective * (std::pow(tb, 4) - std::pow(tw, 4));
        (out > power ? hi : lo) = tb;
    }
    const double estimate = 0.5 * (lo + hi) - tw;
    EXPECT_LT(on.blockTemperature, off.blockTemperature);
    EXPECT_NEAR(on.blockTemperature - tw, estimate, 0.05 * estimate);

    // A block that does not radiate (emissivity 0) is as warm as without radiation.
    const TBox dull(true, power, 0.0);
    EXPECT_NEAR(dull.blockTemperature, off.blockTemperature, 1e-6 * off.blockTemperature);
}

TEST(TRadiationExchangeTest, AWallPatchPartlyBehindABodyRadiatesFromItsOpenPartAlone)
{
    // A 1 m box whose z = 0 wall is one patch of radiation, a warm block standing against it
    // over 0.6 x 0.6 m of it: the patch's middle lies behind the block. What the wall gives
    // off comes from the rest of it, which the block's sides and the other walls see; no
    // surface gives off into nowhere, and the walls take up what the block gives off.
    TBlockModel model;
    model.lines = {test::Uniform(10, 1.0), test::Uniform(10, 1.0), test::Uniform(10, 1.0)};
    model.materials = {test::Air(), TMaterial::Isotropic(200.0)};
    model.materials[1].emissivity = 0.9;
    const TCellBox block{{2, 2, 0}, {8, 8, 3}};
    model.Fill(block, 1);
    model.ambient = 300.0;
    model.radiation.on = true;
    model.radiation.patchSize = 0.3;
    model.radiation.facePatchSize = 1.0;
    for (int face = 0; face < 6; ++face)
    {
        TPatch wall = test::Wall(model, static_cast<EFace>(face), EPatchKind::Temperature, 300.0);
        wall.emissivity = 0.9;
        model.patches.push_back(wall);
    }
    const TBlockGeometry geometry(model);
    const TFacePlates plates(model);
    TRadiationExchange exchange(model, geometry, plates);
    std::vector<double> t(model.CellCount(), 300.0);
    for (int k = block.lo[2]; k < block.hi[2]; ++k)
        for (int j = block.lo[1]; j < block.hi[1]; ++j)
            for (int i = block.lo[0]; i < block.hi[0]; ++i)
                t[model.Index(i, j, k)] = 400.0;
    std::vector<double> heat, centre;
    exchange.Update(t, model.ambient, heat, centre);
    double walls = 0.0, body = 0.0, wallArea = 0.0;
    for (std::size_t i = 0; i < exchange.Count(); ++i)
    {
        SCOPED_TRACE(i);
        const TRadiationExchange::TSurface& s = exchange.Surfaces()[i];
        double sum = 0.0;
        for (std::size_t j = 0; j < exchange.Count(); ++j)
            sum += exchange.ViewFactor(i, j);
        EXPECT_NEAR(sum, 1.0, 1e-6) << "a surface that sees nothing";
        (s.blockFace ? walls : body) += exchange.SurfaceHeat(i);
        if (s.blockFace)
            wallArea += s.area;
    }
    // The walls' open area: six faces less the block's footprint.
    EXPECT_NEAR(wallArea, 6.0 - 0.36, 1e-9);
    EXPECT_GT(body, 0.0);
    EXPECT_NEAR(walls, -body, 1e-6 * body);
}

TEST(TRadiationExchangeTest, ViewFactorsAreKeptWhileTheGeometryStays)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "TRadiationExchangeTest";
    std::filesystem::create_directories(folder);
    const std::string file = (folder / "task.fld.vf1").string();
    std::filesystem::remove(file);
    TBox box(false, 1.0, 0.9);
    box.model.radiation.on = true;
    box.model.radiation.viewFactorFile = file;
    const TBlockGeometry geometry(box.model);
    const TFacePlates plates(box.model);
    const TRadiationExchange first(box.model, geometry, plates);
    EXPECT_FALSE(first.ReadFromFile());
    ASSERT_TRUE(std::filesystem::exists(file));
    const TRadiationExchange second(box.model, geometry, plates);
    EXPECT_TRUE(second.ReadFromFile());
    ASSERT_EQ(second.Count(), first.Count());
    for (std::size_t i = 0; i < first.Count(); i += 7)
        for (std::size_t j = 0; j < first.Count(); j += 5)
            EXPECT_EQ(second.ViewFactor(i, j), first.ViewFactor(i, j));

    // A moved block is another geometry: computed anew.
    TBlockModel moved = box.model;
    moved.cellMaterial.assign(moved.CellCount(), 0);
    moved.Fill({{3, 4, 4}, {6, 7, 7}}, 1);
    const TBlockGeometry movedGeometry(moved);
    const TFacePlates movedPlates(moved);
    EXPECT_FALSE(TRadiationExchange(moved, movedGeometry, movedPlates).ReadFromFile());

    // A damaged file is not taken.
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << "SVF1 not a file of view factors";
    }
    EXPECT_FALSE(TRadiationExchange(box.model, geometry, plates).ReadFromFile());
    std::filesystem::remove_all(folder);
}

TEST(TRadiationExchangeTest, ViewFactorBytesRejectWhatDoesNotFit)
{
    const std::vector<std::vector<TRadiationExchange::TEntry>> rows{{{1, 0.5}}, {{0, 0.5}}};
    const std::string bytes = ViewFactorBytes(42, rows);
    std::vector<std::vector<TRadiationExchange::TEntry>> read;
    ASSERT_TRUE(ReadViewFactorBytes(bytes, 42, 2, read));
    EXPECT_EQ(read[1][0].column, 0u);
    EXPECT_EQ(read[1][0].value, 0.5);
    struct TCase
    {
        const char* what;
        std::string bytes;
        std::uint64_t key;
        std::size_t count;
    };
    std::string outside = bytes;
    outside[4 + 8 + 8 + 4] = 7; // the first entry's column
    const TCase cases[] = {
        {"another key", bytes, 43, 2},
        {"another count", bytes, 42, 3},
        {"cut short", bytes.substr(0, bytes.size() - 1), 42, 2},
        {"trailing bytes", bytes + "x", 42, 2},
        {"a column outside the rows", outside, 42, 2},
        {"no magic", "SVF0" + bytes.substr(4), 42, 2},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        read.clear();
        EXPECT_FALSE(ReadViewFactorBytes(c.bytes, c.key, c.count, read));
        EXPECT_TRUE(read.empty());
    }
}

} // namespace
} // namespace solver
