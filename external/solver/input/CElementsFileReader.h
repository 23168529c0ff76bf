// The elements file as the modeller writes it: per grid block (depth first, parents before
// their nested blocks) its counts and its records (elements, porous plates, nested blocks,
// radiation surfaces), then the monitored objects. A record keeps its keyed property lines
// and tables as written; what they mean is read where the run's description is built.
#pragma once

#include "external/solver/input/CSolverTextReader.h"

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace solver
{

struct TElementRecord
{
    int line = 0;            ///< line of the kind keyword, for messages
    std::string kind;        ///< "SOLID", "HSRC", "GRDBLK", "RADSRF", ...; empty for a kind
                             ///< without a keyword
    bool isVirtual = false;  ///< written with a "V" before the keyword: no property lines
    long long sequence = 0;  ///< the fragment's serial number (GRDBLK: the nested block's number)
    std::string path;        ///< the component's path below the model root
    int id = 65535;          ///< the model file's link id; 65535: none
    /// The ranges are a plate's: the first line holds the normal axis (1 up) and the grid
    /// line, the next two the cells of the two other axes in their cyclic order.
    bool planar = false;
    /// The three range lines as written (first, second) per line in file order.
    std::array<std::array<long long, 2>, 3> ranges{};
    /// Keyed property lines (value, key) in file order.
    std::vector<std::pair<std::string, std::string>> values;
    /// Tables by their count key.
    std::map<std::string, TSolverTable> tables;
    /// Lines carried as they stand (paths of gauges, inlets, sub-models; resistor lines).
    std::vector<std::string> texts;

    /// The first value written under `key`, or null.
    const std::string* Find(std::string_view key) const;
    const TSolverTable* Table(std::string_view countKey) const;
};

struct TElementsBlock
{
    int line = 0;
    int number = 0;
    /// The count lines by their comment ("Number of SOLIDs", ..., "Max. Table Size").
    std::map<std::string, long long> counts;
    std::vector<TElementRecord> records;
};

struct TElementsProbe
{
    int line = 0;
    std::string path;
    long long number = 0;
    std::array<double, 3> position{0.0, 0.0, 0.0};
    long long flags = 0;
};

struct TElementsFile
{
    std::vector<TElementsBlock> blocks;
    std::vector<TElementsProbe> probes;
};

class CElementsFileReader
{
public:
    /// The format version this reader knows.
    static constexpr long long kVersion = 34;
    /// The count lines that open a block, in their order.
    static constexpr const char* kCountKeys[] = {
        "Number of PLATEs",  "Number of PERFs",    "Number of OPENs",  "Number of VENTs",
        "Number of FANs",    "Number of WALLs",    "Number of HOLEs",  "Number of SYMMs",
        "Number of CYCLICs", "Number of RADSRFs",  "Number of SOLIDs", "Number of PCMs",
        "Number of POROUSs", "Number of TRICELLs", "Number of HSRCs",  "Number of FSRs",
        "Number of SBDOUTs", "Number of REGIONs",  "Number of TECs",   "Number of GRDBLK",
        "Number of BNDELEM", "Max. Table Size"};

    /// Reads the elements file's text; `name` names it in messages.
    static TElementsFile Read(const std::string& name, std::string_view text);
    static TElementsFile ReadFile(const std::string& path);
};

/// A record's value read as a number; a missing or malformed one throws naming the record.
double RecordReal(const std::string& file, const TElementRecord& record, std::string_view key);
long long RecordInteger(const std::string& file, const TElementRecord& record,
                        std::string_view key);
/// A flag ("T" or "F"); `fallback` when the record has no such line.
bool RecordFlag(const std::string& file, const TElementRecord& record, std::string_view key,
                bool fallback);

} // namespace solver
