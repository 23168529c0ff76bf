// Fuzz target: STL files, ASCII or binary, as the import window and the command-file mode read
// them. Whatever is kept is sound: finite corners inside the bounds and unit normals; a refused
// binary file keeps nothing.
#include "tests/fuzz/FuzzSupport.h"

#include "exchange/model/CStlImportData.h"
#include "exchange/model/StlReader.h"

#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (fuzz::IsTooLarge(size))
        return 0;
    static const std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("fuzz_stl_file_" + std::to_string(::getpid()) + ".stl");
    fuzz::WriteInputFile(path, data, size);
    CStlImportData stl;
    const bool ok = ReadStlFile(stl, path.string().c_str());
    const bool ascii =
        IsAsciiStlStart(reinterpret_cast<const char*>(data),
                        static_cast<unsigned int>(std::min<std::size_t>(size, 1024)));
    if (!ok && !ascii && (stl.m_triangles.GetCount() != 0 || stl.m_min[0] != DBL_MAX))
        __builtin_trap();
    for (const StlTriangle& t : stl.m_triangles)
    {
        const double length = std::sqrt(t.normal[0] * t.normal[0] + t.normal[1] * t.normal[1] +
                                         t.normal[2] * t.normal[2]);
        if (!(std::fabs(length - 1.0) < 1e-9))
            __builtin_trap();
        for (const double* p : {t.p1, t.p2, t.p3})
            for (int k = 0; k < 3; ++k)
                if (!std::isfinite(p[k]) || p[k] < stl.m_min[k] || p[k] > stl.m_max[k])
                    __builtin_trap();
    }
    return 0;
}
