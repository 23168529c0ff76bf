// Tests of the menus' resource reader: what is not a menu is refused.
#include "common/MenuResource.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace
{

TEST(MenuResourceTest, ADamagedMenuResourceIsRefused)
{
    const char* const bad[] = {
        "",
        "[]",
        R"({"items": 3})",
        R"({"items": [{"text": "File", "id": 5}]})",
        R"({"items": [{"text": "File", "items": [{"text": "New"}]}]})",
        R"({"items": [{"text": "File", "items": [{"text": "New", "id": 70000}]}]})",
        R"({"items": [{"text": "File", "items": ["+"]}]})",
    };
    for (const char* text : bad)
    {
        SCOPED_TRACE(text);
        EXPECT_THROW(ParseMenuResource(text, "test"), std::runtime_error);
    }
}

} // namespace
