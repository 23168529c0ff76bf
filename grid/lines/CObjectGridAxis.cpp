// The line list of an object-grid axis and its archive form.
#include "grid/lines/CObjectGridAxis.h"

#include "grid/lines/CObjectGrid.h"
#include "grid/lines/CObjectGridNode.h"

#include "platform/CArchive.h"

#include <cstdint>
#include <memory>

IMPLEMENT_SERIAL(CObjectGridAxis, CObject, VERSIONABLE_SCHEMA | 0)

CObjectGridAxis::CObjectGridAxis() = default;

CObjectGridAxis::CObjectGridAxis(CObjectGrid* owner, int axisIndex)
    : m_pOwner(owner), m_nAxisIndex(axisIndex)
{
}

CObjectGridAxis::~CObjectGridAxis() = default;

double CObjectGridAxis::GetLine(int index) const
{
    return m_lines[static_cast<std::size_t>(index)]->GetCoordinate();
}

void CObjectGridAxis::AddLine(double coordinate)
{
    m_lines.push_back(std::make_unique<CObjectGridNode>(this, coordinate));
}

void CObjectGridAxis::RemoveAllLines()
{
    m_lines.clear();
}

std::vector<double> CObjectGridAxis::GetLines() const
{
    std::vector<double> lines;
    lines.reserve(m_lines.size());
    for (const auto& line : m_lines)
        lines.push_back(line->GetCoordinate());
    return lines;
}

bool CObjectGridAxis::FromJson(const nlohmann::json& /*value*/)
{
    return true;
}

void CObjectGridAxis::ToJson(nlohmann::json& /*value*/) const
{
}

void CObjectGridAxis::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << static_cast<std::int32_t>(m_nAxisIndex);
        ar.WriteObject(m_pOwner);
        ar << static_cast<std::int32_t>(m_lines.size());
        for (const auto& line : m_lines)
            ar.WriteObject(line.get());
        return;
    }

    std::int32_t axisIndex = 0;
    ar >> axisIndex;
    if (axisIndex < 0 || axisIndex > 2)
        ar.ThrowException(CArchiveException::genericException);
    m_nAxisIndex = axisIndex;
    m_pOwner = static_cast<CObjectGrid*>(ar.ReadReferenceBack(RUNTIME_CLASS(CObjectGrid)));
    std::int32_t count = 0;
    ar >> count;
    if (count < 0)
        ar.ThrowException(CArchiveException::genericException);
    ar.CheckRemaining(static_cast<std::uint64_t>(count), 2); // a tag at least per line
    m_lines.reserve(m_lines.size() + static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i)
    {
        // Every line read must be a new one of this axis (one held elsewhere, or twice here,
        // would be deleted twice), owned at once so that a refused one goes too.
        std::unique_ptr<CObjectGridNode> line(
            static_cast<CObjectGridNode*>(ar.ReadOwnedObject(RUNTIME_CLASS(CObjectGridNode))));
        if (!line || line->GetOwner() != this)
            ar.ThrowException(CArchiveException::badIndex);
        m_lines.push_back(std::move(line));
    }
}
