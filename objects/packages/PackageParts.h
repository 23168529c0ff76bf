// The shared ground of the package layouts: the fixed table of package materials, the kind name
// of each package type, and the small routines every layout's build uses to make its parts and
// their property sets.
#pragma once

#include "foundation/ObjRefHolder.h"
#include "foundation/TPoint3D.h"

#include "platform/CString.h"

#include <cstdint>

class CArchive;
class CCompObj;
class CGroupObj;
class CModelProps;
class CObjLayout;
class IModelDocument;

/// One row of the package materials table.
struct TPackageMaterial
{
    unsigned int nameId;
    const char* name;
    double conductivity; ///< W/m K
    double density;      ///< kg/m3
    double heatCapacity; ///< J/kg K
};

inline constexpr int kPackageMaterialCount = 15;
/// Rows the layouts name.
enum EPackageMaterial : int
{
    PACKAGE_PLASTIC = 0,
    PACKAGE_FR4 = 2,
    PACKAGE_STANDARD_SOLDER = 5,
    PACKAGE_SILICON = 7,
    PACKAGE_EPOXY = 9,
    PACKAGE_COPPER = 11,
    PACKAGE_AIR = 14,
};
/// The property kinds the layouts make.
inline constexpr int kPackagePropsSolidBlock = 0;
inline constexpr int kPackagePropsPlate = 3;
inline constexpr int kPackagePropsResistor = 21;

/// The conductivity the layouts give air gaps (the table's air row).
inline constexpr double kPackageAirConductivity = 0.026;

/// The row of the index; an index outside the table gives the air row.
const TPackageMaterial& GetPackageMaterialRow(int index);
/// The three values of a row (an index outside the table gives the air row's).
void GetPackageMaterial(int index, double& conductivity, double& density, double& heatCapacity);
/// The string id of a package type's kind name: types 1-5 their own, anything else the
/// two-resistor model's.
unsigned int GetChipTypeNameId(int type);

/// A part made from the set (shared), sized, named, placed with its lower corner at `position`,
/// turned by `quarterTurns` about the global axis `turnAxis` (-1: none), given `flags`, and added
/// to the group: as a generated child to a parametric object, else as a child. A plate set makes
/// a rectangle, any other set a box. Returns the part, which the group holds; null without a
/// group.
CCompObj* AddPackagePart(CObjLayout* layout, CGroupObj* group, CModelProps* props,
                         const TPoint3D& position, const TPoint3D& size, const CString& name,
                         std::uint32_t flags, int turnAxis, int quarterTurns);
/// Replaces `props` by a new set of the kind (document settings applied when a document is
/// given) holding the material row: a solid block takes its conductivity (all axes), density and
/// heat capacity, a plate its conductivity. `conductivity` receives the row's conductivity.
void MakeMaterialProps(CObjLayout* layout, IModelDocument* document, ObjRefHolder<CModelProps>& props,
                       int propsType, int materialIndex, double& conductivity);
/// On a plate set: its thickness, all three conductivities and the emissivity of both sides.
void SetPlateProps(CObjLayout* layout, ObjRefHolder<CModelProps>& props, double thickness,
                   double conductivity, double emissivity);
/// Reads a property set stored as an object (or the null tag) into `props`.
void ReadModelPropsRef(CArchive& ar, ObjRefHolder<CModelProps>& props);
/// A clone of the set; empty for none.
ObjRefHolder<CModelProps> ClonePackageProps(const ObjRefHolder<CModelProps>& props);
/// Both empty, or both sets equal.
bool SamePackageProps(const ObjRefHolder<CModelProps>& a, const ObjRefHolder<CModelProps>& b);
/// The set's conductivity along x: a solid block's or plate's own, else its conductivity
/// accessor's; 0 when it has none.
double PackagePropsConductivity(const CModelProps* props);
