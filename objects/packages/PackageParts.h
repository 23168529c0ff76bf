// The shared ground of the package layouts: the fixed table of package materials, the kind name
// of each package type, and the small routines every layout's build uses to make its parts and
// their property sets.
#pragma once

#include "model/props/CDependentPropImpl.h"
#include "model/props/CDependentPropObjImpl.h"

#include "foundation/ObjRefHolder.h"
#include "foundation/TPoint3D.h"

#include "platform/CString.h"

#include <cstdint>
#include <vector>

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

/// String ids of the names of generated package parts.
inline constexpr unsigned int kPartMoldId = 4962;
inline constexpr unsigned int kPartDieId = 4963;
inline constexpr unsigned int kPartPaddleId = 4968;
inline constexpr unsigned int kPartLeadUpId = 5012;
inline constexpr unsigned int kPartLeadDownId = 5013;
inline constexpr unsigned int kPartLeadframeId = 5024;
inline constexpr unsigned int kPartAttachId = 5032;
inline constexpr unsigned int kPartSeatingPlaneId = 5049;
/// The share of lead metal in the leadframe plane of the DIP and QFP packages.
inline constexpr double kLeadframeMetalShare = 0.45;

/// The surface of a new package body, and the emissivity of the thin layers the builds make.
inline constexpr double kPackageMoldEmissivity = 0.9;
inline constexpr double kPackageMoldInitialTemperature = 293.15;
inline constexpr double kPackagePlateEmissivity = 0.9;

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

/// One part of a package's make-up: what the detailed build makes of it and the box the
/// compact model takes in its place.
struct TPackagePart
{
    CString name;
    ObjRefHolder<CModelProps> props; ///< shared by the part
    TPoint3D corner;
    TPoint3D size;
    TPoint3D conductivity; ///< the compact box's, W/m K along x, y, z
    int kind = 0;          ///< the compact box's kind (0 solid, 3 thin layer)
    double powerShare = 0.0;
};

/// The string of the id, or the fallback when the table has none.
CString PackagePartName(unsigned int id, const char* fallback);
/// A solid block set of the material row (document settings applied when given).
ObjRefHolder<CModelProps> MakePackageMaterialSet(IModelDocument* document, int row);
/// A clone of the set with its three conductivities replaced (a set that is no solid block
/// keeps its own).
ObjRefHolder<CModelProps> ClonePackagePropsWithConductivity(const ObjRefHolder<CModelProps>& props,
                                                            double x, double y, double z);
/// A new plate set of the thickness, conductivity and emissivity (both sides), with the
/// document's settings when given.
ObjRefHolder<CModelProps> MakePackagePlate(IModelDocument* document, double thickness,
                                           double conductivity, double emissivity);
/// The three conductivities of a solid block or plate set; zeros for other sets.
TPoint3D PackagePropsConductivities(const CModelProps* props);
/// The independent value of a solid set's conductivity table (the die's stored value); the
/// x conductivity of other sets.
double PackagePropsConductivityValue(const CModelProps* props);
/// A solid block set's conductivity: its value and all three components.
void SetPackageSolidConductivity(const ObjRefHolder<CModelProps>& props, double conductivity);
/// A solid set's emissivity and initial temperature.
void SetPackageSurface(const ObjRefHolder<CModelProps>& props, double emissivity,
                       double initialTemperature);

/// The die values of the older package forms, stored as plain values before the sets were.
struct TOldDieValues
{
    CDependentPropImpl conductivity;
    CDependentPropImpl power;
    CDependentPropObjImpl bound;
    bool boundInForce = false;
};
/// Reads the die's conductivity and power (two dependent values).
void ReadOldDieValues(CArchive& ar, TOldDieValues& die);
/// Reads what ends an older form: a property set read and dropped, then (schema 1) the power
/// bound to nodes and its flag; schema 0 takes both from the power.
void ReadOldPowerBinding(CArchive& ar, unsigned int schema, TOldDieValues& die);
/// Puts the older form's die values into the die set: its conductivity and its heat source's
/// powers; a bound power in force sets the source's mode 2.
void ApplyOldDieValues(const TOldDieValues& die, const ObjRefHolder<CModelProps>& dieProps);
/// Whether a body of this largest extent is below the threshold while its set radiates and
/// conducts (the test before its radiation is switched off).
bool IsSmallPackageBody(const CModelProps* body, double largestExtent, const double* threshold);
/// An int32 of the archive.
std::int32_t ReadPackageInt(CArchive& ar);
