// JSON text into a value with a bound on nesting. The parser builds deep values without
// recursion, but copying, comparing, writing and our own readers walk them recursively, so a
// crafted text of deeply nested arrays or objects would overflow the stack after parsing.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <string_view>

/// Deepest nesting of arrays and objects that ParseJsonText accepts (a lone scalar is depth
/// 0, `[]` depth 1). Models nest two levels per group (the group and its child list), so
/// this allows far deeper trees than any real model has, and stays well inside a thread's
/// default stack.
inline constexpr std::size_t kMaxJsonDepth = 2000;

/// The value of a JSON text. Throws nlohmann::json::parse_error for text that is no JSON and
/// for text whose arrays and objects nest deeper than `maxDepth`, the latter before anything
/// is built.
nlohmann::json ParseJsonText(std::string_view text, std::size_t maxDepth = kMaxJsonDepth);
