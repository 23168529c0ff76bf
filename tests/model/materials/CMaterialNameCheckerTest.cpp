// The material name check: the common rule for well-formed names, and uniqueness within a
// container with the renamed material left out.
#include "model/materials/CMaterialNameChecker.h"

#include "model/materials/CMaterialSolid.h"
#include "model/materials/CMaterialsContainer.h"

#include <gtest/gtest.h>

// Two table-driven tests put the checker's questions to it separately. The form test builds one
// checker with neither container nor material, since IsValid depends on the name alone. The
// uniqueness test fills a container first and builds a new checker for each row, because container
// and excluded material are fixed at construction.
TEST(CMaterialNameChecker, ValidNames)
{
    struct Case
    {
        const char* name;
        bool valid;
    };
    // A slash or backslash is refused wherever it stands, an opening bracket just as the first
    // character: " [x" passes because a blank comes before it.
    const Case cases[] = {
        {nullptr, false},    {"", false},   {"[Copper]", false},  {"Cu/Mo", false},
        {"Cu\\Mo", false},   {"/", false},  {"Copper", true},     {" [x", true},
        {"Air(20°C)", true}, {"a]b", true}, {"Copper [2]", true},
    };
    const CMaterialNameChecker checker(nullptr, nullptr);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name ? c.name : "(null)");
        EXPECT_EQ(checker.IsValid(c.name), c.valid);
    }
}

TEST(CMaterialNameChecker, UniqueNamesLeaveTheRenamedMaterialOut)
{
    CMaterialsContainer container;
    const auto add = [&container](const char* name)
    {
        auto* solid = new CMaterialSolid;
        solid->Init(name, 1, 1, 1, 1, 1, 0);
        container.Add(solid);
        return solid;
    };
    const CMaterialSolid* copper = add("Copper");
    const CMaterialSolid* air = add("Air(20°C)");
    const CMaterialSolid* copperAgain = add("Copper");
    const CMaterialSolid stranger;

    struct Case
    {
        const char* what;
        const CMaterialObj* excluded;
        const char* name;
        bool unique;
    };
    // Exclusion goes by object, not by name. With copper left out, copperAgain still holds
    // "Copper", so the name is taken; air has no twin, so its own name is free.
    const Case cases[] = {
        {"new name", nullptr, "Gold", true},
        {"taken name", nullptr, "Copper", false},
        {"case counts", nullptr, "copper", true},
        {"trailing blank counts", nullptr, "Copper ", true},
        {"degree sign", nullptr, "Air(20°C)", false},
        {"own name kept", air, "Air(20°C)", true},
        {"own name, twin elsewhere", copper, "Copper", false},
        {"own name, other twin", copperAgain, "Copper", false},
        {"a stranger excluded", &stranger, "Copper", false},
        {"empty name", nullptr, "", true},
        {"null name", nullptr, nullptr, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const CMaterialNameChecker checker(&container, c.excluded);
        EXPECT_EQ(checker.IsUnique(c.name), c.unique);
    }

    // With no container there is nothing to clash with, so even a name two materials carry counts
    // as unique.
    const CMaterialNameChecker noContainer(nullptr, copper);
    EXPECT_TRUE(noContainer.IsUnique("Copper"));
}
