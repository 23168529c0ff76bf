// CObjectGridAxis: the user's grid lines of one axis of an object grid, in the zone object's
// own frame. It has no JSON members: the JSON form of a grid names its axes only.
#pragma once

#include "foundation/IJsonSerializer.h"

#include "platform/CObject.h"

#include <memory>
#include <vector>

class CObjectGrid;
class CObjectGridNode;

class CObjectGridAxis : public CObject, public IJsonSerializer
{
    DECLARE_SERIAL(CObjectGridAxis)

public:
    CObjectGridAxis();
    CObjectGridAxis(CObjectGrid* owner, int axisIndex);
    ~CObjectGridAxis() override;
    CObjectGridAxis(const CObjectGridAxis&) = delete;
    CObjectGridAxis& operator=(const CObjectGridAxis&) = delete;

    /// 0..2: the axis of the zone object's frame.
    int GetAxisIndex() const { return m_nAxisIndex; }
    CObjectGrid* GetOwner() const { return m_pOwner; }

    int GetLineCount() const { return static_cast<int>(m_lines.size()); }
    /// Line `index` (valid indexes only).
    double GetLine(int index) const;
    void AddLine(double coordinate);
    void RemoveAllLines();
    /// The line coordinates in order.
    std::vector<double> GetLines() const;

    bool FromJson(const nlohmann::json& value) override;
    void ToJson(nlohmann::json& value) const override;

    /// The axis index, the owning grid (an object reference), the line count and each line as
    /// an object. Reading appends the lines read; a damaged index or count, or a line that
    /// belongs elsewhere, raises the archive's exception.
    void Serialize(CArchive& ar) override;

private:
    std::vector<std::unique_ptr<CObjectGridNode>> m_lines;
    /// Not owned: the grid owns its axes.
    CObjectGrid* m_pOwner = nullptr;
    int m_nAxisIndex = 0;
};
