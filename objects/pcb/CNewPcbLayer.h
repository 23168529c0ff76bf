// CNewPcbLayer: one copper layer of a board's stack, uniform (a thickness, a material and a
// copper percentage) or given by artwork, the traces and areas imported from board drawings,
// from which its coverage of a grid cell and its Joule heat are computed.
#pragma once

#include "foundation/TBox2D.h"

#include "platform/CObject.h"
#include "platform/CString.h"

#include <memory>
#include <vector>

class CNewPcbLayerEntity;

/// A row of the layers' material table.
struct TPcbLayerMaterial
{
    unsigned int nameId;
    const char* name;
    double conductivity;
    double density;
    double heatCapacity;
};

/// Row 0 "Copper (Pure)", 1 "Copper (Aluminized)", 2 "Custom"; null outside.
const TPcbLayerMaterial* GetPcbLayerMaterial(int row);

class CNewPcbLayer : public CObject
{
    DECLARE_SERIAL(CNewPcbLayer)

public:
    static constexpr unsigned int kSchema = 7;
    /// Copper resistivity, ohm m.
    static constexpr double kCopperResistivity = 1.68e-8;
    /// Below this many entities the coverage sum runs on the calling thread alone.
    static constexpr int kParallelEntityThreshold = 1024;

    /// The empty form made for reading an archive.
    CNewPcbLayer();
    /// A uniform layer named by the string resource, with the material row's values.
    CNewPcbLayer(unsigned int nameResourceId, int materialRow, double thickness, double coverage);
    /// Every value, the Joule heat and artwork area included; the entities cloned.
    CNewPcbLayer(const CNewPcbLayer& other);
    CNewPcbLayer& operator=(const CNewPcbLayer&) = delete;
    ~CNewPcbLayer() override;

    /// Takes the entity over. Artwork whose coordinates do not fit the clipping's 32-bit range
    /// (about +-2147 m) is refused: false, the entity deleted and `error` naming the layer.
    bool AddEntity(CNewPcbLayerEntity* entity, CString* error = nullptr);
    int GetEntityCount() const { return static_cast<int>(m_entities.size()); }
    CNewPcbLayerEntity* GetEntity(int index) const { return m_entities[index].get(); }
    void RemoveAllEntities();

    /// Artwork flag, name, thickness, material values, coverage, visible, negative, z and
    /// current; the entities, artwork area and Joule heat are not compared.
    bool IsEqual(const CNewPcbLayer& other) const;
    /// Copper percentage of a box of the board plane: the stored coverage for a uniform layer,
    /// a layer without entities or an empty box; otherwise the entities' copper inside the box
    /// over its area (at most 100 %), complemented for a negative layer.
    double GetCoverageInBox(const TBox2D& box) const;
    /// Heat of the layer's current in its traces.
    void UpdateJouleHeat();
    /// Sum of the entities' areas.
    double SumEntityAreas() const;

    /// Schema 7; schemas 0 to 6 are read with the packed traces of 2 to 5.
    void Serialize(CArchive& ar) override;

    int m_nArtwork = 0;
    CString m_strName;
    double m_dThickness = 0.0;
    double m_dConductivity = 0.0;
    double m_dDensity = 0.0;
    double m_dHeatCapacity = 0.0;
    double m_dCoverage = 0.0;
    int m_nVisible = 1;
    int m_nNegative = 0;
    double m_dZ = 0.0;
    double m_dCurrent = 0.0;
    double m_dJouleHeat = 0.0;
    double m_dArtworkArea = 0.0;

private:
    void ReadPackedEntities(CArchive& ar, int schema);

    std::vector<std::unique_ptr<CNewPcbLayerEntity>> m_entities;
};
