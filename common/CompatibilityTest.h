// The compatibility test both programs run before anything else: the system must not be newer
// than the newest system version the installed component-data library declares itself fit
// for. The verdict is a pure function of the two versions; the rest gathers them.
#pragma once

#include <cstdint>

/// The verdict when the program may not run on this system.
constexpr int kSystemTooNew = 34;
/// The compatible version when the component-data library or its entry is missing (6.3).
constexpr std::uint32_t kDefaultCompatibleVersion = 0x60003;
/// The component-data library, loaded by name through the usual library search.
constexpr const char* kComponentDataLibrary = "libZuvData.so";
/// Its entry (no arguments) that gives the compatible version, major << 16 | minor.
constexpr const char* kCompatibilityEntry = "GetCompatibilityVersion";

/// 0 when a system of version `system` may run a program whose component-data library is
/// compatible up to `compatible`; kSystemTooNew when the system is newer. Both are
/// major << 16 | minor, compared unsigned; a system version of 0 (unknown) always passes.
[[nodiscard]] int CompareSystemCompatibility(std::uint32_t compatible, std::uint32_t system);

/// The compatible version that `library` declares through its entry; the default when the
/// library cannot be loaded or has no such entry. The library is released again.
[[nodiscard]] std::uint32_t ReadDeclaredCompatibleVersion(const char* library);

/// "major.minor..." as major << 16 | minor; 0 when the text does not start that way or a part
/// does not fit in 16 bits.
[[nodiscard]] std::uint32_t ParseSystemVersion(const char* text);

/// The version of the system's base library, the C library every program calls into; 0 when
/// it does not say.
[[nodiscard]] std::uint32_t GetSystemLibraryVersion();

/// The whole test: the declared version of `library` against this system's.
[[nodiscard]] int CheckSystemCompatibility(const char* library = kComponentDataLibrary);
