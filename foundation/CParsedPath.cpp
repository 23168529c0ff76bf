// CParsedPath: the bounded list of path elements.
#include "foundation/CParsedPath.h"

#include <stdexcept>
#include <string>

bool CParsedPath::AddElement(EPathElementKind kind, const char* text, std::uint16_t length)
{
    return Append(TPathElement{kind, length, text});
}

bool CParsedPath::Append(const TPathElement& element)
{
    // m_count is also the next free slot: the 32nd element goes to index 31, and a 33rd is refused
    // with the list unchanged.
    if (m_count >= kMaxElements)
        return false;
    m_elements[static_cast<size_t>(m_count++)] = element;
    return true;
}

const TPathElement& CParsedPath::operator[](int index) const
{
    // Tested against m_count because slots beyond it may hold dropped elements; GetLast on an
    // empty list arrives here as -1.
    if (index < 0 || index >= m_count)
        throw std::out_of_range("path element " + std::to_string(index) + " of " +
                                std::to_string(m_count));
    return m_elements[static_cast<size_t>(index)];
}

void CParsedPath::RemoveLast()
{
    // Without this test the next Append would index with -1.
    if (m_count > 0)
        --m_count;
}
