// The iteration logs' stored forms with their older schemas.
#include "solver/CIterationLogBase.h"

#include "foundation/ArchiveSchema.h"

#include "foundation/ArchiveValues.h"

#include "platform/CArchive.h"
#include "platform/CArchiveException.h"

// Stores and loads the steady and transient iteration logs through an archive. Storing writes one
// current form, while loading asks for the stored schema and branches on it, giving defaults to
// what an older form lacks. The heat-transfer and flow flags belong to the common base and pass
// through SerializeBasePart, except in schema 0, which has no base part. The archive holds no
// field names, so each read must follow the order and width of its write exactly.
IMPLEMENT_SERIAL(CIterationLogBase, CObject, 0)
IMPLEMENT_SERIAL(CIterationLogSteady, CIterationLogBase, 3 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CIterationLogTransient, CIterationLogBase, 2 | VERSIONABLE_SCHEMA)

namespace
{
/// The smallest stored steady record: iteration, seconds, count, five residuals.
constexpr std::uint64_t kMinSteadyRecord = 4 + 8 + 4 + 5 * 8;
/// The smallest stored transient record of schema 1: iteration, seconds, time.
constexpr std::uint64_t kMinTransientRecord = 4 + 8 + 8;

} // namespace

void CIterationLogBase::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        // Each flag takes one byte, and on loading any value other than 0 counts as true.
        ar << static_cast<std::uint8_t>(heatTransfer) << static_cast<std::uint8_t>(flow);
        return;
    }
    std::uint8_t heat = 0;
    std::uint8_t withFlow = 0;
    ar >> heat >> withFlow;
    heatTransfer = heat != 0;
    flow = withFlow != 0;
}

// The qualified calls matter: a plain Serialize would reach the derived class's override, which
// calls this method, and the recursion would not end.
void CIterationLogBase::SerializeBasePart(CArchive& ar)
{
    if (ar.IsStoring())
        StoreBasePart(ar, RUNTIME_CLASS(CIterationLogBase),
                      [&] { CIterationLogBase::Serialize(ar); });
    else
        LoadBasePart(ar, RUNTIME_CLASS(CIterationLogBase),
                     [&] { CIterationLogBase::Serialize(ar); });
}

void CIterationLogBase::ReadValues(CArchive& ar, std::vector<float>& values)
{
    // The count stands before the values, as WriteValues puts it, and an empty list is just a 0.
    const std::int32_t count = ReadStoredCount(ar, sizeof(float));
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
        ar << static_cast<std::int32_t>(maxIterations) << criterion;
        ar << static_cast<std::int32_t>(records.size());
        for (const TRecord& record : records)
        {
            ar << static_cast<std::int32_t>(record.iteration) << record.seconds;
            WriteValues(ar, record.values);
            ar << record.temperature << record.pressure << record.xVelocity << record.yVelocity
               << record.zVelocity;
        }
        // Progress goes last, after all records, which is where the loading code expects it from
        // schema 3 on.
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
    // From schema 2 on a record takes at least 4 + 8 + 4 + 40 = 56 bytes. Earlier records have no
    // value count and take 52, so the larger minimum would not describe them.
    const std::int32_t count = ReadStoredCount(ar, schema >= 2 ? kMinSteadyRecord : 4 + 8 + 5 * 8);
    // Fresh records replace whatever the log held, so in forms without a value list the lists are
    // empty and not left over.
    records.assign(static_cast<std::size_t>(count), TRecord());
    for (TRecord& record : records)
    {
        std::int32_t iteration = 0;
        if (schema == 0)
        {
            // Schema 0 has the seconds before the iteration and the temperature last, while later
            // forms start with the iteration and put the temperature first among the residuals.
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
    // Reset first, so that a log loaded from before schema 3 does not keep an earlier progress.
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
        // Schema 0 stores neither flag, so both are taken as set.
        heatTransfer = true;
        flow = true;
        // The second number is read only to move past it; without that, the count would be read
        // from the wrong place.
        double skipped = 0.0;
        ar >> endTime >> skipped;
        // A record here is just seconds and time, 8 bytes each.
        const std::int32_t count = ReadStoredCount(ar, 16);
        records.assign(static_cast<std::size_t>(count), TRecord());
        int number = 0;
        for (TRecord& record : records)
        {
            ar >> record.seconds >> record.time;
            // No iteration number was stored, so records are numbered by position: three records
            // get 1, 2 and 3.
            record.iteration = ++number;
        }
        return;
    }
    SerializeBasePart(ar);
    ar >> endTime;
    // The minimum of 20 bytes is that of schema 1. Later records add a 4-byte value count, so it
    // remains a valid lower bound for them.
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
