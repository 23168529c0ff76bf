// make_standard_textures: writes the standard textures library ("Standard.txl") that the
// programs open beside themselves. Run by the build; the pictures are drawn here, so the file
// is the same on every build.
//
//   make_standard_textures <output file>
#include "common/textures/CTexturesLib.h"
#include "common/textures/CTexturesLibsContainer.h"

#include "platform/image/BmpFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>

namespace
{
using TPixel = std::function<void(int x, int y, std::uint8_t* bgr)>;

// A small deterministic noise in 0..1, so that the pictures need no random generator.
double Noise(int x, int y, int seed)
{
    // Unsigned arithmetic wraps modulo 2^32 by definition, so the same x, y and seed give the same
    // value on every build.
    unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u +
                 static_cast<unsigned>(seed) * 2147483647u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // Keeps the low 16 bits: 0 gives 0.0 and 0xFFFF gives exactly 1.0, so both ends can occur.
    return static_cast<double>((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
}

void Set(std::uint8_t* bgr, double r, double g, double b)
{
    // Clamping comes before the narrowing to a byte, so 260 becomes 255 instead of wrapping to 4.
    auto c = [](double v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 255.0))); };
    // The arguments come as red, green, blue, but the pixel is stored as blue, green, red.
    bgr[0] = c(b);
    bgr[1] = c(g);
    bgr[2] = c(r);
}

// One picture to draw. The pixel function must write all three bytes on every path, because Draw
// sets nothing itself.
struct TPicture
{
    // Entries with the same folder text end up in one library folder.
    const char* folder;
    // Also the name of the scratch bitmap, so it must be valid as a file name.
    const char* name;
    int width;
    int height;
    TPixel pixel;
};

