// Tests of the Gerber reader's command handlers, graphic objects and circular interpolation:
// each command's effect on the state, objects and their destinations, the polarity rules of
// the merge, step-and-repeat order and arcs in both quadrant modes.
#include "exchange/artwork/gerber/GerberReader.h"

#include "exchange/artwork/gerber/GerberText.h"

#include "tests/exchange/artwork/gerber/GerberTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

using namespace Gerber;
using gerbertest::AreaMm2;
using gerbertest::Lines;
using gerbertest::MmFile;
using gerbertest::Read;

namespace
{
/// A reader ready to take commands one by one, as the command loop would.
struct Loop
{
    // Members are constructed in the order they are declared, so the stream has to stand before
    // the reader that is given it.
    std::ostringstream out;
    GerberReader reader{out};

    // Sets up what the handlers rely on: the number format, the image as the bottom entry of the
    // context stack, and a state that points at this reader's own format. With these settings X100
    // is 0.01 mm, or 1000 units, and X10000 is 1 mm; the coordinates in the tests below are to be
    // read that way.
    Loop()
    {
        reader.format.xIntegerDigits = reader.format.yIntegerDigits = 2;
        reader.contextStack.push_back({0, 0});
        reader.state.format = &reader.format;
    }

    /// Offers `text`'s commands to the handlers in the loop's order; false when one was not
    /// taken.
    bool Run(const std::string& text)
    {
        bool all = true;
        // A command that nobody takes does not stop the run; the rest are still offered and only
        // the result turns false. State, objects and the command count carry over from one Run to
        // the next on the same Loop.
        for (const std::string& command : GerberReader::SplitCommands(Lines(text)))
        {
            reader.currentCommand = command;
            ++reader.commandNumber;
            GerberReader& r = reader;
            // The chain stops at the first handler that takes the command, so each command acts
            // once and the order decides between handlers that could both accept it.
            const bool taken = r.ParseGCode(command) || r.ParseDCode(command) ||
                               r.ParseStepRepeat(command) || r.ParseBlockAperture(command) ||
                               r.ParseAttribute(command) || r.ParseImagePolarity(command) ||
                               r.ParseMacroDefinition(command) ||
                               r.ParseApertureDefinition(command) ||
                               r.ParseLevelCommand(command) || r.ParseFormat(command) ||
                               r.ParseUnits(command) || r.ParseMCode(command) ||
                               r.ParseLinear(command) || r.ParseCircular(command);
            all = all && taken;
        }
        return all;
    }
};

// Clipper's `top` is the smallest Y and `bottom` the largest, so a height is bottom - top although
// Y points up in the drawing.
ClipperLib::IntRect Bounds(const Paths& paths)
{
    ClipperLib::Clipper clipper;
    clipper.AddPaths(paths, ClipperLib::ptSubject, true);
    return clipper.GetBounds();
}
} // namespace

TEST(GerberReaderTest, GCodes)
{
    struct Case
    {
        const char* command;
        bool taken;
        int lastGCode;
        int interpolation;
        int quadrantMode;
        int units;
        int notation;
    };
    // Each row lists the whole state after one command on a fresh reader, so a change to a field
    // the command should leave alone also fails. The starting values are 1, 1, 0, 1, 0. Codes may
    // have leading zeros ("G004"), but a single digit ("G1") is not taken. G55 is taken, yet
    // changes nothing and is only reported.
    const Case cases[] = {
        {"G01*", true, 1, 1, 0, 1, 0},   {"G02*", true, 2, 2, 0, 1, 0},
        {"G03*", true, 3, 3, 0, 1, 0},   {"G004*", true, 4, 1, 0, 1, 0},
        {"G04 This is a comment*", true, 4, 1, 0, 1, 0},
        {"G70*", true, 70, 1, 0, 0, 0},  {"G71*", true, 71, 1, 0, 1, 0},
        {"G74*", true, 74, 1, 1, 1, 0},  {"G75*", true, 75, 1, 2, 1, 0},
        {"G90*", true, 90, 1, 0, 1, 0},  {"G91*", true, 91, 1, 0, 1, 1},
        {"G55*", true, 1, 1, 0, 1, 0},   {"G1*", false, 1, 1, 0, 1, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.command);
        Loop loop;
        EXPECT_EQ(loop.reader.ParseGCode(c.command), c.taken);
        EXPECT_EQ(loop.reader.state.lastGCode, c.lastGCode);
        EXPECT_EQ(loop.reader.state.interpolation, c.interpolation);
        EXPECT_EQ(loop.reader.state.quadrantMode, c.quadrantMode);
        EXPECT_EQ(loop.reader.format.units, c.units);
        EXPECT_EQ(loop.reader.format.notation, c.notation);
    }
    Loop loop;
    loop.reader.ParseGCode("G55*");
    // Exact comparison: the message ends with the command and has no line break.
    EXPECT_EQ(loop.out.str(), "Erroror or deprecated G-code G55*");
    // G01 with coordinates draws straight and leaves the interpolation as it was.
    ASSERT_TRUE(loop.Run("G02*\nG01X100Y100D01*\n"));
    EXPECT_EQ(loop.reader.state.interpolation, 2);
    EXPECT_EQ(loop.reader.pointList.back(), IntPoint(1000, 1000));
    // G36 and G37 switch region mode.
    ASSERT_TRUE(loop.Run("G36*"));
    EXPECT_EQ(loop.reader.state.regionMode, 1);
    ASSERT_TRUE(loop.Run("G37*"));
    EXPECT_EQ(loop.reader.state.regionMode, 0);
}

