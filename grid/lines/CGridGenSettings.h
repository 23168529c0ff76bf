// CGridGenSettings: the parameters of the automatic grid generation of one grid zone (and of
// the model): automatic or manual mode, minimum cell counts, stretch and aspect limits, the
// tolerances with which object faces become grid lines and grids are compared, the per-axis
// line distribution, and the generation type of the grid settings dialog. Stored in archives
// (schemas 0 to 11) and JSON.
#pragma once

#include "model/CObjBase.h"

#include "foundation/IJsonSerializer.h"

/// The automatic line distribution of one axis.
struct TGridAxisDistrib
{
    /// Growth ratio of neighbouring cells.
    double ChangeFactor = 1.2;
    /// Its integer part is the target number of cells of the axis.
    double CellSize = 20.0;
    double ContextSensitivity = 0.5;
    double MaxNumCells = 500.0;

    bool operator==(const TGridAxisDistrib& other) const = default;
};

/// A value per axis; with `Isotropic` set the first one serves all three.
template <class T> struct TGridAxisValues
{
    T Data[3];
    int Isotropic = 1;

    bool operator==(const TGridAxisValues& other) const = default;
    /// Data[0] for every axis when isotropic.
    const T& Get(int axis) const { return Isotropic ? Data[0] : Data[axis]; }
};

class CGridGenSettings : public CObjBase, public IJsonSerializer
{
    DECLARE_SERIAL(CGridGenSettings)

public:
    static constexpr unsigned int kSchema = 11;

    /// All defaults; GrdType 1 (the settings of an "HTC Grid Zone") when `htc` is set.
    explicit CGridGenSettings(bool htc = false);

    /// The defaults, GrdType 0.
    void SetDefaults();
    /// Nothing when `type` is the current GenType. Otherwise an automatic grid of that type:
    /// isotropic distribution whose axis records take the type's cell size and context
    /// sensitivity (0: 10 and 0.75, 1: 20 and 0.5, 2: 50 and 0.25, other: 0 and 0).
    void SetGenType(int type);

    /// Every field equal (the object identity aside).
    bool HasSameValues(const CGridGenSettings& other) const;

    /// The archive form of schema 11; reads schemas 0 to 11 (newer ones as 11). GrdType is
    /// stored but never read back: a loaded record has GrdType 0.
    void Serialize(CArchive& ar) override;
    /// Reads the form of `schema` (all ones: the current one) with the archive's own schema
    /// left alone: for records stored in place, without a class tag.
    void SerializeLoad(CArchive& ar, unsigned int schema);

    /// Takes members of the right number kind only; a missing or mistyped member leaves its
    /// field unchanged.
    bool FromJson(const nlohmann::json& value) override;
    void ToJson(nlohmann::json& value) const override;

    int MinCellsInChannels = 1;
    int MinCellsInSolids = 1;
    double MaxStretchRatio = 5.0;
    int IsDefaultMaxStretchRatio = 1;
    double MaxAspectRatio = 100.0;
    int IsDefaultMaxAspectRatio = 1;
    TGridAxisValues<TGridAxisDistrib> NodesDistrib;
    /// Approximation tolerance per axis; all three 0: close anchor lines are never merged.
    TGridAxisValues<double> ATolerance{{1e-6, 1e-6, 1e-6}};
    /// Grid threshold per axis, a fraction of the grid's extent on that axis.
    TGridAxisValues<double> ETolerance{{0.001, 0.001, 0.001}};
    int PreserveChannels = 1;
    int MinGCSRecalc = 1;
    /// The generation type of the settings dialog (0..2); 3 for records of schemas below 5.
    int GenType = 1;
    /// 1 for the grid of an "HTC Grid Zone".
    int GrdType = 0;
    /// 1: generation places the lines; 0: the user's editable lines stay.
    int AutomaticGrid = 1;
};