const TPicture kPictures[] = {
    {"Electronic Components", "PCB 1", 64, 64,
     [](int x, int y, std::uint8_t* p)
     {
         // Solder mask with copper traces and pads.
         const bool trace = (y % 16 == 4 && x % 32 < 24) || (x % 16 == 10 && y % 32 > 8);
         // A 4 by 4 pad in each 16 by 16 cell. It is tested before the trace, so at x = 10, y = 4,
         // where both hold, the pad shows.
         const bool pad = (x % 16 >= 8 && x % 16 < 12) && (y % 16 >= 2 && y % 16 < 6);
         if (pad)
             Set(p, 200, 170, 90);
         else if (trace)
             Set(p, 40, 140, 60);
         else
             Set(p, 20, 100 + 10 * Noise(x, y, 1), 40);
     }},
    {"Electronic Components", "PCB 2", 64, 64,
     [](int x, int y, std::uint8_t* p)
     {
         // Diagonal traces two pixels wide repeat every 24 pixels; horizontal ones lie on rows 0,
         // 20, 40 and 60.
         const bool trace = ((x + y) % 24 < 2) || (y % 20 == 0);
         Set(p, trace ? 60 : 20, trace ? 80 : 50, trace ? 160 : 110 + 10 * Noise(x, y, 2));
     }},
    {"Electronic Components", "Chip", 32, 32,
     [](int x, int y, std::uint8_t* p)
     {
         const double v = 35 + 15 * Noise(x, y, 3);
         Set(p, v, v, v + 4);
     }},
    {"Metals", "Brushed Steel", 64, 64,
     [](int x, int y, std::uint8_t* p)
     {
         // The first noise ignores x, so a whole row shares its brightness and reads as a brushed
         // streak; the second adds fine grain per pixel.
         const double v = 165 + 25 * Noise(0, y, 4) + 8 * Noise(x, y, 5);
         Set(p, v, v + 2, v + 6);
     }},
    {"Metals", "Aluminium", 64, 64,
     [](int x, int y, std::uint8_t* p)
     {
         // Halving the coordinates gives each 2 by 2 block one value, which makes the grain
         // coarser.
         const double v = 200 + 20 * Noise(x / 2, y / 2, 6);
         Set(p, v, v, v);
     }},
    {"Materials", "Brick", 64, 64,
     [](int x, int y, std::uint8_t* p)
     {
         const int row = y / 16;
         // Odd rows are shifted by half a brick: the upright joints are at x = 0 and 32 in even
         // rows, at 16 and 48 in odd ones, each two pixels wide.
         const bool mortar = y % 16 < 2 || (x + (row % 2) * 16) % 32 < 2;
         if (mortar)
             Set(p, 190, 185, 175);
         else
             Set(p, 150 + 30 * Noise(x, y, 7), 60 + 15 * Noise(x, y, 8), 40);
     }},
    {"Materials", "Wood", 64, 64,
     [](int x, int y, std::uint8_t* p)
     {
         // The inner sine bends the grain sideways by up to 6 pixels down the picture; the outer
         // one repeats about every 10.5 pixels and is scaled to 0..1 for mixing the colours.
         const double ring = std::sin((x + 6 * std::sin(y * 0.15)) * 0.6) * 0.5 + 0.5;
         Set(p, 150 + 40 * ring, 100 + 25 * ring, 55 + 10 * ring);
     }},
    // Data-centre equipment: the fronts of racks, CRAC units and in-row coolers, and the fan
    // faces of overhead units.
    {"DC Components", "Rack 1", 64, 128,
     [](int x, int y, std::uint8_t* p)
     {
         // A perforated door with a frame and a handle.
         const bool frame = x < 3 || x > 60 || y < 3 || y > 124;
         const bool handle = x >= 54 && x <= 56 && y >= 50 && y <= 76;
         // One hole in each 4 by 4 cell. The frame and handle are tested first, so no hole shows
         // in them.
         const bool hole = (x % 4 == 1) && (y % 4 == 1);
         if (frame || handle)
             Set(p, 25, 25, 28);
         else
             Set(p, hole ? 10 : 60 + 8 * Noise(x, y, 9), hole ? 10 : 60, hole ? 12 : 66);
     }},
    {"DC Components", "CRAC 1", 128, 128,
     [](int x, int y, std::uint8_t* p)
     {
         // Three door panels with louvres in their upper half and a small display.
         const bool seam = x % 43 == 0 || y < 2 || y > 125;
         // Two rows in six are dark. Seams fall at x = 0, 43 and 86, and the limits on x % 43 keep
         // the louvres clear of them.
         const bool louvre = y > 8 && y < 60 && y % 6 < 2 && x % 43 > 4 && x % 43 < 39;
         const bool display = x > 10 && x < 30 && y > 70 && y < 80;
         if (seam)
             Set(p, 30, 30, 32);
         else if (display)
             Set(p, 60, 160, 200);
         else if (louvre)
             Set(p, 70, 72, 76);
         else
             Set(p, 205 + 10 * Noise(x, y, 10), 205, 200);
     }},
    {"DC Components", "InRow 1", 64, 256,
     [](int x, int y, std::uint8_t* p)
     {
         // A narrow perforated door over a grille of fans.
         const bool frame = x < 3 || x > 60 || y < 3 || y > 252;
         // Picks the centre of the nearest fan: rows up to 95 give 64, rows 96 to 159 give 128 and
         // rows 160 to 223 give 192.
         const int cy = 64 + 64 * (y / 64 == 0 ? 0 : (y - 32) / 64);
         const double r = std::hypot(x - 32.0, y - static_cast<double>(cy));
         // Only the rim between radius 20 and 24 is drawn. The limits on y leave out the rows from
         // 224 on, whose centre would be 256, at the picture's lower edge.
         const bool fan = y > 32 && y < 224 && r < 24.0 && r > 20.0;
         const bool hole = (x % 3 == 1) && (y % 3 == 1);
         if (frame || fan)
             Set(p, 20, 20, 22);
         else
             Set(p, hole ? 15 : 45, hole ? 15 : 47, hole ? 18 : 52);
     }},
    {"DC Components", "XDV fan", 128, 64,
     [](int x, int y, std::uint8_t* p)
     {
         // Two fans side by side behind a guard.
         const double cx = x < 64 ? 32.0 : 96.0;
         const double r = std::hypot(x - cx, y - 32.0);
         // Truncating the radius makes rings one pixel wide, at 6, 12, 18 and 24; the hub covers
         // everything inside 6.
         const bool guard = r < 28.0 && (static_cast<int>(r) % 6 == 0);
         const bool hub = r < 6.0;
         if (hub || guard)
             Set(p, 30, 30, 30);
         else if (r < 28.0)
             Set(p, 90, 92, 96);
         else
             Set(p, 190 + 10 * Noise(x, y, 11), 190, 188);
     }},
    {"DC Components", "XDO fan", 64, 64,
     [](int x, int y, std::uint8_t* p)
     {
         // One large fan behind a guard, the outlet of an overhead unit.
         const double r = std::hypot(x - 32.0, y - 32.0);
         // Rings every 5 pixels, plus a cross through the centre, all cut off at radius 30.
         const bool guard = r < 30.0 && (static_cast<int>(r) % 5 == 0 || x == 32 || y == 32);
         if (r < 5.0 || guard)
             Set(p, 25, 25, 25);
         else if (r < 30.0)
             Set(p, 100, 104, 110);
         else
             Set(p, 185 + 10 * Noise(x, y, 12), 185, 180);
     }},
};

