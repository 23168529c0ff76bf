// CParsedPath: a path split into at most 32 elements, in order, by ParsePath. The elements
// point into the parsed string; the path conversions edit the list and compose it again.
#pragma once

#include "foundation/IPathElementProcessor.h"

#include <array>

class CParsedPath final : public IPathElementProcessor
{
public:
    static constexpr int kMaxElements = 32;

    /// Appends the element; false when the list already holds kMaxElements.
    bool AddElement(EPathElementKind kind, const char* text, std::uint16_t length) override;
    bool Append(const TPathElement& element);

    int GetCount() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }
    /// The element at index 0 .. GetCount() - 1; throws std::out_of_range otherwise.
    const TPathElement& operator[](int index) const;
    /// The last element; throws std::out_of_range when the list is empty.
    const TPathElement& GetLast() const { return (*this)[m_count - 1]; }
    const TPathElement* begin() const { return m_elements.data(); }
    const TPathElement* end() const { return m_elements.data() + m_count; }

    /// Drops the last element (nothing when empty).
    void RemoveLast();
    void RemoveAll() { m_count = 0; }

private:
    std::array<TPathElement, kMaxElements> m_elements{};
    int m_count = 0;
};
