// The Gerber RS-274X reader: turns one file into the area it paints, as polygon sets (an
// outline followed by its holes) in integer units of 10 nm. Lines are split into commands, each
// command is offered to the handlers in a fixed order, the handlers move the current point and
// make graphic objects, and the objects are merged by polarity at the end.
#pragma once

#include "exchange/artwork/gerber/AbstractAperture.h"
#include "exchange/artwork/gerber/GraphicObject.h"

#include <deque>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Gerber
{
class GerberReader
{
public:
    /// Diagnostics go to `out` (standard output by default).
    explicit GerberReader(std::ostream& out = std::cout);
    ~GerberReader();
    GerberReader(const GerberReader&) = delete;
    GerberReader& operator=(const GerberReader&) = delete;

    /// The polygon sets the file paints; empty when it cannot be read or an error ended it.
    std::vector<Paths> ReadFile(const std::string& path);
    std::vector<Paths> ReadLines(const std::vector<std::string>& lines);

    static std::vector<std::string> SplitCommands(const std::vector<std::string>& lines);
    /// Converts a coordinate number of the format into integer units.
    bool ParseCoordinate(std::string text, int integerDigits, int decimalDigits, int& out) const;
    void ReadCoordinatePair(const std::string& command);

    // The command handlers, in the order the command loop offers a command to them.
    bool ParseGCode(const std::string& command);
    bool ParseDCode(const std::string& command);
    bool ParseStepRepeat(const std::string& command);
    bool ParseBlockAperture(const std::string& command);
    bool ParseAttribute(const std::string& command);
    bool ParseImagePolarity(const std::string& command);
    bool ParseMacroDefinition(const std::string& command);
    bool ParseApertureDefinition(const std::string& command);
    bool ParseLevelCommand(const std::string& command);
    bool ParseFormat(const std::string& command);
    bool ParseUnits(const std::string& command);
    bool ParseMCode(const std::string& command);
    bool ParseLinear(const std::string& command);
    bool ParseCircular(const std::string& command);

    // Graphic objects and the assembly of the result.
    void FinishPath();
    void Flash();
    Paths StrokePath();
    Paths RegionPath();
    /// The area a square of half side `half` paints when drawn along `points`.
    static Paths SweptSquare(const Path& points, double half);
    void CloseStepRepeat();
    Paths CombineByPolarity() const;
    static std::vector<Paths> GroupPolygons(const Paths& merged);
    static void CollectPolygons(const ClipperLib::PolyNode* node, std::vector<Paths>& result);
    /// The vertices of an arc after its start, at most 20 degrees apart.
    Path MakeArcPoints(const IntPoint& centre, double radius, double start, double end) const;

    /// Commands longer than this are reported as ignored without being matched.
    static constexpr std::size_t kMaxCommandLength = 8192;
    /// Step-and-repeat blocks of more copies (by their counts, or by the objects they copy) are
    /// refused.
    static constexpr double kMaxStepRepeatCopies = 1e6;

    std::map<std::string, std::string> macros;
    std::deque<ContextEntry> contextStack;
    Path pointList;
    GraphicsState state;
    std::string currentCommand;
    int commandNumber = 0;
    StepRepeat stepRepeat;
    std::map<int, std::unique_ptr<AbstractAperture>> apertures;
    std::vector<std::string> commands;
    std::vector<GraphicObject> objects;
    CoordinateFormat format;

private:
    void AddObject(GraphicObject object);
    /// The polygon sets of the objects: the same as GroupPolygons(CombineByPolarity()).
    std::vector<Paths> AssemblePolygons() const;
    /// Moves the set of `outline` of a union's tree, and those of the islands in its holes,
    /// into `result`.
    static void TakeOutlines(ClipperLib::PolyNode& outline, std::vector<Paths>& result);
    AbstractAperture& FindAperture() const;
    void Reset();
    void RunCommands();

    std::ostream& m_out;
};
} // namespace Gerber
