// The objective request's reading, the values over an object's cells and the answer in place.
#include "external/solver/run/ObjectiveAnswer.h"

#include "external/solver/SolverModel.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

namespace solver
{
namespace
{
constexpr std::string_view kCountTag = "Number OF";
constexpr std::string_view kCaseTag = "Number Case";

/// The lines of a text without their ends ("\n" or "\r\n").
std::vector<std::string_view> SplitLines(std::string_view text)
{
    // The views point into `text`, which must outlive them. A final line end adds no empty line,
    // but blank lines in between are kept and count as lines.
    std::vector<std::string_view> lines;
    while (!text.empty())
    {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

/// A decimal integer after optional blanks, with the rest of the line after one blank.
bool ReadNumber(std::string_view line, int& number, std::string_view& rest)
{
    std::size_t pos = line.find_first_not_of(' ');
    if (pos == std::string_view::npos)
        return false;
    bool negative = false;
    if (line[pos] == '-')
    {
        negative = true;
        ++pos;
    }
    const std::size_t digits = pos;
    long long value = 0;
    // Stopping after nine digits keeps the value within an int. A tenth digit is left unread and
    // then fails the check for a blank below, so a longer number is refused rather than cut short.
    while (pos < line.size() && line[pos] >= '0' && line[pos] <= '9' && pos - digits < 9)
        value = value * 10 + (line[pos++] - '0');
    if (pos == digits || (pos < line.size() && line[pos] != ' '))
        return false;
    number = static_cast<int>(negative ? -value : value);
    // One blank is dropped and further ones stay: "3  a" leaves " a", which ReadTagged skips over
    // but an object path would keep.
    rest = pos < line.size() ? line.substr(pos + 1) : std::string_view();
    return true;
}

/// A number line ending with its tag after blanks.
bool ReadTagged(std::string_view line, std::string_view tag, int& number)
{
    std::string_view rest;
    if (!ReadNumber(line, number, rest))
        return false;
    const std::size_t text = rest.find_first_not_of(' ');
    // The tag must be the whole remainder, so blanks after it make the line fail. `number` has
    // been set by then even if the tag does not match.
    return text != std::string_view::npos && rest.substr(text) == tag;
}

/// Every cell of the matching components, once, with its block.
struct TObjectCells
{
    // Cell ranges are half open: `lo` is the first cell on an axis and `hi` is one past the last.
    struct TBox
    {
        int block = 0;
        std::array<int, 3> lo{}, hi{};
    };
    std::vector<TBox> boxes;
};

// The slash keeps siblings with a common beginning apart: for the path "a/b", "a/b/c" matches and
// "a/bc" does not.
bool IsAtOrBelow(const std::string& candidate, const std::string& path)
{
    return candidate == path ||
           (candidate.size() > path.size() && candidate.compare(0, path.size(), path) == 0 &&
            candidate[path.size()] == '/');
}

// A component without a path is matched by its name. One whose block index lies outside the case
// is passed over.
TObjectCells FindObjectCells(const TSolverCase& solverCase, const std::string& path)
{
    TObjectCells cells;
    for (const TSolverComponent& component : solverCase.components)
    {
        if (component.block < 0 || component.block >= static_cast<int>(solverCase.blocks.size()) ||
            !IsAtOrBelow(component.path.empty() ? component.name : component.path, path))
            continue;
        const TBlockModel& model = solverCase.blocks[static_cast<std::size_t>(component.block)];
        TObjectCells::TBox box;
        box.block = component.block;
        bool empty = false;
        for (int axis = 0; axis < 3; ++axis)
        {
            const int n = model.Cells(axis);
            box.lo[axis] = std::clamp(component.cells.lo[axis], 0, std::max(n - 1, 0));
            // A flat component gets one cell of thickness: in 10 cells, lo = hi = 4 becomes 4 to
            // 5, and lo = hi = 10 becomes 9 to 10. The inner max calls keep the clamp bounds in
            // order when an axis has no cells; such a box is then dropped as empty.
            box.hi[axis] = std::clamp(std::max(component.cells.hi[axis], box.lo[axis] + 1),
                                      box.lo[axis] + 1, std::max(n, 1));
            empty = empty || n <= 0;
        }
        if (!empty)
            cells.boxes.push_back(box);
    }
    return cells;
}

double CellVolume(const TBlockModel& model, int i, int j, int k)
{
    return (model.lines[0][i + 1] - model.lines[0][i]) * (model.lines[1][j + 1] - model.lines[1][j]) *
           (model.lines[2][k + 1] - model.lines[2][k]);
}

// The extremes start inverted so that the first value replaces both. The weight enters the mean
// alone; a tiny cell counts fully for the minimum and maximum.
struct TStats
{
    double minimum = std::numeric_limits<double>::max();
    double maximum = -std::numeric_limits<double>::max();
    double sum = 0.0;
    double weight = 0.0;
    void Add(double value, double w)
    {
        minimum = std::min(minimum, value);
        maximum = std::max(maximum, value);
        sum += value * w;
        weight += w;
    }
    double Mean() const { return weight > 0.0 ? sum / weight : 0.0; }
    bool Empty() const { return weight <= 0.0 && minimum > maximum; }
};
} // namespace

// Expects the count line, then that many object lines, then the case line, so two objects need at
// least four lines; lines after that are ignored. The check against the lines present also bounds
// the reserve below. After a failure `request` may hold the items read so far.
bool ParseObjectiveRequest(std::string_view text, TObjectiveRequest& request, std::string& error)
{
    request = TObjectiveRequest();
    const std::vector<std::string_view> lines = SplitLines(text);
    int count = 0;
    // An answer starts with a bare count and no tag, so it fails here and an answered file is not
    // taken for a new request.
    if (lines.empty() || !ReadTagged(lines[0], kCountTag, count))
    {
        error = "the first line is not the count of a request";
        return false;
    }
    // The count is checked against the lines there are before anything is kept.
    if (count < 0 || static_cast<std::size_t>(count) + 2 > lines.size())
    {
        error = "the request names " + std::to_string(count) + " objects but has " +
                std::to_string(lines.size()) + " lines";
        return false;
    }
    request.items.reserve(static_cast<std::size_t>(count));
    for (int i = 1; i <= count; ++i)
    {
        int id = 0;
        std::string_view path;
        if (!ReadNumber(lines[static_cast<std::size_t>(i)], id, path) || id < 0 ||
            id >= kObjectiveFunctionCount || path.empty())
        {
            error = "line " + std::to_string(i + 1) + " is not a function id and an object path";
            return false;
        }
        // The path is copied because the view refers to the caller's text, which may be a
        // temporary.
        request.items.emplace_back(id, std::string(path));
    }
    if (!ReadTagged(lines[static_cast<std::size_t>(count) + 1], kCaseTag, request.caseNumber))
    {
        error = "the case line is missing";
        return false;
    }
    return true;
}

// One pass over the cells gathers the statistics for all functions, and `id` merely picks one at
// the end. `value` is left alone when the result is false.
bool EvaluateObjective(const TSolverCase& solverCase, const std::vector<TBlockFields>& fields,
                       int id, const std::string& path, double& value)
{
    const TObjectCells cells = FindObjectCells(solverCase, path);
    TStats all, pressure, surface;
    std::array<TStats, 2> sides;
    for (const TObjectCells::TBox& box : cells.boxes)
    {
        if (box.block >= static_cast<int>(fields.size()))
            continue;
        const TBlockModel& model = solverCase.blocks[static_cast<std::size_t>(box.block)];
        const TBlockFields& field = fields[static_cast<std::size_t>(box.block)];
        // The thinnest axis of the object's box carries its two sides.
        int thin = 0;
        double thinnest = std::numeric_limits<double>::max();
        for (int axis = 0; axis < 3; ++axis)
        {
            const double extent = model.lines[axis][box.hi[axis]] - model.lines[axis][box.lo[axis]];
            // The strict comparison gives a tie to the lower axis: extents 0.1, 0.5 and 0.1 choose
            // X. Each box chooses for itself, so components of one object may differ in their thin
            // axis.
            if (extent < thinnest)
            {
                thinnest = extent;
                thin = axis;
            }
        }
        for (int k = box.lo[2]; k < box.hi[2]; ++k)
            for (int j = box.lo[1]; j < box.hi[1]; ++j)
                for (int i = box.lo[0]; i < box.hi[0]; ++i)
                {
                    const std::size_t cell = model.Index(i, j, k);
                    if (cell >= field.temperature.size() || cell >= field.pressure.size())
                        continue;
                    const double t = field.temperature[cell];
                    const double volume = CellVolume(model, i, j, k);
                    all.Add(t, volume);
                    pressure.Add(field.pressure[cell], volume);
                    const std::array<int, 3> at{i, j, k};
                    bool outer = false;
                    // A cell is outer if it is first or last on at least one axis. Of 4 x 4 x 4
                    // cells 56 are outer; a box at most two cells thick on some axis is outer
                    // throughout.
                    for (int axis = 0; axis < 3; ++axis)
                        outer = outer || at[axis] == box.lo[axis] || at[axis] == box.hi[axis] - 1;
                    if (outer)
                        surface.Add(t, volume);
                    // Side 0 is the low end of the thin axis, not the colder one. In a box one
                    // cell thick the same cells go to both sides.
                    if (at[thin] == box.lo[thin])
                        sides[0].Add(t, volume);
                    if (at[thin] == box.hi[thin] - 1)
                        sides[1].Add(t, volume);
                }
    }
    // No volume was gathered: no component matched, or the matching ones had no field values.
    if (all.weight <= 0.0)
        return false;
    switch (id)
    {
    case kMinTemperatureFunc: value = all.minimum; break;
    case kMaxTemperatureFunc: value = all.maximum; break;
    case kAverageSurfaceTemperatureFunc: value = surface.Mean(); break;
    case kMinSurfaceTemperatureFunc: value = surface.minimum; break;
    case kMaxSurfaceTemperatureFunc: value = surface.maximum; break;
    case kMinPressureFunc: value = pressure.minimum; break;
    case kMaxPressureFunc: value = pressure.maximum; break;
    // Cold and hot are decided by comparing the two means: 30 and 45 give 30 here and 45 for the
    // hot side.
    case kColdSideTemperatureFunc: value = std::min(sides[0].Mean(), sides[1].Mean()); break;
    case kHotSideTemperatureFunc: value = std::max(sides[0].Mean(), sides[1].Mean()); break;
    // The caller would report this as a missing object, but the parser has already refused ids
    // outside the table.
    default: return false;
    }
    return true;
}

std::string FormatObjectiveAnswer(const TObjectiveRequest& request,
                                  const std::vector<double>& values)
{
    std::string text;
    char line[64];
    std::snprintf(line, sizeof line, "%5d\n", static_cast<int>(request.items.size()));
    text += line;
    for (std::size_t i = 0; i < request.items.size() && i < values.size(); ++i)
    {
        // Id 4 with 35.25 gives "    4 3.525000E+01". The count line is taken from the items, so
        // `values` should have one entry for each of them.
        std::snprintf(line, sizeof line, "%5d %E\n", request.items[i].first, values[i]);
        text += line;
    }
    std::snprintf(line, sizeof line, "%5d\n", request.caseNumber);
    text += line;
    return text;
}

// Reads, evaluates and then writes. The request file is not touched until the whole answer stands
// in the temporary file, so a failure on the way leaves it as it was.
bool AnswerObjectiveRequest(const std::string& path, const TSolverCase& solverCase,
                            const std::vector<TBlockFields>& fields, std::string& error)
{
    namespace fs = std::filesystem;
    std::error_code code;
    // No file means no request, which counts as success. The error code overload keeps a failed
    // lookup from throwing.
    if (path.empty() || !fs::is_regular_file(path, code))
        return true;
    std::ostringstream bytes;
    {
        // The inner scope closes the input before the file is replaced; some platforms refuse to
        // rename over an open file.
        std::ifstream in(path, std::ios::binary);
        bytes << in.rdbuf();
    }
    TObjectiveRequest request;
    if (!ParseObjectiveRequest(bytes.str(), request, error))
        return false;
    std::vector<double> values;
    for (const auto& [id, objectPath] : request.items)
    {
        double value = 0.0;
        // One unknown object rejects the whole request, so no partial answer is written.
        if (!EvaluateObjective(solverCase, fields, id, objectPath, value))
        {
            error = "no object \"" + objectPath + "\" in the model";
            return false;
        }
        values.push_back(value);
    }
    // Written whole under another name first: a half-written answer would read as values.
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << FormatObjectiveAnswer(request, values);
        // Flushing brings out errors such as a full disk that buffered output would otherwise hide
        // until the stream closes.
        if (!out.flush())
        {
            error = "the answer cannot be written";
            fs::remove(temporary, code);
            return false;
        }
    }
    // The temporary name is in the same directory, so the rename stays within one file system and
    // replaces the request in a single step.
    fs::rename(temporary, path, code);
    if (code)
    {
        // The message is built before the cleanup, because the remove call overwrites `code`.
        error = "the answer cannot be written: " + code.message();
        fs::remove(temporary, code);
        return false;
    }
    return true;
}

} // namespace solver
