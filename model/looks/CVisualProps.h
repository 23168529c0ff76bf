// CVisualProps: the look of an object as the views paint it, here one colour. The textured look
// (CVisualPropsSolid) and the look with six separately painted faces (CVisualPropsFaced) derive
// from it; renderers ask AsPerFace, AsTextured and AsPlainColor to learn how to paint.
#pragma once

#include "model/CObjBase.h"

#include "foundation/IJsonSerializer.h"

#include "platform/paint/GdiTypes.h"

class CArchive;
class CNodeObj;
class CVisualPropsFaced;
class CVisualPropsSolid;
class CWnd;
class IColorLookupTable;
class IModelDocument;

class CVisualProps : public CObjBase, public IJsonSerializer
{
    DECLARE_SERIAL(CVisualProps)

public:
    /// Black: the look that the archive and JSON readers fill.
    CVisualProps();
    /// The colour of new objects from the application's colour table.
    explicit CVisualProps(const IColorLookupTable& colors);
    /// The same colour; a new object (new id, no references).
    CVisualProps(const CVisualProps& other) = default;
    CVisualProps& operator=(const CVisualProps&) = delete;
    ~CVisualProps() override = default;

    /// The colour (32 bits).
    void Serialize(CArchive& ar) override;

    /// A new look of the same class with the same values, without references.
    [[nodiscard]] virtual CVisualProps* Clone() const;
    /// Takes what this class holds from a look of any class: here the colour.
    virtual void CopyFrom(const CVisualProps& other);

    /// Itself when the look paints one colour over the whole object; null otherwise.
    virtual const CVisualProps* AsPlainColor() const;
    /// Itself when the look paints one texture over the whole object; null otherwise.
    virtual const CVisualPropsSolid* AsTextured() const;
    /// Itself when the look paints its faces separately; null otherwise.
    virtual const CVisualPropsFaced* AsPerFace() const;
    CVisualProps* AsPlainColor();
    CVisualPropsSolid* AsTextured();
    CVisualPropsFaced* AsPerFace();

    /// Makes the look one plain colour (0x00BBGGRR).
    virtual void SetColor(COLORREF color);
    /// The colour of the uniform look.
    virtual COLORREF GetColor() const;

    /// Lets the user edit the look of the node; true when the look was changed. The plain look
    /// asks for a colour; on OK the document shows the node in its own look, repaints and
    /// copies the look to the other selected nodes. `document`, `parent` and `node` may be
    /// null.
    virtual bool EditDialog(IModelDocument* document, CWnd* parent, CNodeObj* node);

    /// "Color".
    bool FromJson(const nlohmann::json& value) override;
    void ToJson(nlohmann::json& value) const override;

private:
    COLORREF m_color = 0;
};