// One reader is used throughout, so every object count below includes those made by the steps
// before it.
TEST(GerberReaderTest, DCodesAndModalOperation)
{
    Loop loop;
    ASSERT_TRUE(loop.Run("%ADD10C,1*%\n%ADD11C,2*%\nD10*\n"));
    EXPECT_EQ(loop.reader.state.aperture, 10);
    // A bare D10 leaves the same last G-code as an explicit G54 would.
    EXPECT_EQ(loop.reader.state.lastGCode, 54);
    ASSERT_TRUE(loop.Run("G54D11*\nX100Y0D03*\n"));
    EXPECT_EQ(loop.reader.state.aperture, 11);
    ASSERT_EQ(loop.reader.objects.size(), 1u);
    // The object keeps its own copy of the state from the moment it was made; the flash at X100
    // stays at 1000 however far the reader moves on.
    EXPECT_EQ(loop.reader.objects[0].state.x, 1000);
    // D03 alone flashes at the current point; a tool change repeats the modal flash.
    ASSERT_TRUE(loop.Run("D03*\nT01*\n"));
    EXPECT_EQ(loop.reader.objects.size(), 3u);
    // Coordinates without D repeat the draw.
    ASSERT_TRUE(loop.Run("X0Y0D02*\nX100D01*\nY100*\nD02*\n"));
    ASSERT_EQ(loop.reader.objects.size(), 4u);
    EXPECT_EQ(loop.reader.objects[3].points,
              (Path{IntPoint(0, 0), IntPoint(1000, 0), IntPoint(1000, 1000)}));
    // A move then a move makes nothing.
    ASSERT_TRUE(loop.Run("X0Y0D02*\nX500Y0D02*\n"));
    EXPECT_EQ(loop.reader.objects.size(), 4u);
}

TEST(GerberReaderTest, FormatUnitsAndLevels)
{
    Loop loop;
    ASSERT_TRUE(loop.Run("%FSLAX25Y25*%"));
    EXPECT_EQ(loop.reader.format.zeroOmission, 0);
    EXPECT_EQ(loop.reader.format.xDecimalDigits, 5);
    ASSERT_TRUE(loop.Run("%FSTIX36Y36*%"));
    EXPECT_EQ(loop.reader.format.zeroOmission, 1);
    EXPECT_EQ(loop.reader.format.notation, 1);
    // With neither the zero letter nor the notation letter given, both keep the values of the
    // previous format command, here 1 and 1; only the digits are replaced.
    ASSERT_TRUE(loop.Run("%FSX24Y24*%"));
    EXPECT_EQ(loop.reader.format.zeroOmission, 1);
    EXPECT_EQ(loop.reader.format.notation, 1);
    EXPECT_EQ(loop.reader.format.yIntegerDigits, 2);
    // One integer and nine decimal digits are refused by an exception, not by returning false.
    EXPECT_THROW(loop.Run("%FSLAX19Y19*%"), GerberError);

    // The level commands are modal: each writes its own field of the state and leaves the others.
    // Mirroring both axes is kept as 3, and a negative image is kept as polarity 1.
    ASSERT_TRUE(loop.Run("%MOIN*%\n%LR45*%\n%LS0.5*%\n%LMXY*%\n%IPNEG*%"));
    EXPECT_EQ(loop.reader.format.units, 0);
    EXPECT_EQ(loop.reader.state.rotation, 45);
    EXPECT_EQ(loop.reader.state.scale, 0.5);
    EXPECT_EQ(loop.reader.state.mirror, 3);
    EXPECT_EQ(loop.reader.state.polarity, 1);
    // An unknown mirror letter is still taken and stored as -1. The two attribute commands are
    // accepted without touching the fields checked here.
    ASSERT_TRUE(loop.Run("%LMQ*%\n%LPD*%\n%TF.FileFunction,Copper*%\n%TD*%"));
    EXPECT_EQ(loop.reader.state.mirror, -1);
    EXPECT_EQ(loop.reader.state.polarity, 0);
    // No handler takes an image offset, nor a macro definition that has a name but no body.
    EXPECT_FALSE(loop.Run("%OFA0B0*%"));
    EXPECT_FALSE(loop.Run("%AMNOBODY*%"));
}

