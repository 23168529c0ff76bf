// CSurfaceValues: the values of one variable at the surface nodes of one component part for
// the loaded time step, in the plot file's order (face by face; the slanted face and the
// triangles of the special solids after; a surface part's values per triangle corner).
#pragma once

#include <vector>

class CSVarDescriptor;

class CSurfaceValues
{
public:
    /// `mesh`: the values lie on a surface part's mesh, three per triangle.
    CSurfaceValues(const CSVarDescriptor* variable, int count, bool mesh)
        : m_variable(variable), m_values(static_cast<std::size_t>(count)), m_mesh(mesh)
    {
    }

    const CSVarDescriptor* GetVariable() const { return m_variable; }
    bool HasMeshValues() const { return m_mesh; }
    int GetCount() const { return static_cast<int>(m_values.size()); }
    double* GetData() { return m_values.data(); }
    const double* GetData() const { return m_values.data(); }
    double operator[](int i) const { return m_values[static_cast<std::size_t>(i)]; }

    /// Copies mesh values first .. first + count - 1 to `destination`; false, nothing copied,
    /// for a record without mesh values or values that do not all lie in it (true, nothing
    /// copied, for count 0 at a valid first).
    [[nodiscard]] bool CopyMeshValues(int first, int count, double* destination) const;

private:
    const CSVarDescriptor* m_variable; // not owned
    std::vector<double> m_values;
    bool m_mesh = false;
};
