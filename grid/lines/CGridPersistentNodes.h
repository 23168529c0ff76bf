// CGridPersistentNodes: the coordinates of the user's grid lines of one axis as project files
// stored them before the lines lived in the object grids of the model tree.
#pragma once

#include "model/CObjBase.h"

#include <vector>

class CGridPersistentNodes : public CObjBase
{
    DECLARE_SERIAL(CGridPersistentNodes)

public:
    static constexpr unsigned int kSchema = 1;

    CGridPersistentNodes() = default;
    explicit CGridPersistentNodes(std::vector<double> coordinates)
        : m_coordinates(std::move(coordinates))
    {
    }

    const std::vector<double>& GetCoordinates() const { return m_coordinates; }

    /// Schema 1: count (int32) and the coordinates. Schema 0 has a leading byte and a line
    /// kind (int32) after each coordinate; only the user's (editable) lines are kept.
    void Serialize(CArchive& ar) override;

private:
    std::vector<double> m_coordinates;
};