TEST(GerberReaderTest, ApertureDefinitions)
{
    struct Case
    {
        const char* definition;
        const char* describe; // "" when no aperture is made
    };
    // Descriptions are in millimetres: 0.1 inch reads 2.54. A hole is left out of the text, and a
    // second definition of the same number replaces the first. The string is split after
    // "\xC3\x98" because a hex escape swallows every hex digit that follows, so "\x982" would be
    // read as one character.
    const Case cases[] = {
        {"%MOIN*%\n%ADD10C,0.1*%", "C(\xC3\x98" "2.54)"},
        {"%ADD10R,0.5X0.3X0.1*%", "R(0.5 x 0.3)"},
        {"%ADD10O,0.5X0.3*%", "O(0.5 x 0.3)"},
        {"%ADD10P,1.0X6X30*%", "P(\xC3\x98" "1, N6)"},
        {"%AMOC8*5,1,8,0,0,1.08239X$1,22.5*%\n%ADD10OC8,0.5*%", "M(OC8)"},
        {"%ADD10C,1*%\n%ADD10R,2X2*%", "R(SQ 2)"},
        {"%ADD10C*%", ""},
        {"%ADD10R,1*%", ""},
        {"%ADD10P,1*%", ""},
        {"%ADD10P,1X100000*%", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.definition);
        Loop loop;
        // A definition with too few or impossible values still counts as taken; the failure shows
        // only in the missing aperture and in the message naming D10.
        ASSERT_TRUE(loop.Run(c.definition));
        const auto found = loop.reader.apertures.find(10);
        if (*c.describe)
        {
            ASSERT_NE(found, loop.reader.apertures.end());
            EXPECT_EQ(found->second->Describe(), c.describe);
        }
        else
        {
            EXPECT_EQ(found, loop.reader.apertures.end());
            EXPECT_NE(loop.out.str().find("Aperture D10"), std::string::npos);
        }
    }
    // An undefined macro name gets an empty body.
    Loop loop;
    // The aperture is made all the same, as a macro that has no statements.
    ASSERT_TRUE(loop.Run("%ADD12NAME,1*%"));
    EXPECT_EQ(loop.reader.macros.at("NAME"), "");
    EXPECT_EQ(loop.reader.apertures.at(12)->GetKind(), kMacro);
}

TEST(GerberReaderTest, StepRepeatOpensAndExpands)
{
    Loop mm;
    ASSERT_TRUE(mm.Run("%SRX3Y2I5.0J4.0*%"));
    // Steps written with a decimal point are taken as plain lengths: 5.0 mm is 500000 units, and
    // 5.0 inch below is 5 * 25.4 * 100000 = 12700000.
    EXPECT_EQ(mm.reader.stepRepeat.stepX, 500000);
    EXPECT_EQ(mm.reader.stepRepeat.stepY, 400000);
    EXPECT_EQ(mm.reader.contextStack.back().kind, 1);
    Loop inch;
    ASSERT_TRUE(inch.Run("%MOIN*%\n%SRX3Y2I5.0J4.0*%"));
    EXPECT_DOUBLE_EQ(inch.reader.stepRepeat.stepX, 5.0 * 25.4 * 100000);
    Loop single;
    ASSERT_TRUE(single.Run("%SRX1Y1I0J0*%"));
    // A single copy opens no context, so only the image entry is on the stack.
    EXPECT_EQ(single.reader.contextStack.size(), 1u);

    Loop loop;
    // The flash is held while the repeat is open and multiplied when %SR*% closes it: 1 flash * 2
    // * 3 = 6 objects.
    ASSERT_TRUE(loop.Run("%ADD10C,1*%\nD10*\n%SRX2Y3I10J5*%\nX0Y0D03*\n%SR*%\n"));
    ASSERT_EQ(loop.reader.objects.size(), 6u);
    // The order matters as much as the positions: X runs fastest, then Y. Objects are merged in
    // sequence, so another order could change what a clear object cuts.
    const IntPoint offsets[] = {{0, 0}, {1000000, 0}, {0, 500000},
                                {1000000, 500000}, {0, 1000000}, {1000000, 1000000}};
    // The first vertex of a 1 mm circle lies at its radius on the X axis, 50000 units, so this
    // vertex gives the copy's offset exactly.
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(loop.reader.objects[i].shape[0][0],
                  IntPoint(50000 + offsets[i].X, offsets[i].Y));
    EXPECT_EQ(loop.reader.contextStack.size(), 1u);
}