TDibImage Draw(const TPicture& picture)
{
    TDibImage image;
    image.Allocate(picture.width, picture.height);
    // Row 0 is the top row, so the pixel functions can count y downwards.
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            picture.pixel(x, y, image.PixelFromTop(x, y));
    return image;
}
} // namespace

int main(int argc, char** argv)
{
    // Wrong usage returns 2, while a picture or library that fails returns 1.
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: make_standard_textures <output file>\n");
        return 2;
    }
    namespace fs = std::filesystem;
    // The process id keeps two runs at the same time out of each other's scratch files.
    const fs::path scratch = fs::temp_directory_path() / ("standard_textures_" + std::to_string(::getpid()));
    fs::create_directories(scratch);
    int result = 0;
    {
        // The inner block destroys the library and then the container before the scratch folder is
        // removed. The library is declared second, so it goes first, while the container it was
        // created with still exists.
        CTexturesLibsContainer container(nullptr, nullptr);
        container.SetTempFolder(scratch.c_str());
        std::unique_ptr<CTexturesLib> library(CTexturesLib::CreateNew(&container, "Standard"));
        for (const TPicture& picture : kPictures)
        {
            // Looking first lets pictures of the same folder share it; a new one is made only for
            // the first of them.
            CTexturesFolder* folder = library->FindFolder(picture.folder);
            if (!folder)
                folder = library->NewFolder(library.get(), picture.folder);
            const fs::path file = scratch / (std::string(picture.name) + ".bmp");
            // The stream is a temporary, closed at the end of this statement, so the bitmap is
            // completely written before ImportImage reads it.
            std::ofstream(file, std::ios::binary) << WriteBmp24(Draw(picture));
            // A failure is noted but the loop goes on, so one run names every picture that could
            // not be added.
            if (!folder || !library->ImportImage(folder, file.c_str()))
            {
                std::fprintf(stderr, "make_standard_textures: cannot add %s\n", picture.name);
                result = 1;
            }
        }
        // Saved only when every picture went in, so an incomplete library is never written.
        if (result == 0 && !library->SaveAs(argv[1]))
        {
            std::fprintf(stderr, "make_standard_textures: cannot write %s\n", argv[1]);
            result = 1;
        }
    }
    // With an error code the removal does not throw, and a failed clean-up leaves the exit code as
    // it is.
    std::error_code error;
    fs::remove_all(scratch, error);
    return result;
}
