// IDxfImport: what the document's Import DXF file command needs of the board artwork import
// above it: the "DXF Import Options" dialog, the boxes of a drawing from the program's own DXF
// reader, and the "Component Type" dialog of one import. The application registers it;
// headless, the options dialog is cancelled and no drawing is read.
#pragma once

#include "platform/CString.h"
#include "platform/TRegistry.h"

#include <memory>
#include <vector>

class CCompObj;
class CModelProps;
class CWnd;
class IModelDocument;

/// One shape of a drawing: its name and the box of its entities, in drawing units.
struct TDxfShape
{
    static constexpr double kEmptyMin = 2147483647.0;
    static constexpr double kEmptyMax = -2147483648.0;

    CString name;
    double min[3] = {kEmptyMin, kEmptyMin, kEmptyMin};
    double max[3] = {kEmptyMax, kEmptyMax, kEmptyMax};

    /// A shape that received no entity.
    bool IsEmpty() const { return min[0] >= kEmptyMin || max[0] <= kEmptyMax; }
};

/// The kinds of shape the "Component Type" dialog is asked about.
enum EDxfShapeKind : int
{
    kDxfPlanarShape = 3,
    kDxfSolidShape = 4,
};

/// The "Component Type" dialog for the shapes of one import: it keeps a template property set
/// per property kind and the chosen kind per shape kind from one shape to the next.
class IDxfComponentTypes
{
public:
    virtual ~IDxfComponentTypes() = default;
    /// Asks for the property kind of a shape of `shapeKind` (EDxfShapeKind); `component` is
    /// the component being typed, already named. "&Continue" makes the selection the shape
    /// kind's choice; "&Stop" leaves the choice as it was.
    virtual void AskComponentType(int shapeKind, CCompObj* component) = 0;
    /// Whether "&Assume this type for all components" was ticked: the import asks no more.
    virtual bool IsAssumedForAll() const = 0;
    /// The template property set of the shape kind's current choice, held by the dialog;
    /// null when the program has no set of that kind.
    virtual const CModelProps* GetChosenProps(int shapeKind) const = 0;
};

class IDxfImport
{
public:
    /// The "DXF Import Options" dialog, starting on Layers: false on Cancel, else the import
    /// method (0 Layers, 1 Colors, 2 Entities).
    virtual bool AskDxfImportMethod(CWnd* parent, int& method) = 0;
    /// The drawing's shapes gathered by `method`; false for a drawing that cannot be read,
    /// after any message of the reader.
    virtual bool ReadDxfShapes(const char* path, int method, std::vector<TDxfShape>& shapes) = 0;
    /// A "Component Type" dialog for one import; null when none can be made.
    virtual std::unique_ptr<IDxfComponentTypes> CreateDxfComponentTypes(IModelDocument* document,
                                                                        CWnd* parent) = 0;

protected:
    IDxfImport() = default;
    IDxfImport(const IDxfImport&) = default;
    IDxfImport& operator=(const IDxfImport&) = default;
    ~IDxfImport() = default;
};

/// Headless: the options dialog is cancelled and no drawing is read.
template <> IDxfImport& TRegistry<IDxfImport>::Headless();
