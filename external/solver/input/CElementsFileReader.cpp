// Reading the elements file.
#include "external/solver/input/CElementsFileReader.h"
#include "external/solver/input/CSolverInputError.h"

#include <cstdio>

namespace solver
{
namespace
{

/// Keys whose count is followed by that many lines carried as they stand.
const char* const kTextListKeys[] = {"nGauges_FAN", "MSRC.NumberInlet", "Number of Resistors"};

/// The kind keywords of element records ("" for the kinds without one).
bool IsKeyword(std::string_view kind)
{
    // This list only decides whether a leading "V" is a prefix. The empty entry makes a lone "V"
    // match. GRDBLK and RADSRF are absent, so a "V" before them is not taken off.
    static const char* const kKeywords[] = {
        "",       "SOLID", "POROUS", "HSRC",   "PLATE",  "PERF",  "FAN",     "WALL",
        "VENT",   "OPEN",  "SYMM",   "HOLE",   "SBDOUT", "MSRC",  "PROBE",   "CYCLIC",
        "TEC",    "RES",   "THV",    "REGION", "DELPHI", "HPP",   "CPL",     "PCM",
        "TRICELL", "SURFACE"};
    for (const char* keyword : kKeywords)
        if (kind == keyword)
            return true;
    return false;
}

bool EndsWith(std::string_view text, std::string_view tail)
{
    // The size test comes first, since the unsigned subtraction would wrap for a text shorter than
    // the tail.
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

bool IsRecordEnd(std::string_view line)
{
    // An empty line ends a record because it can be the kind line of the next one, for a kind
    // without a keyword.
    return line.empty() || line[0] == '#' || line == "ENDGB";
}

// Walks the file once from top to bottom: Read takes the head, the blocks and the probes,
// ReadBlock takes records, and ReadRecord takes properties. All of them share the cursor m_in, so
// each must consume exactly its own lines or the next one starts in the wrong place. The checks
// rely on Fail not returning.
class CReader
{
public:
    CReader(const std::string& name, std::string_view text) : m_in(name, text) {}

    TElementsFile Read()
    {
        // rfind with position 0 is a test of the line's beginning, so more text may follow these
        // words. An empty file gets the same message.
        if (m_in.AtEnd() || m_in.NextLine().rfind("# Elements File", 0) != 0)
            m_in.Fail("not an elements file");
        m_in.SkipComments();
        const long long version = m_in.ReadInteger("VersionNumber");
        // Lines are mostly recognised by their position, so an older or newer version is refused
        // rather than misread.
        if (version != CElementsFileReader::kVersion)
            m_in.Fail("version " + std::to_string(version) + " is not read by this solver");
        TElementsFile file;
        for (;;)
        {
            m_in.SkipComments();
            // The line is only looked at here; ReadBlock consumes it. The first other line ends
            // the blocks and must be the probe count.
            if (m_in.PeekLine() != "BEGINGB")
                break;
            file.blocks.push_back(ReadBlock());
        }
        const long long probes = m_in.ReadInteger("Number of PROBEs");
        // A probe takes eight lines at least.
        if (probes < 0 || static_cast<unsigned long long>(probes) * 8 > m_in.Remaining())
            m_in.Fail("the probe count " + std::to_string(probes) + " does not fit the file");
        file.probes.reserve(static_cast<std::size_t>(probes));
        for (long long i = 0; i < probes; ++i)
            file.probes.push_back(ReadProbe());
        // The property records of imported bodies follow; this solver has no use for them.
        return file;
    }

private:
    TElementsBlock ReadBlock()
    {
        TElementsBlock block;
        m_in.NextLine();
        block.line = m_in.LineNumber();
        const long long number = m_in.ReadInteger("Number of Grid Block");
        // The upper bound lets the number fit an int in the cast below.
        if (number < 0 || number > 1000000000LL)
            m_in.Fail("the block number " + std::to_string(number) + " is out of range");
        block.number = static_cast<int>(number);
        // The count lines are read in the fixed order of kCountKeys and stored under their keys.
        // They do not steer the loop below, which reads records until ENDGB.
        for (const char* key : CElementsFileReader::kCountKeys)
        {
            const long long count = m_in.ReadInteger(key);
            // A count of items cannot exceed the lines left. "Max. Table Size" is exempt from that
            // bound, but it may not be negative either.
            if (count < 0 || (static_cast<unsigned long long>(count) > m_in.Remaining() &&
                              std::string_view(key) != "Max. Table Size"))
                m_in.Fail("the count " + std::to_string(count) + " does not fit the file");
            block.counts[key] = count;
        }
        for (;;)
        {
            m_in.SkipComments();
            const std::string_view next = m_in.PeekLine();
            if (next == "ENDGB")
            {
                m_in.NextLine();
                return block;
            }
            if (m_in.AtEnd())
            {
                m_in.NextLine(); // throws: the block is not closed
            }
            block.records.push_back(ReadRecord());
        }
    }

    long long Integer(std::string_view text)
    {
        long long value = 0;
        if (!CSolverTextReader::ParseInteger(text, value))
            m_in.Fail("\"" + std::string(text) + "\" is not a whole number");
        return value;
    }

    /// "%8d%8d       comment": two integers in their eight-column fields.
    std::array<long long, 2> RangeLine(bool* planar = nullptr)
    {
        // sscanf needs a terminated string, which a view into the text does not provide.
        const std::string line(m_in.NextLine());
        // Only the comment after the two fields is searched, from column 16 on; "nNorm" there
        // marks the ranges of a plate.
        if (planar)
            *planar = line.size() > 16 && line.find("nNorm", 16) != std::string::npos;
        long long first = 0, second = 0;
        // The width of 8 separates numbers that touch: "1234567812345678" reads as 12345678 twice.
        if (line.size() < 16 || std::sscanf(line.c_str(), "%8lld%8lld", &first, &second) != 2)
            m_in.Fail("expected a line of two cell indices");
        return {first, second};
    }

    // Reads the kind, the serial number, the path, the link id and three range lines, then the
    // properties. Nested blocks and virtual elements leave early because they have fewer lines.
    TElementRecord ReadRecord()
    {
        TElementRecord record;
        std::string kind(m_in.NextLine());
        record.line = m_in.LineNumber();
        // A virtual element's keyword carries a "V" before it: "VENT" is a vent, "VVENT" a
        // virtual one, a lone "V" a virtual element of a kind without a keyword.
        if (!kind.empty() && kind[0] == 'V' && IsKeyword(kind.substr(1)))
        {
            record.isVirtual = true;
            kind.erase(0, 1);
        }
        // A kind without a keyword (an empty element) leaves its line empty.
        if (kind.find_first_of(" \t") != std::string::npos)
            m_in.Fail("expected the kind of a record, found \"" + kind + "\"");
        // The prefix is gone by now: "VVENT" is stored as "VENT" with isVirtual set.
        record.kind = kind;
        // A nested block has a number, a mark and its ranges, but no path or link id, so those
        // fields keep their defaults.
        if (kind == "GRDBLK")
        {
            record.sequence = Integer(m_in.NextLine());
            const auto [mark, rest] = m_in.NextKeyed();
            if (Integer(mark) != 1 || !rest.empty())
                m_in.Fail("expected the nested block's mark 1");
            for (auto& range : record.ranges)
                range = RangeLine();
            return record;
        }
        // A radiation surface has no serial number line. Reading one would swallow its path; the
        // sequence stays 0.
        if (kind != "RADSRF")
            record.sequence = Integer(m_in.NextLine());
        record.path = std::string(m_in.NextLine());
        const long long id = Integer(m_in.NextLine());
        // 65535 is inside the range because it stands for no link.
        if (id < 0 || id > 65535)
            m_in.Fail("the link id " + std::to_string(id) + " is out of range");
        record.id = static_cast<int>(id);
        record.ranges[0] = RangeLine(&record.planar);
        record.ranges[1] = RangeLine();
        record.ranges[2] = RangeLine();
        // No property lines follow, so the next line is left for ReadBlock.
        if (record.isVirtual)
            return record;
        // This line has no key, so it must be taken before the loop, where ReadProperty would
        // refuse it.
        if (kind == "SBDOUT")
            record.texts.emplace_back(m_in.NextLine());
        // If the text ends here the record is still returned, and ReadBlock then reports the block
        // that was not closed.
        while (!m_in.AtEnd() && !IsRecordEnd(m_in.PeekLine()))
            ReadProperty(record);
        return record;
    }

    // Takes one property together with the lines that belong to it. Tables go to `tables`, unkeyed
    // lines to `texts`, and the rest to `values` in file order with duplicates kept, which the
    // triangles of a surface depend on.
    void ReadProperty(TElementRecord& record)
    {
        auto [value, key] = m_in.NextKeyed();
        if (key.empty())
            m_in.Fail("expected a value and its key, found \"" + value + "\"");
        if (EndsWith(key, "numPoints"))
        {
            // Read again as a table: its count line and its points.
            m_in.PutBack();
            // emplace keeps the first table under a key. A repeated one is still read, so the
            // cursor moves past it, but it is dropped.
            record.tables.emplace(key, m_in.ReadTable(key));
            return;
        }
        for (const char* listKey : kTextListKeys)
            if (key == listKey)
            {
                // A value of 2 under "nGauges_FAN" moves the next two lines into texts. The count
                // line itself is still stored in values below.
                const long long count = Integer(value);
                if (count < 0 || static_cast<unsigned long long>(count) > m_in.Remaining())
                    m_in.Fail("the count " + std::to_string(count) + " does not fit the file");
                for (long long i = 0; i < count; ++i)
                    record.texts.emplace_back(m_in.NextLine());
            }
        // Only type 2 has an unkeyed line after it; left unread, it would be taken for a property.
        if (key == "Probe_Type" && value == "2")
            record.texts.emplace_back(m_in.NextLine());
        // Comes last because moving empties the strings tested above.
        record.values.emplace_back(std::move(value), std::move(key));
    }

    TElementsProbe ReadProbe()
    {
        m_in.SkipComments();
        TElementsProbe probe;
        if (m_in.NextLine() != "PROBE")
            m_in.Fail("expected a PROBE record");
        probe.line = m_in.LineNumber();
        probe.path = std::string(m_in.NextLine());
        probe.number = Integer(m_in.NextLine());
        const char* const keys[3] = {"X-coord", "Y-coord", "Z-coord"};
        for (int axis = 0; axis < 3; ++axis)
            probe.position[axis] = m_in.ReadReal(keys[axis]);
        probe.flags = m_in.ReadInteger("Flags");
        return probe;
    }

    CSolverTextReader m_in;
};

// For a fan at "rack/fan1" without a "Flow" line this gives: FAN record "rack/fan1": no line
// "Flow".
std::string RecordWhat(const TElementRecord& record, std::string_view key, const char* what)
{
    return record.kind + " record \"" + record.path + "\": " + what + " \"" + std::string(key) +
           "\"";
}

} // namespace

// The search is linear, and the first of several equal keys wins. The pointer leads into the
// record and lasts only while its values are unchanged.
const std::string* TElementRecord::Find(std::string_view key) const
{
    for (const auto& [value, name] : values)
        if (name == key)
            return &value;
    return nullptr;
}

// Null means no such table, which differs from a table that was read. The map is searched by
// string, so the view is copied first.
const TSolverTable* TElementRecord::Table(std::string_view countKey) const
{
    const auto found = tables.find(std::string(countKey));
    return found == tables.end() ? nullptr : &found->second;
}

// A missing line and an unreadable number get different messages. Both name the line of the
// record's kind, since properties do not keep their own line numbers.
double RecordReal(const std::string& file, const TElementRecord& record, std::string_view key)
{
    const std::string* value = record.Find(key);
    if (!value)
        throw CSolverInputError(file, record.line, RecordWhat(record, key, "no line"));
    double number = 0.0;
    if (!CSolverTextReader::ParseReal(*value, number))
        throw CSolverInputError(file, record.line, RecordWhat(record, key, "no number in"));
    return number;
}

long long RecordInteger(const std::string& file, const TElementRecord& record,
                        std::string_view key)
{
    const std::string* value = record.Find(key);
    if (!value)
        throw CSolverInputError(file, record.line, RecordWhat(record, key, "no line"));
    long long number = 0;
    if (!CSolverTextReader::ParseInteger(*value, number))
        throw CSolverInputError(file, record.line,
                                RecordWhat(record, key, "no whole number in"));
    return number;
}

// The fallback covers only a missing line. A value such as "t" or "TRUE" throws instead of passing
// for false.
bool RecordFlag(const std::string& file, const TElementRecord& record, std::string_view key,
                bool fallback)
{
    const std::string* value = record.Find(key);
    if (!value)
        return fallback;
    if (*value != "T" && *value != "F")
        throw CSolverInputError(file, record.line, RecordWhat(record, key, "no T or F in"));
    return *value == "T";
}

TElementsFile CElementsFileReader::Read(const std::string& name, std::string_view text)
{
    return CReader(name, text).Read();
}

TElementsFile CElementsFileReader::ReadFile(const std::string& path)
{
    // The text lives until Read returns, and the result owns its strings, so nothing refers to the
    // text afterwards.
    return Read(path, CSolverTextReader::ReadText(path));
}

} // namespace solver
