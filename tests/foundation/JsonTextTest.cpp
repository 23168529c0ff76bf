// ParseJsonText: JSON text into a value, refusing arrays and objects nested beyond the limit
// before anything is built, with the nesting counted outside strings only.
#include "foundation/JsonText.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace
{
/// `depth` arrays inside one another around `inner`.
std::string NestedArrays(std::size_t depth, const std::string& inner = "")
{
    return std::string(depth, '[') + inner + std::string(depth, ']');
}
} // namespace

TEST(JsonTextTest, ParsesWithinTheLimit)
{
    EXPECT_EQ(ParseJsonText("{\"a\": [1, {\"b\": true}]}"),
              nlohmann::json::parse("{\"a\": [1, {\"b\": true}]}"));
    EXPECT_EQ(ParseJsonText("3"), nlohmann::json(3));

    const nlohmann::json deepest = ParseJsonText(NestedArrays(kMaxJsonDepth));
    std::size_t depth = 0;
    const nlohmann::json* v = &deepest;
    while (v->is_array())
    {
        ++depth;
        if (v->empty())
            break;
        v = &v->front();
    }
    EXPECT_EQ(depth, kMaxJsonDepth);
}

TEST(JsonTextTest, RefusesDeeperNesting)
{
    const struct
    {
        const char* name;
        std::string text;
        std::size_t limit;
        std::size_t byte; // where the refused level opens, 1-based
    } cases[] = {
        {"arrays one past the default limit", NestedArrays(kMaxJsonDepth + 1), kMaxJsonDepth,
         kMaxJsonDepth + 1},
        {"objects and arrays mixed", "{\"a\":[{\"b\":[]}]}", 3, 12},
        {"far beyond, unclosed", std::string(1000000, '['), kMaxJsonDepth, kMaxJsonDepth + 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        try
        {
            ParseJsonText(c.text, c.limit);
            ADD_FAILURE() << "no exception";
        }
        catch (const nlohmann::json::parse_error& e)
        {
            EXPECT_EQ(e.byte, c.byte);
            EXPECT_NE(std::string(e.what()).find("nested deeper than " + std::to_string(c.limit)),
                      std::string::npos)
                << e.what();
        }
    }
}

TEST(JsonTextTest, BracketsInStringsDoNotCount)
{
    // Brackets inside strings, also after escaped quotes and backslashes, are text.
    const std::string text = R"({"a": "[[[{{{", "b": "\"[[[", "c": "\\", "d": [1]})";
    const nlohmann::json value = ParseJsonText(text, 2);
    EXPECT_EQ(value["a"], "[[[{{{");
    EXPECT_EQ(value["b"], "\"[[[");
    EXPECT_EQ(value["c"], "\\");
    EXPECT_THROW(ParseJsonText(R"({"c": "\\", "d": [[1]]})", 2), nlohmann::json::parse_error);
}

TEST(JsonTextTest, MalformedTextIsTheParsersError)
{
    // Unbalanced closing brackets do not confuse the depth count; the parser refuses them.
    for (const char* text : {"]]]]", "{\"a\": 1", "", "[1,]"})
    {
        SCOPED_TRACE(text);
        EXPECT_THROW(ParseJsonText(text), nlohmann::json::parse_error);
    }
}
