// CCompactModel: a package's make-up as a list of boxes for the resistor-network solver, the run
// of that solver ("input.sb" written, "rnetcalc" started in the program's private folder,
// "resistance.dat" read back) and the two junction resistances it answered, with a flag saying
// whether they come from a run or from the user. The box list is working data; only the
// resistances and the flag are copied, compared and stored.
#pragma once

#include "foundation/TPoint3D.h"

#include "platform/CObject.h"
#include "platform/CString.h"

#include <string>
#include <vector>

class CArchive;
struct TProcessStart;

/// One box of the make-up, in the order it is written.
struct TCompactBox
{
    /// 0 a volume block; 1, 2, 3 a layer whose normal is the x, y or z axis.
    int kind = 0;
    TPoint3D corner;
    TPoint3D size;
    TPoint3D conductivity; ///< W/m K along x, y, z
    double powerShare = 0.0;
};

/// Where the solver program lies and where it runs.
struct TCompactRunSetup
{
    /// The program file: "rnetcalc" in the program's folder, or the test override's.
    CString program;
    /// The private folder with a trailing separator; empty when the program has none.
    CString workFolder;
    /// A run that has not ended after this long is ended and counts as failed.
    int timeLimitMs = 0;
};

class CCompactModel : public CObject
{
    DECLARE_SERIAL(CCompactModel)

public:
    static constexpr unsigned int kSchema = 0;
    /// The name of the program in the program folder.
    static constexpr const char* kProgramName = "rnetcalc";
    static constexpr const char* kInputName = "input.sb";
    static constexpr const char* kOutputName = "resistance.dat";
    /// The solver's log beside its files.
    static constexpr const char* kLogName = "rnetcalc.log";
    /// The environment variable that names another solver program; for tests only.
    static constexpr const char* kProgramOverride = "SORVIK_RNETCALC_PROGRAM";
    /// A generous limit for one run: a package takes seconds.
    static constexpr int kDefaultTimeLimitMs = 600000;

    CCompactModel() = default;
    /// The results only (flag and both resistances), not the box list.
    CCompactModel(const CCompactModel& other);
    CCompactModel& operator=(const CCompactModel& other);
    ~CCompactModel() override = default;

    /// Appends a box; the flag is cleared.
    void AddBox(const TPoint3D& corner, const TPoint3D& size, const TPoint3D& conductivity,
                int kind, double powerShare);
    /// The same with one conductivity on every axis.
    void AddBoxIso(const TPoint3D& corner, const TPoint3D& size, double conductivity, int kind,
                   double powerShare);
    const std::vector<TCompactBox>& GetBoxes() const { return m_boxes; }

    /// Writes the box list, runs the solver on it (waiting behind the registered progress
    /// dialog, which the user may stop) and reads its answer: R junction-board and
    /// R junction-case then hold the answer and the flag is set. Any failure (no private folder,
    /// the list not written, the program not started, a non-zero exit, no or a damaged answer,
    /// a value that is not finite and positive, the time limit passed, the user's stop) answers
    /// false with `message` telling why: the earlier resistances stay and the flag is clear.
    /// The box list is emptied either way.
    [[nodiscard]] bool RunSolver(int variant, int heatSink, int convection, CString& message);
    /// RunSolver with an explicit setup (the program, the folder, the time limit).
    [[nodiscard]] bool RunSolver(const TCompactRunSetup& setup, int variant, int heatSink,
                                 int convection, CString& message);
    /// Writes the box list to the file and empties the list (also when the file could not be
    /// written); nothing for an empty path. False when the file could not be written.
    bool WriteInput(const CString& path);
    /// The set values and the flag.
    void SetResults(double junctionBoard, double junctionCase);
    /// The flag and both resistances of the other, not its box list.
    void CopyResults(const CCompactModel& other);
    /// Both resistances exactly equal and the same flag.
    bool IsEqual(const CCompactModel& other) const;

    /// The flag (one byte; any non-zero byte reads as 1), R junction-board, R junction-case.
    void Serialize(CArchive& ar) override;

    bool IsValid() const { return m_valid != 0; }
    void SetValid(bool valid) { m_valid = valid ? 1 : 0; }
    double GetJunctionBoard() const { return m_junctionBoard; }
    double GetJunctionCase() const { return m_junctionCase; }

    /// The text of "input.sb" for the boxes: the count, then twelve lines a box, CR LF ends,
    /// "%g" numbers.
    static std::string FormatInput(const std::vector<TCompactBox>& boxes);
    /// The top-heat value of the cooling switches.
    static int TopHeatValue(int heatSink, int convection);
    /// The start of a run: the program, one argument a token, the private folder as the
    /// program's folder, its log beside.
    static TProcessStart MakeStart(const TCompactRunSetup& setup, int variant, int heatSink,
                                   int convection);
    /// "rnetcalc" in the program's folder (or the override), the private folder, the default
    /// limit.
    static TCompactRunSetup GetDefaultRunSetup();

private:
    std::vector<TCompactBox> m_boxes;
    int m_valid = 0;
    double m_junctionCase = 1.0;
    double m_junctionBoard = 1.0;
};
