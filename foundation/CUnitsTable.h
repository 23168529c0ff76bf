// CUnitsTable: the program's table of physical quantities and their display units. Values
// are held in SI everywhere; this table turns them into the unit the user chose for their
// quantity and back, supplies the built-in quantities and units, and persists itself: in full
// in the profile (shared by the modeller and the viewer) and, as the selected unit of every
// quantity, inside each project file.
#pragma once

#include "foundation/Array.h"
#include "foundation/TPoint2D.h"
#include "foundation/TPoint3D.h"
#include "foundation/TQuantityDef.h"
#include "foundation/TUnitDef.h"
#include "platform/CObject.h"
#include "platform/CString.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

class CArchive;
class CProfileStore;

class CUnitsTable : public CObject
{
    DECLARE_SERIAL(CUnitsTable)

public:
    /// Layout version and contents stamp of the built-in table. A stored table with other
    /// values is replaced by the built-in one when the program starts.
    static constexpr std::int32_t kCurrentVersion = 5;
    static constexpr std::int32_t kCurrentStamp = 0x20180418;
    /// Number of built-in quantities (indexes 0 .. 34).
    static constexpr int kBuiltInQuantityCount = 35;

    /// A table of version 0 and stamp 0 holding only "Dimensionless"; SetDefaults fills it.
    CUnitsTable();
    ~CUnitsTable() override;

    std::int32_t GetVersion() const { return m_version; }
    std::int32_t GetStamp() const { return m_stamp; }
    /// True for the built-in version and stamp.
    bool IsCurrentVersion() const;

    /// Number of quantities after "Dimensionless": valid quantity indexes are -1 .. count - 1.
    int GetQuantityCount() const { return m_quantities.GetCount() - 1; }
    /// The quantity of index `q` (-1 is "Dimensionless"); null outside the table.
    TQuantityDef* GetQuantity(int q);
    const TQuantityDef* GetQuantity(int q) const;

    /// Replaces every quantity but "Dimensionless" by the built-in ones (first unit selected)
    /// and sets the current version and stamp.
    void SetDefaults();
    /// Appends the quantity and takes it over (a null quantity is ignored).
    void AddQuantity(std::unique_ptr<TQuantityDef> quantity);
    /// The first quantity after "Dimensionless" whose selected unit is named exactly `text`,
    /// where an "_" in the text stands for a blank (so unit names can travel as one word);
    /// null when none.
    TQuantityDef* FindQuantityBySelectedUnit(const CString& text);
    /// Selects the first unit of every quantity but "Dimensionless".
    void ResetSelections();
    /// Adds to a loaded table what the built-in one has beyond it: to each stored quantity of
    /// a built-in index, the built-in units that no stored unit matches in factor and offset
    /// (within 1e-6, names not compared); then the built-in quantities from index
    /// `storedCount` on. Quantities beyond the built-in ones are left as they are.
    void MergeDefaults(int storedCount);

    // Conversions of values of quantity `q`. `isDelta` marks a difference of two values
    // (a temperature rise), to which no offset applies. A quantity index outside the table,
    // or a quantity without a selected unit, converts values unchanged.

    /// An SI value in the selected unit of `q`.
    double ToDisplay(int q, double value, bool isDelta) const;
    /// A value shown in the selected unit of `q`, in SI.
    double FromDisplay(int q, double value, bool isDelta) const;
    /// An SI value in unit `unit` of `q`; an index naming no unit means the selected unit.
    double ToUnit(int q, int unit, double value, bool isDelta) const;
    /// A value shown in unit `unit` of `q`, in SI; same rule for the index.
    double FromUnit(int q, int unit, double value, bool isDelta) const;

