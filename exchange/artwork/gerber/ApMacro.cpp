// An aperture made from an aperture macro.
#include "exchange/artwork/gerber/ApMacro.h"

#include "exchange/artwork/gerber/GerberText.h"

#include <algorithm>
#include <cmath>
#include <list>
#include <ostream>

namespace Gerber
{
namespace
{
// Runs the statements of an aperture macro and turns them into an integer outline and a size.
// Assignments and primitives are handled in one ordered pass over a working copy of the variables,
// so a value set by one statement is seen by those after it. An ordinary primitive becomes one
// path tagged with its exposure, and the tagged paths are merged in order at the end; codes 6 and
// 7 instead clip and place a shape of their own and end the pass. Lengths are multiplied by 100000
// on the way in and by 1e-5 when the size is taken.
constexpr double kUnit = 100000.0;
// Rings of a moire beyond this many are not built: each costs two circles and the count is
// the file's.
constexpr int kMaxMoireRings = 100;

int Units(double value)
{
    return ToUnits(value * kUnit);
}

IntPoint PointOf(double x, double y)
{
    return IntPoint(Units(x), Units(y));
}

// The order matters: the turn is about the macro's origin, so a shape placed off the origin swings
// round it. Placed at (1, 0) and turned by 90 degrees, it ends at (0, 1).
void MoveAndRotate(Paths& shape, const IntPoint& centre, bool rotate, double degrees)
{
    for (Path& path : shape)
    {
        TranslatePath(path, centre);
        if (rotate)
            RotatePath(path, degrees, IntPoint(0, 0));
    }
}

/// The fewest values each primitive code reads; shorter statements are skipped.
std::size_t RequiredValues(int code)
{
    // The counts include the code itself, so a circle needs 5: code, exposure, diameter, x and y.
    // Codes 4 and 22 fall to the default and test their own length in BuildStatements.
    switch (code)
    {
    case 1:
        return 5;
    case 2:
    case 20:
        return 7;
    case 5:
    case 7:
    case 21:
        return 6;
    case 6:
        return 9;
    default:
        return 2;
    }
}

void ReplaceTimes(std::string& text)
{
    // Both letters are the multiplication operator of the format.
    std::replace(text.begin(), text.end(), 'x', '*');
    std::replace(text.begin(), text.end(), 'X', '*');
}
} // namespace

ApMacro::ApMacro(const std::string& name, const std::vector<std::string>& statements,
                 const MacroVariables& variables, const int& units)
    : AbstractAperture(0.0, units), m_statements(statements), m_variables(variables), m_name(name)
{
    // Trailing empty statements are dropped; empty ones in the middle stay and are skipped later
    // for having fewer than two values.
    while (!m_statements.empty() && m_statements.back().empty())
        m_statements.pop_back();
}

std::string ApMacro::Describe() const
{
    return FormatString("M(%s)", m_name);
}

void ApMacro::BuildShape()
{
    try
    {
        // The error is written out and rethrown, so the caller must still handle it.
        BuildStatements();
    }
    catch (...)
    {
        *m_out << "Macro draw error\n";
        throw;
    }
}

void ApMacro::BuildStatements()
{
    // Assignments go to a copy, so m_variables keeps the definition's parameters and another build
    // starts from the same values.
    MacroVariables variables = m_variables;
    std::vector<std::pair<bool, Path>> entries;
    for (const std::string& statement : m_statements)
    {
        if (!statement.empty() && statement[0] == '0')
        {
            *m_out << "Macro comment: \"" << statement << "\"\n";
            continue;
        }
        // An assignment such as $3=$1x2 stores its result under the text left of the sign. It
        // yields no primitive, hence the jump to the next statement.
        if (statement.find('=') != std::string::npos)
        {
            std::list<std::string> pieces;
            SplitString(statement, '=', pieces);
            std::string expression = pieces.empty() ? std::string() : pieces.back();
            ReplaceTimes(expression);
            const double value = EvaluateMacroExpression(variables, expression, *m_out);
            variables[pieces.empty() ? std::string() : pieces.front()] = value;
            continue;
        }
        std::vector<std::string> fields;
        SplitStringToVector(statement, ',', fields);
        std::vector<double> p;
        p.reserve(fields.size());
        for (std::string& field : fields)
        {
            // Fields with a variable go through the macro arithmetic; plain numbers are read
            // directly.
            if (field.find('$') != std::string::npos)
            {
                ReplaceTimes(field);
                p.push_back(EvaluateMacroExpression(variables, field, *m_out));
            }
            else
                p.push_back(LeadingNumber(field));
        }
        if (p.size() < 2)
            continue;
        // The magnitude is tested before the cast because converting a double outside the range of
        // int is undefined. NaN fails the test too, and both become -1, which the switch treats as
        // an unknown code.
        const double codeValue = std::trunc(p[0]);
        const int code = std::fabs(codeValue) < 1000 ? static_cast<int>(codeValue) : -1;
        if (p.size() < RequiredValues(code))
        {
            *m_out << "Macro primitive with too few values skipped: \"" << statement << "\"\n";
            continue;
        }
        // The tolerance lets a computed exposure that is a rounding error away from zero count as
        // off. For codes 6 and 7 this value is a coordinate, and they return without using the
        // flag.
        const bool exposure = std::fabs(p[1]) > 1e-12;
        Path path;
        switch (code)
        {
        case 1:
            path = MakeCirclePath(p[2] * kUnit, PointOf(p[3], p[4]));
            if (p.size() >= 6 && p[5] != 0)
                RotatePath(path, p[5], IntPoint(0, 0));
            break;
        case 2:
        case 20:
        {
            const IntPoint start = PointOf(p[3], p[4]);
            const IntPoint end = PointOf(p[5], p[6]);
            // The line is built lying along X about the origin, turned to its direction, then
            // moved to the midpoint. PointAngle measures clockwise and RotatePath turns
            // counter-clockwise, hence the minus: from (0, 0) to (1, 1) the angle is 315, and
            // turning by -315 is the same as +45.
            path = MakeRectPath(PointDistance(start, end), p[2] * kUnit, IntPoint(0, 0));
            RotatePath(path, -PointAngle(start, end), IntPoint(0, 0));
            TranslatePath(path,
                          IntPoint(ToUnits(end.X / 2.0 + start.X / 2.0),
                                   ToUnits(end.Y / 2.0 + start.Y / 2.0)));
            if (p.size() >= 8 && p[7] != 0)
                RotatePath(path, p[7], IntPoint(0, 0));
            break;
        }
        case 4:
        {
            // The outline has p[2] + 1 points, the last closing it, so with the three leading
            // values at least 2n + 5 are needed. For n = 4 that is 13, and a rotation would be
            // p[13]. The comparison is made in double so that a huge count cannot overflow, and a
            // failed test leaves the path empty.
            if (p.size() < 3 || !(p[2] > 0) || static_cast<double>(p.size()) < 2 * p[2] + 5)
                break;
            const std::size_t n = static_cast<std::size_t>(p[2]);
            // The closing point is not read, since the clipper closes paths itself.
            for (std::size_t k = 0; k < n; ++k)
                path.push_back(PointOf(p[3 + 2 * k], p[4 + 2 * k]));
            if (p.size() > 2 * n + 5)
                RotatePath(path, p[2 * n + 5], IntPoint(0, 0));
            break;
        }
        case 5:
        {
            // Written as a negated range so that NaN is refused as well. The throw abandons the
            // whole macro, not just this primitive.
            if (!(p[2] >= 3 && p[2] <= 12))
                throw GerberError("Bad outline (regular polygon) macro!");
            const int n = static_cast<int>(p[2]);
            const int r = ToUnits(p[5] * kUnit * 0.5);
            for (int i = 0; i < n; ++i)
            {
                // The first vertex lies on the positive X axis. With four vertices and a diameter
                // of 2, r is 100000 and the corners are (100000, 0), (0, 100000), (-100000, 0) and
                // (0, -100000).
                const double a = i * 360.0 / n * kPi / 180.0;
                path.push_back(IntPoint(ToUnits(std::cos(a) * r), ToUnits(std::sin(a) * r)));
            }
            // Placed first, then turned about the macro's origin, as every primitive is.
            TranslatePath(path, PointOf(p[3], p[4]));
            if (p.size() >= 7 && p[6] != 0)
                RotatePath(path, p[6], IntPoint(0, 0));
            break;
        }
        case 6:
        {
            const int t = Units(p[4]);
            const int g = Units(p[5]);
            ClipperLib::Clipper clipper;
            if (t != 0 && g != 0)
            {
                // Each step moves inwards by one ring and one gap on both sides. With diameter 10,
                // thickness 1 and gap 1, the rings run from 10 to 8, 6 to 4 and 2 to 0; the last
                // has an empty inner circle.
                double d = Units(p[3]);
                for (int i = 0; i < p[6]; ++i)
                {
                    if (i == kMaxMoireRings)
                    {
                        *m_out << "Moire with too many rings: \"" << statement << "\"\n";
                        break;
                    }
                    AddChecked(clipper, MakeCirclePath(d, IntPoint(0, 0)), ClipperLib::ptClip);
                    Path inner = MakeCirclePath(d - 2.0 * t, IntPoint(0, 0));
                    // The inner circle runs the other way, so the winding is 1 in the ring and 0
                    // inside it. The positive fill of the union then leaves the hole open, while
                    // the cross hairs raise it to 1 where they pass.
                    ClipperLib::ReversePath(inner);
                    AddChecked(clipper, inner, ClipperLib::ptClip);
                    d -= 2.0 * t + 2.0 * g;
                }
            }
            const int length = Units(p[8]);
            const int thickness = Units(p[7]);
            if (length != 0 && thickness != 0)
            {
                AddChecked(clipper, MakeRectPath(length, thickness, IntPoint(0, 0)),
                           ClipperLib::ptClip);
                AddChecked(clipper, MakeRectPath(thickness, length, IntPoint(0, 0)),
                           ClipperLib::ptClip);
            }
            m_shape.clear();
            clipper.Execute(ClipperLib::ctUnion, m_shape, ClipperLib::pftPositive,
                            ClipperLib::pftPositive);
            MoveAndRotate(m_shape, PointOf(p[1], p[2]), p.size() >= 10 && p[9] != 0,
                          p.size() >= 10 ? p[9] : 0.0);
            return;
        }
        case 7:
        {
            const double outer = p[3];
            const double inner = p[4];
            const double gap = p[5];
            // The two gap bars cross in a square whose diagonal is gap times the root of 2. It has
            // to be shorter than the outer diameter for four separate pieces to remain: with an
            // outer diameter of 10 the gap must stay below about 7.07.
            if (!(inner < outer && inner >= 0 && gap < outer / std::sqrt(2.0)))
                throw GerberError("Bad thermal macro!");
            ClipperLib::Clipper clipper;
            AddChecked(clipper, MakeCirclePath(Units(outer), IntPoint(0, 0)),
                       ClipperLib::ptSubject);
            AddChecked(clipper, MakeCirclePath(Units(inner), IntPoint(0, 0)), ClipperLib::ptClip);
            // Both bars are as long as the outer diameter, so they cut right through the ring. An
            // inner diameter of 0 gives an empty circle and cuts nothing.
            AddChecked(clipper, MakeRectPath(gap * kUnit, outer * kUnit, IntPoint(0, 0)),
                       ClipperLib::ptClip);
            AddChecked(clipper, MakeRectPath(outer * kUnit, gap * kUnit, IntPoint(0, 0)),
                       ClipperLib::ptClip);
            m_shape.clear();
            clipper.Execute(ClipperLib::ctDifference, m_shape, ClipperLib::pftNonZero,
                            ClipperLib::pftNonZero);
            MoveAndRotate(m_shape, PointOf(p[1], p[2]), p.size() >= 7 && p[6] != 0,
                          p.size() >= 7 ? p[6] : 0.0);
            return;
        }
        case 21:
            path = MakeRectPath(p[2] * kUnit, p[3] * kUnit, PointOf(p[4], p[5]));
            if (p.size() >= 7 && p[6] != 0)
                RotatePath(path, p[6], IntPoint(0, 0));
            break;
        case 22:
        {
            if (p.size() < 6)
                break;
            const double w = p[2] * kUnit;
            const double h = p[3] * kUnit;
            // This code gives the lower left corner, so half the size is added to get the centre:
            // 2 by 1 at (0, 0) is centred on (100000, 50000).
            path = MakeRectPath(w, h, IntPoint(ToUnits(p[4] * kUnit + w / 2),
                                               ToUnits(p[5] * kUnit + h / 2)));
            if (p.size() >= 7)
                RotatePath(path, p[6], IntPoint(0, 0));
            break;
        }
        default:
            break;
        }
        const double area = ClipperLib::Area(path);
        // Exposed paths are made positive and unexposed ones negative. This matters most for a
        // single primitive, which MergeEntries takes over without clipping.
        if ((area < 0 && exposure) || (area > 0 && !exposure))
            ClipperLib::ReversePath(path);
        entries.emplace_back(exposure, std::move(path));
    }
    MergeEntries(entries);
}

void ApMacro::MergeEntries(const std::vector<std::pair<bool, Path>>& entries)
{
    if (entries.size() == 1)
        m_shape = {entries.front().second};
    else if (entries.size() >= 2)
    {
        m_shape.clear();
        std::size_t i = 0;
        // Each turn handles one run of equal exposure in a single clip. On, on, off, on takes
        // three turns: unite two, cut one, unite one. Runs must not be reordered, because a later
        // exposed primitive may cover again what an earlier one cut away.
        while (i < entries.size())
        {
            const bool exposure = entries[i].first;
            ClipperLib::Clipper clipper;
            // The shape so far is the subject. It is empty on the first turn, so a leading
            // unexposed run has nothing to cut.
            AddChecked(clipper, m_shape, ClipperLib::ptSubject);
            for (; i < entries.size() && entries[i].first == exposure; ++i)
                AddChecked(clipper, entries[i].second, ClipperLib::ptClip);
            Paths result;
            clipper.Execute(exposure ? ClipperLib::ctUnion : ClipperLib::ctDifference, result,
                            ClipperLib::pftNonZero, ClipperLib::pftNonZero);
            m_shape.swap(result);
        }
    }
    // This clipper is used for its bounding box and never executed. The size is the diagonal of
    // the box: 300000 by 400000 units gives 3 and 4, so 5.
    ClipperLib::Clipper bounds;
    AddChecked(bounds, m_shape, ClipperLib::ptSubject);
    const ClipperLib::IntRect box = bounds.GetBounds();
    const double width = static_cast<double>(box.right - box.left) * 1e-5;
    const double height = static_cast<double>(box.bottom - box.top) * 1e-5;
    m_size = std::sqrt(width * width + height * height);
}
} // namespace Gerber
