// CSurfaceValues: the values of one variable at the surface nodes of one component part for
// the loaded time step, in the plot file's order (face by face; the slanted face and the
// triangles of the special solids after; a surface part's values per triangle corner).
#pragma once

#include <vector>

class CSVarDescriptor;

class CSurfaceValues
{
public:
    CSurfaceValues(const CSVarDescriptor* variable, int count)
        : m_variable(variable), m_values(static_cast<std::size_t>(count))
    {
    }

    const CSVarDescriptor* GetVariable() const { return m_variable; }
    int GetCount() const { return static_cast<int>(m_values.size()); }
    double* GetData() { return m_values.data(); }
    const double* GetData() const { return m_values.data(); }
    double operator[](int i) const { return m_values[static_cast<std::size_t>(i)]; }

    /// Copies values first .. first + count - 1 to `destination`; false, nothing copied, when
    /// they do not all lie in the record (true, nothing copied, for count 0 at a valid first).
    [[nodiscard]] bool CopyValues(int first, int count, double* destination) const;

private:
    const CSVarDescriptor* m_variable; // not owned
    std::vector<double> m_values;
};
