// The iteration logs: their records, the progress estimate of a steady run, and their stored
// forms with the older schemas.
#include "solver/run/CIterationLogBase.h"

#include "document/CGlobalSettings.h"
#include "document/CSolverSettings.h"
#include "document/CSorvikDoc.h"

#include "foundation/ArchiveSchema.h"

#include "foundation/ArchiveValues.h"

#include "platform/CArchive.h"
#include "platform/CArchiveException.h"

#include <algorithm>
#include <cmath>

// Keeps a solver run's history in memory, one record per iteration or time step, and moves it to
// and from an archive. InitFromDocument takes the flags and limits from the document and empties
// the records; AppendRecord then adds to the end, so iteration numbers rise along the vector and
// its last record decides whether a new one is accepted. A steady log also derives its progress
// from the records on each accepted append. Storing writes one current layout per kind, while
// loading branches on the schema number, so the read and write sequences have to be changed
// together.
IMPLEMENT_SERIAL(CIterationLogBase, CObject, 0)
IMPLEMENT_SERIAL(CIterationLogSteady, CIterationLogBase, 3 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CIterationLogTransient, CIterationLogBase, 2 | VERSIONABLE_SCHEMA)

namespace
{
/// The smallest stored steady record: iteration, seconds, count, five residuals.
constexpr std::uint64_t kMinSteadyRecord = 4 + 8 + 4 + 5 * 8;
/// The smallest stored transient record of schema 1: iteration, seconds, time.
constexpr std::uint64_t kMinTransientRecord = 4 + 8 + 8;

/// Records with probe values keep their own copy of them.
std::vector<float> CopyValues(const float* values, int valueCount)
{
    // A null pointer or a count of zero or less gives an empty vector, so a run without probe
    // values needs no special case.
    return values && valueCount > 0 ? std::vector<float>(values, values + valueCount)
                                    : std::vector<float>();
}

/// The monitor file is read from its start at every change: records up to the newest one
/// stored come again and are not stored twice. Within one run the numbers only grow.
template <class TRecords> bool IsStoredAlready(const TRecords& records, int iteration)
{
    // With 40 as the newest iteration, a re-read offering 38, 39 and 40 is refused and 41 is
    // taken. Looking at the last record is enough because the vector is in rising order.
    return !records.empty() && records.back().iteration >= iteration;
}

template <class TRecords> const std::vector<float>* ValuesAt(const TRecords& records, int index)
{
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // one. The pointer refers into the record vector, so a later append or clear can invalidate
    // it.
    return index >= 0 && static_cast<std::size_t>(index) < records.size()
               ? &records[static_cast<std::size_t>(index)].values
               : nullptr;
}

template <class TRecords> bool LastIterationOf(const TRecords& records, int& iteration)
{
    // With no records the caller's variable is left untouched, so the return value has to be
    // tested first.
    if (records.empty())
        return false;
    iteration = records.back().iteration;
    return true;
}

template <class TRecords> void FreeValuesOf(TRecords& records)
{
    // Swapping with an empty temporary gives the memory back, which clear() would not have to do.
    // The records themselves stay, so counts and iterations are unchanged and a valid index then
    // yields an empty vector, not null.
    for (auto& record : records)
        std::vector<float>().swap(record.values);
}

} // namespace

void CIterationLogBase::InitFromDocument(const CSorvikDoc& document)
{
    // Without a settings object both flags keep the values they had.
    if (const CGlobalSettings* settings = document.GetGlobalSettingsObject())
    {
        heatTransfer = settings->bEnableHeatTransfer != 0;
        flow = settings->bEnableFlow != 0;
    }
}

bool CIterationLogBase::AppendRecord(int iteration, double /*seconds*/, const float* /*residuals*/,
                                     const float* /*values*/, int /*valueCount*/)
{
    // Nothing is stored here; the result tells whether the iteration is newer than the last one.
    // The lookup is virtual, and on a plain base log it finds no record, so the iteration is
    // accepted.
    int last = 0;
    return !GetLastIteration(last) || last < iteration;
}

// ---- Steady -----------------------------------------------------------------------------------

const std::vector<float>* CIterationLogSteady::GetRecordValues(int index) const
{
    return ValuesAt(records, index);
}

bool CIterationLogSteady::GetLastIteration(int& iteration) const
{
    return LastIterationOf(records, iteration);
}

void CIterationLogSteady::InitFromDocument(const CSorvikDoc& document)
{
    CIterationLogBase::InitFromDocument(document);
    if (const CSolverSettings* settings = document.GetSolverSettings())
    {
        maxIterations = settings->nMaxIterations;
        criterion = settings->fConvergPrec;
    }
    // The records go even when the document has no solver settings; the limit and criterion then
    // stay as they were.
    records.clear();
}

double CIterationLogSteady::MaxResidual(const TRecord& record)
{
    return std::max({record.temperature, record.pressure, record.xVelocity, record.yVelocity,
                     record.zVelocity});
}