TEST(GerberReaderTest, BlockApertures)
{
    Loop loop;
    // D20 is first a rectangle and is then replaced by the block. While the block is open, both
    // flashes go to it and none to the image.
    ASSERT_TRUE(loop.Run("%ADD10C,1*%\n%ADD20R,1X1*%\n%ABD20*%\nD10*\nX0Y0D03*\nX100D03*\n%AB*%"));
    // The cast throws std::bad_cast if D20 were still the rectangle, which fails the test at this
    // point.
    const auto& block = dynamic_cast<ApBlock&>(*loop.reader.apertures.at(20));
    EXPECT_EQ(block.Describe(), "BLOCK");
    EXPECT_EQ(const_cast<ApBlock&>(block).Objects().size(), 2u);
    EXPECT_TRUE(loop.reader.objects.empty());
    // Flashing a block adds one object to the image, however many objects the block holds.
    ASSERT_TRUE(loop.Run("D20*\nX5000Y5000D03*\n"));
    ASSERT_EQ(loop.reader.objects.size(), 1u);
    // A stray block end keeps the image as destination.
    ASSERT_TRUE(loop.Run("%AB*%\n%AB*%\nD10*\nX0Y0D03*"));
    EXPECT_EQ(loop.reader.contextStack.size(), 1u);
    EXPECT_EQ(loop.reader.objects.size(), 2u);
    EXPECT_NE(loop.out.str().find("Block aperture end without an open block"), std::string::npos);
}

TEST(GerberReaderTest, MCodesFinishAndReadingGoesOn)
{
    std::ostringstream out;
    // M02 finishes the open stroke, and the flash written after it is still read: two separate
    // shapes, 10 mm apart, make two sets.
    const auto sets = Read(MmFile("%ADD10C,1*%\nD10*\nX0Y0D02*\nX100000Y0D01*\nM02*\n"
                                  "X0Y100000D03*\n"),
                           out);
    EXPECT_EQ(sets.size(), 2u);
    Loop loop;
    // One or two digits are accepted, as is an operation written before the M-code; the codes run
    // from 0 to 3.
    for (const char* command : {"M00*", "M1*", "M02*", "M03*", "D02M02*", "D2M0*"})
        EXPECT_TRUE(loop.reader.ParseMCode(command)) << command;
    EXPECT_FALSE(loop.reader.ParseMCode("M04*"));
}