    /// The values of `from` in the selected unit of `q`, into the same number of leading
    /// places of `to` (which may be `from` itself). Throws std::length_error when `to` is
    /// shorter than `from`.
    void ToDisplay(int q, std::span<const double> from, std::span<double> to, bool isDelta) const;
    /// The values of `from`, shown in the selected unit of `q`, in SI; as ToDisplay.
    void FromDisplay(int q, std::span<const double> from, std::span<double> to, bool isDelta) const;
    /// Each coordinate of a point as a value of `q`, offsets applied.
    TPoint2D ToDisplay(int q, const TPoint2D& point) const;
    TPoint3D ToDisplay(int q, const TPoint3D& point) const;
    TPoint3D FromDisplay(int q, const TPoint3D& point) const;

    /// Archive form: version, stamp, quantity count n (without "Dimensionless"), then the n
    /// quantities. Loading reads a new table in place of the old one and merges the built-in
    /// units into it (MergeDefaults); when it fails the old table is left as it was.
    void Serialize(CArchive& ar) override;
    /// Project-file form of the user's choices: version, stamp, n, and the selected unit of
    /// each of the n quantities. Loading selects, in each quantity, the unit of the stored
    /// unit's name, adding a copy of the stored unit when the quantity has none of that name,
    /// so that a project brings its units along. Choices stored for another table version,
    /// or for quantities this table lacks, are dropped.
    void SerializeSelection(CArchive& ar);

private:
    /// The selected unit of `q`; null when `q` or its selection names none.
    const TUnitDef* GetSelectedUnit(int q) const;
    /// Unit `unit` of `q`, or the selected one when the index names no unit.
    const TUnitDef* GetUnitOrSelected(int q, int unit) const;
    /// Deletes every quantity from item `first` on.
    static void DeleteQuantities(Array<TQuantityDef*>& quantities, int first);
    /// Replaces every quantity but "Dimensionless" by `built`, taking them over. When room for
    /// them cannot be had, `built` is deleted and the table is left as it was.
    void TakeQuantities(Array<TQuantityDef*>& built);

    std::int32_t m_version = 0;
    std::int32_t m_stamp = 0;
    /// Owned quantities; item 0 is "Dimensionless", quantity index q lives at item q + 1.
    Array<TQuantityDef*> m_quantities;
};

// The table in the profile. Both programs keep it in the modeller's store, in the form the
// profile's object values have: the class tag of CUnitsTable, then the table's archive form.

inline constexpr const char* kUnitsTableSection = "Units Table";
inline constexpr const char* kUnitsTableEntry = "DataNew";
/// The entry of older modeller versions, read by the modeller when "DataNew" gives nothing.
inline constexpr const char* kUnitsTableOldEntry = "Data";
/// The program whose profile store holds the shared table.
inline constexpr const char* kUnitsTableProgram = "Sorvik";

/// The table stored in `entry` of `section` (merged with the built-in units); null when the
/// value is absent, holds something else or cannot be read.
std::unique_ptr<CUnitsTable> GetProfileUnitsTable(const CProfileStore& store, const char* section,
                                                  const char* entry);
/// Stores the table in `entry` of `section`; false when it could not be written (the stored
/// value is then left as it was).
[[nodiscard]] bool WriteProfileUnitsTable(CProfileStore& store, const char* section,
                                          const char* entry, const CUnitsTable& table);

/// The table to use at start: the stored one when it is of the current version, otherwise
/// the built-in table. The modeller (`withOldEntry`) also tries the older entry when
/// "DataNew" gives nothing. Returns whether the stored table was kept.
bool LoadUnitsTable(const CProfileStore& store, bool withOldEntry,
                    std::unique_ptr<CUnitsTable>& table);
/// Stores the table in "DataNew"; false when it could not be written.
[[nodiscard]] bool SaveUnitsTable(CProfileStore& store, const CUnitsTable& table);

/// The viewer's load and save: the modeller's store, opened by its program name below
/// `configFolder` (the default configuration folder when empty) for the one access, and
/// "DataNew" only.
bool LoadSharedUnitsTable(std::unique_ptr<CUnitsTable>& table,
                          const std::filesystem::path& configFolder = {});
[[nodiscard]] bool SaveSharedUnitsTable(const CUnitsTable& table,
                                        const std::filesystem::path& configFolder = {});
