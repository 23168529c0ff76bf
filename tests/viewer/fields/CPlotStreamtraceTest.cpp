// Tests of the document's streamlines: tracing direction by injector type, the trimmed and
// reversed backward half and the two-way join, the shown end at the maximum tracing time, a
// flow at rest, seeds, the particle phase, and the stored record of every schema.
#include "viewer/fields/CPlotStreamtrace.h"

#include "FlowTestSupport.h"

#include "viewer/fields/IStreamtraceSource.h"

#include "platform/CArchive.h"
#include "platform/CArchiveException.h"
#include "platform/CMemFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace
{

// Serves streamlines from a flow setup. The options are public and returned as they stand at each
// call, so a test can change them after a line was built. Settings handed over by old records are
// kept together with a call count, so a test can tell "never called" from "called with default
// values".
class TTestSource : public IStreamtraceSource
{
public:
    explicit TTestSource(TFlowSetup& flow) : m_flow(flow) {}

    // A const method can return the mutable integrator because m_flow is a reference, and
    // constness of this object doesn't reach through it.
    CStreamIntegrator* GetTracingContext() const override { return &m_flow.integrator; }
    TStreamtraceOptions GetStreamtraceOptions() const override { return options; }
    void ApplyLegacyStreamtraceSettings(const TLegacyStreamtraceSettings& settings) override
    {
        legacy = settings;
        ++legacyCount;
    }
    // Knows the temperature's name alone and answers null for any other, which is how a record
    // with an unknown variable name is played through.
    const CSVarDescriptor* FindStreamlineVariable(const CString& name) const override
    {
        return name == m_flow.temperature.m_name ? &m_flow.temperature : nullptr;
    }
    const CScalarField* FindCurrentField(const CSVarDescriptor* variable) const override
    {
        return m_flow.container->FindField(variable);
    }

    TStreamtraceOptions options;
    TLegacyStreamtraceSettings legacy;
    int legacyCount = 0;

private:
    // Not owned: the flow setup has to outlive this source.
    TFlowSetup& m_flow;
};

// A uniform flow along +x through [0, 10] x [0, 1] x [0, 1], T = x.
class CPlotStreamtraceTest : public ::testing::Test
{
protected:
    // The velocities are filled in before Build, and the source is registered last, once the flow
    // it refers to is complete.
    void SetUp() override
    {
        flow = std::make_unique<TFlowSetup>(
            MakeGridFrom(Lines(0, 10, 10), Lines(0, 1, 2), Lines(0, 1, 2)));
        flow->Fill([](double, double, double) { return std::array<double, 3>{1, 0, 0}; });
        // The variable's own range, -3 to 40, is deliberately different from the 0 to 10 that T
        // takes in the box. A range taken from a line's points therefore can't be confused with
        // this fallback.
        flow->temperature.m_stepMin = -3.0;
        flow->temperature.m_stepMax = 40.0;
        flow->Build();
        source = std::make_unique<TTestSource>(*flow);
        IStreamtraceSource::SetProcessSource(source.get());
    }
    void TearDown() override { IStreamtraceSource::SetProcessSource(nullptr); }

    // The order matters. The injector type must be in the options before Update traces, and the
    // context must be attached before the seed is set, since the seed is clamped to the context's
    // domain. The injector type stays in the shared options after the call.
    std::unique_ptr<CPlotStreamtrace> Make(std::array<double, 3> seed, int injector)
    {
        source->options.injectorType = injector;
        auto line = std::make_unique<CPlotStreamtrace>();
        line->AttachContext(&flow->integrator);
        line->SetSeedPoint(seed.data());
        line->Update(TStreamTransform());
        return line;
    }

    // Declared before the source so that it is destroyed after it; the source holds a reference to
    // this object.
    std::unique_ptr<TFlowSetup> flow;
    std::unique_ptr<TTestSource> source;
};

TEST_F(CPlotStreamtraceTest, InjectorTypesTraceDownstreamUpstreamOrBoth)
{
    // This local hides the fixture's member of the same name. Make still writes to the member, so
    // all three lines are traced with their own injector type.
    const std::unique_ptr<CPlotStreamtrace> source = Make({5, 0.5, 0.5}, 0);
    const std::unique_ptr<CPlotStreamtrace> sink = Make({5, 0.5, 0.5}, 1);
    const std::unique_ptr<CPlotStreamtrace> both = Make({5, 0.5, 0.5}, 2);
    for (const CPlotStreamtrace* line : {source.get(), sink.get(), both.get()})
    {
        const auto& points = line->GetPoints();
        ASSERT_GE(points.size(), 2u);
        // Holds for the backward line as well: after the reversal its distances are counted from
        // the upstream end, not from the seed.
        EXPECT_EQ(points.front().distance, 0.0);
        EXPECT_EQ(points.front().chord, 0.0);
        for (std::size_t i = 1; i < points.size(); ++i)
        {
            // Downstream order, distance and chord growing alike along a straight line.
            EXPECT_GE(points[i].position[0], points[i - 1].position[0]);
            EXPECT_GE(points[i].distance, points[i - 1].distance);
            EXPECT_NEAR(points[i].chord, points[i].distance, 1e-9);
            // T equals x, so the value at each point can be checked against its own position.
            EXPECT_NEAR(points[i].value, points[i].position[0], 1e-9);
        }
        // The totals are those of the last point; nothing is added for the part that was trimmed
        // away.
        EXPECT_DOUBLE_EQ(line->GetTotalDistance(), points.back().distance);
        EXPECT_DOUBLE_EQ(line->GetTotalChord(), points.back().chord);
    }
    EXPECT_EQ(source->GetPoints().front().position[0], 5.0);
    EXPECT_GT(source->GetPoints().back().position[0], 10.0 - 1e-4);
    // The backward half reached the inlet, and lost its last 5 % of chord (at least 11 points).
    const double upstream = sink->GetPoints().front().position[0];
    // The chord from the seed back to the inlet is 5. At most 0.95 * 5 = 4.75 of it is kept, so
    // the line can't start before x = 0.25. The next check makes sure that it isn't cut much
    // shorter than that.
    EXPECT_GE(upstream, 5.0 - 0.95 * 5.0);
    EXPECT_LT(upstream, 1.0);
    EXPECT_EQ(sink->GetPoints().back().position[0], 5.0);
    // Both: the seed twice at the join, with equal distance and chord.
    const auto& points = both->GetPoints();
    // Stays 0 if no two neighbouring points both sit exactly at the seed, which the assertion
    // below turns into a failure. Otherwise it is the index of the second copy, where the
    // downstream half begins.
    std::size_t join = 0;
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        if (points[i].position[0] == 5.0 && points[i + 1].position[0] == 5.0)
            join = i + 1;
    ASSERT_GT(join, 0u);
    EXPECT_EQ(points[join].distance, points[join - 1].distance);
    EXPECT_EQ(points[join].chord, points[join - 1].chord);
    // Joining drops and adds no points: the two halves are simply set end to end, each with its
    // own copy of the seed.
    EXPECT_EQ(points.size(), source->GetPoints().size() + sink->GetPoints().size());
    // The joined line runs from the trimmed upstream end to the outlet at 10.
    EXPECT_NEAR(both->GetTotalDistance(), 10.0 - upstream, 1e-3);
    // The value range is that of the shown points: T along them.
    EXPECT_NEAR(both->GetValueMin(), upstream, 1e-12);
    EXPECT_GT(both->GetValueMax(), 10.0 - 1e-3);
}

TEST_F(CPlotStreamtraceTest, LongBackwardTracesLoseTheirLastTwentiethOfChord)
{
    // Solid-body rotation in a closed box: the trace runs round until the step limit.
    TFlowSetup rotation(MakeGridFrom(Lines(0, 2, 10), Lines(0, 2, 10), Lines(0, 1, 1)));
    // The velocity turns about (1, 1) with a speed equal to the radius. The seed at (1.5, 1) is
    // 0.5 from the centre, well inside the box of width 2, so the trace doesn't end at a wall.
    rotation.Fill([](double x, double y, double) {
        return std::array<double, 3>{-(y - 1.0), x - 1.0, 0.0};
    });
    rotation.Build();
    TTestSource rotationSource(rotation);
    rotationSource.options.injectorType = 1;
    CPlotStreamtrace sink;
    // Set explicitly because the registered process source still belongs to the uniform flow of
    // the fixture.
    sink.SetSource(&rotationSource);
    sink.AttachContext(&rotation.integrator);
    // Brings the step limit down to kShortStepLimit, the bound that the reference loop below uses.
    sink.SetShortTrace(true);
    const double seed[3] = {1.5, 1.0, 0.5};
    sink.SetSeedPoint(seed);
    sink.Update(TStreamTransform());

    // The same trace, untrimmed: one point per step.
    std::vector<std::array<double, 3>> full;
    TraceCursor cursor;
    // The cursor's cached cell and colour are reset before the trace begins, so that nothing is
    // looked up from values left in it.
    cursor.ResetCell();
    cursor.ResetColourCache();
    ASSERT_TRUE(rotation.integrator.BeginTrace(cursor, seed));
    // The position is stored before each advance, so the list starts with the seed and holds at
    // most kShortStepLimit + 1 points. The last advance moves the cursor to a place that isn't
    // recorded.
    for (int attempt = 0; cursor.alive && attempt <= CPlotStreamtrace::kShortStepLimit;
         ++attempt)
    {
        full.push_back({cursor.position[0], cursor.position[1], cursor.position[2]});
        rotation.integrator.Advance(cursor, true);
    }
    ASSERT_EQ(full.size(), 11u);
    // Running chord length from the seed. Two coordinates are enough because the flow has no z
    // component.
    std::vector<double> chords = {0.0};
    for (std::size_t i = 1; i < full.size(); ++i)
        chords.push_back(chords.back() + std::hypot(full[i][0] - full[i - 1][0],
                                                    full[i][1] - full[i - 1][1]));
    // Counts the points within 95 % of the whole chord. The cut falls on existing points with no
    // interpolation: with ten equal steps the points lie at 0, 0.1 up to 1.0 of the chord, so the
    // one at 1.0 goes and 10 of 11 remain. The seed at chord 0 is kept in any case.
    std::size_t kept = 0;
    while (kept < chords.size() && chords[kept] <= 0.95 * chords.back())
        ++kept;

    const auto& points = sink.GetPoints();
    ASSERT_EQ(points.size(), kept);
    EXPECT_LT(points.size(), full.size());
    EXPECT_NEAR(sink.GetTotalChord(), chords[kept - 1], 1e-12);
    // Reversed: the upstream end first, the seed last.
    EXPECT_EQ(points.back().position[0], 1.5);
    // The last point that survived the trim is the first one after the reversal.
    EXPECT_EQ(points.front().position[0], full[kept - 1][0]);
    EXPECT_EQ(points.front().distance, 0.0);
    EXPECT_NEAR(points.back().chord, sink.GetTotalChord(), 1e-12);
    // The frames were rebuilt along the reversed trace: each turns the direction onward.
    for (std::size_t i = 0; i < points.size(); ++i)
        EXPECT_NEAR(std::fabs(points[i].frame.m[2][2]), 1.0, 1e-9);
}

// The maximum tracing time acts here as a fraction of the total distance. From x = 0.5 the line is
// about 9.5 long, so 0.5 shows 4.75 of it and the end lies near x = 5.25. All points remain in the
// list; only the shown part is shorter.
TEST_F(CPlotStreamtraceTest, MaximumTracingTimeEndsTheShownPartBetweenTwoPoints)
{
    source->options.maxTracingTime = 0.5;
    const std::unique_ptr<CPlotStreamtrace> line = Make({0.5, 0.5, 0.5}, 0);
    const double total = line->GetTotalDistance();
    EXPECT_NEAR(total, 9.5, 1e-4);
    EXPECT_DOUBLE_EQ(line->GetShownLength(), 0.5 * total);
    // The end point is interpolated: its position, value, distance and chord all belong to the
    // exact shown length, whether or not a traced point lies there.
    const TStreamtracePoint& end = line->GetEndPoint();
    EXPECT_DOUBLE_EQ(end.distance, 0.5 * total);
    EXPECT_NEAR(end.position[0], 0.5 + 0.5 * total, 1e-9);
    EXPECT_NEAR(end.value, end.position[0], 1e-9);
    EXPECT_NEAR(end.chord, 0.5 * total, 1e-9);
    // The count includes the first point past the end, so the indices shown - 2 and shown - 1
    // enclose the end point.
    const int shown = line->GetShownCount();
    const auto& points = line->GetPoints();
    ASSERT_GE(shown, 2);
    // Allows a count equal to the number of points, for which shown - 1 is still a valid index.
    ASSERT_LT(shown, static_cast<int>(points.size()) + 1);
    EXPECT_LT(points[static_cast<std::size_t>(shown - 2)].distance, end.distance);
    EXPECT_GT(points[static_cast<std::size_t>(shown - 1)].distance, end.distance);
    // The value range covers the shown part only.
    EXPECT_NEAR(line->GetValueMax(), end.position[0], 1e-9);
    // Animation quantities from the shown length g and chord L: r1 = 0.1 g / L.
    EXPECT_NEAR(line->GetArrowheadSpacing(), 0.1, 1e-9);
    EXPECT_NEAR(line->GetParticleInterval(), 0.05, 1e-9);
    // With a shown chord of about 4.75 the period comes to about 47.5.
    EXPECT_NEAR(line->GetAnimationPeriod(), 10 * end.chord, 1e-9);
    EXPECT_NEAR(line->GetTrainLength(), 9 * 0.05, 1e-9);
}

// With no points there is no length to scale by, so each quantity falls back: the value range to
// that of the variable, spacing and interval to the plain options, and the advance rate to 1. None
// of them may divide by a zero length.
TEST_F(CPlotStreamtraceTest, FlowAtRestGivesNoPoints)
{
    flow->Fill([](double, double, double) { return std::array<double, 3>{0, 0, 0}; });
    source->options.arrowheadsSpacing = 3.0;
    source->options.particlesFrequency = 2.0;
    const std::unique_ptr<CPlotStreamtrace> line = Make({5, 0.5, 0.5}, 2);
    EXPECT_TRUE(line->GetPoints().empty());
    EXPECT_EQ(line->GetShownCount(), 0);
    EXPECT_EQ(line->GetValueMin(), -3.0);
    EXPECT_EQ(line->GetValueMax(), 40.0);
    EXPECT_EQ(line->GetArrowheadSpacing(), 3.0);
    EXPECT_EQ(line->GetParticleInterval(), 2.0);
    EXPECT_EQ(line->GetAdvanceRate(), 1.0);
    // A seed in a solid likewise.
    ASSERT_NE(flow->AddComponent(6, 0, {4, 6, 0, 2, 0, 2}), nullptr);
    flow->Fill([](double, double, double) { return std::array<double, 3>{1, 0, 0}; });
    flow->Build();
    EXPECT_TRUE(Make({5, 0.5, 0.5}, 0)->GetPoints().empty());
}

TEST_F(CPlotStreamtraceTest, SeedsAreClampedAndARepeatedSeedChangesNothing)
{
    CPlotStreamtrace line;
    line.AttachContext(&flow->integrator);
    // Attaching a context gives the line a usable seed straight away and marks it as not yet
    // traced.
    EXPECT_EQ(line.GetSeedPoint()[0], 5.0); // the domain's centre
    EXPECT_TRUE(line.IsDirty());
    const double outside[3] = {12.0, -1.0, 0.25};
    EXPECT_TRUE(line.SetSeedPoint(outside));
    EXPECT_EQ(line.GetSeedPoint()[0], 10.0);
    EXPECT_EQ(line.GetSeedPoint()[1], 0.0);
    EXPECT_EQ(line.GetSeedPoint()[2], 0.25);
    EXPECT_TRUE(line.Update(TStreamTransform()));
    EXPECT_FALSE(line.IsDirty());
    const double same[3] = {10.0, 0.0, 0.25};
    EXPECT_FALSE(line.SetSeedPoint(same));
    // The comparison is made after clamping: (12, -1, 0.25) becomes (10, 0, 0.25), which is
    // already the seed, so nothing is marked dirty. Comparing the raw input would cause a new
    // trace on each repeated call.
    EXPECT_FALSE(line.SetSeedPoint(outside));
    EXPECT_FALSE(line.IsDirty());
    // Update on a clean line does no work and says so with false.
    EXPECT_FALSE(line.Update(TStreamTransform()));
    CPlotStreamtrace other;
    other.AttachContext(&flow->integrator);
    // The copy reports a change because the other line still had its seed at the domain's centre.
    EXPECT_TRUE(other.CopySeedFrom(line));
    EXPECT_EQ(other.GetSeedPoint()[0], 10.0);
}

TEST_F(CPlotStreamtraceTest, ParticlePhase)
{
    source->options.particleCount = 4;
    const std::unique_ptr<CPlotStreamtrace> line = Make({0.5, 0.5, 0.5}, 0);
    const double shown = line->GetShownLength();
    const double interval = line->GetParticleInterval();
    ASSERT_GT(interval, 0.0);
    // Unlimited: past the shown end the phase wraps within one interval beyond it.
    double phase = 0.0;
    // One unit of time moves the phase by exactly the advance rate as long as the shown end isn't
    // reached.
    line->AdvancePhase(1.0, phase);
    EXPECT_NEAR(phase, line->GetAdvanceRate(), 1e-12);
    // Starts just short of the end so that this one step crosses it and makes the phase wrap.
    phase = shown - 1e-3;
    line->AdvancePhase(1.0, phase);
    EXPECT_GE(phase, shown);
    EXPECT_LT(phase, shown + interval);
    // Limited: the phase runs on until the whole train has passed the end.
    source->options.unlimitedParticles = false;
    // One unit beyond the point where the last particle of the train leaves the line, so the
    // animation counts as done and a further step must leave the phase alone.
    phase = shown + line->GetTrainLength() + 1.0;
    EXPECT_TRUE(line->IsAnimationDone(phase));
    const double before = phase;
    line->AdvancePhase(1.0, phase);
    EXPECT_EQ(phase, before);
    // At the shown end only the head of the train has arrived; the particles behind it are still
    // on the line.
    EXPECT_FALSE(line->IsAnimationDone(shown));

    // A zero particle frequency gives a zero interval: the phase stays rather than becoming
    // NaN.
    source->options.unlimitedParticles = true;
    source->options.particlesFrequency = 0.0;
    // The interval is worked out during Update, and Update skips a clean line. Without Invalidate
    // the old interval would remain.
    line->Invalidate();
    line->Update(TStreamTransform());
    ASSERT_EQ(line->GetParticleInterval(), 0.0);
    phase = shown + 0.5;
    line->AdvancePhase(1.0, phase);
    EXPECT_EQ(phase, shown + 0.5);
}

using Bytes = std::vector<unsigned char>;

// The record of a streamline read by class name: new-class tag, schema, name, then `body`.
Bytes Record(unsigned int schema, const std::function<void(CArchive&)>& body)
{
    CMemFile out(64);
    {
        CArchive ar(&out, CArchive::store, 128);
        body(ar);
        ar.Close();
    }
    // The header is written by hand so that the schema can be chosen freely. Tag, schema and name
    // length are little-endian words, and 16 is the length of the class name, so the header takes
    // 2 + 2 + 2 + 16 = 22 bytes. The schema must fit in one byte.
    Bytes bytes = {0xFF, 0xFF, static_cast<unsigned char>(schema), 0, 16, 0};
    for (const char c : std::string("CPlotStreamtrace"))
        bytes.push_back(static_cast<unsigned char>(c));
    bytes.insert(bytes.end(), out.GetBufferPtr(), out.GetBufferPtr() + out.GetLength());
    return bytes;
}

// The by-value parameter keeps the buffer alive while the file reads from it. The caller owns the
// result, and an archive exception passes through.
std::unique_ptr<CPlotStreamtrace> Read(Bytes bytes)
{
    CMemFile file(bytes.data(), static_cast<unsigned int>(bytes.size()));
    CArchive ar(&file, CArchive::load, 128);
    return std::unique_ptr<CPlotStreamtrace>(ReadStreamtrace(ar));
}

TEST_F(CPlotStreamtraceTest, RecordsOfEverySchema)
{
    // Schema 7 round trip: the seed and the generated flag.
    CPlotStreamtrace line;
    line.AttachContext(&flow->integrator);
    const double seed[3] = {2.5, 0.25, 0.75};
    line.SetSeedPoint(seed);
    line.SetGenerated(true);
    const Bytes stored = Record(7, [&line](CArchive& ar) { line.Serialize(ar); });
    // After the 22 header bytes come three doubles of 8 bytes for the seed and one byte for the
    // generated flag.
    EXPECT_EQ(stored.size(), 22u + 25u);
    std::unique_ptr<CPlotStreamtrace> read = Read(stored);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetSeedPoint()[0], 2.5);
    EXPECT_EQ(read->GetSeedPoint()[2], 0.75);
    EXPECT_TRUE(read->IsGenerated());
    // The traced points aren't stored, so a line just read has to be updated before it can be
    // shown.
    EXPECT_TRUE(read->IsDirty());
    EXPECT_EQ(read->GetContext(), &flow->integrator);
    // A schema 7 record carries no settings, so the application's own must not be touched.
    EXPECT_EQ(source->legacyCount, 0);

    // A seed outside the domain comes in just inside it.
    read = Read(Record(6, [](CArchive& ar) { ar << 20.0 << 0.5 << -4.0; }));
    ASSERT_NE(read, nullptr);
    // Reading moves the seed 1e-12 inside the border, unlike SetSeedPoint, which clamps exactly
    // onto it.
    EXPECT_EQ(read->GetSeedPoint()[0], 10.0 - 1e-12);
    EXPECT_EQ(read->GetSeedPoint()[2], 1e-12);
    // Schema 6 ends after the seed; the flag is absent there and reads as false.
    EXPECT_FALSE(read->IsGenerated());

    // Older schemas carry the settings, which go to the application's settings.
    struct TOld
    {
        unsigned int schema;
        // Stored particle count; 0 means unlimited, and then no count is passed on.
        std::int32_t count;
        int particleSize; // expected, 0 none
        bool hasType;
    };
    // Schemas 0 to 2 have no particle size field, and the size expected for them is 3, the number
    // also written as the line diameter. From schema 3 on the record has its own size, 9. The
    // streamline type appears from schema 2 on.
    const TOld olds[] = {{0, 0, 3, false}, {1, 5, 3, false}, {2, 7, 3, true},
                         {3, 0, 9, true},  {4, 2, 9, true},  {5, 6, 9, true}};
    for (const TOld& old : olds)
    {
        SCOPED_TRACE(testing::Message() << "schema " << old.schema);
        // Writes the fields in the order in which the reader takes them. Nothing in the record
        // marks where a field begins, so a field read at the wrong schema or width shifts all that
        // follows it. The distinct values make such a shift visible.
        const Bytes bytes = Record(old.schema, [&old](CArchive& ar) {
            const unsigned int s = old.schema;
            ar << 1.0 << 0.5 << 0.5;
            ar << std::int32_t{1} << 0.1 << 0.2 << std::int32_t{0} << old.count;
            if (s > 2)
                ar << std::int32_t{9};
            ar << 0.3 << 0.4;
            // The variable is a number before schema 2 and a name from then on; the line diameter,
            // 3, follows in both forms.
            if (s < 2)
                ar << std::int32_t{0} << std::int32_t{3};
            else
                ar << CString("P") << std::int32_t{3};
            if (s >= 1)
                ar << 0.5;
            ar << std::int32_t{0x112233} << std::int32_t{0x445566};
            if (s > 1)
                ar << std::int32_t{0} << std::int32_t{0} << std::int32_t{2} << 0.6
                   << std::int32_t{6} << 0.7;
            if (s > 3)
                ar << std::int32_t{0} << std::int32_t{0} << 0.8 << std::uint8_t{128};
            if (s > 4)
                ar << std::int32_t{0};
        });
        // Cleared for each record so that the count of 1 below belongs to this read alone and no
        // setting is left from the one before.
        source->legacyCount = 0;
        source->legacy = TLegacyStreamtraceSettings();
        read = Read(bytes);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->GetSeedPoint()[0], 1.0);
        ASSERT_EQ(source->legacyCount, 1);
        const TLegacyStreamtraceSettings& s = source->legacy;
        EXPECT_EQ(s.unlimitedParticles, old.count == 0);
        EXPECT_EQ(s.particleCount.has_value(), old.count != 0);
        // The fallback given to value_or differs from the expected value here and in the checks
        // below, so a setting that was never filled in fails the test.
        EXPECT_EQ(s.particleSize.value_or(0), old.particleSize);
        EXPECT_EQ(s.lineDiameter.value_or(0), 3);
        EXPECT_EQ(s.scalarVariable.value_or("x"), CString());
        EXPECT_EQ(s.solidColor.value_or(0), 0x112233u);
        EXPECT_EQ(s.arrowheadsColor.value_or(0), 0x445566u);
        EXPECT_EQ(s.streamlineType.has_value(), old.hasType);
        if (old.hasType)
        {
            EXPECT_EQ(*s.streamlineType, 2);
            EXPECT_EQ(s.rodEdges.value_or(0), 6);
            EXPECT_EQ(s.arrowheadsLineColor.value_or(true), false);
        }
        // Opacity is a single byte that exists from schema 4 on; for older records it must stay
        // unset, seen here as -1.
        EXPECT_EQ(s.opacity.value_or(-1), old.schema > 3 ? 128 : -1);
    }

    // A newer schema is refused.
    try
    {
        // The body is a valid schema 7 body, so the number in the header is the only reason to
        // refuse it.
        read = Read(Record(8, [](CArchive& ar) { ar << 1.0 << 0.5 << 0.5 << std::uint8_t{0}; }));
        FAIL() << "a schema 8 streamline was read";
    }
    catch (const CArchiveException& e)
    {
        EXPECT_EQ(e.m_cause, CArchiveException::badSchema);
    }
}

} // namespace
