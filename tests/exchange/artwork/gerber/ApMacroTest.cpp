// Tests of aperture macros: the expression evaluator with its diagnostics, and every primitive
// with its merge, orientation and validity rules.
#include "exchange/artwork/gerber/ApMacro.h"

#include "exchange/artwork/gerber/GerberText.h"

#include "tests/exchange/artwork/gerber/GerberTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

using namespace Gerber;
using gerbertest::AreaMm2;
using gerbertest::kInch;
using gerbertest::kMm;

namespace
{

// The flash is taken in a default graphics state, so no rotation, mirroring or scale set by a test
// enters the shape; what the checks see is the macro's own geometry.
Paths Flash(ApMacro& macro)
{
    GraphicsState state;
    Paths paths;
    macro.GetFlashPaths(paths, state);
    return paths;
}

// Holds copies of the shape and of the messages, so both can be checked after the macro and its
// stream are gone.
struct Built
{
    Paths paths;
    std::string written;
};

// Builds a macro and flashes it once, which is when its statements' messages are collected. An
// exception from the flash passes straight to the caller and the written text is lost with it; a
// test that needs both the exception and the messages has to build its macro by hand, as
// RegularPolygonVertexCount does.
Built BuildMacro(const std::vector<std::string>& statements, MacroVariables variables = {},
                 const int& units = kMm)
{
    std::ostringstream out;
    ApMacro macro("TEST", statements, variables, units);
    // Has to come before the flash, or the messages would not land in the local stream that
    // `written` is copied from.
    macro.SetOutput(out);
    Built built;
    built.paths = Flash(macro);
    built.written = out.str();
    return built;
}
} // namespace