bool CIterationLogSteady::AppendRecord(int iteration, double seconds, const float residuals[5],
                                       const float* values, int valueCount)
{
    // This test comes before any change, so a repeated record moves neither the list nor the
    // progress.
    if (IsStoredAlready(records, iteration))
        return false;
    TRecord record;
    record.seconds = seconds;
    record.iteration = iteration;
    record.values = CopyValues(values, valueCount);
    // The order of the incoming array is temperature, pressure, then x, y and z velocity. It
    // differs from the order of the fields, so each index is assigned by name.
    record.pressure = residuals[1];
    record.xVelocity = residuals[2];
    record.yVelocity = residuals[3];
    record.zVelocity = residuals[4];
    record.temperature = residuals[0];
    records.push_back(std::move(record));

    const double c = criterion;
    const double r = MaxResidual(records.back());
    // Progress moves only upwards: an estimate of 0.75 stays when a later one gives 0.6.
    const auto raise = [this](double p)
    {
        if (p >= progress)
            progress = p;
    };
    // Reaching the iteration limit counts as finished just as convergence does. Past this point r
    // is greater than c.
    if (iteration >= maxIterations || r - c <= 0.0)
    {
        progress = 1.0;
        return true;
    }
    // The bound is r below 11c, slightly wider than the decade searched below. A criterion of zero
    // cannot pass it, so the logarithms further down get positive arguments.
    if (r - c < 10.0 * c)
    {
        // The last decade above the criterion: from where it was entered, the logarithm of
        // the residual is taken to fall linearly.
        int i0 = 0;
        // The search runs from the oldest record and stops at the first one inside the decade,
        // even if the residual rose again afterwards. The record just appended is included.
        for (const TRecord& earlier : records)
        {
            const double m = std::max(MaxResidual(earlier), 0.0);
            // A record whose residuals are all zero or negative is clamped to 0 and does not mark
            // the entry.
            if (m <= 10.0 * c && m != 0.0)
            {
                i0 = earlier.iteration;
                break;
            }
        }
        // More than five iterations must have passed since the entry before a line is drawn
        // through it; until then the plain ratio at the end is used.
        if (i0 != 0 && i0 + 5 < iteration)
        {
            // The share of the decade already covered: 0 at r = 10c, 1 at r = c. For c = 0.001 and
            // r = 0.00316 it is about 0.5.
            const double e = 1.0 - (std::log10(r) - std::log10(c));
            // A residual back above the decade points the line backwards: its end would lie
            // before this iteration, or before the start. The estimate then stays.
            if (std::fabs(e) <= 1e-5 || e < 0.0)
                return true;
            // Entered at 100 and now at 150 with e = 0.5, the end is expected at 50 / 0.5 + 100 =
            // 200, which makes the progress 150 / 200 = 0.75.
            const double expected = (iteration - i0) / e + i0;
            // The cap is applied while the value is still a double, because a very small e can
            // give a number too large for an int.
            const int n = static_cast<int>(std::min(expected, static_cast<double>(maxIterations)));
            if (n <= 0)
                return true;
            raise(static_cast<double>(iteration) / n);
            return true;
        }
    }
    // Outside the last decade, or too soon after entering it, progress is the share of the
    // iteration limit used: 50 of 500 gives 0.1.
    if (maxIterations > 0)
        raise(static_cast<double>(iteration) / maxIterations);
    return true;
}

void CIterationLogSteady::FreeValues()
{
    FreeValuesOf(records);
}

// ---- Transient --------------------------------------------------------------------------------

const std::vector<float>* CIterationLogTransient::GetRecordValues(int index) const
{
    return ValuesAt(records, index);
}

bool CIterationLogTransient::GetLastIteration(int& iteration) const
{
    return LastIterationOf(records, iteration);
}

void CIterationLogTransient::InitFromDocument(const CSorvikDoc& document)
{
    CIterationLogBase::InitFromDocument(document);
    if (const CSolverSettings* settings = document.GetSolverSettings())
        endTime = settings->fTimeInterval;
    // Emptied with or without settings, so that the new run's low iteration numbers are not
    // refused as already stored.
    records.clear();
}

bool CIterationLogTransient::AppendRecord(int iteration, double seconds, const float residuals[5],
                                          const float* values, int valueCount)
{
    if (IsStoredAlready(records, iteration))
        return false;
    TRecord record;
    record.seconds = seconds;
    record.iteration = iteration;
    record.values = CopyValues(values, valueCount);
    // The remaining four residuals are not used for a transient step.
    record.time = residuals[0];
    records.push_back(std::move(record));
    return true;
}

void CIterationLogTransient::FreeValues()
{
    FreeValuesOf(records);
}

// ---- Stored forms -----------------------------------------------------------------------------

void CIterationLogBase::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << static_cast<std::uint8_t>(heatTransfer) << static_cast<std::uint8_t>(flow);
        return;
    }
    // The flags are read through bytes because that is their stored width; any nonzero byte counts
    // as true.
    std::uint8_t heat = 0;
    std::uint8_t withFlow = 0;
    ar >> heat >> withFlow;
    heatTransfer = heat != 0;
    flow = withFlow != 0;
}

