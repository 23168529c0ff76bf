// JSON text parsed after a scan of its nesting depth.
#include "foundation/JsonText.h"

#include <nlohmann/json.hpp>

#include <string>

namespace
{
/// Checks the nesting of brackets outside strings. Malformed text is left to the parser,
/// which reports it better; only a depth above the limit is refused here.
void CheckNesting(std::string_view text, std::size_t maxDepth)
{
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (inString)
        {
            if (c == '\\')
                ++i; // the escaped character cannot end the string
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c)
        {
        case '"':
            inString = true;
            break;
        case '[':
        case '{':
            if (++depth > maxDepth)
            {
                throw nlohmann::json::parse_error::create(
                    101, i + 1,
                    "arrays and objects nested deeper than " + std::to_string(maxDepth) +
                        " levels",
                    nullptr);
            }
            break;
        case ']':
        case '}':
            if (depth > 0)
                --depth;
            break;
        default:
            break;
        }
    }
}
} // namespace

nlohmann::json ParseJsonText(std::string_view text, std::size_t maxDepth)
{
    CheckNesting(text, maxDepth);
    return nlohmann::json::parse(text);
}
