// CSurfaceCursor: walks one variable's surface values on a component part in the plot
// file's order (the face groups, a prism's slanted face, the special solids' triangles, or a
// surface part's mesh values), giving the address of each value to read or write; the part
// tells the grid node of the position (CPlotComponent::GetSurfaceNode).
#pragma once

#include <array>
#include <memory>
#include <vector>

class CPlotComponent;
class CSurfaceValues;
class CSVarDescriptor;

class CSurfaceCursor
{
public:
    /// Positions `cursor` on the first value of `variable` on `part`; ended at once when the
    /// part has no values of it (or none at all).
    static void Begin(CPlotComponent& part, CSurfaceCursor& cursor,
                      const CSVarDescriptor* variable);

    bool IsEnded() const { return m_ended; }
    /// The value at the cursor; null once ended.
    double* Current() const;
    void Next();

    /// Position in the record (0 on the first value).
    int GetIndex() const { return m_index; }
    /// True on a surface part's mesh values (three per triangle, corners A, B, C).
    bool IsOnMesh() const { return m_mesh; }
    /// The grid nodes of the record's positions; null on mesh values.
    const std::vector<std::array<int, 3>>* GetNodes() const { return m_nodes.get(); }

private:
    bool m_ended = true;
    bool m_mesh = false;
    CSurfaceValues* m_record = nullptr; // not owned
    int m_index = 0;
    int m_count = 0;
    std::shared_ptr<const std::vector<std::array<int, 3>>> m_nodes;
};