void CIterationLogBase::SerializeBasePart(CArchive& ar)
{
    // The qualified call avoids virtual dispatch. A plain Serialize(ar) would reach the derived
    // class, which calls this method again without end.
    if (ar.IsStoring())
        StoreBasePart(ar, RUNTIME_CLASS(CIterationLogBase),
                      [&] { CIterationLogBase::Serialize(ar); });
    else
        LoadBasePart(ar, RUNTIME_CLASS(CIterationLogBase),
                     [&] { CIterationLogBase::Serialize(ar); });
}

void CIterationLogBase::ReadValues(CArchive& ar, std::vector<float>& values)
{
    const std::int32_t count = ReadStoredCount(ar, sizeof(float));
    // Resizing first replaces the old length, so the loop reads exactly the stored number of
    // floats.
    values.resize(static_cast<std::size_t>(count));
    for (float& value : values)
        ar >> value;
}

void CIterationLogBase::WriteValues(CArchive& ar, const std::vector<float>& values)
{
    ar << static_cast<std::int32_t>(values.size());
    for (const float value : values)
        ar << value;
}

void CIterationLogSteady::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        SerializeBasePart(ar);
        // Integers are cast to a fixed 32 bits so that the stored width does not depend on the
        // platform's int.
        ar << static_cast<std::int32_t>(maxIterations) << criterion;
        ar << static_cast<std::int32_t>(records.size());
        for (const TRecord& record : records)
        {
            ar << static_cast<std::int32_t>(record.iteration) << record.seconds;
            WriteValues(ar, record.values);
            ar << record.temperature << record.pressure << record.xVelocity << record.yVelocity
               << record.zVelocity;
        }
        ar << progress;
        return;
    }
    const unsigned int schema = CheckArchiveSchema(ar, 3);
    std::int32_t iterations = 0;
    if (schema == 0)
    {
        // The first logs had no base part; a heat-transfer word stood for both flags.
        std::int32_t heat = 0;
        ar >> iterations >> criterion >> heat;
        heatTransfer = heat != 0;
        flow = true;
    }
    else
    {
        SerializeBasePart(ar);
        ar >> iterations >> criterion;
    }
    maxIterations = iterations;
    // Before schema 2 a record had no probe count, so its smallest size is 52 bytes instead of 56.
    const std::int32_t count = ReadStoredCount(ar, schema >= 2 ? kMinSteadyRecord : 4 + 8 + 5 * 8);
    // Starting from fresh default records leaves the probe values empty for schemas that did not
    // store them.
    records.assign(static_cast<std::size_t>(count), TRecord());
    for (TRecord& record : records)
    {
        std::int32_t iteration = 0;
        if (schema == 0)
        {
            // Schema 0 has its own field order: seconds before the iteration, and temperature last
            // instead of first.
            ar >> record.seconds >> iteration >> record.pressure >> record.xVelocity >>
                record.yVelocity >> record.zVelocity >> record.temperature;
            record.iteration = iteration;
            continue;
        }
        ar >> iteration >> record.seconds;
        record.iteration = iteration;
        if (schema >= 2)
            ReadValues(ar, record.values);
        ar >> record.temperature >> record.pressure >> record.xVelocity >> record.yVelocity >>
            record.zVelocity;
    }
    // Logs older than schema 3 hold no progress. They load with 0, and it is not worked out again
    // from their records.
    progress = 0.0;
    if (schema >= 3)
        ar >> progress;
}

void CIterationLogTransient::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        SerializeBasePart(ar);
        ar << endTime;
        ar << static_cast<std::int32_t>(records.size());
        for (const TRecord& record : records)
        {
            ar << static_cast<std::int32_t>(record.iteration) << record.seconds;
            WriteValues(ar, record.values);
            ar << record.time;
        }
        return;
    }
    const unsigned int schema = CheckArchiveSchema(ar, 3);
    if (schema == 0)
    {
        heatTransfer = true;
        flow = true;
        double skipped = 0.0;
        ar >> endTime >> skipped;
        // A record of this schema is two doubles, 16 bytes in all.
        const std::int32_t count = ReadStoredCount(ar, 16);
        records.assign(static_cast<std::size_t>(count), TRecord());
        int number = 0;
        for (TRecord& record : records)
        {
            ar >> record.seconds >> record.time;
            // Schema 0 stored no iteration numbers, so the steps are numbered 1, 2, 3 in stored
            // order, which keeps the list rising.
            record.iteration = ++number;
        }
        return;
    }
    SerializeBasePart(ar);
    ar >> endTime;
    // The 20-byte minimum is that of schema 1; schema 2 records add a probe count and are larger,
    // so it remains a valid lower bound.
    const std::int32_t count = ReadStoredCount(ar, kMinTransientRecord);
    records.assign(static_cast<std::size_t>(count), TRecord());
    for (TRecord& record : records)
    {
        std::int32_t iteration = 0;
        ar >> iteration >> record.seconds;
        record.iteration = iteration;
        if (schema >= 2)
            ReadValues(ar, record.values);
        ar >> record.time;
    }
}
