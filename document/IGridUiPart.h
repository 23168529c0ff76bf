// The grid-editing target of a project, as the document sees it: the grid layer makes it by
// class name, the document binds it once both it and the grids part are made, and hands it
// what old project files kept of it. A program without the grid layer has none.
#pragma once

class CObject;
class CSorvikDoc;

class IGridUiPart
{
public:
    /// Binds the target to its document and that document's grids part.
    virtual void AttachDocument(CSorvikDoc* document) = 0;
    /// Takes over the record an old project file holds (selected line, insertion settings).
    virtual void ApplyPersistentData(CObject& data) = 0;

protected:
    IGridUiPart() = default;
    IGridUiPart(const IGridUiPart&) = default;
    IGridUiPart& operator=(const IGridUiPart&) = default;
    ~IGridUiPart() = default;
};
