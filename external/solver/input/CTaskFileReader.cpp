// Reading the task file.
#include "external/solver/input/CTaskFileReader.h"

namespace solver
{
namespace
{

/// Lines of a task file without a key of their own: the list planes and the output times
/// follow their count lines.
constexpr long long kMaxListed = 100000;

class CKeyedLines
{
public:
    explicit CKeyedLines(CSolverTextReader& reader) : m_reader(reader)
    {
        reader.SkipComments();
        while (!reader.AtEnd())
        {
            reader.SkipComments();
            if (reader.AtEnd())
                break;
            const auto [value, key] = reader.NextKeyed();
            const int line = reader.LineNumber();
            if (value.empty() && key.empty())
                continue; // a blank line
            if (key.empty())
                reader.Fail("the line has no key");
            const std::string_view suffix = ".numPoints";
            if (key.size() > suffix.size() && key.ends_with(suffix))
            {
                long long count = 0;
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
                        if (label.rfind("#" + std::to_string(i) + ":", 0) != 0 ||
                            !CSolverTextReader::ParseReal(text, number))
                            reader.Fail("point " + std::to_string(i) + " of the table \"" + key +
                                        "\" is not a number with its label");
                    }
                    points.emplace_back(pair[0], pair[1]);
                }
                Store(key, value, line);
                m_tables[key.substr(0, key.size() - suffix.size())] = std::move(points);
                continue;
            }
            Store(key, value, line);
            if (key == "NumListSpecs" || key == "NumOutTimes")
            {
                long long count = 0;
                if (!CSolverTextReader::ParseInteger(value, count) || count < 0 ||
                    count > kMaxListed || static_cast<unsigned long long>(count) > reader.Remaining())
                    reader.Fail("the count \"" + value + "\" does not fit the file");
                for (long long i = 0; i < count; ++i)
                {
                    const auto [first, rest] = reader.NextKeyed();
                    double number = 0.0;
                    if (!CSolverTextReader::ParseReal(first, number))
                        reader.Fail("\"" + first + "\" is not a number");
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
        Find(name + ".numPoints");
        return m_tables.at(name);
    }

private:
    void Store(const std::string& key, const std::string& value, int line)
    {
        if (!m_values.emplace(key, std::make_pair(value, line)).second)
            Fail(line, "\"" + key + "\" is given twice");
    }
    const std::pair<std::string, int>& Find(const std::string& key) const
    {
        const auto it = m_values.find(key);
        if (it == m_values.end())
            Fail(m_reader.LineNumber(), "the file has no \"" + key + "\" line");
        return it->second;
    }
    [[noreturn]] void Fail(int line, const std::string& what) const
    {
        m_reader.FailAt(line, what);
    }

    CSolverTextReader& m_reader;
    std::map<std::string, std::pair<std::string, int>> m_values;
    std::map<std::string, TSolverTable> m_tables;
};

} // namespace

TTaskSettings CTaskFileReader::Read(const std::string& name, std::string_view text)
{
    CSolverTextReader reader(name, text);
    if (reader.AtEnd() || reader.NextLine().rfind("# Task File", 0) != 0)
        reader.Fail("not a task file");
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
    task.molecularMass = lines.RealOr("Mm_GAS", task.molecularMass);
    task.collisionDiameter = lines.RealOr("Sigma_GAS", task.collisionDiameter);
    task.characteristicEnergy = lines.RealOr("EpsilonK_GAS", task.characteristicEnergy);
    task.polyatomic = lines.FlagOr("Euken_GAS", task.polyatomic);
    task.viscosity = lines.Table("Vis_FLUID");
    task.conductivity = lines.Table("Lam_FLUID");
    task.density = lines.Table("Rho_FLUID");
    return task;
}

TTaskSettings CTaskFileReader::ReadFile(const std::string& path)
{
    return Read(path, CSolverTextReader::ReadText(path));
}

} // namespace solver
