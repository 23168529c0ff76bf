// The sized test node of the model tests.
#include "ModelTestSupport.h"

#include "model/ModelArchive.h"

#include "foundation/ArchiveValues.h"
#include "foundation/JsonHelpers.h"

#include <nlohmann/json.hpp>

// Gives the test node its bounds and carries its size, after the base node's own data, through
// JSON and the archive.
IMPLEMENT_SERIAL(CTestBoxNode, CNodeObj, VERSIONABLE_SCHEMA | 1)

void CTestBoxNode::GetBoundingBox(TBox3D& box, const CTransform& transform) const
{
    // The local box runs from the origin to the size: size (1, 2, 3) moved by (10, 0, 0) without
    // turning gives (10, 0, 0) to (11, 2, 3).
    transform.TransformBox(TBox3D(TPoint3D(), m_size), box);
}

void CTestBoxNode::GetVisibleBoundingBox(TBox3D& box, const CTransform& transform) const
{
    // Emptied first, so a disabled node doesn't leave the caller's old box standing.
    box.SetEmpty();
    if (!HasFlags(NODE_DISABLED))
        GetBoundingBox(box, transform);
}

bool CTestBoxNode::FromJson(const nlohmann::json& value)
{
    CNodeObj::FromJson(value);
    JsonGetDoubles3(value, "Size", m_size);
    return true;
}

void CTestBoxNode::ToJson(nlohmann::json& value) const
{
    CNodeObj::ToJson(value);
    JsonSetDoubles3(value, "Size", m_size);
}

void CTestBoxNode::Serialize(CArchive& ar)
{
    // Must match the schema in IMPLEMENT_SERIAL; a newer stored one raises an archive error on
    // loading.
    const unsigned int schema = ar.IsStoring() ? 1 : CheckArchiveSchema(ar, 1);
    // The base part precedes the size in both directions, so the read order matches the stored
    // bytes.
    SerializeBasePart(ar, schema, RUNTIME_CLASS(CNodeObj), [&] { CNodeObj::Serialize(ar); });
    if (ar.IsStoring())
        WritePoint3D(ar, m_size);
    else
        ReadPoint3D(ar, m_size);
}
