// The viewer's pointers to the component-data library's entries against the library's own
// declarations: a call through a pointer of another type is undefined behaviour that only the
// function sanitizer sees at run time, so the types are held equal here, at compile time.
#include "viewer/componentdata/ZuvLibraryEntries.h"

#include "external/zuvdata/ZuvDataEntry.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace
{
// An exported function's decltype is a function type, not a pointer, so add_pointer_t turns it
// into the pointer that the entry should have. The comparison is exact: a different return type,
// parameter or noexcept makes it false, even where a cast between the two would compile.
template <class TPointer, class TFunction>
constexpr bool kSameEntry = std::is_same_v<TPointer, std::add_pointer_t<TFunction>>;

// Each line below fails the build on its own when the two declarations part. The list is kept by
// hand, so a new entry in the table is checked only once it has its own line here.
TEST(ZuvLibraryEntriesTest, EachPointerHasTheExportedType)
{
    // Both operands of decltype are unevaluated: no table object is made, no entry is called, and
    // naming the function here does not require its definition at link time.
    static_assert(kSameEntry<decltype(TZuvEntries::open), decltype(ZuvOpenData)>);
    static_assert(kSameEntry<decltype(TZuvEntries::release), decltype(ZuvReleaseData)>);
    static_assert(kSameEntry<decltype(TZuvEntries::canUnloadNow), decltype(DllCanUnloadNow)>);
    static_assert(kSameEntry<decltype(TZuvEntries::root), decltype(ZuvDataRoot)>);
    static_assert(kSameEntry<decltype(TZuvEntries::kind), decltype(ZuvNodeKind)>);
    static_assert(kSameEntry<decltype(TZuvEntries::name), decltype(ZuvNodeName)>);
    static_assert(kSameEntry<decltype(TZuvEntries::label), decltype(ZuvNodeLabel)>);
    static_assert(kSameEntry<decltype(TZuvEntries::typeCode), decltype(ZuvNodeTypeCode)>);
    static_assert(kSameEntry<decltype(TZuvEntries::state), decltype(ZuvNodeState)>);
    static_assert(kSameEntry<decltype(TZuvEntries::mark), decltype(ZuvNodeMark)>);
    static_assert(
        kSameEntry<decltype(TZuvEntries::maxTemperature), decltype(ZuvNodeMaxTemperature)>);
    static_assert(kSameEntry<decltype(TZuvEntries::groupCount), decltype(ZuvGroupCount)>);
    static_assert(kSameEntry<decltype(TZuvEntries::groupChild), decltype(ZuvGroupChild)>);
    static_assert(kSameEntry<decltype(TZuvEntries::linkId), decltype(ZuvComponentLinkId)>);
    static_assert(kSameEntry<decltype(TZuvEntries::power), decltype(ZuvComponentPower)>);
    static_assert(kSameEntry<decltype(TZuvEntries::look), decltype(ZuvComponentLook)>);
    static_assert(
        kSameEntry<decltype(TZuvEntries::textureName), decltype(ZuvComponentTextureName)>);
    static_assert(kSameEntry<decltype(TZuvEntries::faced), decltype(ZuvComponentFaced)>);
    static_assert(kSameEntry<decltype(TZuvEntries::face), decltype(ZuvComponentFace)>);
    static_assert(
        kSameEntry<decltype(TZuvEntries::faceTextureName), decltype(ZuvComponentFaceTextureName)>);
    static_assert(kSameEntry<decltype(TZuvEntries::rotation), decltype(ZuvComponentRotation)>);
    // The checks are over before the program runs; this only gives the body a run-time statement.
    SUCCEED();
}
} // namespace
