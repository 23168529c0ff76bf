// What the board editor's pages and dialogs share: their messages, the Length quantity and
// the captions that show a unit name.
#pragma once

inline constexpr int kPcbUnitLength = 9;
inline constexpr int kPcbUnitPower = 14;
inline constexpr int kPcbUnitConductivity = 20;
inline constexpr unsigned int kPcbConductivityId = 4322;
inline constexpr unsigned int kPcbValidNameId = 4316;
inline constexpr unsigned int kPcbThicknessId = 4323;
inline constexpr unsigned int kPcbXMaxId = 4324;
inline constexpr unsigned int kPcbYMaxId = 4325;
inline constexpr unsigned int kPcbNumberId = 4318;
inline constexpr unsigned int kPcbHeightId = 4312;
inline constexpr unsigned int kPcbSelectComponentId = 4311;
inline constexpr unsigned int kPcbRemoveComponentId = 4340;
inline constexpr unsigned int kPcbRemoveAllComponentsId = 4337;

class CDataExchange;
class CString;
class CWnd;
class CUnitsTable;

/// The four fields of a rectangle in the board's plane and their values, m.
struct TPcbRectFields
{
    int xMinId;
    int xMaxId;
    int yMinId;
    int yMaxId;
    double& xMin;
    double& xMax;
    double& yMin;
    double& yMax;
};

/// Exchanges the four fields in the Length display unit.
void ExchangeRect(CDataExchange* pDX, const TPcbRectFields& rect, const CUnitsTable* units);
/// Saving: refuses x max <= x min, then y max <= y min, on the max field.
void CheckRect(CDataExchange* pDX, const TPcbRectFields& rect);

/// A number as the editor's lists show it ("%g").
CString FormatPlainNumber(double value);

/// Formats the control's caption (holding one "%s") once with the name of the selected unit of
/// `quantity`; a dialog without the control is left alone.
void FormatUnitCaption(CWnd& dialog, int id, const CUnitsTable* units, int quantity);

/// The action of the editor's "Materials..." buttons: the material picker opened on a solid
/// whose z conductivity is `value` (SI); when a material is picked, its z conductivity goes
/// into the field in the display unit and the result is true.
bool PickSolidConductivity(CWnd& dialog, int id, const CUnitsTable* units, double value);
