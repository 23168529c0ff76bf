#include "external/solver/run/SolverRunCase.h"

#include "external/solver/run/TSolverRun.h"

#include "external/solver/input/CSolverInputError.h"
#include "external/solver/input/CSolverTextReader.h"

namespace solver
{

template <typename Real>
int RunSolverCase(const TSolverCase& solverCase, const TRunList& paths, std::ostream& console)
{
    if (!solverCase.task.steady)
    {
        console << "Transient runs are not solved yet: the run ends\n";
        console.flush();
        return 0;
    }
    try
    {
        TSolverRun<Real> run(solverCase, paths, console);
        (void)run.Run();
        return 0;
    }
    catch (const CSolverInputError& error)
    {
        console << error.ConsoleLine() << '\n';
        console.flush();
        return 2;
    }
}

TSolverOutputs ReadTaskOutputs(const std::string& name, const std::string& text)
{
    TSolverOutputs outputs;
    CSolverTextReader reader(name, text);
    while (!reader.AtEnd())
    {
        const std::string_view line = reader.NextLine();
        // A flag line: the character, blanks, the key.
        const std::size_t value = line.find_first_not_of(" \t");
        if (value == std::string_view::npos || (line[value] != 'T' && line[value] != 'F'))
            continue;
        const std::size_t key = line.find_first_not_of(" \t", value + 1);
        if (key == std::string_view::npos || key == value + 1)
            continue;
        std::string_view keyText = line.substr(key);
        while (!keyText.empty() && (keyText.back() == ' ' || keyText.back() == '\t'))
            keyText.remove_suffix(1);
        const bool on = line[value] == 'T';
        if (keyText == "ReadFields")
            outputs.readFields = on;
        else if (keyText == "WriteFields")
            outputs.writeFields = on;
        else if (keyText == "PrintFields")
            outputs.printFields = on;
        else if (keyText == "PreGraphics")
            outputs.preGraphics = on;
    }
    return outputs;
}

template int RunSolverCase<float>(const TSolverCase&, const TRunList&, std::ostream&);
template int RunSolverCase<double>(const TSolverCase&, const TRunList&, std::ostream&);

} // namespace solver
