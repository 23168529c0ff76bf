// CNewPcbBoardGrp: the board group, first child of every PCB object. It holds the board block
// (the solid component that stands for the board) and the board's thermal description: how
// its conductivity is had (conduction mode), the dielectric, the resulting board values, a
// via array spread over the board and the vias imported from artwork. From its PCB object's
// layers it averages the board's effective conductivity, density and heat capacity into the
// board block's solid-block props. It shares the PCB object's identifier.
#pragma once

#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"

#include "foundation/ObjRefHolder.h"

#include <vector>

class CNewPcbBoard;
class CProps_SBL;
class CProps_THV;

/// A via taken from artwork: its centre and diameter, metres in the board frame.
struct ImportedVia
{
    double x = 0.0;
    double y = 0.0;
    double diameter = 1.0;
};

class CNewPcbBoardGrp : public CGroupObj
{
    DECLARE_SERIAL(CNewPcbBoardGrp)

public:
    static constexpr unsigned int kSchema = 3;
    /// 0 layers and imported vias, 1 layers and via array, 2 layers only, 3 entered by hand.
    static constexpr int kModeLayersImportedVias = 0;
    static constexpr int kModeLayersVias = 1;
    static constexpr int kModeLayers = 2;
    static constexpr int kModeManual = 3;
    static constexpr int kDefaultViaCount = 10000;

    /// With its board block (a solid box 0.2 x 0.4 x 0.0016 m named "Board"); `withBlock`
    /// false gives the empty form an archive fills.
    explicit CNewPcbBoardGrp(bool withBlock);
    /// The empty form made for reading an archive.
    CNewPcbBoardGrp();
    /// The group part (children cloned), every value, a clone of the via props, the vias.
    CNewPcbBoardGrp(const CNewPcbBoardGrp& other);
    ~CNewPcbBoardGrp() override;

    CNodeObj* Clone() const override;
    CNewPcbBoardGrp* AsNewPcbBoardGrp() override { return this; }
    const CNewPcbBoardGrp* AsNewPcbBoardGrp() const override { return this; }

    /// The extent of the contents seen from the board block's placement.
    TPoint3D GetSize() const override;
    /// Resizes a lone board block (in its own axes) and the group's grid; a new thickness
    /// updates the PCB object's thermal vias.
    void SetSize(const TPoint3D& size) override;
    bool IsSelectable() const override { return true; }
    bool IsPlanar() const override { return false; }
    bool HasPropertiesDialog() const override;
    int EditProperties(IModelDocument* document, CWnd* parent) override;
    CDialog* CreatePropertiesDialog(IModelDocument* document, CWnd* parent) override;

    void GetDielectricProps(double& k, double& density, double& heatCapacity) const;
    /// Stores the dielectric and recomputes the effective values.
    void SetDielectricProps(double k, double density, double heatCapacity);
    /// The board values; the initial temperature is the board block's, -1 without its props.
    void GetBoardProps(double (&k)[3], double (&densityHeatTemp)[3]) const;
    /// Conductivity in-plane (x, y) and through the board (z), density and heat capacity
    /// into the board values' conductivities and into the board block's props.
    void SetBoardProps(double kInPlane, double kThrough, double density, double heatCapacity);
    /// The solid-block props of the board block; null when it has none.
    CProps_SBL* GetBoardBlockProps() const;
    /// Whether the PCB object above has a layer with artwork.
    bool HasArtworkLayer() const;
    void SetBoardShape(int shape);
    /// The layer average of the board's values, then the via array in mode 1.
    void UpdateEffectiveProps();
    /// Takes over the values, placement and parts of an old board component.
    void CopyFromOldBoard(const CNewPcbBoard* old);
    bool IsEqual(const CNewPcbBoardGrp& other) const;

    CProps_THV* GetViaProps() const { return m_viaProps.Get(); }
    const std::vector<ImportedVia>& GetImportedVias() const { return m_importedVias; }
    std::vector<ImportedVia>& GetImportedVias() { return m_importedVias; }

    /// Schema 3; schemas 0 to 2 are read too.
    void Serialize(CArchive& ar) override;

    int m_nConductionMode = kModeLayersVias;
    double m_dDielectricK = 0.3;
    double m_dDielectricDensity = 1200.0;
    double m_dDielectricHeatCapacity = 880.0;
    double m_dBoardK[3] = {0.3, 0.3, 0.3};
    double m_dBoardDensity = 1200.0;
    double m_dBoardHeatCapacity = 880.0;
    int m_nBoardShape = 0;

private:
    ObjRefHolder<CProps_THV> m_viaProps;
    std::vector<ImportedVia> m_importedVias;
};

/// The board component of projects before board groups: still read, and turned into a board
/// group after loading.
class CNewPcbBoard : public CCompObj
{
    DECLARE_SERIAL(CNewPcbBoard)

public:
    static constexpr unsigned int kSchema = 3;

    CNewPcbBoard() = default;
    CNewPcbBoard(const CNewPcbBoard& other) = default;

    CNodeObj* Clone() const override;
    void SetSize(const TPoint3D& size) override;
    bool HasPropertiesDialog() const override;
    int EditProperties(IModelDocument* document, CWnd* parent) override;
    CDialog* CreatePropertiesDialog(IModelDocument* document, CWnd* parent) override;
    void Serialize(CArchive& ar) override;

    /// Old numbering: one less than the board group's after schema 0 to 2 reading added one.
    int m_nConductionMode = 0;
    double m_dDielectricK = 0.0;
    double m_dDielectricDensity = 1200.0;
    double m_dDielectricHeatCapacity = 880.0;
    double m_dBoardK[3] = {0.0, 0.0, 0.0};
    double m_dBoardDensity = 1200.0;
    double m_dBoardHeatCapacity = 880.0;
};
