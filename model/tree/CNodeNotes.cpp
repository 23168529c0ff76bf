// The notes of a node: no archive fields, the text in JSON.
#include "model/tree/CNodeNotes.h"

#include "model/ModelArchive.h"

#include "foundation/JsonHelpers.h"

#include <nlohmann/json.hpp>

IMPLEMENT_SERIAL(CNodeNotes, CObjBase, kNodeNotesSchema)

void CNodeNotes::Serialize(CArchive& /*ar*/)
{
    // The text has never been part of the archive form: the class tag alone is stored.
}

bool CNodeNotes::FromJson(const nlohmann::json& value)
{
    return JsonGetString(value, "Text", m_strText);
}

void CNodeNotes::ToJson(nlohmann::json& value) const
{
    value["Text"] = m_strText.str();
}
