// Gerber apertures: the shape an aperture flashes, built once in integer units about its
// origin and placed per flash by the graphics state, with its hole; the standard circle,
// rectangle, obround and regular polygon and the block aperture made of graphic objects.
#pragma once

#include "exchange/artwork/gerber/GraphicObject.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace Gerber
{
enum ApertureKind
{
    kCircle = 0,
    kRectangle = 1,
    kObround = 2,
    kPolygon = 3,
    kMacro = 4,
    kBlock = 5,
};

class AbstractAperture
{
public:
    AbstractAperture(double holeDiameter, const int& units);
    virtual ~AbstractAperture();
    AbstractAperture(const AbstractAperture&) = delete;
    AbstractAperture& operator=(const AbstractAperture&) = delete;

    /// Fills the shape and the size.
    virtual void BuildShape() = 0;
    virtual std::string Describe() const = 0;
    virtual ApertureKind GetKind() const = 0;
    virtual bool IsWiderThan(double width) const = 0;

    /// The stroke width in millimetres (built first when needed).
    double GetSize();
    /// Appends a copy of the shape placed by the state (polarity, mirror, rotation, scale,
    /// current point).
    void GetFlashPaths(Paths& out, const GraphicsState& state);
    /// The hole circle at the current point, clear on a dark flash; empty without a hole.
    Path GetHolePath(const GraphicsState& state) const;
    double GetHoleDiameter() const { return m_holeDiameter; }

    /// Where diagnostics go (standard output unless set).
    void SetOutput(std::ostream& out) { m_out = &out; }

protected:
    void EnsureShape();

    double m_holeDiameter;
    double m_size = 0.0;
    Paths m_shape;
    bool m_built = false;
    const int& m_units;
    std::ostream* m_out;
};

class ApCircle : public AbstractAperture
{
public:
    ApCircle(double diameter, double holeDiameter, const int& units);
    void BuildShape() override;
    std::string Describe() const override;
    ApertureKind GetKind() const override { return kCircle; }
    bool IsWiderThan(double width) const override { return width < m_diameter; }

private:
    double m_diameter;
};

class ApRectangle : public AbstractAperture
{
public:
    ApRectangle(double xSize, double ySize, double holeDiameter, const int& units);
    void BuildShape() override;
    std::string Describe() const override;
    ApertureKind GetKind() const override { return kRectangle; }
    bool IsWiderThan(double width) const override;
    double GetXSize() const { return m_xSize; }
    double GetYSize() const { return m_ySize; }

private:
    double m_ySize;
    double m_xSize;
};

class ApObround : public AbstractAperture
{
public:
    ApObround(double xSize, double ySize, double holeDiameter, const int& units);
    void BuildShape() override;
    std::string Describe() const override;
    ApertureKind GetKind() const override { return kObround; }
    bool IsWiderThan(double width) const override;

private:
    double m_ySize;
    double m_xSize;
};

class ApPolygon : public AbstractAperture
{
public:
    ApPolygon(double outerDiameter, int vertexCount, double rotation, double holeDiameter,
              const int& units);
    void BuildShape() override;
    std::string Describe() const override;
    ApertureKind GetKind() const override { return kPolygon; }
    bool IsWiderThan(double width) const override;

private:
    double m_outerDiameter;
    double m_rotation;
    int m_vertexCount;
};

/// A block aperture: the graphic objects of its definition, merged by polarity into one shape.
class ApBlock : public AbstractAperture
{
public:
    explicit ApBlock(const int& units);
    void BuildShape() override;
    std::string Describe() const override { return "BLOCK"; }
    ApertureKind GetKind() const override { return kBlock; }
    bool IsWiderThan(double) const override { return true; }
    std::vector<GraphicObject>& Objects() { return m_objects; }

private:
    std::vector<GraphicObject> m_objects;
};

/// Two sizes count as equal when they differ by less than DBL_EPSILON times the smaller.
bool SameSize(double a, double b);

/// Merges `objects` in runs of equal polarity into `shape`: dark runs united (positive fill),
/// clear runs cut away (non-zero fill).
void MergeByPolarity(const std::vector<GraphicObject>& objects, Paths& shape);
} // namespace Gerber
