/*
 * Scans the task text line by line for a T or F followed by a known key and sets the matching
 * output flag; when a key occurs twice, the later line wins.
 */
#include "external/solver/exchange/TaskOutputs.h"

#include "external/solver/input/CSolverTextReader.h"

namespace solver
{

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
        // At least one blank must separate the two: in "True" the key would start right after the
        // T, so the line is skipped.
        if (key == std::string_view::npos || key == value + 1)
            continue;
        std::string_view keyText = line.substr(key);
        while (!keyText.empty() && (keyText.back() == ' ' || keyText.back() == '\t'))
            keyText.remove_suffix(1);
        const bool on = line[value] == 'T';
        // The whole key must match, case included; an unknown key changes nothing.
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

} // namespace solver
