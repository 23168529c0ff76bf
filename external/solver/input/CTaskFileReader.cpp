// Reading the task file.
#include "external/solver/input/CTaskFileReader.h"

#include <algorithm>
#include <cmath>

namespace solver
{
namespace
{

/// Lines of a task file without a key of their own: the list planes and the output times
/// follow their count lines.
constexpr long long kMaxListed = 100000;

// An index of the task file by key, built in one pass so that settings can be looked up in any
// order. Values stay text until a lookup asks for a number or flag, so a plain value nobody asks
// for is not checked for its kind, while a repeated key is refused at once. The class holds a
// reference to the reader for its messages, so the reader must outlive it.
class CKeyedLines
{
public:
    explicit CKeyedLines(CSolverTextReader& reader) : m_reader(reader)
    {
        reader.SkipComments();
        while (!reader.AtEnd())
        {
            reader.SkipComments();
            // Comments may end the file, and NextKeyed would throw there.
            if (reader.AtEnd())
                break;
            const auto [value, key] = reader.NextKeyed();
            // Taken before a table or list moves the reader on, so that later messages about this
            // key name its own line.
            const int line = reader.LineNumber();
            if (value.empty() && key.empty())
                continue; // a blank line
            if (key.empty())
                reader.Fail("the line has no key");
            const std::string_view suffix = ".numPoints";
            // The size test asks for a name in front of the suffix; a bare ".numPoints" is stored
            // as a plain value.
            if (key.size() > suffix.size() && key.ends_with(suffix))
            {
                long long count = 0;
                // Two lines per point: a count of 4 passes only with at least 8 lines left. The
                // upper bound also keeps the doubling from overflowing.
                if (!CSolverTextReader::ParseInteger(value, count) || count < 0 ||
                    count > 100000 || static_cast<unsigned long long>(count) * 2 > reader.Remaining())
                    reader.Fail("the table count \"" + value + "\" does not fit the file");
                TSolverTable points;
                for (long long i = 0; i < count; ++i)
                {
                    double pair[2] = {0.0, 0.0};
                    for (double& number : pair)
                    {
                        const auto [text, label] = reader.NextKeyed();
                        // The labels run "#0:", "#0:", "#1:", "#1:" and so on. A lost line shifts
                        // them and is caught here, before arguments and values can change places.
                        if (label.rfind("#" + std::to_string(i) + ":", 0) != 0 ||
                            !CSolverTextReader::ParseReal(text, number))
                            reader.Fail("point " + std::to_string(i) + " of the table \"" + key +
                                        "\" is not a number with its label");
                    }
                    points.emplace_back(pair[0], pair[1]);
                }
                // The count line is stored as well, since Table and LineOf find a table through
                // it. Store also refuses a second table of the same name before the first could be
                // overwritten.
                Store(key, value, line);
                // "Vis_FLUID.numPoints" is filed under "Vis_FLUID".
                m_tables[key.substr(0, key.size() - suffix.size())] = std::move(points);
                continue;
            }
            Store(key, value, line);
            // The listed numbers must be consumed here, or the main loop would take them for keyed
            // lines.
            if (key == "NumListSpecs" || key == "NumOutTimes")
            {
                long long count = 0;
                if (!CSolverTextReader::ParseInteger(value, count) || count < 0 ||
                    count > kMaxListed || static_cast<unsigned long long>(count) > reader.Remaining())
                    reader.Fail("the count \"" + value + "\" does not fit the file");
                std::vector<std::pair<double, int>>& listed = m_listed[key];
                for (long long i = 0; i < count; ++i)
                {
                    // Whatever follows the number on its line is ignored.
                    const auto [first, rest] = reader.NextKeyed();
                    double number = 0.0;
                    if (!CSolverTextReader::ParseReal(first, number))
                        reader.Fail("\"" + first + "\" is not a number");
                    // Each number keeps its line, so ReadTransient can name the one that is out of
                    // order.
                    listed.emplace_back(number, reader.LineNumber());
                }
            }
        }
    }

