// The folder of a test's source file, for the sample files kept beside it. The compiler names
// the source as it was given: absolute, or (with a compiler cache that makes paths relative to
// share its results between checkouts) relative to the build folder, which is the parent of
// the folder the test programs run from.
#pragma once

#include <filesystem>

/// The folder of the source file `file` (pass __FILE__), wherever the test runs from.
inline std::filesystem::path SourceFolderOf(const char* file)
{
    const std::filesystem::path source(file);
    if (source.is_absolute())
        return source.parent_path();
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::filesystem::path build = error ? std::filesystem::current_path(error)
                                              : program.parent_path().parent_path();
    return (build / source).lexically_normal().parent_path();
}
