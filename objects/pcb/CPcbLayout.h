// CPcbLayout: the parameters of the older parametric PCB object: a rectangular board with
// rectangular cut-outs and its material, and the placed components referring to component
// types. Its build makes the groups "Board" and "Components" of the object's parts.
#pragma once

#include "objects/pcb/CPcbBoard.h"
#include "objects/pcb/CPcbCompInstance.h"

#include "model/parametric/CObjLayout.h"

#include <memory>
#include <vector>

class CPcbCompsContainer;

class CPcbLayout : public CObjLayout
{
    DECLARE_SERIAL(CPcbLayout)

public:
    static constexpr unsigned int kSchema = 2;
    /// The side of the default square board, m.
    static constexpr double kDefaultBoardSize = 0.1;

    /// No board and no placements until the defaults are set.
    CPcbLayout();
    ~CPcbLayout() override;

    CObjLayout* Clone() const override;
    /// A new default board of 0.1 m and no placements; the document is not consulted.
    void SetDefaults(IModelDocument* document) override;
    void Build(CParametricObj* owner) override;
    /// True when the threshold exceeds the board's largest corner coordinate or thickness, or
    /// the largest box corner of a radiating component type placed on it.
    bool IsSmallRadiatingBody(const double* threshold) const override;
    /// Radiation off for the board and for every type that the same tests find small.
    void SwitchOffSmallBodyRadiation(const double* threshold) override;
    bool GetMinSize(double& /*x*/, double& /*y*/, double& /*z*/) const override { return false; }
    bool IsAxisResizable(int /*axis*/) const override { return false; }
    bool IsEqual(const CObjLayout& /*other*/) const override { return true; }

    /// Binds every placement's type to the project's types (CPcbCompInstance::MergeCompType).
    void MergeCompTypes(CPcbCompsContainer& container);

    /// Schema 2: the class tag of CObjLayout, the board, the placement count (32 bits) and
    /// each placement; schemas 0 and 1 have no tag. A placement read without its type is
    /// dropped and told in the session log.
    void Serialize(CArchive& ar) override;

    std::unique_ptr<CPcbBoard> Board;
    std::vector<std::unique_ptr<CPcbCompInstance>> Placements;

private:
    CPcbLayout(const CPcbLayout& other);
};