    long long Integer(const std::string& key) const
    {
        const auto& [value, line] = Find(key);
        long long number = 0;
        if (!CSolverTextReader::ParseInteger(value, number))
            Fail(line, "\"" + value + "\" is not a whole number");
        return number;
    }
    /// The number of a line that older files may lack, or `fallback`.
    double RealOr(const std::string& key, double fallback) const
    {
        // Only an absent key takes the fallback; a present one with a malformed value still
        // throws.
        return m_values.count(key) ? Real(key) : fallback;
    }
    bool FlagOr(const std::string& key, bool fallback) const
    {
        return m_values.count(key) ? Flag(key) : fallback;
    }
    double Real(const std::string& key) const
    {
        const auto& [value, line] = Find(key);
        double number = 0.0;
        if (!CSolverTextReader::ParseReal(value, number))
            Fail(line, "\"" + value + "\" is not a number");
        return number;
    }
    bool Flag(const std::string& key) const
    {
        const auto& [value, line] = Find(key);
        if (value != "T" && value != "F")
            Fail(line, "\"" + value + "\" is not T or F");
        return value == "T";
    }
    TSolverTable Table(const std::string& name) const
    {
        // Called for its throw: a missing table is reported by its key, where at() alone would
        // give a bare out_of_range. Once it returns, at() finds the table, because the constructor
        // fills both maps for such a key.
        Find(name + ".numPoints");
        return m_tables.at(name);
    }
    bool Has(const std::string& key) const { return m_values.count(key) != 0; }
    // Throws for an absent key, so callers should ask only for keys the file is known to have.
    int LineOf(const std::string& key) const { return Find(key).second; }
    /// The numbers listed after the count line `key`, each with its line.
    const std::vector<std::pair<double, int>>& Listed(const std::string& key) const
    {
        // Static, so that the reference returned for an absent key stays valid.
        static const std::vector<std::pair<double, int>> none;
        const auto it = m_listed.find(key);
        return it == m_listed.end() ? none : it->second;
    }
    [[noreturn]] void Fail(int line, const std::string& what) const
    {
        m_reader.FailAt(line, what);
    }

private:
    void Store(const std::string& key, const std::string& value, int line)
    {
        // emplace leaves the first entry as it is and reports false for the second.
        if (!m_values.emplace(key, std::make_pair(value, line)).second)
            Fail(line, "\"" + key + "\" is given twice");
    }
    const std::pair<std::string, int>& Find(const std::string& key) const
    {
        const auto it = m_values.find(key);
        // An absent key has no line to point to. The constructor has read to the end by now, so
        // the message names the file's last line.
        if (it == m_values.end())
            Fail(m_reader.LineNumber(), "the file has no \"" + key + "\" line");
        return it->second;
    }