TEST(GerberReaderTest, StrokesAndRegions)
{
    Loop loop;
    ASSERT_TRUE(loop.Run("%ADD10C,0.2*%\n%ADD11R,0.5X0.5*%\n%ADD12C,0*%\n%ADD13R,0.5X0.3*%"));
    // The stroke is 1 mm long and the round aperture adds its radius at each end: 100000 + 2 *
    // 10000 = 120000 by 20000 units. The tolerance covers the rounding of the vertices.
    ASSERT_TRUE(loop.Run("D10*\nX0Y0D02*\nX10000D01*\nD02*"));
    ClipperLib::IntRect box = Bounds(loop.reader.objects.back().shape);
    EXPECT_NEAR(static_cast<double>(box.right - box.left), 120000, 2);
    EXPECT_NEAR(static_cast<double>(box.bottom - box.top), 20000, 2);
    ASSERT_TRUE(loop.Run("D11*\nX0Y0D02*\nX10000D01*\nD02*"));
    box = Bounds(loop.reader.objects.back().shape);
    // The square adds half its side at each end, 100000 + 2 * 25000, and needs no tolerance since
    // its corners fall on whole units.
    EXPECT_EQ(box.right - box.left, 150000);
    EXPECT_EQ(box.bottom - box.top, 50000);
    ASSERT_TRUE(loop.Run("D12*\nX0Y0D02*\nX1000D01*\nD02*"));
    box = Bounds(loop.reader.objects.back().shape);
    // An aperture of size zero still draws a line, one unit to each side of the path, so the trace
    // does not vanish.
    EXPECT_EQ(box.bottom - box.top, 2);
    try
    {
        // Of the rectangles only squares can draw strokes. Others end the reading with an
        // exception that names the aperture by number and description.
        loop.Run("D13*\nX0Y0D02*\nX1000D01*\nD02*");
        FAIL();
    }
    catch (const GerberError& error)
    {
        EXPECT_STREQ(error.what(), " \"Aperture D13 (R(0.5 x 0.3)) not supported!\"\n");
    }

    // A clockwise region is reversed when dark and kept when clear.
    for (const int polarity : {0, 1})
    {
        Loop region;
        region.reader.state.polarity = polarity;
        // The points run up, right, down and back, which is clockwise and has negative area.
        // Objects carry their polarity in their direction: a dark one has to come out positive, a
        // clear one negative.
        ASSERT_TRUE(region.Run("%ADD10C,1*%\nD10*\nG36*\nX0Y0D02*\nX0Y100D01*\nX100Y100D01*\n"
                               "X100Y0D01*\nX0Y0D01*\nG37*"));
        ASSERT_EQ(region.reader.objects.size(), 1u);
        EXPECT_EQ(region.reader.objects[0].state.objectKind, 2);
        EXPECT_EQ(ClipperLib::Area(region.reader.objects[0].shape[0]) > 0, polarity == 0);
    }
}

TEST(GerberReaderTest, SquareApertureStrokeIsTheSweptSquare)
{
    // A square aperture drawn along a path paints every place the square passes: corners stay
    // square and a slanted segment is as wide as the square's diagonal across it.
    struct Case
    {
        const char* name;
        const char* path;
        double area; // mm2
    };
    // Expected areas for a square of side 0.5: a straight 1 mm path sweeps 1.5 * 0.5 = 0.75. Two
    // arms share the corner square, 0.75 + 0.75 - 0.25 = 1.25. The slanted path is 1.414 long and
    // the square is 0.707 wide across it, so 1.0 is added to the square itself. Going back over
    // the path adds nothing, and a path without length still paints one square.
    const Case cases[] = {
        {"straight", "X0Y0D02*\nX10000Y0D01*", 0.75},
        {"right-angled corner", "X0Y0D02*\nX10000Y0D01*\nX10000Y10000D01*", 1.25},
        {"slanted by 45 degrees", "X0Y0D02*\nX10000Y10000D01*", 0.25 + 1.0},
        {"back on itself", "X0Y0D02*\nX10000Y0D01*\nX0Y0D01*", 0.75},
        {"no length", "X0Y0D02*\nX0Y0D01*", 0.25},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Loop loop;
        ASSERT_TRUE(loop.Run(std::string("%ADD11R,0.5X0.5*%\nD11*\n") + c.path + "\nD02*"));
        ASSERT_EQ(loop.reader.objects.size(), 1u);
        EXPECT_NEAR(AreaMm2(loop.reader.objects[0].shape), c.area, 1e-6);
    }
    // A clear stroke is the same area, reversed.
    Loop clear;
    ASSERT_TRUE(clear.Run("%ADD11R,0.5X0.5*%\n%LPC*%\nD11*\nX0Y0D02*\nX10000Y10000D01*\nD02*"));
    ASSERT_EQ(clear.reader.objects.size(), 1u);
    EXPECT_NEAR(AreaMm2(clear.reader.objects[0].shape), -1.25, 1e-6);
}

