// The IDF model loader's plain interface: what a loaded IDF 3.0 board and component library
// hold, in metres and degrees, and the loader that reads them. The modeller finds the loader's
// factory by name in the library "libVelmar.so"; this header gives both sides the types.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#define VELMAR_API extern "C" __attribute__((visibility("default")))

struct TIdfPoint
{
    double x = 0.0;
    double y = 0.0;
};

enum class EIdfSegmentKind
{
    Line,
    Arc,
    Circle
};

/// One segment of a loop: a line or an arc from start to end (the arc's included angle in
/// degrees, positive counter-clockwise), or a full circle about a centre.
struct TIdfSegment
{
    EIdfSegmentKind kind = EIdfSegmentKind::Line;
    TIdfPoint start;
    TIdfPoint end;
    double angle = 0.0;
    TIdfPoint center;
    double radius = 0.0;
};

struct TIdfLoop
{
    std::vector<TIdfSegment> segments;
};

/// A closed outline extruded from its bottom to its top height, with the loops cut out of it
/// and, for a library part, the thermal values of its body (0 when the file gives none).
struct TIdfOutline
{
    double topHeight = 0.0;
    double bottomHeight = 0.0;
    TIdfLoop loop;
    std::vector<TIdfLoop> cutouts;
    double conductivity = 0.0; ///< W/(m K)
    double thetaJB = 0.0;      ///< junction to board, K/W
    double thetaJC = 0.0;      ///< junction to case, K/W
};

/// Hole kinds by the file's hole type.
inline constexpr int kIdfHoleOther = 0;
inline constexpr int kIdfHolePin = 1;
inline constexpr int kIdfHoleVia = 2;
inline constexpr int kIdfHoleMounting = 3;
inline constexpr int kIdfHoleTool = 4;

struct TIdfHole
{
    TIdfPoint position;
    double diameter = 0.0;
    int holeType = kIdfHoleOther;
};

inline constexpr int kIdfSideTop = 0;
inline constexpr int kIdfSideBottom = 1;

/// One component of a board's placement section.
struct TIdfComponent
{
    std::string packageName;
    std::string partNumber;
    std::string refDes;
    TIdfPoint position;
    double mountOffset = 0.0;
    double rotation = 0.0; ///< degrees, counter-clockwise seen from the top
    int side = kIdfSideTop;
    bool placed = true;
};

struct TIdfBoard
{
    std::string name;
    /// The board outline first; its height is the board's thickness above z = 0.
    std::vector<TIdfOutline> outlines;
    std::vector<TIdfHole> holes;
    std::vector<TIdfComponent> components;
};

struct TIdfLibraryPart
{
    std::string packageName;
    std::string partNumber;
    std::vector<TIdfOutline> outlines;
    double power = 0.0; ///< microwatts
};

struct TIdfLibrary
{
    std::vector<TIdfLibraryPart> parts;
};

/// Why a file could not be loaded: the file, the line (1 up) and what was wrong there.
class __attribute__((visibility("default"))) CIdfError : public std::runtime_error
{
public:
    CIdfError(const std::string& file, int line, const std::string& message)
        : std::runtime_error(file + ":" + std::to_string(line) + ": " + message), m_file(file),
          m_line(line), m_message(message)
    {
    }
    const std::string& GetFile() const { return m_file; }
    int GetLine() const { return m_line; }
    const std::string& GetMessage() const { return m_message; }

private:
    std::string m_file;
    int m_line = 0;
    std::string m_message;
};

/// Told how much of a file has been read, 0 to 1.
class IIdfProgress
{
public:
    virtual void OnProgress(double fraction) = 0;

protected:
    ~IIdfProgress() = default;
};

class IIdfModelLoader
{
public:
    virtual ~IIdfModelLoader() = default;
    /// Reads an IDF 3.0 board (or panel) file; throws CIdfError.
    virtual TIdfBoard LoadBoard(const std::string& path, IIdfProgress* progress) = 0;
    /// Reads an IDF 3.0 component library file; throws CIdfError.
    virtual TIdfLibrary LoadLibrary(const std::string& path, IIdfProgress* progress) = 0;
};

/// The library's one entry: a new loader, deleted by the caller.
using VelmarCreateLoaderFn = IIdfModelLoader* (*)();
inline constexpr const char* kVelmarCreateLoader = "VelmarCreateLoader";
inline constexpr const char* kVelmarLibrary = "libVelmar.so";
