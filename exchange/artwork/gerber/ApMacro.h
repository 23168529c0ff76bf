// An aperture made from an aperture macro: its statements run with the definition's parameter
// values, variables computed by the macro arithmetic, primitives built as integer paths and
// merged in order.
#pragma once

#include "exchange/artwork/gerber/AbstractAperture.h"
#include "exchange/artwork/gerber/MacroExpression.h"

#include <string>
#include <utility>
#include <vector>

namespace Gerber
{
class ApMacro : public AbstractAperture
{
public:
    ApMacro(const std::string& name, const std::vector<std::string>& statements,
            const MacroVariables& variables, const int& units);
    void BuildShape() override;
    std::string Describe() const override;
    ApertureKind GetKind() const override { return kMacro; }
    bool IsWiderThan(double) const override { return true; }

private:
    void BuildStatements();
    /// The shape of the primitives in order, each added where exposed (`first`) and cut
    /// away where not, and the size of its bounds.
    void MergeEntries(const std::vector<std::pair<bool, Path>>& entries);

    std::vector<std::string> m_statements;
    MacroVariables m_variables;
    std::string m_name;
};
} // namespace Gerber
