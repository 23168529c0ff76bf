// Writes the heat sinks library the plate-fin heat sink's dialog offers: a few plate-fin heat
// sinks of our own sizes, each with the proportions the heat sink's defaults give a base of
// that size. Usage: make_heatsinks_library <file>.
#include "objects/parametric/CHeatSinkPinsLayout.h"
#include "objects/parametric/CHeatSinkPinsObj.h"

#include "model/library/CObjLib.h"
#include "model/tree/CContainerObj.h"

#include <cstdio>

namespace
{
struct TSinkSize
{
    const char* name;
    double width;
    double length;
    /// Twice the base thickness.
    double height;
    int plates;
};

constexpr TSinkSize kSinks[] = {
    {"Plate Fins 40x40", 0.04, 0.04, 0.008, 7},
    {"Plate Fins 60x60", 0.06, 0.06, 0.01, 9},
    {"Plate Fins 100x80", 0.1, 0.08, 0.016, 10},
};
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: make_heatsinks_library <file>\n");
        return 2;
    }
    CObjLib library(nullptr);
    if (!library.New() || !library.GetContent())
    {
        std::fprintf(stderr, "cannot make a library\n");
        return 1;
    }
    for (const TSinkSize& size : kSinks)
    {
        ObjRefHolder<CHeatSinkPinsObj> sink(new CHeatSinkPinsObj);
        sink->SetPinFins(false);
        CHeatSinkPinsLayout& layout = *sink->GetHeatSinkLayout();
        layout.SetDefaultsWithSize(nullptr, size.width, size.length, size.height);
        layout.FinsX = size.plates;
        if (!layout.FitPitchX() || !layout.FitPlateLength())
        {
            std::fprintf(stderr, "%s does not fit\n", size.name);
            return 1;
        }
        sink->Regenerate();
        sink->SetName(size.name);
        library.GetContent()->AddChild(sink.Get());
    }
    if (!library.Save(argv[1]))
    {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
