// CPieceLinearFunc: a table of (argument, value) points for temperature- and time-dependent
// properties, fan curves and similar curves. Counted and shared by reference, stored in
// archives and in JSON; the editors that keep it ordered are in CPieceLinearFuncEditor.h.
#pragma once

#include "foundation/Array.h"
#include "foundation/IJsonSerializer.h"
#include "foundation/ObjRefCounterImpl.h"

#include "platform/CObject.h"

#include <nlohmann/json_fwd.hpp>

#include <utility>

class IPointArrayWriter;

/// The points are kept in the order the editors or the reader left them; nothing here
/// evaluates the function between its points.
class CPieceLinearFunc : public ObjRefCounterImpl<CObject, DefCounterTraits>, public IJsonSerializer
{
    DECLARE_SERIAL(CPieceLinearFunc)

public:
    /// One point of the table. Plain, so that arrays of points copy as raw memory.
    struct TPoint
    {
        double argument;
        double value;

        bool operator==(const TPoint& other) const = default;
    };

    class CEditor;
    class CEditorSortByArgument;
    class CEditorSortByValue;

    /// An empty table.
    CPieceLinearFunc() = default;
    /// A copy of the source's points, its capacity exactly their number. Values are
    /// multiplied by `valueScale` and arguments by `argumentScale` where those are not 1.
    CPieceLinearFunc(const CPieceLinearFunc& source, double valueScale, double argumentScale);
    /// A table of exactly these points, in their order (a table read from an older form).
    explicit CPieceLinearFunc(Array<TPoint> points) : m_points(std::move(points)) {}
    CPieceLinearFunc(const CPieceLinearFunc&) = delete;
    CPieceLinearFunc& operator=(const CPieceLinearFunc&) = delete;
    ~CPieceLinearFunc() override = default;

    /// Archive form: the number of points (32-bit signed), then argument and value (doubles)
    /// of each point. Loading replaces the table only once all points were read; a count that
    /// is negative or larger than the data left raises CArchiveException.
    void Serialize(CArchive& ar) override;
    /// A new, unreferenced function with the same points.
    virtual CPieceLinearFunc* Clone() const;

    // JSON form: "Size" (integer), "Argument" and "Value" (arrays of numbers), in table order.
    /// When "Argument" and "Value" are both arrays, the table becomes the first
    /// min(their lengths) points, point i taking element i of each; an element that is not a
    /// floating-point number reads as 0. Otherwise the table is kept and the result is false.
    bool FromJson(const nlohmann::json& value) override;
    void ToJson(nlohmann::json& value) const override;

    int GetCount() const { return m_points.GetCount(); }
    const Array<TPoint>& GetPoints() const { return m_points; }

    // Extremes over all points; the first of equal extremes counts and NaN entries count only
    // when every entry is NaN. An empty table gives 0.
    double GetMaxValue() const;
    double GetMinValue() const;
    double GetMinArgument() const;

    /// Every value is multiplied by `factor` unless it is 1, then `offset` is added unless
    /// it is 0; in place, arguments unchanged.
    void TransformValues(double factor, double offset);

    /// BeginPoints(count), then WritePoint(i, argument, value) for each point in table order.
    void WritePoints(IPointArrayWriter& writer) const;

private:
    Array<TPoint> m_points;
};