TEST(GerberReaderTest, MacroStrokeWidthIsInMillimetresInBothUnits)
{
    // The same macro and stroke, once in millimetres and once in inches: the stroke is as wide
    // in both, whatever unit the macro's own size is kept in.
    ClipperLib::cInt heights[2] = {};
    const char* units[2] = {"%MOMM*%", "%MOIN*%"};
    // Both columns describe the same drawing: 0.254 mm is 0.01 inch, and the end points X254000 in
    // millimetres and X10000 in inches both lie at 25.4 mm.
    const char* sizes[2] = {"0.254", "0.01"};
    const char* ends[2] = {"X254000", "X10000"};
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(units[i]);
        Loop loop;
        ASSERT_TRUE(loop.Run(std::string(units[i]) + "\n%AMDOT*1,1,$1,0,0*%\n%ADD10DOT," +
                             sizes[i] + "*%\nD10*\nX0Y0D02*\n" + ends[i] + "D01*\nD02*"));
        ASSERT_EQ(loop.reader.objects.size(), 1u);
        const ClipperLib::IntRect box = Bounds(loop.reader.objects[0].shape);
        heights[i] = box.bottom - box.top;
    }
    // The dot alone is 25400 units high. A macro's stroke width is the diagonal of its box, so the
    // stroke is higher than that. The two heights may then differ by 2 * 25.4 = 50.8 units,
    // rounded up to 51.
    EXPECT_GT(heights[0], 25400);
    // The inch macro is built in 1e-5 inch, each vertex truncated: up to 25.4 units a side.
    EXPECT_NEAR(static_cast<double>(heights[1]), static_cast<double>(heights[0]), 51.0);
}

TEST(GerberReaderTest, PolarityRulesOfTheMerge)
{
    struct Case
    {
        const char* name;
        std::string body;
        std::size_t sets;
        std::vector<std::size_t> paths; // paths of each set
        double area;                    // mm2
    };
    // A square of 10 mm, 100 mm2, and below it one from 3 to 7 mm, 16 mm2, which lies wholly
    // inside the first.
    const std::string square10 = "G36*\nX0Y0D02*\nX100000Y0D01*\nX100000Y100000D01*\n"
                                 "X0Y100000D01*\nX0Y0D01*\nG37*\n";
    const std::string square4 = "G36*\nX30000Y30000D02*\nX70000Y30000D01*\nX70000Y70000D01*\n"
                                "X30000Y70000D01*\nX30000Y30000D01*\nG37*\n";
    // In the first row the dot stands free in the hole, so it is a set of its own: the square with
    // its hole has two paths, the dot one, and the area is 100 - 16 + 1 = 85. The overlapping
    // flashes cover 4 + 4 - 2 = 6. An area of -1 means that it is not checked, as the hole is a
    // many-sided polygon.
    const Case cases[] = {
        {"dark, clear hole, dark dot", "%ADD10R,1X1*%\n" + square10 + "%LPC*%\n" + square4 +
                                           "%LPD*%\nD10*\nX50000Y50000D03*\n",
         2, {2, 1}, 100.0 - 16.0 + 1.0},
        {"first clear leaves no trace", "%ADD10R,1X1*%\n%LPC*%\nD10*\nX0Y0D03*\n%LPD*%\n" + square4,
         1, {1}, 16.0},
        {"all clear", "%ADD10R,1X1*%\n%LPC*%\nD10*\nX0Y0D03*\n", 0, {}, 0.0},
        {"overlapping flashes", "%ADD10R,2X2*%\nD10*\nX0Y0D03*\nX10000Y0D03*\n", 1, {1}, 6.0},
        {"flash with hole", "%ADD10R,2X2X1*%\nD10*\nX0Y0D03*\n", 1, {2}, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::ostringstream out;
        const auto sets = Read(MmFile(c.body), out);
        ASSERT_EQ(sets.size(), c.sets) << out.str();
        for (std::size_t i = 0; i < c.paths.size(); ++i)
        {
            EXPECT_EQ(sets[i].size(), c.paths[i]);
            // Outlines clockwise, holes counter-clockwise.
            EXPECT_LT(ClipperLib::Area(sets[i][0]), 0);
            for (std::size_t h = 1; h < sets[i].size(); ++h)
                EXPECT_GT(ClipperLib::Area(sets[i][h]), 0);
        }
        if (c.area >= 0)
        {
            EXPECT_NEAR(AreaMm2(sets), c.area, 1e-6);
        }
    }
}

namespace
{
// A strict order by X, then Y. It decides both the vertex each path starts from and how paths
// compare.
bool PointBefore(const IntPoint& a, const IntPoint& b)
{
    return a.X != b.X ? a.X < b.X : a.Y < b.Y;
}

bool PathBefore(const Path& a, const Path& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), PointBefore);
}

