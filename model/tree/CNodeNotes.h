// CNodeNotes: the free notes text of a model node, shared by a node and its copies. Only the
// JSON form keeps the text; the archive form stores the class alone, so notes read from a
// project file come back empty.
#pragma once

#include "model/CObjBase.h"

#include "foundation/IJsonSerializer.h"

#include "platform/CString.h"

class CNodeNotes : public CObjBase, public IJsonSerializer
{
    DECLARE_SERIAL(CNodeNotes)

public:
    CNodeNotes() = default;

    const CString& GetText() const { return m_strText; }
    void SetText(const CString& text) { m_strText = text; }

    /// Writes nothing and reads nothing: the text is not part of the archive form.
    void Serialize(CArchive& ar) override;
    /// {"Text": text}; a missing or mistyped "Text" keeps the text.
    bool FromJson(const nlohmann::json& value) override;
    void ToJson(nlohmann::json& value) const override;

private:
    CString m_strText;
};
