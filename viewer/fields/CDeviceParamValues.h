// CDeviceParamValues: the device-parameter values of one component part for one time step
// (temperatures, pressures, operating point, conductivities), kept in the catalogue's display
// order, one per code; merged over the parts of a model component and written as the rows of
// the object information in RTF or HTML.
#pragma once

#include "foundation/Array.h"

#include "platform/CString.h"

#include <memory>
#include <utility>

class CDeviceParamTable;
class CUnitsTable;
struct CDeviceParamDesc;

/// One value (SI) of a catalogue parameter.
struct TDeviceParamValue
{
    double m_value = 0.0;
    const CDeviceParamDesc* m_desc = nullptr; // the catalogue's, not owned
};

class CDeviceParamValues
{
public:
    CDeviceParamValues() = default;
    CDeviceParamValues(const CDeviceParamValues&) = delete;
    CDeviceParamValues& operator=(const CDeviceParamValues&) = delete;
    CDeviceParamValues(CDeviceParamValues&& other) noexcept
        : m_items(std::move(other.m_items)), m_weight1(std::exchange(other.m_weight1, 0.0)),
          m_weight2(std::exchange(other.m_weight2, 0.0))
    {
    }
    CDeviceParamValues& operator=(CDeviceParamValues&& other) noexcept
    {
        if (this != &other)
        {
            Clear();
            m_items = std::move(other.m_items);
            m_weight1 = std::exchange(other.m_weight1, 0.0);
            m_weight2 = std::exchange(other.m_weight2, 0.0);
        }
        return *this;
    }
    ~CDeviceParamValues() { Clear(); }

    int GetCount() const { return m_items.GetCount(); }
    const TDeviceParamValue& GetAt(int index) const { return *m_items[index]; }
    /// The part's volume (0 for a flat part) and its volume or area: the merge weights.
    double GetFirstWeight() const { return m_weight1; }
    double GetSecondWeight() const { return m_weight2; }
    void SetWeights(double first, double second)
    {
        m_weight1 = first;
        m_weight2 = second;
    }
    void Reserve(int count) { m_items.Reserve(count); }

    /// Takes the item over and puts it at its display order. An item of the same code stays
    /// (the new one is dropped) unless `replace`; an item of the same display order goes.
    void Insert(std::unique_ptr<TDeviceParamValue> item, bool replace);
    /// Inserts a value of catalogue parameter `code`; nothing for a code not in the catalogue.
    void Add(const CDeviceParamTable& catalogue, int code, double value, bool replace);
    /// Index of the item of `code`, or -1.
    int IndexOf(int code) const;
    /// The value of `code`; false, `value` untouched, when absent.
    bool FindValue(int code, double& value) const;
    /// Deletes every item and zeroes both weights.
    void Clear();
    /// Appends copies of all of `other`'s items, in its order, unchecked; weights not copied.
    void AppendCopy(const CDeviceParamValues& other);
    /// Combines with another list by each parameter's group merge mode (`group`) or its
    /// part merge mode: minimum, maximum, sum, or the average weighted by the first weights (by the second
    /// when both first weights are 0; 0 when those are too). Parameters missing from either
    /// list, or of another mode, are dropped. The weights become the sums.
    void Merge(const CDeviceParamValues& other, bool group);
    /// The rows in RTF or HTML, grouped under the catalogue's headings, values in the display
    /// units of `units`; labels and unit names escaped for the format.
    CString Format(bool rtf, const CDeviceParamTable& catalogue, const CUnitsTable& units) const;

private:
    void RemoveItem(int index);

    Array<TDeviceParamValue*> m_items; // owned
    double m_weight1 = 0.0;
    double m_weight2 = 0.0;
};
