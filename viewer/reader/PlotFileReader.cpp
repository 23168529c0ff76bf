// PlotFileReader: the plot file's sections, field by field.
#include "viewer/reader/PlotFileReader.h"

#include "viewer/reader/CPlotFileData.h"
#include "viewer/reader/EPltBinaryException.h"
#include "viewer/reader/IPlotLoadProgress.h"
#include "viewer/reader/IPlotReadListener.h"

#include "viewer/fields/CGrid.h"
#include "viewer/fields/CPlotComponent.h"
#include "viewer/fields/CScalarField.h"
#include "viewer/fields/CScalarFieldBlock.h"
#include "viewer/fields/CScalarFieldContainer.h"

#include "foundation/ArchiveValues.h"
#include "foundation/CUnitsTable.h"

#include "platform/CArchive.h"
#include "platform/CArchiveException.h"
#include "platform/CFile.h"
#include "platform/CFileException.h"
#include "platform/CStringTable.h"
#include "platform/CUserException.h"
#include "platform/Cp1252.h"
#include "platform/IUiService.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <limits>
#include <set>
#include <vector>

namespace
{

// Reads a binary plot file section by section, in a fixed order, into CPlotFileData. The sections
// share the archive's position, so each reader must consume exactly its own bytes, and the version
// in CPlotFileHeader decides which parts exist. Damage is thrown as an EPltBinaryException code or
// an archive exception, and LoadPlotFile turns either into a CUserException. A time step is staged
// first and committed once it is read; its recorded offset lets ReadTimeSteps and ForEachTimeStep
// come back to it.
constexpr std::uint64_t kMaxPaddedString = 0x100000;
// Raising this needs a matching branch wherever the version is tested: a new part left unread
// would shift everything after it.
constexpr int kMaxVersion = 14;
// ReadFloats copies raw bytes into floats without swapping them, so ReadHeader refuses a file
// whose word differs.
constexpr std::int32_t kByteOrder = 0x04030201;

// Kinds of model-parameter records.
constexpr std::int32_t kParamReal = 0;
constexpr std::int32_t kParamInteger = 1;
constexpr std::int32_t kParamVector = 2;
constexpr std::int32_t kParamText = 3;

// String ids of the reader's texts.
constexpr unsigned int kInvalidFileText = 183;
constexpr unsigned int kStepUnavailableText = 189;
constexpr unsigned int kLoadingText = 332;
constexpr unsigned int kTempFileText = 354;

// The least bytes of one record of each kind, for checking counts against the bytes left.
constexpr std::uint64_t kMinVariableBytes = 16;  // two empty strings, flags, kind
// 44 bytes: id and parent id, then for each of three axes a count and the two lines an axis must
// have at least.
constexpr std::uint64_t kMinGridBytes = 8 + 3 * (4 + 2 * 4);
constexpr std::uint64_t kMinModelParamBytes = 16; // two empty strings, kind, a value
// 28 bytes: the length word of an empty name, three floats of position and three values.
constexpr std::uint64_t kMonitorPointBytes = 4 + 6 * 4;
// Field values are read in pieces of about this many (whole rows).
constexpr int kFieldPiece = 16384;

// Throws the enum itself, so a handler must catch EPltBinaryException by that type; ReadTimeSteps
// does not, and such a code therefore refuses the whole file.
[[noreturn]] void Fail(EPltBinaryException code)
{
    throw code;
}

// Reports missing data as an archive exception instead of a code. The difference matters from the
// second time step on: ReadTimeSteps takes this kind as a file cut short and keeps the steps it
// already has.
[[noreturn]] void EndOfFile(CArchive& archive)
{
    const CFile* file = archive.GetFile();
    throw CArchiveException(CArchiveException::endOfFile,
                            file ? file->GetFilePath() : CString());
}

// True when `count` records of at least `size` bytes each can still be in the file.
bool Fits(CArchive& archive, std::int64_t count, std::uint64_t size)
{
    if (count < 0)
        return false;
    const auto n = static_cast<std::uint64_t>(count);
    // Tested by division, since n * size could wrap round to a small number and pass. With count 5
    // and size 16 the last line then asks for 80 bytes.
    if (size != 0 && n > std::numeric_limits<std::uint64_t>::max() / size)
        return false;
    return n * size <= archive.GetRemainingLength();
}

// Goes before any loop or allocation sized by a count from the file, so that a damaged count ends
// in `code` at once.
void Need(CArchive& archive, std::int64_t count, std::uint64_t size, EPltBinaryException code)
{
    if (!Fits(archive, count, size))
        Fail(code);
}

// Bulk floats; a short read is error 1.
void ReadFloats(CArchive& archive, float* values, std::size_t count)
{
    // Read takes its byte count as unsigned int. A piece of 2^24 floats is 67,108,864 bytes, which
    // fits whatever the total count.
    constexpr std::size_t kPiece = std::size_t{1} << 24;
    while (count > 0)
    {
        const std::size_t n = std::min(count, kPiece);
        const auto bytes = static_cast<unsigned int>(n * sizeof(float));
        if (archive.Read(values, bytes) != bytes)
            Fail(kPltShortRead);
        values += n;
        count -= n;
    }
}

// Passes over bytes by reading them, so the archive's own position stays right without a flush and
// a seek. Running out is an archive exception here, not kPltShortRead.
void Skip(CArchive& archive, std::uint64_t count)
{
    char buffer[1024];
    while (count > 0)
    {
        const auto n = static_cast<unsigned int>(std::min<std::uint64_t>(count, sizeof buffer));
        if (archive.Read(buffer, n) != n)
            EndOfFile(archive);
        count -= n;
    }
}

// Does nothing for a step that is read again: the bar does not jump back, and such a read cannot
// be cancelled from here.
void ShowProgress(CPlotFileData& data, CArchive& archive, bool isNew)
{
    if (!isNew || !data.m_progress)
        return;
    const CFile* file = archive.GetFile();
    const std::uint64_t length = file ? file->GetLength() : 0;
    const std::uint64_t left = archive.GetRemainingLength();
    int percent = 100;
    // The second test keeps the unsigned subtraction from wrapping. For a file of 1000 bytes with
    // 250 left the result is 75; an unknown length shows 100.
    if (length != 0 && left <= length)
        percent = static_cast<int>((length - left) * 100 / length);
    if (!data.m_progress->SetPercent(percent))
        Fail(kPltCancelled);
}

// The component type of a file type.
int ComponentType(std::int32_t fileType)
{
    // The position in the table is the file type: 0 gives 6 and 20 gives 21. There are 22 entries,
    // so 22 and above, like negative types, give 0.
    static constexpr int kTypes[] = {6,  7,  8,  9,  4,  10, 1,  5,  2,  3,  11,
                                     12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22};
    return fileType >= 0 && fileType < static_cast<std::int32_t>(std::size(kTypes))
               ? kTypes[fileType]
               : 0;
}

// The decimal number at the start of a text (blanks and a sign first; 0 without digits).
int LinkNumber(const CString& text)
{
    const char* p = text.GetString();
    while (*p == ' ' || *p == '\t')
        ++p;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    // Held in 64 bits and capped after every digit at one above the largest int. A long row of
    // digits thus cannot overflow, and -2147483648 still comes out exactly; the clamp at the end
    // takes the surplus off positive numbers.
    std::int64_t value = 0;
    // Stops at the first character that is not a digit: " -12ab" gives -12.
    for (; *p >= '0' && *p <= '9'; ++p)
        value = std::min<std::int64_t>(value * 10 + (*p - '0'),
                                       std::int64_t{std::numeric_limits<int>::max()} + 1);
    value = negative ? -value : value;
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

// The code of value `i` of a component in files that store no codes (versions 1 and 2).
int ImplicitDeviceCode(int version, int type, int i)
{
    static constexpr int kFlowCodes[] = {14, 4, 6, 5, 7, 10, 3};
    static constexpr int kResistanceCodes[] = {14, 4, 6, 5, 7};
    // These are the types of the component objects, not the type numbers of the file.
    const bool flow = type == 2 || type == 4 || type == 5 || type == 10;
    if (!flow && type != 9)
        return 0;
    // Version 2 puts one more value in front of the version 1 list. For type 2 it gives 13 at i =
    // 0 and 14 at i = 1, the code that version 1 gives at i = 0.
    if (version == 2)
    {
        if (i == 0)
            return 13;
        --i;
    }
    // A value past the end of its table gets code 0. ReadDeviceParams still reads it, so the
    // archive stays in step, and keeps it just when the catalogue has that code.
    if (flow)
        return i < static_cast<int>(std::size(kFlowCodes)) ? kFlowCodes[i] : 0;
    return i < static_cast<int>(std::size(kResistanceCodes)) ? kResistanceCodes[i] : 0;
}

// Counts the grid itself and, by recursion, everything below it. ReadFields demands this many
// different blocks for a field.
int CountGrids(const CGrid& grid)
{
    int count = 1;
    for (const CGrid* child : grid.GetChildren())
        count += CountGrids(*child);
    return count;
}

// Summed in 64 bits because the total over a tree can exceed an int. One field takes this many
// floats in the file.
std::int64_t CountNodes(const CGrid& grid)
{
    std::int64_t count = grid.GetNodeCount();
    for (const CGrid* child : grid.GetChildren())
        count += CountNodes(*child);
    return count;
}

void ReadHeader(CArchive& archive, CPlotFileHeader& header)
{
    char magic[8];
    // The eight bytes carry no terminator, hence memcmp with a fixed size.
    if (archive.Read(magic, sizeof magic) != sizeof magic ||
        std::memcmp(magic, "Quenvale", sizeof magic) != 0)
        Fail(kPltBadHeader);
    header.m_byteOrder = ReadValue<std::int32_t>(archive);
    if (header.m_byteOrder != kByteOrder)
        Fail(kPltBadHeader);
    header.m_version = ReadValue<std::int32_t>(archive);
    if (header.m_version < 1 || header.m_version > kMaxVersion)
        Fail(kPltBadHeader);
    if (header.m_version >= 11)
    {
        // The title is not kept; it is read because its length is known only from the string
        // itself.
        CString title;
        ReadPltString(archive, title);
    }
    if (header.m_version >= 9)
    {
        const std::int32_t reserved = ReadValue<std::int32_t>(archive);
        // A zero or negative length means that no block follows. A positive one is taken as it
        // stands, without rounding up to four bytes.
        if (reserved > 0)
        {
            Need(archive, reserved, 1, kPltShortRead);
            Skip(archive, static_cast<std::uint64_t>(reserved));
        }
    }
}

// Fills the variable lists and the index by which later sections name variables. Scalars alone
// enter that index, so the file's numbers pass over vectors: for scalar, vector, scalar the two
// scalars are 1 and 2.
void ReadVariables(CPlotFileData& data, CArchive& archive, CPlotFileHeader& header)
{
    const std::int32_t count = ReadValue<std::int32_t>(archive);
    // No variables is accepted here; a later record that names one then fails its range check.
    if (count < 1)
        return;
    Need(archive, count, kMinVariableBytes, kPltShortRead);
    for (std::int32_t i = 0; i < count; ++i)
    {
        CString name, text;
        ReadPltString(archive, name);
        ReadPltString(archive, text);
        const std::int32_t flags = ReadValue<std::int32_t>(archive);
        const std::int32_t kind = ReadValue<std::int32_t>(archive);
        if (kind == 0)
        {
            auto variable = std::make_unique<CSVarDescriptor>();
            variable->Init(name, header.m_version);
            variable->m_flags = static_cast<std::uint32_t>(flags);
            // Taken before the move below. The pointer stays good while m_scalars grows, because
            // growing moves the unique_ptrs and not the descriptors.
            header.m_variableIndex.push_back(variable.get());
            data.m_scalars.push_back(std::move(variable));
        }
        else if (kind == 1)
        {
            // The component count is stored in the file, but just three is accepted.
            if (ReadValue<std::int32_t>(archive) != 3)
                Fail(kPltBadVariable);
            std::int32_t components[3];
            for (std::int32_t& index : components)
                index = ReadValue<std::int32_t>(archive);
            auto vector = std::make_unique<CVVarDescriptor>();
            vector->Init(name, header.m_version);
            vector->m_flags = static_cast<std::uint32_t>(flags);
            const auto known = static_cast<std::int64_t>(header.m_variableIndex.size());
            for (int c = 0; c < 3; ++c)
            {
                // Only scalars read before the vector can be its components.
                if (components[c] < 1 || components[c] > known)
                    Fail(kPltBadVariable);
                // File number 1 is entry 0 of the index.
                vector->m_components[c] =
                    header.m_variableIndex[static_cast<std::size_t>(components[c] - 1)];
            }
            data.m_vectors.push_back(std::move(vector));
        }
        else
        {
            Fail(kPltBadVariable);
        }
    }
}

// Reads what follows a grid's ids: per axis a line count, at least 2, and that many floats. The
// two buffers are reused from axis to axis, and the floats are widened to the doubles that the
// axis takes.
std::unique_ptr<CGrid> ReadGridAxes(CArchive& archive)
{
    auto grid = std::make_unique<CGrid>();
    std::vector<float> lines;
    std::vector<double> coordinates;
    for (int axis = 0; axis < 3; ++axis)
    {
        const std::int32_t n = ReadValue<std::int32_t>(archive);
        if (n < 2)
            Fail(kPltBadGrid);
        Need(archive, n, sizeof(float), kPltShortRead);
        lines.resize(static_cast<std::size_t>(n));
        ReadFloats(archive, lines.data(), lines.size());
        coordinates.assign(lines.begin(), lines.end());
        // Lines that do not increase strictly would leave the grid without an axis.
        if (!grid->SetAxis(axis, TArray1D(coordinates)))
            Fail(kPltBadGrid);
    }
    return grid;
}

// Builds the grid tree and the id index that components and field blocks use. The first grid
// becomes the root, whatever parent id it carries. A later one must name a parent that was read
// before it, since the lookup sees just the grids so far.
void ReadGrids(CPlotFileData& data, CArchive& archive, CPlotFileHeader& header)
{
    const bool ids = header.m_version >= 7;
    // Files before version 7 hold one grid with neither count nor ids; it is entered under id 0.
    std::int32_t count = 1;
    if (ids)
    {
        count = ReadValue<std::int32_t>(archive);
        if (count < 1)
            Fail(kPltBadGrid);
        Need(archive, count, kMinGridBytes, kPltShortRead);
    }
    for (std::int32_t g = 0; g < count; ++g)
    {
        std::int32_t id = 0;
        std::int32_t parentId = 0;
        if (ids)
        {
            id = ReadValue<std::int32_t>(archive);
            parentId = ReadValue<std::int32_t>(archive);
        }
        std::unique_ptr<CGrid> grid = ReadGridAxes(archive);
        // Kept for the index, because `grid` gives up its ownership below.
        CGrid* raw = grid.get();
        if (g == 0)
        {
            data.m_rootGrid = std::move(grid);
        }
        else
        {
            const auto parent = header.m_grids.find(parentId);
            if (parent == header.m_grids.end() || !parent->second->AddChild(grid))
                Fail(kPltBadGrid);
        }
        // Entered after the parent lookup, so a grid that names its own id as parent is not found
        // unless an earlier grid had that id.
        header.m_grids[id] = raw;
    }
}

// A count, then that many records of N floats each, handed to `add`.
template <std::size_t N, class Add> void ReadMeshRecords(CArchive& archive, Add add)
{
    const std::int32_t count = ReadValue<std::int32_t>(archive);
    // A negative count is taken as no records, not as an error.
    if (count < 1)
        return;
    Need(archive, count, N * sizeof(float), kPltShortRead);
    // One buffer serves every record, so the pointer handed to `add` shows its record just until
    // the next is read.
    float values[N];
    for (std::int32_t r = 0; r < count; ++r)
    {
        ReadFloats(archive, values, N);
        add(values);
    }
}

// Reads the mesh that directly follows a component's fixed record. A triangle is 12 floats, 48
// bytes; from version 14 a second list with segments of 6 floats follows. Its count must be read
// even when it is zero, or the next component would start four bytes early.
void ReadComponentMesh(CArchive& archive, int version, CPlotComponent& component)
{
    CComponentMesh& mesh = component.GetOrCreateMesh();
    ReadMeshRecords<12>(archive, [&](const float* triangle) { mesh.AddTriangle(triangle); });
    if (version >= 14)
        ReadMeshRecords<6>(archive, [&](const float* edge) { mesh.AddSegment(edge); });
}

// Must run after ReadGrids, whose index gives a component its grid; before version 7 the root
// serves for every component. The device and surface counts are kept in the header, because the
// time steps hold those records without repeating how many there are.
void ReadComponents(CPlotFileData& data, CArchive& archive, CPlotFileHeader& header)
{
    const int version = header.m_version;
    const std::int32_t count = ReadValue<std::int32_t>(archive);
    if (count < 0)
        Fail(kPltBadComponent);
    // Type, shape code, two empty strings, grid id, six box lines and two counts: 44 bytes in
    // version 1, 48 from version 4 and 52 from version 7.
    const std::uint64_t recordBytes =
        4 + (version >= 4 ? 4 : 0) + 8 + (version >= 7 ? 4 : 0) + 6 * 4 + 8;
    Need(archive, count, recordBytes, kPltShortRead);
    data.m_components.reserve(static_cast<std::size_t>(count));
    for (std::int32_t c = 0; c < count; ++c)
    {
        const std::int32_t fileType = ReadValue<std::int32_t>(archive);
        const std::int32_t shapeCode = version >= 4 ? ReadValue<std::int32_t>(archive) : 0;
        CString name, link;
        ReadPltString(archive, name);
        ReadPltString(archive, link);
        const CGrid* grid = data.m_rootGrid.get();
        if (version >= 7)
        {
            const auto found = header.m_grids.find(ReadValue<std::int32_t>(archive));
            if (found == header.m_grids.end())
                Fail(kPltBadComponent);
            grid = found->second;
        }
        int box[6];
        for (int& line : box)
            line = static_cast<int>(
                std::max<std::int64_t>(std::int64_t{ReadValue<std::int32_t>(archive)} - 1, -1));
        const std::int32_t deviceCount = ReadValue<std::int32_t>(archive);
        const std::int32_t surfaceCount = ReadValue<std::int32_t>(archive);
        if (deviceCount < 0 || surfaceCount < 0)
            Fail(kPltBadComponent);
        // An unknown file type arrives at Initialise as type 0, and Initialise decides whether to
        // refuse it.
        const int type = ComponentType(fileType);
        auto component = std::make_unique<CPlotComponent>();
        if (!component->Initialise(&data.m_context, type, shapeCode, name, box, *grid))
            Fail(kPltBadComponent);
        // Tests the number from the file; the mapped `type` is 21 here.
        if (fileType == 20)
            ReadComponentMesh(archive, version, *component);
        // Several components may share a number, and a link text without digits goes under 0. An
        // empty text makes no link.
        if (!link.IsEmpty())
            data.m_links[LinkNumber(link)].push_back(component.get());
        // The two count lists and m_components grow together, so one index c serves all three when
        // a step is read.
        header.m_deviceParamCounts.push_back(deviceCount);
        header.m_surfaceVariableCounts.push_back(surfaceCount);
        data.m_components.push_back(std::move(component));
    }
    // Sized here so that ReadDeviceParams can index it even when no listener builds a component
    // tree.
    data.m_componentOnNode.assign(data.m_components.size(), false);
}

void ReadComponentData(CPlotFileData& data, CArchive& archive)
{
    const std::int32_t length = ReadValue<std::int32_t>(archive);
    if (length < 0)
        Fail(kPltBadComponentData);
    if (length == 0)
        return;
    // Rounds up to a multiple of four: 5 becomes 8 and 8 stays 8. In 64 bits a length near the
    // 32-bit limit cannot overflow.
    const std::uint64_t padded = (static_cast<std::uint64_t>(length) + 3) & ~std::uint64_t{3};
    if (!Fits(archive, static_cast<std::int64_t>(padded), 1))
        Fail(kPltBadComponentData);
    data.m_componentData.resize(static_cast<std::size_t>(padded));
    if (archive.Read(data.m_componentData.data(), static_cast<unsigned int>(padded)) != padded)
        Fail(kPltBadComponentData);
}

// A temporary file that the system deletes when it is closed (its name goes at once).
std::FILE* CreateReportFile()
{
    std::error_code error;
    // With the error argument a missing temporary folder comes back as null to ReadReport, which
    // has its own message for it, instead of as a filesystem exception.
    const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    if (error)
        return nullptr;
    // mkstemp overwrites the six X characters in place, so the name needs a buffer that can be
    // written.
    std::string name = (folder / "~reportXXXXXX").string();
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        return nullptr;
    ::unlink(name.c_str());
    std::FILE* file = ::fdopen(fd, "w+b");
    // When fdopen fails the descriptor still belongs to this function; once it succeeds, fclose on
    // the stream closes both.
    if (!file)
        ::close(fd);
    return file;
}

// Copies the report out of the plot file through a small buffer. A zero length leaves m_reportFile
// null.
void ReadReport(CPlotFileData& data, CArchive& archive)
{
    const std::int32_t length = ReadValue<std::int32_t>(archive);
    if (length < 0)
        Fail(kPltShortRead);
    if (length == 0)
        return;
    // The outer remainder turns a padding of 4 into 0: 6 bytes are followed by 2, and 8 bytes by
    // none.
    const std::uint64_t padding = (4 - static_cast<std::uint64_t>(length) % 4) % 4;
    if (!Fits(archive, static_cast<std::int64_t>(length + padding), 1))
        EndOfFile(archive);
    std::FILE* file = CreateReportFile();
    if (!file)
    {
        // The message must come from here, as LoadPlotFile lets a CUserException pass without
        // showing one.
        AfxMessageBox(kTempFileText);
        throw CUserException();
    }
    // Stored before the copying starts, so that if a throw below ends the load, Clear still finds
    // the stream and closes it.
    data.m_reportFile = file;
    char piece[1024];
    std::uint64_t left = static_cast<std::uint64_t>(length);
    while (left > 0)
    {
        const auto n = static_cast<unsigned int>(std::min<std::uint64_t>(left, sizeof piece));
        if (archive.Read(piece, n) != n)
            EndOfFile(archive);
        if (std::fwrite(piece, 1, n, file) != n)
        {
            AfxMessageBox(kTempFileText);
            throw CUserException();
        }
        left -= n;
    }
    // Passed over and not copied: the temporary file gets exactly `length` bytes.
    Skip(archive, padding);
    std::fflush(file);
    // Whoever uses the report next starts at its first byte.
    std::rewind(file);
}

// With `params` null the records are read and dropped. ForEachTimeStep needs that, because the
// block states no total size and the fields behind it can be reached just by reading through it.
void ReadModelParams(CPlotFileData& data, CArchive& archive,
                     std::vector<std::unique_ptr<CModelParam>>* params)
{
    const std::int32_t count = ReadValue<std::int32_t>(archive);
    if (count < 1)
        return;
    if (!Fits(archive, count, kMinModelParamBytes))
        EndOfFile(archive);
    for (std::int32_t i = 0; i < count; ++i)
    {
        CString name;
        CString quantity;
        ReadPltString(archive, name);
        ReadPltString(archive, quantity);
        const std::int32_t kind = ReadValue<std::int32_t>(archive);
        // -1 stands for a parameter that names no quantity.
        int unitKind = -1;
        bool keep = true;
        if (!quantity.IsEmpty())
        {
            // A parameter that names a quantity is kept just when the units table has that name;
            // without a table it is dropped. Its value is read below in either case, or the next
            // record would be read out of step.
            keep = false;
            const int quantities = data.m_units ? data.m_units->GetQuantityCount() : 0;
            for (int q = 0; q < quantities && !keep; ++q)
            {
                const TQuantityDef* def = data.m_units->GetQuantity(q);
                if (def && def->GetName() == quantity)
                {
                    unitKind = q;
                    keep = true;
                }
            }
        }
        std::unique_ptr<CModelParam> param;
        switch (kind)
        {
        case kParamReal:
            param = std::make_unique<CScalarModelParam>(name, unitKind, ReadValue<float>(archive));
            break;
        case kParamInteger:
            param =
                std::make_unique<CIntModelParam>(name, unitKind, ReadValue<std::int32_t>(archive));
            break;
        case kParamVector:
        {
            float values[3];
            ReadFloats(archive, values, 3);
            param = std::make_unique<CVectorModelParam>(name, unitKind, values[0], values[1],
                                                        values[2]);
            break;
        }
        // A text takes no unit kind, but one that names an unknown quantity is still dropped.
        case kParamText:
        {
            CString text;
            ReadPltString(archive, text);
            param = std::make_unique<CStringModelParam>(name, text);
            break;
        }
        // The size of an unknown kind cannot be known, so there is no way to go on to the next
        // record.
        default:
            Fail(kPltBadModelParam);
        }
        if (keep && params)
            params->push_back(std::move(param));
    }
}

// The step's fields; `anyNaN` tells whether a value was not a number.
std::unique_ptr<CScalarFieldContainer> ReadFields(CPlotFileData& data, CArchive& archive,
                                                  const CPlotFileHeader& header, bool isNew,
                                                  bool& anyNaN)
{
    anyNaN = false;
    const std::int32_t count = ReadValue<std::int32_t>(archive);
    // Null means a step without fields; the callers test for it.
    if (count < 1)
        return nullptr;
    // Set by now, since ReadGrids either stores a root or throws.
    const CGrid& root = *data.m_rootGrid;
    const int gridCount = CountGrids(root);
    const std::int64_t nodes = CountNodes(root);
    auto container = std::make_unique<CScalarFieldContainer>(root);
    std::vector<float> piece;
    const bool ids = header.m_version >= 7;
    for (std::int32_t f = 0; f < count; ++f)
    {
        const std::int32_t index = ReadValue<std::int32_t>(archive);
        if (index < 1 || index > static_cast<std::int64_t>(header.m_variableIndex.size()))
            Fail(kPltBadField);
        const CSVarDescriptor* variable =
            header.m_variableIndex[static_cast<std::size_t>(index - 1)];
        // A second record of the same variable would overwrite the values of the first.
        if (container->FindField(variable))
            Fail(kPltBadField);
        // Before version 7 the one block belongs to the root, and neither a block count nor a grid
        // id is stored.
        const std::int32_t blocks = ids ? ReadValue<std::int32_t>(archive) : 1;
        // The field's blocks are made for every grid at once: the file must hold them all.
        if (!Fits(archive, nodes, sizeof(float)))
            Fail(blocks < gridCount ? kPltBadField : kPltShortRead);
        CScalarField* field = container->GetOrCreateField(variable);
        if (!field)
            Fail(kPltBadField);
        // Together with the count test after the loop this makes sure that every grid of the tree
        // gets its values exactly once. A grid given twice fails at once, and a missing one when
        // the blocks are done.
        std::set<const CGrid*> seen;
        for (std::int32_t b = 0; b < blocks; ++b)
        {
            const CGrid* grid = &root;
            if (ids)
            {
                const auto found = header.m_grids.find(ReadValue<std::int32_t>(archive));
                if (found == header.m_grids.end())
                    Fail(kPltBadField);
                grid = found->second;
            }
            CScalarFieldBlock* block = field->FindBlock(grid);
            if (!block || !seen.insert(grid).second)
                Fail(kPltBadField);
            // The values in pieces of whole rows (X fastest, then Y, then Z: the block's own
            // order), through one buffer.
            const int nx = grid->GetLineCount(0);
            const int ny = grid->GetLineCount(1);
            const int nz = grid->GetLineCount(2);
            // With 100 lines in X this gives 163 rows, 16300 floats. A row longer than kFieldPiece
            // is read whole, one at a time. An axis has at least two lines, so the division is by
            // no zero.
            const int rowsPerPiece = std::max(1, kFieldPiece / nx);
            piece.resize(static_cast<std::size_t>(nx) * static_cast<std::size_t>(rowsPerPiece));
            // True when rows and layers follow each other in memory without gaps. A piece may run
            // over the end of a row or layer, so it can be written through one pointer just in
            // this case.
            const bool dense = block->GetValues().GetStride(0) == 1 &&
                               block->GetValues().GetStride(1) == nx &&
                               block->GetValues().GetStride(2) == nx * ny;
            const std::int64_t rows = std::int64_t{ny} * nz;
            for (std::int64_t row = 0; row < rows; row += rowsPerPiece)
            {
                // The last piece may be shorter: 400 rows in pieces of 163 are read as 163, 163
                // and 74.
                const auto n = static_cast<std::size_t>(
                    std::min<std::int64_t>(rowsPerPiece, rows - row) * nx);
                ReadFloats(archive, piece.data(), n);
                // `row` runs on through the layers: with ny = 4, row 5 is j = 1 of k = 1.
                const int j = static_cast<int>(row % ny);
                const int k = static_cast<int>(row / ny);
                if (dense)
                {
                    double* out = &block->At(0, j, k);
                    bool nan = false;
                    for (std::size_t i = 0; i < n; ++i)
                    {
                        const double value = piece[i];
                        out[i] = value;
                        // A NaN is the one value that differs from itself.
                        nan |= value != value;
                    }
                    anyNaN = anyNaN || nan;
                }
                else
                {
                    for (std::size_t i = 0; i < n; ++i)
                    {
                        // The running number of the value in the whole block, split again into
                        // three indices. With nx = 10 and ny = 4, number 57 is i = 7, j = 1, k =
                        // 1.
                        const std::int64_t at = row * nx + static_cast<std::int64_t>(i);
                        const double value = piece[i];
                        block->At(static_cast<int>(at % nx), static_cast<int>(at / nx % ny),
                                  static_cast<int>(at / (std::int64_t{nx} * ny))) = value;
                        anyNaN = anyNaN || value != value;
                    }
                }
            }
            ShowProgress(data, archive, isNew);
        }
        if (static_cast<int>(seen.size()) != gridCount)
            Fail(kPltBadField);
    }
    return container;
}

// What one time step gives, read whole before any of it replaces the data of the step that
// is loaded: a step that cannot be read leaves that step as it was.
struct TStagedMonitor
{
    CString name;
    float position[3];
    float values[3];
};

struct TStepStage
{
    double time = 0.0;
    // False for versions without a parameter block, and CommitStep then leaves the loaded
    // parameters alone. True with an empty list replaces them by none.
    bool hasParams = false;
    std::vector<std::unique_ptr<CModelParam>> params;
    // Null when the step has no fields.
    std::unique_ptr<CScalarFieldContainer> fields;
    /// Per component: its surface values by variable.
    std::vector<std::vector<std::pair<const CSVarDescriptor*, std::vector<double>>>> surface;
    /// Per component: its device-parameter codes and values (catalogue codes only).
    std::vector<std::vector<std::pair<int, double>>> device;
    std::vector<TStagedMonitor> monitors;
};

// The step gives no record counts here: they come from the header, in component order. A record is
// a variable number and then as many floats as the component has surface values.
void ReadSurfaceValues(CPlotFileData& data, CArchive& archive, const CPlotFileHeader& header,
                       bool isNew, TStepStage& stage)
{
    std::vector<float> piece(256);
    stage.surface.resize(data.m_components.size());
    for (std::size_t c = 0; c < data.m_components.size(); ++c)
    {
        const CPlotComponent& component = *data.m_components[c];
        auto& records = stage.surface[c];
        const std::int32_t count = header.m_surfaceVariableCounts[c];
        for (std::int32_t r = 0; r < count; ++r)
        {
            const std::int32_t index = ReadValue<std::int32_t>(archive);
            if (index < 1 || index > static_cast<std::int64_t>(header.m_variableIndex.size()))
                Fail(kPltBadSurfaceValues);
            const CSVarDescriptor* variable =
                header.m_variableIndex[static_cast<std::size_t>(index - 1)];
            // A variable without this flag holds no surface values, so its number here means a
            // damaged record.
            if (!(variable->m_flags & CVarBase::kSurfaceValues))
                Fail(kPltBadSurfaceValues);
            for (const auto& record : records)
                if (record.first == variable)
                    Fail(kPltBadSurfaceValues);
            std::int64_t values = component.GetSurfaceValueCount();
            // A negative count sends the reader to the mesh: one value per vertex, or none without
            // a mesh. The number must match what the file holds, since the record does not state
            // it.
            if (values < 0)
                values = component.GetMesh() ? component.GetMesh()->GetVertexCount() : 0;
            Need(archive, values, sizeof(float), kPltShortRead);
            records.emplace_back(variable, std::vector<double>(static_cast<std::size_t>(values)));
            double* out = records.back().second.data();
            for (std::int64_t done = 0; done < values;)
            {
                // Read in pieces and widened to double: 600 values come as 256, 256 and 88.
                const auto n = static_cast<std::size_t>(std::min<std::int64_t>(values - done, 256));
                ReadFloats(archive, piece.data(), n);
                std::copy_n(piece.data(), n, out + done);
                done += static_cast<std::int64_t>(n);
            }
        }
        ShowProgress(data, archive, isNew);
    }
}

void ReadDeviceParams(CPlotFileData& data, CArchive& archive, const CPlotFileHeader& header,
                      bool isNew, TStepStage& stage)
{
    stage.device.resize(data.m_components.size());
    for (std::size_t c = 0; c < data.m_components.size(); ++c)
    {
        // The solver writes the records of every component it counted them for; those of a
        // component without a node in the component tree are read past, or every field after
        // them would be read out of step.
        const bool used = data.m_componentOnNode[c];
        const CPlotComponent& component = *data.m_components[c];
        const std::int32_t records = header.m_deviceParamCounts[c];
        for (std::int32_t i = 0; i < records; ++i)
        {
            // From version 3 a record is a code and a float. Before that it is the float alone,
            // and its code follows from its place and the component's type.
            const int code = header.m_version >= 3
                                 ? ReadValue<std::int32_t>(archive)
                                 : ImplicitDeviceCode(header.m_version, component.GetType(), i);
            const double value = ReadValue<float>(archive);
            if (used && data.m_catalogue.Find(code))
                stage.device[c].emplace_back(code, value);
        }
        if (used || records > 0)
            ShowProgress(data, archive, isNew);
    }
}

void ReadMonitorPoints(CArchive& archive, TStepStage& stage)
{
    const std::int32_t count = ReadValue<std::int32_t>(archive);
    if (count < 1)
        return;
    // Too few bytes raise the archive's exception, so from the second step on this counts as a
    // file cut short and not as a damaged one.
    if (!Fits(archive, count, kMonitorPointBytes))
        EndOfFile(archive);
    stage.monitors.resize(static_cast<std::size_t>(count));
    for (TStagedMonitor& record : stage.monitors)
    {
        ReadPltString(archive, record.name);
        for (float& v : record.position)
            v = ReadValue<float>(archive);
        for (float& v : record.values)
            v = ReadValue<float>(archive);
    }
}

// Matches points by their place in the list, not by name. The first step that brings a list
// creates the points with their names and positions; later steps add just values, and entries
// beyond that first list are ignored.
void CommitMonitorPoints(CPlotFileData& data, const CPlotFileHeader& header,
                         const TStepStage& stage)
{
    // Decided once before the loop, because the first push_back already makes the list non-empty.
    const bool create = data.m_monitorPoints.empty();
    const auto step = static_cast<std::size_t>(header.m_stepBeingRead);
    for (std::size_t k = 0; k < stage.monitors.size(); ++k)
    {
        const TStagedMonitor& record = stage.monitors[k];
        if (create)
        {
            CMonitorPoint point;
            point.m_name = record.name;
            point.m_position = {record.position[0], record.position[1], record.position[2]};
            data.m_monitorPoints.push_back(std::move(point));
        }
        if (k >= data.m_monitorPoints.size())
            continue;
        std::vector<std::array<float, 4>>& series = data.m_monitorPoints[k].m_series;
        const std::array<float, 4> item{static_cast<float>(stage.time), record.values[0],
                                        record.values[1], record.values[2]};
        // The step was read before, as step 0 is at the end of a load, so its item is replaced and
        // the series keeps its length.
        if (series.size() > step)
        {
            series[step] = item;
            continue;
        }
        // A step in which the point was missing holds no values.
        series.resize(step, {std::numeric_limits<float>::quiet_NaN(),
                             std::numeric_limits<float>::quiet_NaN(),
                             std::numeric_limits<float>::quiet_NaN(),
                             std::numeric_limits<float>::quiet_NaN()});
        // With two items and step 3, the resize fills index 2 with NaN and this item lands at
        // index 3.
        series.push_back(item);
    }
}

// The staged step replaces the data of the loaded one.
void CommitStep(CPlotFileData& data, const CPlotFileHeader& header, TStepStage& stage)
{
    const int step = header.m_stepBeingRead;
    // An older file brings no parameters, and whatever is loaded stays.
    if (stage.hasParams)
        data.m_modelParams = std::move(stage.params);
    // The fields of the step loaded before are released here; null is stored when the new step has
    // none.
    data.m_fields = std::move(stage.fields);
    for (std::size_t c = 0; c < data.m_components.size(); ++c)
    {
        CPlotComponent& component = *data.m_components[c];
        // The file's device count is capped at the size of the catalogue, as a stage keeps values
        // with catalogue codes alone.
        component.PrepareStep(
            step, header.m_surfaceVariableCounts[c],
            std::min(header.m_deviceParamCounts[c], data.m_catalogue.GetCount()));
        for (const auto& [variable, values] : stage.surface[c])
        {
            CSurfaceValues& record = component.GetOrCreateSurfaceValues(variable);
            // The staged length and the record's own count are found separately, so the smaller
            // one limits the copy; a negative count is taken as 0.
            const std::size_t n =
                std::min(values.size(), static_cast<std::size_t>(std::max(record.GetCount(), 0)));
            std::copy_n(values.begin(), n, record.GetData());
        }
        for (const auto& [code, value] : stage.device[c])
            component.AddDeviceParam(step, code, value, true);
    }
    CommitMonitorPoints(data, header, stage);
}

// Reads the steps in order and then goes back to make step 0 the current one. The first step must
// be whole. If the file ends in a later one, the load still succeeds with the steps before it.
void ReadTimeSteps(CPlotFileData& data, CArchive& archive, CPlotFileHeader& header)
{
    const std::int32_t count = ReadValue<std::int32_t>(archive);
    if (count < 1)
        Fail(kPltNoTimeSteps);
    // The components' per-step lists grow with the steps read: made for the count the file
    // gives, they would be as many as components times that count, a file cut short or not.
    bool cut = false;
    for (std::int32_t i = 0; i < count; ++i)
    {
        // CommitStep stores under index i, so the lists must have i + 1 places before the step is
        // read.
        for (const std::unique_ptr<CPlotComponent>& component : data.m_components)
            component->SetTimeStepCount(i + 1);
        data.m_currentStep = i;
        data.m_context.m_currentStep = i;
        header.m_stepBeingRead = i;
        // Just archive and file exceptions are caught here. A code from Fail, the user's cancel
        // among them, goes on to LoadPlotFile and ends the whole load.
        try
        {
            ReadTimeStep(data, archive, header, true);
        }
        catch (const CArchiveException&)
        {
            if (i == 0)
                throw;
            cut = true; // the steps before it stand
        }
        catch (const CFileException&)
        {
            if (i == 0)
                throw;
            cut = true;
        }
        if (cut)
            break;
    }
    // After a cut in step i the components have room for i + 1 steps but i are recorded. Both
    // loops below bring the per-step data back to the recorded number.
    const int steps = data.GetTimeStepCount();
    for (const std::unique_ptr<CPlotComponent>& component : data.m_components)
        component->SetTimeStepCount(steps);
    for (CMonitorPoint& point : data.m_monitorPoints)
        if (point.m_series.size() > static_cast<std::size_t>(steps))
            point.m_series.resize(static_cast<std::size_t>(steps));
    if (steps >= 2 || cut)
    {
        // Step 0 is current after opening; a cut step also left its partial data behind.
        const std::uint64_t position = archive.GetFile()->GetPosition();
        archive.Flush();
        data.m_currentStep = 0;
        data.m_context.m_currentStep = 0;
        header.m_stepBeingRead = 0;
        // Step 0 is recorded by now, because a failure in the first step leaves the function by a
        // throw.
        archive.GetFile()->Seek(static_cast<std::int64_t>(data.m_steps[0].m_offset), CFile::begin);
        // The step is already recorded, so this adds no second entry to m_steps and shows no
        // progress.
        ReadTimeStep(data, archive, header, true);
        if (!cut)
        {
            archive.Flush();
            archive.GetFile()->Seek(static_cast<std::int64_t>(position), CFile::begin);
        }
    }
}

} // namespace

void ReadPltInt(CArchive& archive, std::int32_t& value)
{
    value = ReadValue<std::int32_t>(archive);
}

// Reads a length word and then the bytes, padded to a multiple of four. A zero length has no bytes
// behind it at all.
void ReadPltString(CArchive& archive, CString& text)
{
    const std::int32_t length = ReadValue<std::int32_t>(archive);
    if (length == 0)
    {
        text.Empty();
        return;
    }
    if (length < 0)
        Fail(kPltShortRead);
    const std::uint64_t padded = (static_cast<std::uint64_t>(length) + 3) & ~std::uint64_t{3};
    // The limit applies to the padded size: 1,048,576 bytes pass, while one byte more is padded to
    // 1,048,580 and refused.
    if (padded > kMaxPaddedString)
        Fail(kPltShortRead);
    Need(archive, static_cast<std::int64_t>(padded), 1, kPltShortRead);
    std::string bytes(static_cast<std::size_t>(padded), '\0');
    if (archive.Read(bytes.data(), static_cast<unsigned int>(padded)) != padded)
        Fail(kPltShortRead);
    // Cuts the padding off before the conversion. The length counts Cp1252 bytes; the UTF-8 text
    // may be longer.
    bytes.resize(static_cast<std::size_t>(length));
    text = CString(Cp1252ToUtf8(bytes));
}

// Reads the step named by header.m_stepBeingRead from the archive's present position, so the
// caller sets both first. The parts are read in file order into a stage, and one commit after the
// last read makes it the loaded step.
void ReadTimeStep(CPlotFileData& data, CArchive& archive, CPlotFileHeader& header,
                  bool resetRanges)
{
    const int step = header.m_stepBeingRead;
    // True on the first reading of a step, when its index is not yet among the recorded ones.
    const bool isNew = step >= data.GetTimeStepCount();
    // A loading archive reads ahead, so the file stands beyond what was consumed. The flush moves
    // it back, and just then does GetPosition give the start of this step.
    archive.Flush();
    const std::uint64_t offset = archive.GetFile()->GetPosition();
    TStepStage stage;
    stage.time = ReadValue<float>(archive);
    if (header.m_version >= 5)
    {
        stage.hasParams = true;
        ReadModelParams(data, archive, &stage.params);
        ShowProgress(data, archive, isNew);
    }
    bool anyNaN = false;
    stage.fields = ReadFields(data, archive, header, isNew, anyNaN);
    ReadSurfaceValues(data, archive, header, isNew, stage);
    ReadDeviceParams(data, archive, header, isNew, stage);
    if (header.m_version >= 13)
        ReadMonitorPoints(archive, stage);
    CommitStep(data, header, stage);
    // Recorded after the commit, so a step that fails while being read is not counted by
    // GetTimeStepCount.
    if (isNew)
        data.m_steps.push_back({offset, stage.time});
    if (data.m_listener && data.m_fields)
        data.m_listener->OnFieldsRead(*data.m_fields);
    // Comes after the listener, which is promised the values as read. The flag speaks of the
    // file's values alone.
    if (data.m_fields && anyNaN)
        data.m_fields->ReplaceNaN();
    // Told even of a step without fields.
    if (data.m_listener)
        data.m_listener->OnStepRead(resetRanges);
}

void ReadPlotFile(CPlotFileData& data, CArchive& archive)
{
    if (data.m_progress)
    {
        data.m_progress->SetText(LoadResStringOr(kLoadingText, "Loading Plot File ..."));
        if (!data.m_progress->SetPercent(0))
            Fail(kPltCancelled);
    }
    // Stays in `data` after the load: ForEachTimeStep needs its version, variable index and grid
    // index to read a step again.
    data.m_header = std::make_unique<CPlotFileHeader>();
    CPlotFileHeader& header = *data.m_header;
    ReadHeader(archive, header);
    ReadVariables(data, archive, header);
    if (data.m_listener)
        data.m_listener->OnVariablesRead();
    ReadGrids(data, archive, header);
    ReadComponents(data, archive, header);
    ReadComponentData(data, archive);
    // Must come before the steps, because ReadDeviceParams looks at the m_componentOnNode flags
    // that the component tree sets here.
    if (data.m_listener)
        data.m_listener->OnComponentDataRead();
    if (header.m_version >= 8)
        ReadReport(data, archive);
    ReadTimeSteps(data, archive, header);
}

// Turns each way of refusing a file into a CUserException, after the message has been shown. It
// does not empty `data`, which may be partly filled; OpenPlotFile does that when it catches the
// exception.
void LoadPlotFile(CPlotFileData& data, CArchive& archive)
{
    try
    {
        ReadPlotFile(data, archive);
    }
    catch (EPltBinaryException code)
    {
        // The user who pressed Cancel needs no message about it.
        if (code != kPltCancelled)
            AfxMessageBox(kInvalidFileText);
        throw CUserException();
    }
    catch (const CArchiveException&)
    {
        // A file cut short before its first whole step is as damaged as a wrong record.
        AfxMessageBox(kInvalidFileText);
        throw CUserException();
    }
    catch (const CFileException&)
    {
        AfxMessageBox(kInvalidFileText);
        throw CUserException();
    }
}

// Forgets the loaded file first, so after a failure the data is empty and does not show the former
// file. False comes without a message when the file cannot be opened or the user cancelled.
bool OpenPlotFile(CPlotFileData& data, const std::string& path)
{
    data.Clear();
    CFile file;
    if (!file.Open(path.c_str(), CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary))
        return false;
    try
    {
        // Declared inside the block so that it is gone before `file`, which it reads from.
        CArchive archive(&file, CArchive::load);
        LoadPlotFile(data, archive);
        archive.Close();
    }
    catch (const CUserException&)
    {
        data.Clear();
        return false;
    }
    struct stat status{};
    if (::stat(path.c_str(), &status) == 0)
        data.m_modified = status.st_mtim;
    // Set after success, for ForEachTimeStep to open the same file again.
    data.m_path = path;
    return true;
}

namespace
{

// The recorded offsets hold just for the file as it was loaded. The time must match to the
// nanosecond, and a file that cannot be queried counts as changed.
bool SameFile(const CPlotFileData& data)
{
    struct stat status{};
    return ::stat(data.m_path.c_str(), &status) == 0 &&
           status.st_mtim.tv_sec == data.m_modified.tv_sec &&
           status.st_mtim.tv_nsec == data.m_modified.tv_nsec;
}

} // namespace

// Leaves m_fields and the current step as they are: other steps are read into a container of their
// own. A start outside the steps calls nothing and returns true. The processor may go through the
// steps in any order and come back to one; the walk ends when it returns a number outside them.
bool CPlotFileData::ForEachTimeStep(IFrameProcessor& processor, int start)
{
    // Declared before the archive, so it is destroyed after it.
    std::unique_ptr<CFile> file;
    std::unique_ptr<CArchive> archive;
    std::unique_ptr<CScalarFieldContainer> other;
    int loaded = -1;
    for (int step = start; step >= 0 && step < GetTimeStepCount();)
    {
        const CScalarFieldContainer* fields = m_fields.get();
        if (step != m_currentStep)
        {
            // Opened at the first step that is not the current one and kept for the rest of the
            // walk; a walk that stays on the current step does not touch the file.
            if (!archive)
            {
                if (!SameFile(*this))
                {
                    AfxMessageBox(LoadResStringOr(kStepUnavailableText,
                                                  "Unable to load plotting data for the "
                                                  "specified time step") +
                                  "\n" +
                                  "The file has been changed, please reload it or load "
                                  "another one");
                    return false;
                }
                file = std::make_unique<CFile>();
                if (!file->Open(m_path.c_str(), CFile::modeRead | CFile::shareDenyWrite |
                                                    CFile::typeBinary))
                {
                    AfxMessageBox(kInvalidFileText);
                    return false;
                }
                archive = std::make_unique<CArchive>(file.get(), CArchive::load, 4096);
            }
            // The step read last is still in `other`, so returning to it, even by way of the
            // current step, costs no reading.
            if (step != loaded)
            {
                try
                {
                    // Released before the next one is read, so that no two steps besides the
                    // current one are in memory together.
                    other.reset();
                    // Drops what the archive read ahead; otherwise it would go on from its old
                    // buffer after the seek.
                    archive->Flush();
                    file->Seek(static_cast<std::int64_t>(m_steps[static_cast<std::size_t>(step)]
                                                             .m_offset),
                               CFile::begin);
                    m_header->m_stepBeingRead = step;
                    // The step's time, a 4-byte float that m_steps already has.
                    Skip(*archive, 4);
                    if (m_header->m_version >= 5)
                        ReadModelParams(*this, *archive, nullptr);
                    bool anyNaN = false;
                    // Reading stops behind the fields. The surface and device records that follow
                    // need no skipping, since the next step is reached by its own offset.
                    other = ReadFields(*this, *archive, *m_header, false, anyNaN);
                    if (other && m_listener)
                        m_listener->OnFieldsRead(*other);
                    if (other && anyNaN)
                        other->ReplaceNaN();
                    // Set after the whole read, so `loaded` names a step just when `other` holds
                    // it.
                    loaded = step;
                }
                catch (...)
                {
                    other.reset();
                    archive->Abort();
                    AfxMessageBox(kInvalidFileText);
                    return false;
                }
            }
            fields = other.get();
        }
        // `fields` is null for a step that has none, so the processor must be ready for that.
        step = processor.ProcessFrame(step, fields);
    }
    if (archive)
        archive->Close();
    return true;
}