    CSolverTextReader& m_reader;
    std::map<std::string, std::pair<std::string, int>> m_values;
    std::map<std::string, TSolverTable> m_tables;
    std::map<std::string, std::vector<std::pair<double, int>>> m_listed;
};

/// The transient run's keys; only a transient task must have them right.
void ReadTransient(const CKeyedLines& lines, TTaskSettings& task)
{
    task.timeInterval = lines.RealOr("TimeInterval", task.timeInterval);
    // The clamp makes the cast to int exact: -5 becomes 0, and anything above 1073741824 becomes
    // that number.
    if (lines.Has("SaveFrqn"))
        task.saveFrequency = static_cast<int>(std::clamp(lines.Integer("SaveFrqn"), 0LL, 1LL << 30));
    if (lines.Has("FilesKeep"))
        task.filesKeep = static_cast<int>(std::clamp(lines.Integer("FilesKeep"), 0LL, 1LL << 30));
    // A steady task may lack the keys below, but what it gives above must still parse.
    if (task.steady)
        return;
    // The default of 1 passes, so LineOf is reached only when the file has the key.
    if (!(task.timeInterval > 0.0) || !std::isfinite(task.timeInterval))
        lines.Fail(lines.LineOf("TimeInterval"), "\"TimeInterval\" is not above 0");
    task.timeStep = lines.Table("TStep");
    // A count of 0 is a valid table to the index, but leaves a transient run without a step.
    if (task.timeStep.empty())
        lines.Fail(lines.LineOf("TStep.numPoints"), "\"TStep\" has no points");
    for (std::size_t i = 0; i < task.timeStep.size(); ++i)
    {
        const auto& [time, step] = task.timeStep[i];
        if (!(step > 0.0) || !std::isfinite(step))
            lines.Fail(lines.LineOf("TStep.numPoints"),
                       "\"TStep.TimeStep\" of point " + std::to_string(i) + " is not above 0");
        // Strictly ascending: times 0, 5, 5 fail at point 2. Equal times would leave no width to
        // interpolate the step over.
        if (i > 0 && !(time > task.timeStep[i - 1].first))
            lines.Fail(lines.LineOf("TStep.numPoints"),
                       "\"TStep.Time\" of point " + std::to_string(i) + " is not after the one before");
    }
    // Without a "NumOutTimes" line the list is empty and no output times are set.
    for (const auto& [time, line] : lines.Listed("NumOutTimes"))
    {
        // An equal time is refused too: 10, 20, 20 fails at the third line. The first time may be
        // 0.
        if (!task.outputTimes.empty() && !(time > task.outputTimes.back()))
            lines.Fail(line, "the output times of \"NumOutTimes\" are out of order");
        if (!(time >= 0.0) || !std::isfinite(time))
            lines.Fail(line, "an output time of \"NumOutTimes\" is below 0");
        task.outputTimes.push_back(time);
    }
}

} // namespace

TTurbulenceSettings TurbulenceSettings(const TTaskSettings& task)
{
    TTurbulenceSettings settings;
    settings.prandtl = task.turbulentPrandtl;
    settings.level = task.turbulenceLevel;
    settings.lengthShare = task.algebraicConstant;
    // Without flow the model is not chosen; the numbers above are still passed on.
    if (task.onlyHeat)
        return settings;
    switch (task.turbulence)
    {
    case 1:
        settings.model = ETurbulenceModel::Algebraic;
        break;
    case 2:
        settings.model = ETurbulenceModel::SpalartAllmaras;
        settings.wallFunctions = true;
        // Set for model 2 alone, which reads "Turb_level" as an intensity; 4 and 6 choose the same
        // model and wall functions but leave this flag as it was.
        settings.levelIsIntensity = true;
        break;
    case 3:
    case 5:
        settings.model = ETurbulenceModel::SpalartAllmaras;
        break;
    case 4:
    case 6:
        settings.model = ETurbulenceModel::SpalartAllmaras;
        settings.wallFunctions = true;
        break;
    default:
        break;
    }
    return settings;
}

std::string TurbulenceNote(const TTaskSettings& task)
{
    // The note goes by the resolved settings, not by the task's number, so it follows the model
    // that is really chosen, in a heat-only task too.
    const TTurbulenceSettings settings = TurbulenceSettings(task);
    switch (settings.model)
    {
    case ETurbulenceModel::Laminar:
        return {};
    case ETurbulenceModel::Algebraic:
        return "Turbulence: the algebraic model (eddy viscosity from the law of the wall)";
    case ETurbulenceModel::SpalartAllmaras:
        break;
    }
    std::string note = "Turbulence: Spalart-Allmaras ";
    note += settings.wallFunctions ? "with wall functions" : "without wall functions";
    // The note adds which model was asked for when another one runs. Numbers 5 and 6 get no
    // addition. Number 4 gives "Spalart-Allmaras with wall functions in place of the
    // eddy-viscosity model".
    if (task.turbulence == 2)
        note += " in place of the differential model";
    else if (task.turbulence == 3 || task.turbulence == 4)
        note += " in place of the eddy-viscosity model";
    return note;
}

TTaskSettings CTaskFileReader::Read(const std::string& name, std::string_view text)
{
    CSolverTextReader reader(name, text);
    if (reader.AtEnd() || reader.NextLine().rfind("# Task File", 0) != 0)
        reader.Fail("not a task file");
    // Reads all remaining lines, so faults of layout and repeated keys come before those of single
    // settings.
    const CKeyedLines lines(reader);
    TTaskSettings task;
    task.onlyDyn = lines.Flag("Only_Dyn");
    task.onlyHeat = lines.Flag("Only_Heat");
    task.radiation = static_cast<int>(lines.Integer("Radiation"));
    task.medium = static_cast<int>(lines.Integer("Med"));
    task.maxIterations = static_cast<int>(lines.Integer("MIter"));
    task.convergencePrecision = lines.Real("ConvergPrec");
    task.innerPrecision = lines.Real("IntIterPrec");
    task.steady = lines.Flag("Steady");
    task.heatCapacity = lines.Real("HeatCapacity");
    task.pressureLevel = lines.Real("P_level");
    task.temperatureLevel = lines.Real("T_level");
    task.gravity = {lines.Real("g_x"), lines.Real("g_y"), lines.Real("g_z")};
    task.turbulence = static_cast<int>(lines.Integer("TurbModel"));
    task.turbulentPrandtl = lines.RealOr("Pr_t", task.turbulentPrandtl);
    task.turbulenceLevel = lines.RealOr("Turb_level", task.turbulenceLevel);
    task.algebraicConstant = lines.RealOr("Turb_AM_C", task.algebraicConstant);
    if (task.turbulence < 0 || task.turbulence > 6)
        lines.Fail(lines.LineOf("TurbModel"), "\"TurbModel\" is not 0 to 6");
    // The defaults of the optional keys pass their checks, so a failure here means the file has
    // the line that LineOf looks up.
    if (!(task.turbulentPrandtl > 0.0) || !std::isfinite(task.turbulentPrandtl))
        lines.Fail(lines.LineOf("Pr_t"), "\"Pr_t\" is not above 0");
    if (!(task.turbulenceLevel >= 0.0) || !std::isfinite(task.turbulenceLevel))
        lines.Fail(lines.LineOf("Turb_level"), "\"Turb_level\" is below 0");
    if (!(task.algebraicConstant >= 0.0) || !std::isfinite(task.algebraicConstant))
        lines.Fail(lines.LineOf("Turb_AM_C"), "\"Turb_AM_C\" is below 0");
    task.patchSizeExternal = lines.RealOr("Patch_Size_Ext", task.patchSizeExternal);
    task.patchSizeInternal = lines.RealOr("Patch_Size_Int", task.patchSizeInternal);
    task.radiationRelaxation = lines.RealOr("Demp_Rad_T", task.radiationRelaxation);
    if (task.radiation < 0 || task.radiation > 2)
        lines.Fail(lines.LineOf("Radiation"), "\"Radiation\" is not 0, 1 or 2");
    if (!(task.patchSizeExternal >= 0.0) || !(task.patchSizeInternal >= 0.0) ||
        !std::isfinite(task.patchSizeExternal) || !std::isfinite(task.patchSizeInternal))
        lines.Fail(lines.LineOf("Patch_Size_Ext"), "a radiation patch size is below 0");
    // 1 is allowed and is the default; 0 is refused.
    if (!(task.radiationRelaxation > 0.0 && task.radiationRelaxation <= 1.0))
        lines.Fail(lines.LineOf("Demp_Rad_T"), "\"Demp_Rad_T\" is not above 0 and at most 1");
    task.molecularMass = lines.RealOr("Mm_GAS", task.molecularMass);
    task.collisionDiameter = lines.RealOr("Sigma_GAS", task.collisionDiameter);
    task.characteristicEnergy = lines.RealOr("EpsilonK_GAS", task.characteristicEnergy);
    task.polyatomic = lines.FlagOr("Euken_GAS", task.polyatomic);
    // The three tables must be present whatever the medium, though each may have no points.
    task.viscosity = lines.Table("Vis_FLUID");
    task.conductivity = lines.Table("Lam_FLUID");
    task.density = lines.Table("Rho_FLUID");
    // Must follow the reading of "Steady", which decides how much of the transient part is
    // required.
    ReadTransient(lines, task);
    return task;
}

int CTaskFileReader::ReadInnerIterations(const std::string& name, std::string_view text,
                                         int fallback)
{
    CSolverTextReader reader(name, text);
    // The blocks begin with a line of dashes: the second is the temperature's.
    int block = 0;
    while (!reader.AtEnd())
    {
        const std::string_view line = reader.NextLine();
        if (line.rfind("#", 0) == 0)
        {
            // Each line beginning with "#" counts as a block's start, so an extra one ahead of the
            // temperature's block would shift the numbering.
            ++block;
            continue;
        }
        // The line was read only to look at its start; putting it back lets NextKeyed split the
        // same line.
        reader.PutBack();
        const auto [value, key] = reader.NextKeyed();
        // "Max Iters" of the other blocks is passed over unchecked, and the first one in block 2
        // decides.
        if (key != "Max Iters" || block != 2)
            continue;
        long long count = 0;
        // The upper bound also keeps the cast to int exact.
        if (!CSolverTextReader::ParseInteger(value, count) || count < 1 || count > 1000000)
            reader.Fail("\"Max Iters\" is not a positive whole number");
        return static_cast<int>(count);
    }
    return fallback;
}

TTaskSettings CTaskFileReader::ReadFile(const std::string& path)
{
    return Read(path, CSolverTextReader::ReadText(path));
}

} // namespace solver
