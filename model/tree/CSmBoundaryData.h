// CSmBoundaryData: the data a submodel needs at its boundary from the results of the larger
// model it was cut from: the grid coordinates of the boundary region along the three axes and
// an opaque block that only the solver reads. The submodel's enclosure holds it; the solver
// input writer writes it into a file of its own ("SBDB" form). Its box fixes the size of the
// submodel's enclosure.
#pragma once

#include "model/CObjBase.h"

#include "foundation/Array.h"
#include "foundation/TBox3D.h"

#include <cstdint>

class CSmBoundaryData : public CObjBase
{
    DECLARE_SERIAL(CSmBoundaryData)

public:
    CSmBoundaryData() = default;

    /// Grid coordinates along axis 0..2 (x, y, z), ascending.
    Array<float>& GetCoordinates(int axis) { return m_coordinates[axis]; }
    const Array<float>& GetCoordinates(int axis) const { return m_coordinates[axis]; }
    /// The boundary block, kept and written unchanged.
    Array<std::uint8_t>& GetData() { return m_data; }
    const Array<std::uint8_t>& GetData() const { return m_data; }

    /// From the first to the last coordinate of each axis, widened to double. An empty box when
    /// an axis has no coordinate (never so for an object read from a file).
    void GetBox(TBox3D& box) const;

    /// Writes the form alone (no class tag) into a new file at `path`, through a temporary file
    /// in the same folder that replaces the old one only when complete. True without writing
    /// for a null path; false on any failure, the old file then unchanged.
    [[nodiscard]] bool WriteBlockFile(const char* path) const;

    /// "SBDB", version 2, the three coordinate lists (count, then 4-byte floats by their bit
    /// patterns) and the block (count, then bytes). Reading refuses, with badSchema, another
    /// magic, a version above 2, a coordinate count below 1 and any count that is negative or
    /// more than the rest of the data holds. Storing refuses an empty coordinate list
    /// (genericException), which could not be read back.
    void Serialize(CArchive& ar) override;

private:
    Array<float> m_coordinates[3];
    Array<std::uint8_t> m_data;
};

/// A 32-bit count and that many bytes, appended to `bytes`. A negative count or one beyond the
/// rest of the data raises CArchiveException::badSchema before anything is reserved.
void ReadByteArray(CArchive& ar, Array<std::uint8_t>& bytes);
