// rnetcalc: the resistor-network solver that the modeller starts for a package's compact model.
// Its log goes to standard output.
#include "external/rnetcalc/CRnetcalcRun.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return rnetcalc::CRnetcalcRun::Run(arguments, std::cout);
}
