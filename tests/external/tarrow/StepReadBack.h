// Reading a STEP file back with the kernel's own reader, for the tests of the writer. Kept
// apart from the model's headers, whose platform types clash with the kernel's.
#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

struct TReadShape
{
    double volume = 0.0;
    int colour = -1;
};

/// The file's top shapes by name, with their volume in mm³ and their colour as 0x00BBGGRR
/// (-1 without one).
std::map<std::string, TReadShape> ReadBack(const std::filesystem::path& path);
/// The length unit the file declares, as the kernel names it, in capitals ("INCH",
/// "MILLIMETRE").
std::string LengthUnitOf(const std::filesystem::path& path);

/// One box of a test assembly: its minimum corner and its size, in millimetres.
struct TStepBox
{
    std::array<double, 3> corner;
    std::array<double, 3> size;
};
/// Writes the boxes as one assembly of solids with the kernel's own writer, in millimetres;
/// false when the kernel refused.
bool WriteBoxesStep(const std::filesystem::path& path, const std::vector<TStepBox>& boxes);
