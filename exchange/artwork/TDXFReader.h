// TDXFReader: the program's own line-based reader of DXF drawings for the Import DXF file
// command. It reads the pairs of group-code and value lines and returns one named box per
// layer, per layer colour or per entity, which the command turns into plates and blocks. It
// shows nothing: a format fault's message is returned for the caller to show.
#pragma once

#include <fstream>
#include <string>
#include <vector>

/// How the drawing's shapes are gathered into boxes.
enum EDXFImportMethod : int
{
    kDXFByLayers = 0,
    kDXFByColors = 1,
    kDXFByEntities = 2,
};

/// One box of the reader's result, in drawing units.
struct TDXFBox
{
    static constexpr double kEmptyMin = 2147483647.0;
    static constexpr double kEmptyMax = -2147483648.0;

    /// The layer's name, "COLOR #" and the colour, or the entity's type name.
    std::string name;
    /// The layer's colour index; -1 when its entry gives none.
    int colour = -1;
    double xmin = kEmptyMin, ymin = kEmptyMin, zmin = kEmptyMin;
    double xmax = kEmptyMax, ymax = kEmptyMax, zmax = kEmptyMax;

    bool IsEmpty() const { return xmin >= kEmptyMin || xmax <= kEmptyMax; }
    void MakeEmpty();
    /// Grows the box to take in another's corners.
    void Merge(const TDXFBox& other);
};

class TDXFReader
{
public:
    /// Longest value token kept, and longest box name.
    static constexpr size_t kMaxValue = 512;
    static constexpr size_t kMaxName = 254;

    /// Reads the drawing's boxes by `method` into `boxes`. False when the file does not open,
    /// ends before "EOF", or breaks the format; the message of a format fault (if any) is then
    /// in GetMessage. The file is closed afterwards either way.
    bool ReadDXFBoxes(const char* path, int method, std::vector<TDXFBox>& boxes);

    /// The format message of the last failed read; empty when there was none.
    const std::string& GetMessage() const { return m_message; }

    /// Reads the next pair: a group code line and its value line (the whole line, trailing CR
    /// and blanks trimmed). A code that is no number is passed over once; false, the file
    /// closed, when the pair cannot be read.
    bool ReadPair();
    int GetCode() const { return m_code; }
    const std::string& GetValue() const { return m_value; }

private:
    struct TRecord
    {
        std::string type;
        std::string layer;
        TDXFBox box;
    };

    bool Run(int method);
    void StartEntity();
    void IncludePoint();
    void SetCircleBox();
    void SetArcBox();
    /// Passes over the pairs of handles, owners and subclass markers that newer drawings put
    /// after an entry's or entity's group 0.
    bool SkipHandles();
    double Number() const;
    bool Fail(const std::string& message);

    std::ifstream m_file;
    int m_code = -1;
    std::string m_value;
    int m_line = 0;
    int m_method = kDXFByLayers;
    int m_section = 0;
    int m_table = 0;
    int m_declared = 0;
    std::vector<TDXFBox> m_layers;
    std::vector<TRecord> m_records;
    int m_kind = 0;
    double m_x = 0.0, m_y = 0.0, m_z = 0.0;
    bool m_hasX = false, m_hasY = false, m_hasZ = false;
    double m_thickness = 0.0;
    double m_radius = 0.0;
    double m_startAngle = 0.0, m_endAngle = 0.0;
    double m_extrusion[3] = {0.0, 0.0, 1.0};
    double m_elevation = 0.0;
    bool m_inOwnAxes = false;
    /// The current entity's points belong to no box (a text, a shape, an unknown kind).
    bool m_ignorePoints = false;
    bool m_extentsNext = false;
    double m_extentsMin[3] = {0.0, 0.0, 0.0};
    std::string m_message;
};
