// The user parameters' stored forms against hand-built bytes: links stored once through the
// object map, and links to parameters outside the library dropped.
#include "studies/CCmdParameter.h"

#include "tests/document/SettingsTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using namespace settings_bytes;

TEST(CCmdParameterTest, LibraryStoresLinkedParametersOnce)
{
    CCmdParametersLib lib;
    auto* width = new CCmdParameter;
    width->name = "w";
    width->values = {0.1, 0.2};
    auto* twice = new CCmdParameter;
    twice->name = "t";
    twice->formula = "2*w";
    twice->dependencyKind = 2;
    twice->masters.push_back(width);
    width->dependents.push_back(twice);
    lib.Add(width);
    lib.Add(twice);

    // Indices of the map: the library's class 1 and object 2, CCmdParameter 3, "w" 4, "t" 5;
    // "t" is written inside "w" as its dependent.
    const Bytes expected =
        Cat({NewClass("CCmdParametersLib", 0), Int(2), NewClass("CCmdParameter", 0), Text("w"),
                Int(-1), Int(2), Dbl(0.1), Dbl(0.2), Int(0), Int(1), Word(0x8003), Text("t"),
                Int(-1), Int(0), Int(1), Word(4), Int(0), Text("2*w"), Int(2), Text(""), Int(0),
                Word(5)});
    EXPECT_EQ(StoreObject(&lib), expected);

    const auto back = LoadObject<CCmdParametersLib>(expected);
    ASSERT_EQ(back->GetCount(), 2);
    CCmdParameter* w = back->FindByName("w");
    CCmdParameter* t = back->FindByName("t");
    ASSERT_NE(w, nullptr);
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->masters.size(), 1u);
    EXPECT_EQ(t->masters[0], w);
    EXPECT_EQ(w->dependents, std::vector<CCmdParameter*>{t});
    EXPECT_EQ(w->values, (std::vector<double>{0.1, 0.2}));
    EXPECT_EQ(t->formula, "2*w");
}

TEST(CCmdParameterTest, LinksOutsideTheLibraryAreDropped)
{
    // One parameter whose master is a parameter the library does not hold.
    const Bytes bytes = Cat({NewClass("CCmdParametersLib", 0), Int(1),
                                NewClass("CCmdParameter", 0), Text("a"), Int(-1), Int(0), Int(1),
                                Word(0x8003), Text("stray"), Int(-1), Int(0), Int(0), Int(0),
                                Text(""), Int(0), Int(0), Text(""), Int(1)});
    const auto lib = LoadObject<CCmdParametersLib>(bytes);
    ASSERT_EQ(lib->GetCount(), 1);
    EXPECT_TRUE(lib->GetAt(0)->masters.empty());

    EXPECT_EQ(ReadFailure<CCmdParametersLib>(
                  Cat({NewClass("CCmdParametersLib", 0), Int(0x10000000)})),
              CArchiveException::endOfFile);
    EXPECT_EQ(ReadFailure<CCmdParametersLib>(
                  Cat({NewClass("CCmdParametersLib", 0), Int(1), Word(0)})),
              CArchiveException::genericException);
}
} // namespace