/// Polygon sets in an order of their own: each path from its least vertex, holes sorted within
/// their set, sets sorted; orientation kept.
std::vector<Paths> InOwnOrder(std::vector<Paths> sets)
{
    // Paths have to be turned first, since the sorting below compares them from their first
    // vertex; the sets are sorted last for the same reason. The outline stays in front and only
    // the holes behind it move.
    for (Paths& set : sets)
    {
        for (Path& path : set)
            std::rotate(path.begin(), std::min_element(path.begin(), path.end(), PointBefore),
                        path.end());
        // The guard also keeps begin() + 1 from being formed on an empty set.
        if (set.size() > 1)
            std::sort(set.begin() + 1, set.end(), PathBefore);
    }
    std::sort(sets.begin(), sets.end(), [](const Paths& a, const Paths& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), PathBefore);
    });
    return sets;
}
} // namespace

TEST(GerberReaderTest, PaintingOnlyFileGroupsAsMergeThenGroup)
{
    // A file that only paints is merged and grouped in one pass; it must give the polygon sets
    // of the merge by polarity followed by the grouping.
    const std::string loop = "%ADD10C,0.5*%\nD10*\nX0Y0D02*\nX100000Y0D01*\nX100000Y100000D01*\n"
                             "X0Y100000D01*\nX0Y0D01*\nD02*\n";
    const std::string inner = "X20000Y20000D02*\nX80000Y20000D01*\nX80000Y80000D01*\n"
                              "X20000Y80000D01*\nX20000Y20000D01*\nD02*\n";
    std::string lattice = "%ADD10C,0.3*%\nD10*\n";
    // Five upright and five level strokes at a spacing of 1 mm enclose 4 * 4 = 16 openings, each
    // 0.7 mm wide with strokes of 0.3 mm.
    for (int k = 0; k <= 40000; k += 10000)
    {
        const std::string at = std::to_string(k);
        lattice += "X" + at + "Y0D02*\nX" + at + "Y40000D01*\nX0Y" + at + "D02*\nX40000Y" + at +
                   "D01*\n";
    }
    struct Case
    {
        const char* name;
        std::string body;
        std::size_t sets;
    };
    // Sets count separate outlines, so an island in a hole is a set of its own: two loops and a
    // dot make 3. Of the flashes at 0, 1 and 5 mm with diameter 2, the first two join and the
    // third stands alone. Squares that meet only at a corner stay 2 sets. Shapes with no area,
    // such as a circle with a wider hole, make none.
    const Case cases[] = {
        {"lattice of strokes with sixteen holes", lattice, 1},
        {"loop in a loop with a dot in the middle",
         loop + inner + "%ADD11C,1*%\nD11*\nX50000Y50000D03*\n", 3},
        {"overlapping flashes", "%ADD10C,2*%\nD10*\nX0Y0D03*\nX10000Y0D03*\nX50000Y0D03*\n", 2},
        {"flash with hole", "%ADD10R,2X2X1*%\nD10*\nX0Y0D03*\n", 1},
        {"square loop of strokes", loop, 1},
        {"an island in the loop's hole", loop + "%ADD11C,1*%\nD11*\nX50000Y50000D03*\n", 2},
        {"macro whose cleared circle reaches outside",
         "%AMX*1,1,2,0,0*1,0,1,1.5,0*%\n%ADD10X*%\nD10*\nX0Y0D03*\nX15000Y0D03*\n", 1},
        {"hole wider than its circle", "%ADD10C,1X2*%\nD10*\nX0Y0D03*\n", 0},
        {"shapes touching at a corner", "%ADD10R,1X1*%\nD10*\nX0Y0D03*\nX10000Y10000D03*\n", 2},
        {"only an empty flash", "%ADD10C,0*%\nD10*\nX0Y0D03*\n", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::ostringstream out;
        GerberReader reader(out);
        const std::vector<Paths> sets = reader.ReadLines(Lines(MmFile(c.body)));
        EXPECT_EQ(sets.size(), c.sets) << out.str();
        // The objects are still in the reader after ReadLines, so the same input can be merged a
        // second time by the two-step path without reading the file again.
        const std::vector<Paths> twoPasses =
            GerberReader::GroupPolygons(reader.CombineByPolarity());
        // The two ways may start a polygon at another vertex or list sets in another order, which
        // is no difference in the picture. Direction and coordinates are still compared exactly.
        EXPECT_EQ(InOwnOrder(sets), InOwnOrder(twoPasses));
    }
}

TEST(GerberReaderTest, ArcsInBothQuadrantModes)
{
    // A full counter-clockwise circle about (10 mm, 0).
    Loop full;
    // Start and end coincide, which with G75 means a whole turn, not an arc of no length.
    ASSERT_TRUE(full.Run("%ADD10C,0.1*%\nD10*\nG75*\nX0Y0D02*\nG03X0Y0I100000J0D01*"));
    // The point of the move, the repeated start, and 18 vertices of 20 degrees each.
    ASSERT_EQ(full.reader.pointList.size(), 1u + 1u + 18u);
    EXPECT_EQ(full.reader.pointList.back(), IntPoint(0, 0));
    EXPECT_EQ(full.reader.pointList[1], IntPoint(0, 0)); // the start, repeated
    // Index 1 is the start, so index 10 is nine steps on: 9 * 20 = 180 degrees, the point opposite
    // at 20 mm.
    EXPECT_NEAR(static_cast<double>(full.reader.pointList[10].X), 2000000, 1);

    struct Case
    {
        const char* name;
        const char* commands;
        std::size_t vertices; // after the repeated start
    };
    // The count is the angle divided by 20 degrees, rounded up: 90 / 20 = 4.5 gives 5 and 270 / 20
    // = 13.5 gives 14. A very short arc still gets two vertices. The first two rows share their
    // end points and differ only in direction.
    const Case cases[] = {
        {"quarter", "G75*\nX0Y0D02*\nG02X100000Y100000I100000J0D01*", 5},
        {"three quarters", "G75*\nX0Y0D02*\nG03X100000Y100000I100000J0D01*", 14},
        {"one degree", "G75*\nX0Y0D02*\nG03X15Y-1745I100000J0D01*", 2},
        {"single quadrant", "G74*\nX0Y0D02*\nG02X100000Y100000I100000J0D01*", 5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Loop loop;
        ASSERT_TRUE(loop.Run(c.commands));
        ASSERT_EQ(loop.reader.pointList.size(), 2 + c.vertices);
    }

    // The single-quadrant arc turns clockwise about (10 mm, 0) through the upper left, past
    // (2.93 mm, 7.07 mm).
    Loop quadrant;
    ASSERT_TRUE(quadrant.Run("G74*\nX0Y0D02*\nG02X100000Y100000I100000J0D01*"));
    for (const IntPoint& v : quadrant.reader.pointList)
    {
        EXPECT_NEAR(PointDistance(v, IntPoint(1000000, 0)), 1000000, 2);
        EXPECT_LE(v.X, 1000000);
        EXPECT_GE(v.Y, 0);
    }
    // At 45 degrees the arc stands at 10 mm * (1 - cos 45 degrees) = 2.92893 mm, which falls
    // between these two vertices. An arc through the wrong side of the circle would fail here or
    // at the limits above.
    EXPECT_LT(quadrant.reader.pointList[3].X, 292893);
    EXPECT_GT(quadrant.reader.pointList[4].X, 292893);

    Loop invalid;
    // Counter-clockwise these points are 270 degrees apart, more than a single quadrant allows.
    // The command still counts as taken, but it is reported and the current point stays at the
    // start.
    ASSERT_TRUE(invalid.Run("G74*\nX0Y0D02*\nG03X100000Y100000I100000J0D01*"));
    EXPECT_NE(invalid.out.str().find("Invalid arc in line 3.\nG03X100000Y100000I100000J0D01*"),
              std::string::npos);
    EXPECT_EQ(invalid.reader.state.x, 0);

    Loop unspecified;
    ASSERT_TRUE(unspecified.Run("X0Y0D02*\nG03X100Y100I50J0D01*"));
    // The number in brackets is the command's number. Without a quadrant mode no vertices are
    // added, so only the point of the move is left.
    EXPECT_EQ(unspecified.out.str(),
              "Found arc without preceding quadrant specification G74 or G75. (2)"
              "G03X100Y100I50J0D01*");
    EXPECT_EQ(unspecified.reader.pointList.size(), 1u);

    Loop move;
    // With D02 the centre offsets are ignored and the command is a plain move, which starts a new
    // point list.
    ASSERT_TRUE(move.Run("G75*\nG02*\nX100Y100I50J0D02*"));
    EXPECT_EQ(move.reader.pointList, (Path{IntPoint(1000, 1000)}));
    // A flash with arc data is left untaken.
    EXPECT_FALSE(move.Run("X100Y100I50J0D03*"));

    // Without G after G02*, arc data are clockwise.
    Loop modal;
    ASSERT_TRUE(modal.Run("G75*\nG02*\nX0Y0D02*\nX0Y100I0J50D01*"));
    // Index 2 is the first vertex after the repeated start, so it already shows the side the half
    // circle takes.
    EXPECT_LT(modal.reader.pointList[2].X, 0); // clockwise from the bottom passes left
}
