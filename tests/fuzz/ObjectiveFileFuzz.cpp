// Fuzz target: both readers of the objective file of a design study's case: the stand-in
// solver's reading of the modeller's request, and the study's reading of the solver's answer.
// A damaged file must be refused, never crash or allocate by a count it does not hold.
#include "tests/fuzz/FuzzSupport.h"

#include "studies/COptCenter.h"

#include "external/solver/run/ObjectiveAnswer.h"

#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    solver::TObjectiveRequest request;
    std::string error;
    (void)solver::ParseObjectiveRequest(text, request, error);

    // A case of three function parts and one constraint the solver evaluates.
    static COptCenter study;
    if (study.GetCaseCount() == 0)
    {
        auto item = std::make_unique<COptCenterCase>();
        for (int i = 0; i < 3; ++i)
            item->functions.push_back(std::make_unique<COptCenterFuncPart>());
        auto constraint = std::make_unique<COptCenterConstraintPart>();
        constraint->function = 2;
        item->constraints.push_back(std::move(constraint));
        study.AddCase(std::move(item));
    }
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("objfunc-fuzz-" + std::to_string(getpid()) + ".dat");
    fuzz::WriteInputFile(path, data, size);
    (void)study.ReadObjFuncFile(path.c_str(), 0);
    std::filesystem::remove(path);
    return 0;
}