TEST(ApMacroTest, ExpressionValuesAndDiagnostics)
{
    struct Case
    {
        const char* text;
        double value;
        const char* written; // a part of what is written, or "" for nothing
    };
    const MacroVariables variables{{"$1", 1.0}, {"$2", 0.25}};
    // The rows pin the rules one by one. Equal operators group from the left: 8/2/2 is (8/2)/2 = 2
    // and 1-2-3 is -4. A minus may stand before a number, a variable or a function, but not before
    // a bracket, so "-(2)" gives 0 and a message. After a missing or stray bracket the value
    // reached so far is kept: "(1+2" and "1+2)" both give 3. A space ends the expression, so "1
    // +2" is 1.
    const Case cases[] = {
        {"$1-0.5", 0.5, ""},
        {"-$1", -1.0, ""},
        {"2*-3", -6.0, ""},
        {"1+2*3", 7.0, ""},
        {"(1+2)*3", 9.0, ""},
        {"8/2/2", 2.0, ""},
        {"1-2-3", -4.0, ""},
        {"$1/$2", 4.0, ""},
        {"-sin(0)", -0.0, ""},
        {"cos(0)+1", 2.0, ""},
        {".", 0.0, ""},
        {"-(2)", 0.0, "can't get valid number in '(2)'"},
        {"(1+2", 3.0, "Error: not close bracket"},
        {"1+2)", 3.0, "Error: can't full parse \"1+2)\" rest: )"},
        {"1.2.3", 0.0, "not valid number '1.2.'"},
        {"$9", 0.0, "Error: Try get unexists variable '$9'"},
        {"sqrt(4)", 4.0, "function 'sqrt' is not defined"},
        {"1 +2", 1.0, "rest:  +2"},
        {"(((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((1", 0.0,
         "nested too deep"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        std::ostringstream out;
        const double value = EvaluateMacroExpression(variables, c.text, out);
        EXPECT_EQ(value, c.value);
        // EXPECT_EQ takes -0.0 and 0.0 as equal, so the sign is compared separately; without this
        // the "-sin(0)" row could not tell whether the minus was applied.
        EXPECT_EQ(std::signbit(value), std::signbit(c.value));
        // An empty `written` is the stricter case: the evaluator must then stay silent, while
        // otherwise it is enough that the given part occurs somewhere in the output.
        if (*c.written)
            EXPECT_NE(out.str().find(c.written), std::string::npos) << out.str();
        else
            EXPECT_EQ(out.str(), "");
    }
    // An empty operand is a substring past the end, which the caller sees.
    for (const char* text : {"", "1+", "2*", "-", "("})
    {
        std::ostringstream out;
        EXPECT_THROW(EvaluateMacroExpression(variables, text, out), std::out_of_range) << text;
    }
}

TEST(ApMacroTest, PrimitivesAreas)
{
    // Area of the 18-sided polygon that stands for a circle of diameter 1: 18/2 * r² * sin(360/18
    // degrees) = 9 * 0.25 * sin(20 degrees), about 0.770 mm2, against 0.785 for the true circle.
    const double circle1 = 9 * 0.25 * std::sin(20 * 3.14159265358979323846 / 180);
    struct Case
    {
        const char* name;
        std::vector<std::string> statements;
        double area; // mm2
    };
    // The areas follow from the values. "$1x2" with $1=2 is a diameter of 4, so 16 times the
    // circle of diameter 1. The vector line from (0,0) to (4,3) is 5 long and 0.5 wide, giving
    // 2.5. A four-sided polygon of diameter 2 is a square with that diagonal, area 2. A clear
    // primitive cuts only what came before it: 4 - 1 = 3, and a later dark one fills the cut back
    // to 4.
    const Case cases[] = {
        {"circle by variable", {"$1=2", "1,1,$1x2,0,0"}, 16 * circle1},
        {"circle off centre rotated", {"1,1,1,5,0,90"}, circle1},
        {"vector line", {"20,1,0.5,0,0,4,3,0"}, 2.5},
        {"vector line rotated", {"2,1,0.5,0,0,4,3,30"}, 2.5},
        {"centre line", {"21,1,2,1,5,5,0"}, 2.0},
        {"lower-left line", {"22,1,2,1,5,5,0"}, 2.0},
        {"outline", {"4,1,3,0,0,1,0,1,1,0,0"}, 0.5},
        {"outline too short", {"4,1,3,0,0,1,0,1,1"}, 0.0},
        {"regular polygon", {"5,1,4,0,0,2,0"}, 2.0},
        {"clear cuts dark", {"21,1,2,2,0,0,0", "21,0,1,1,0,0,0"}, 3.0},
        {"dark after clear", {"21,1,2,2,0,0,0", "21,0,1,1,0,0,0", "21,1,1,1,0,0,0"}, 4.0},
        {"comment and definitions only", {"0 nothing", "$1=3"}, 0.0},
        {"unknown code", {"9,1,2,3"}, 0.0},
        {"too few values", {"1,1,1,0"}, 0.0},
        {"thermal", {"7,0,0,0.8,0.5,0.1,0"}, 0.0}, // checked below
    };
    for (const Case& c : cases)
    {
        // The 0.0 in the thermal row is therefore never compared; ThermalAndMoire checks that
        // area.
        if (std::string(c.name) == "thermal")
            continue;
        SCOPED_TRACE(c.name);
        const Built built = BuildMacro(c.statements);
        EXPECT_NEAR(AreaMm2(built.paths), c.area, 1e-3);
    }
    // A primitive with too few values is reported and leaves an empty shape; it does not throw,
    // unlike a bad polygon or thermal.
    EXPECT_NE(BuildMacro({"1,1,1,0"}).written.find("too few values"), std::string::npos);
    EXPECT_NE(BuildMacro({"0 nothing"}).written.find("Macro comment: \"0 nothing\"\n"),
              std::string::npos);
}

TEST(ApMacroTest, OutlineVerticesAndOrientation)
{
    // The outline names three edges and four points, the last equal to the first. The closing
    // point is dropped, so three vertices remain, starting at the given start point. One
    // millimetre is 100000 units.
    const Built outline = BuildMacro({"4,1,3,0,0,1,0,1,1,0,0"});
    ASSERT_EQ(outline.paths.size(), 1u);
    EXPECT_EQ(outline.paths[0],
              (Path{IntPoint(0, 0), IntPoint(100000, 0), IntPoint(100000, 100000)}));
    // A lone clear primitive is the shape as it stands: reversed.
    const Built clear = BuildMacro({"4,0,3,0,0,1,0,1,1,0,0"});
    ASSERT_EQ(clear.paths.size(), 1u);
    EXPECT_LT(ClipperLib::Area(clear.paths[0]), 0);
}

TEST(ApMacroTest, PrimitiveRotationIsAboutTheMacroOrigin)
{
    // Each primitive lies about (2, 0) in the macro; turned by 90 degrees it lies about (0, 2)
    // whatever the primitive: every rotation is about the macro's origin, not the primitive's
    // own centre.
    struct Case
    {
        const char* name;
        std::string statement;
    };
    // The values differ because the primitives place themselves differently. The lower-left line
    // starts at (1.5, -0.2) and measures 1 by 0.4, so its centre is (1.5 + 0.5, -0.2 + 0.2) = (2,
    // 0); the vector line runs from x = 1.5 to 2.5, again centred on 2.
    const Case cases[] = {
        {"circle", "1,1,1,2,0,90"},
        {"vector line", "20,1,0.4,1.5,0,2.5,0,90"},
        {"centre line", "21,1,1,0.4,2,0,90"},
        {"lower-left line", "22,1,1,0.4,1.5,-0.2,90"},
        {"outline", "4,1,4,1.5,-0.5,2.5,-0.5,2.5,0.5,1.5,0.5,1.5,-0.5,90"},
        {"regular polygon", "5,1,4,2,0,1,90"},
        {"moire", "6,2,0,1,0.1,0.1,2,0.05,1.2,90"},
        {"thermal", "7,2,0,0.8,0.5,0.1,90"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Built built = BuildMacro({c.statement});
        ASSERT_FALSE(built.paths.empty());
        ClipperLib::Clipper bounds;
        bounds.AddPaths(built.paths, ClipperLib::ptSubject, true);
        const ClipperLib::IntRect box = bounds.GetBounds();
        // Comparing the middle of the bounding box makes one check fit every primitive, whatever
        // its outline. The allowance of 2000 units is 0.02 mm, far below the 2 mm by which a turn
        // about the wrong point would miss.
        EXPECT_NEAR((box.left + box.right) / 2.0, 0.0, 2000.0);
        EXPECT_NEAR((box.top + box.bottom) / 2.0, 200000.0, 2000.0);
    }
}

TEST(ApMacroTest, ThermalAndMoire)
{
    const Built thermal = BuildMacro({"7,0,0,0.8,0.5,0.1,45"});
    ASSERT_EQ(thermal.paths.size(), 4u);
    // A ring of 18-gons less a cross of width 0.1.
    const double ring = 9 * (0.16 - 0.0625) * std::sin(20 * 3.14159265358979323846 / 180);
    EXPECT_NEAR(AreaMm2(thermal.paths), ring - 4 * 0.1 * 0.15, 0.01);
    // A gap of 0.6 in a ring with inner diameter 0.5, and an outer diameter smaller than the inner
    // one, are refused by an exception rather than drawn as an empty shape.
    EXPECT_THROW(BuildMacro({"7,0,0,0.8,0.5,0.6,0"}), GerberError);
    EXPECT_THROW(BuildMacro({"7,0,0,0.5,0.8,0.1,0"}), GerberError);
    // Statements after a thermal are not evaluated.
    EXPECT_NEAR(AreaMm2(BuildMacro({"7,0,0,0.8,0.5,0.1,0", "21,1,10,10,0,0,0"}).paths),
                AreaMm2(BuildMacro({"7,0,0,0.8,0.5,0.1,0"}).paths), 1e-9);

    const Built moire = BuildMacro({"6,0,0,1,0.1,0.1,2,0.05,1.2,0"});
    // Only a lower bound: the outer ring alone, from diameter 1 to 0.8, already covers about 0.277
    // mm2.
    EXPECT_GT(AreaMm2(moire.paths), 0.2);
    // A ring count from the file does not make the reader loop without end.
    const Built many = BuildMacro({"6,0,0,1,0.0001,0.0001,100000000,0,0,0"});
    EXPECT_NE(many.written.find("too many rings"), std::string::npos);
}

TEST(ApMacroTest, RegularPolygonVertexCount)
{
    std::ostringstream out;
    // Built by hand because `out` must outlive the exception: the text written before the throw is
    // checked as well. The accepted vertex counts end at 12, and 2 is too few.
    ApMacro bad("BAD", {"5,1,13,0,0,1,0"}, {}, kMm);
    bad.SetOutput(out);
    try
    {
        Flash(bad);
        FAIL();
    }
    catch (const GerberError& error)
    {
        EXPECT_STREQ(error.what(), "Bad outline (regular polygon) macro!");
    }
    EXPECT_EQ(out.str(), "Macro draw error\n");
    EXPECT_THROW(BuildMacro({"5,1,2,0,0,1,0"}), GerberError);
    EXPECT_NO_THROW(BuildMacro({"5,1,12,0,0,1,0"}));
}

TEST(ApMacroTest, SizeDescriptionAndInchUnits)
{
    std::ostringstream out;
    ApMacro macro("BOX", {"21,1,3,4,0,0,0", ""}, {}, kMm);
    // The size of a 3 by 4 box is its diagonal, 5. The empty second statement does no harm.
    EXPECT_DOUBLE_EQ(macro.GetSize(), 5.0);
    EXPECT_EQ(macro.Describe(), "M(BOX)");
    // The size is the stroke width the reader draws with: millimetres, as the flash is.
    ApMacro inchBox("BOX", {"21,1,3,4,0,0,0"}, {}, kInch);
    EXPECT_DOUBLE_EQ(inchBox.GetSize(), 5.0 * 25.4);
    EXPECT_EQ(macro.GetKind(), kMacro);
    // In an inch file a macro circle of diameter 1 flashes 25.4 mm wide.
    const Built inch = BuildMacro({"1,1,1,0,0"}, {}, kInch);
    ASSERT_EQ(inch.paths.size(), 1u);
    // The circle's first vertex lies on the positive X axis at the radius: half an inch is 50000 *
    // 25.4 = 1270000 units.
    EXPECT_EQ(inch.paths[0][0], IntPoint(static_cast<int>(50000 * 25.4), 0));
    // Upper-case X multiplies as lower-case x does.
    const Built octagon = BuildMacro({"5,1,8,0,0,1.08239X$1,22.5"}, {{"$1", 2.0}});
    ClipperLib::Clipper bounds;
    bounds.AddPaths(octagon.paths, ClipperLib::ptSubject, true);
    const ClipperLib::IntRect box = bounds.GetBounds();
    EXPECT_NEAR(static_cast<double>(box.right - box.left), 200000, 200);
}
