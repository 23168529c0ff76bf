// CProjReportElementsInfo: the element table, by id range: folding sections 0-11, sections
// 12-79, property rows 80-417, tables 418-453, enumeration kinds 454-497.
#include "reports/CProjReportElementsInfo.h"

#include "platform/CStringTable.h"

#include <iterator>

namespace
{

/// A property row or a table column.
struct TValueEntry
{
    // Property 363 is the one row that uses the null. Its row stays in place so that 364 ("y+")
    // and the ids after it still fall on their own rows, and GetPropertyInfo answers false for it.
    const char* name; // null: the property id has no entry
    // Handed to the caller as it stands; nothing here interprets it. The rows of kind 3 are
    // exactly those that name an enumeration, so a caller that meets a 3 can turn the value into
    // text with GetEnumText. The other kinds handed out, 1, 2, 4, 5 and 6, come with -1 in
    // enumKind.
    int valueKind;
    // -1 when the value has no quantity. Rows can share a number: 19 is on Ambient Temperature
    // (83), on Sky T (262) and on the first column of table 422. It does not follow from the value
    // kind: rows 307 and 308 pair 19 with kind 1, while row 94 has kind 5 and no quantity.
    int quantity;
    // -1, or the full id of an enumeration (454 to 497), not an index into kEnums: GetEnumText
    // takes the base off itself. Property 126 holds 454, which leads to the first row of kEnums.
    // If the enumerations were renumbered, these literals in the property and column rows would
    // have to follow.
    int enumKind;
};

// The columns stand in a separate array because tables have from one to five of them. The array's
// length is lost once it is held as a pointer, so it has to be carried beside it.
struct TTableEntry
{
    const char* title; // null: no title of its own
    // The count GetTableInfo reports. It equals columnEntries for tables 418 to 451. For 452 and
    // 453 it is 2 although no column is described, so a caller that loops from 1 to this count
    // must still look at what GetColumnInfo returns.
    int columnCount;
    // Points to one of the constant kColumns arrays, which live as long as the program; null for
    // tables 452 and 453. The array counts from 0, while callers number columns from 1.
    const TValueEntry* columns;
    // How many entries `columns` really has, and the bound that keeps GetColumnInfo inside the
    // array. The figure is written by hand in kTables, so it must change together with the array.
    // A zero refuses every column number, and the null pointer beside it is then not followed.
    int columnEntries;
};

// Pairs a stored number with its text, because the place in the list does not always give the
// number: kinds 455, 462 and 475 do not count up from 0. In the other kinds number and place
// agree.
struct TEnumValue
{
    int value;
    // A string literal, copied into the caller's CString by GetEnumText; nothing here has to free
    // it.
    const char* text;
};

// The lists are two to six values long, so kEnums keeps a pointer and a length for each instead of
// a fixed-size array.
struct TEnumKind
{
    const TEnumValue* values;
    // Written by hand in kEnums. GetEnumText stops at this count: a value added to a list without
    // raising it would not be found, and a count above the list's length would read past its end.
    int count;
};

// The ids of all the element types form one running range, and each table starts at its own base,
// which Entry subtracts. Section 24 gives 24 - 12 = 12, the row "Flow Settings". Folding sections
// start at 0 and have no constant.
constexpr int kFirstSection = 12;
// Property 126 gives 126 - 80 = 46, the row "Flow Mode". The row's position is the only link
// between id and entry: a row inserted or removed in kProperties would shift every later property,
// and the numbers in the trailing comments are not checked by anything.
constexpr int kFirstProperty = 80;
// Table 444 gives 444 - 418 = 26, the row "Servers". The same id is also in the name of the column
// array, kColumns444, but that is a naming habit; what joins the two is the pointer in the kTables
// row.
constexpr int kFirstTable = 418;
// Last table whose columns are described. The tables after it, 452 and 453, have a title and a
// column count but no column array, so GetColumnInfo turns them away at once. A new table with
// columns placed after 451 needs this raised as well.
constexpr int kLastColumnTable = 451;
// Enumeration 462 gives 462 - 454 = 8, the row of kEnums that points to kEnum462.
constexpr int kFirstEnum = 454;

// Id in the string table. The text found there is used as a format, so it has to fit the single
// string argument that GetReportTitle passes.
constexpr unsigned int kReportTitleFormat = 1069;
// Id in the string table of the text that is put into the report title's format.
constexpr unsigned int kApplicationName = 57344;

// Folding-section titles, ids 0 to 11.
const char* const kFoldingTitles[] = {"",
                                      "Enclosure Objects",
                                      "Global Settings",
                                      "Grid",
                                      "Interior Objects",
                                      "Project Objects",
                                      "Solver Settings",
                                      "Summary",
                                      "Units Table",
                                      "Model Statistics",
                                      "3D Screenshot",
                                      "Section Screenshot"};
// Section titles, ids 12 to 79.
const char* const kSectionTitles[] = {
    "",                                  // 12
    "Assembly Object",                   // 13
    "Component Object",                  // 14
    "Environment Settings",              // 15
    "Raised Floor",                      // 16
    "Drop Ceiling",                      // 17
    "Min X Side",                        // 18
    "Min Y Side",                        // 19
    "Min Z Side",                        // 20
    "Max X Side",                        // 21
    "Max Y Side",                        // 22
    "Max Z Side",                        // 23
    "Flow Settings",                     // 24
    "Grid Axis Statistics",              // 25
    "Grid Axis X",                       // 26
    "Grid Axis Y",                       // 27
    "Grid Axis Z",                       // 28
    "Grid Settings",                     // 29
    "Grid Size",                         // 30
    "Heat Transfer",                     // 31
    "Fluid Properties",                  // 32
    "Parameters",                        // 33
    "Parametric Object",                 // 34
    "Notes",                             // 35
    "Properties",                        // 36
    "Steady State Parameters",           // 37
    "Transient Solution Parameters",     // 38
    "Solver Selection",                  // 39
    "Expert Parameters",                 // 40
    "Power",                             // 41
    "Temperature",                       // 42
    "Restart File",                      // 43
    "Grid Block Settings",               // 44
    "TEC Elements Properties",           // 45
    "Grease Properties",                 // 46
    "Pads Properties",                   // 47
    "Base",                              // 48
    "Plate Fins/Pins",                   // 49
    "Sink Type",                         // 50
    "Options",                           // 51
    "Body",                              // 52
    "Mold compound",                     // 53
    "Substrate",                         // 54
    "Via",                               // 55
    "Die",                               // 56
    "Die attach, paddle and wire bonds", // 57
    "Balls",                             // 58
    "Balls mask",                        // 59
    "Leads",                             // 60
    "Air gap",                           // 61
    "Servers",                           // 62
    "Total",                             // 63
    "CRAC",                              // 64
    "Cooling Device",                    // 65
    "Rack",                              // 66
    "Tile",                              // 67
    "Momentum Equations Iterations",     // 68
    "Listing File",                      // 69
    "Cell Variables",                    // 70
    "Face Variables",                    // 71
    "Plot File",                         // 72
    "Plot Variables",                    // 73
    "Cells Distribution",                // 74
    "X axis",                            // 75
    "Y axis",                            // 76
    "Z axis",                            // 77
    "Parameters",                        // 78
    "Layer",                             // 79
};
// Property rows, ids 80 to 417: name (null: no entry), value kind, quantity, enumeration.
const TValueEntry kProperties[] = {
    {"Air Filter", 2, -1, -1},                                                // 80
    {"Gauge Pressure", 5, 15, -1},                                            // 81
    {"Gauge Pressure", 5, 15, -1},                                            // 82
    {"Ambient Temperature", 5, 19, -1},                                       // 83
    {"Component Size", 6, 9, -1},                                             // 84
    {"Number of Component X", 4, -1, -1},                                     // 85
    {"Number of Component Y", 4, -1, -1},                                     // 86
    {"Number of Component Z", 4, -1, -1},                                     // 87
    {"Component Type", 1, -1, -1},                                            // 88
    {"Pitch X", 5, 9, -1},                                                    // 89
    {"Pitch Y", 5, 9, -1},                                                    // 90
    {"Pitch Z", 5, 9, -1},                                                    // 91
    {"Author", 1, -1, -1},                                                    // 92
    {"Baffle Angle", 5, 1, -1},                                               // 93
    {"Beta Liquid", 5, -1, -1},                                               // 94
    {"Bounding Box Max", 6, 9, -1},                                           // 95
    {"Bounding Box Min", 6, 9, -1},                                           // 96
    {"Enable X Max Size", 2, -1, -1},                                         // 97
    {"Enable Y Max Size", 2, -1, -1},                                         // 98
    {"Enable Z Max Size", 2, -1, -1},                                         // 99
    {"Enable X Min Size", 2, -1, -1},                                         // 100
    {"Enable Y Min Size", 2, -1, -1},                                         // 101
    {"Enable Z Min Size", 2, -1, -1},                                         // 102
    {"Size", 6, 9, -1},                                                       // 103
    {"Wall Thickness", 5, 9, -1},                                             // 104
    {"Wall Type", 1, -1, -1},                                                 // 105
    {"Characteristic Energy", 5, -1, -1},                                     // 106
    {"Collision Diameter", 5, -1, -1},                                        // 107
    {"Comments", 1, -1, -1},                                                  // 108
    {"Company", 1, -1, -1},                                                   // 109
    {"Constant C", 5, -1, -1},                                                // 110
    {"Cylinder Radius", 5, 9, -1},                                            // 111
    {"Date", 1, -1, -1},                                                      // 112
    {"Density", 5, 4, -1},                                                    // 113
    {"Dynamic Viscosity", 5, 26, -1},                                         // 114
    {"Emissivity", 5, -1, -1},                                                // 115
    {"Emissivity [-]", 5, -1, -1},                                            // 116
    {"Emissivity [+]", 5, -1, -1},                                            // 117
    {"Enable Emissivity", 2, -1, -1},                                         // 118
    {"Enable Flow", 2, -1, -1},                                               // 119
    {"Enable Heat Transfer", 2, -1, -1},                                      // 120
    {"Enable Radiation", 2, -1, -1},                                          // 121
    {"Enable Solar Radiation", 2, -1, -1},                                    // 122
    {"Angular Velocity", 5, 2, -1},                                           // 123
    {"Fan Failed", 2, -1, -1},                                                // 124
    {"File Name", 1, -1, -1},                                                 // 125
    {"Flow Mode", 3, -1, 454},                                                // 126
    {"Flow Rate", 5, 28, -1},                                                 // 127
    {"Gravity Vector", 6, 0, -1},                                             // 128
    {"Grid Object Name", 1, -1, -1},                                          // 129
    {"Heat Capacity", 5, 5, -1},                                              // 130
    {"Heat Flux", 5, 6, -1},                                                  // 131
    {"Heat Transfer Coefficient", 5, 7, -1},                                  // 132
    {"Margin, Right", 5, 9, -1},                                              // 133
    {"Margin, Back", 5, 9, -1},                                               // 134
    {"Margin, Left", 5, 9, -1},                                               // 135
    {"Margin, Front", 5, 9, -1},                                              // 136
    {"Offset, Widthwise", 5, 9, -1},                                          // 137
    {"Offset, Lengthwise", 5, 9, -1},                                         // 138
    {"Pins/Fins Size", 6, 9, -1},                                             // 139
    {"Number of Pins/Fins, Widthwise", 4, -1, -1},                            // 140
    {"Number of Pins/Fins, Lengthwise", 4, -1, -1},                           // 141
    {"Pins/Fins Type", 1, -1, -1},                                            // 142
    {"Base Thickness", 5, 9, -1},                                             // 143
    {"Base Type", 1, -1, -1},                                                 // 144
    {"Inertial Resistance", 5, 8, -1},                                        // 145
    {"Inlet Temperature", 5, 19, -1},                                         // 146
    {"Max. Enclosure Patch Size", 5, 9, -1},                                  // 147
    {"Max. Interior Patch Size", 5, 9, -1},                                   // 148
    {"Mean Velocity", 5, 25, -1},                                             // 149
    {"Fluid", 3, -1, 456},                                                    // 150
    {"Molecular Mass", 5, 12, -1},                                            // 151
    {"Monoatomic Gas", 2, -1, -1},                                            // 152
    {"Object Name", 1, -1, -1},                                               // 153
    {"Object Position", 6, 9, -1},                                            // 154
    {"Object Rotations", 6, 1, -1},                                           // 155
    {"Object Size", 6, 9, -1},                                                // 156
    {"Object Type", 1, -1, -1},                                               // 157
    {"Outlet Temperature", 5, 19, -1},                                        // 158
    {"Percent Open", 5, -1, -1},                                              // 159
    {"Permeability Coefficient", 5, 13, -1},                                  // 160
    {"Power", 5, 14, -1},                                                     // 161
    {"Prandtl Number", 5, -1, -1},                                            // 162
    {"Pressure", 5, 15, -1},                                                  // 163
    {"Radiation Model", 3, -1, 457},                                          // 164
    {"Reference Pressure", 5, 15, -1},                                        // 165
    {"Reference Temperature", 5, 19, -1},                                     // 166
    {"Relative Humidity (%)", 5, -1, -1},                                     // 167
    {"Roughness", 5, 18, -1},                                                 // 168
    {"Roughness [-]", 5, 18, -1},                                             // 169
    {"Roughness [+]", 5, 18, -1},                                             // 170
    {"Subject", 1, -1, -1},                                                   // 171
    {"Temperature", 5, 19, -1},                                               // 172
    {"Temporal Behavior", 3, -1, 458},                                        // 173
    {"Thermal Conductivity", 5, 20, -1},                                      // 174
    {"Thermal Conductivity", 6, 20, -1},                                      // 175
    {"Thermal Model", 3, -1, 459},                                            // 176
    {"Time", 1, -1, -1},                                                      // 177
    {"Title", 1, -1, -1},                                                     // 178
    {"Turbulence Level", 5, 27, -1},                                          // 179
    {"Turbulence Level", 5, -1, -1},                                          // 180
    {"Turbulence Model", 3, -1, 460},                                         // 181
    {"Underrelaxation Factor", 5, -1, -1},                                    // 182
    {"Velocity", 5, 25, -1},                                                  // 183
    {"Wall Patch Type", 3, -1, 461},                                          // 184
    {"Side Type", 3, -1, 462},                                                // 185
    {"Grid Size (nodes)", 4, -1, -1},                                         // 186
    {"Grid Size (cells)", 4, -1, -1},                                         // 187
    {"Minimum Cell Size", 5, 9, -1},                                          // 188
    {"Maximum Cell Size", 5, 9, -1},                                          // 189
    {"Total Interior Power", 5, 14, -1},                                      // 190
    {"Max Number of Iterations", 5, -1, -1},                                  // 191
    {"Convergence Precision", 5, -1, -1},                                     // 192
    {"Time Interval", 5, 23, -1},                                             // 193
    {"Time Step", 5, 23, -1},                                                 // 194
    {"Method Type", 3, -1, 463},                                              // 195
    {"Alpha", 5, -1, -1},                                                     // 196
    {"Beta", 5, -1, -1},                                                      // 197
    {"Velocity Scale", 5, -1, -1},                                            // 198
    {"Underrelaxation for Fans", 5, -1, -1},                                  // 199
    {"ICCG Convergence Precision", 5, -1, -1},                                // 200
    {"Convergence Precision", 3, -1, 464},                                    // 201
    {"Accuracy (Convective Terms)", 3, -1, 465},                              // 202
    {"Local Time Stepping", 2, -1, -1},                                       // 203
    {"Automatic Courant Number Setup", 2, -1, -1},                            // 204
    {"Courant Number", 5, -1, -1},                                            // 205
    {"Automatic Heat Transfer Settings", 2, -1, -1},                          // 206
    {"Scale Factor", 5, -1, -1},                                              // 207
    {"Heat Transfer Mode", 3, -1, 488},                                       // 208
    {"Total Number Of Components", 4, -1, -1},                                // 209
    {"Total Power", 5, 14, -1},                                               // 210
    {"Total Enclosure Power", 5, 14, -1},                                     // 211
    {"Total Number of Components With Power", 4, -1, -1},                     // 212
    {"Maximum Specified Temperature", 5, 19, -1},                             // 213
    {"Minimum Specified Temperature", 5, 19, -1},                             // 214
    {"Save Restart File", 2, -1, -1},                                         // 215
    {"File Name", 1, -1, -1},                                                 // 216
    {"File Save Frequency", 4, -1, -1},                                       // 217
    {"Thermal Resistance", 5, 22, -1},                                        // 218
    {"Floating Point Format", 3, -1, 466},                                    // 219
    {"Underrelaxation for Heat Sources", 5, -1, -1},                          // 220
    {"Grid Ratio", 5, -1, -1},                                                // 221
    {"Convection Mode", 3, -1, 467},                                          // 222
    {"Min. Component Size (% of Enclosure size)", 5, -1, -1},                 // 223
    {"Modeled Object", 3, -1, 468},                                           // 224
    {"Approach Velocity", 5, 25, -1},                                         // 225
    {"Pressure Drop", 5, 15, -1},                                             // 226
    {"Main Flow Direction", 3, -1, 469},                                      // 227
    {"Filter Material", 1, -1, -1},                                           // 228
    {"Modeled Object", 3, -1, 470},                                           // 229
    {"Hole Hydraulic Diameter", 5, 9, -1},                                    // 230
    {"Slat Thickness", 5, 9, -1},                                             // 231
    {"Slat Pitch", 5, 9, -1},                                                 // 232
    {"Flow Direction Vector", 6, -1, -1},                                     // 233
    {"Power Type", 3, -1, 471},                                               // 234
    {"T1 Temperature Source", 3, -1, 472},                                    // 235
    {"T2 Temperature Source", 3, -1, 472},                                    // 236
    {"Monitor Probe object Name", 1, -1, -1},                                 // 237
    {"Modeled Object", 3, -1, 473},                                           // 238
    {"Number of Leads", 4, -1, -1},                                           // 239
    {"Number of Pins/Balls", 4, -1, -1},                                      // 240
    {"Lead Width", 5, 9, -1},                                                 // 241
    {"Lead Depth", 5, 9, -1},                                                 // 242
    {"Pin/Ball Diameter", 5, 9, -1},                                          // 243
    {"Resistivity", 5, 17, -1},                                               // 244
    {"Area occupied by pins/balls", 5, 3, -1},                                // 245
    {"Requirements", 3, -1, 474},                                             // 246
    {"Current", 5, 31, -1},                                                   // 247
    {"Cold Side Axis", 3, -1, 469},                                           // 248
    {"Cold Side Orientation", 3, -1, 475},                                    // 249
    {"Cold Side", 3, -1, 494},                                                // 250
    {"Hot Side", 3, -1, 494},                                                 // 251
    {"Number of TEC Couples", 4, -1, -1},                                     // 252
    {"G-Factor", 5, 9, -1},                                                   // 253
    {"Electrical Resistivity", 5, 29, -1},                                    // 254
    {"Seebeck Coefficient", 5, 30, -1},                                       // 255
    {"Width", 5, 9, -1},                                                      // 256
    {"Length", 5, 9, -1},                                                     // 257
    {"Height", 5, 9, -1},                                                     // 258
    {"Max. Current", 5, 31, -1},                                              // 259
    {"Slip Factor (%)", 5, -1, -1},                                           // 260
    {"Altitude above sea level", 5, 9, -1},                                   // 261
    {"Sky T", 5, 19, -1},                                                     // 262
    {"Base Width", 5, 9, -1},                                                 // 263
    {"Base Length", 5, 9, -1},                                                // 264
    {"Tapered Pins/Fins", 2, -1, -1},                                         // 265
    {"Tip Width", 5, 9, -1},                                                  // 266
    {"Fabrication Type", 3, -1, 476},                                         // 267
    {"Groove Width", 5, 9, -1},                                               // 268
    {"Groove Depth", 5, 9, -1},                                               // 269
    {"Thermal Conductivity, Adhesive", 5, 20, -1},                            // 270
    {"Heat Sink Height", 5, 9, -1},                                           // 271
    {"Fin Diameter", 5, 9, -1},                                               // 272
    {"Fin Thickness", 5, 9, -1},                                              // 273
    {"Center Post Diameter", 5, 9, -1},                                       // 274
    {"Contact Post", 2, -1, -1},                                              // 275
    {"Post Diameter", 5, 9, -1},                                              // 276
    {"Post Thickness", 5, 9, -1},                                             // 277
    {"Voltage", 5, 32, -1},                                                   // 278
    {"Component Type", 3, -1, 477},                                           // 279
    {"R Junction-Case", 5, 22, -1},                                           // 280
    {"R Junction-Board", 5, 22, -1},                                          // 281
    {"R Junction-Side", 5, 22, -1},                                           // 282
    {"Component Material", 1, -1, -1},                                        // 283
    {"Hub Diameter", 5, 9, -1},                                               // 284
    {"Shroud Depth", 5, 9, -1},                                               // 285
    {"Mass Flow Rate", 5, 11, -1},                                            // 286
    {"Fluid", 3, -1, 478},                                                    // 287
    {"Solver Type", 3, -1, 479},                                              // 288
    {"Width", 5, 9, -1},                                                      // 289
    {"Length", 5, 9, -1},                                                     // 290
    {"Thickness", 5, 9, -1},                                                  // 291
    {"Resistor model type", 3, -1, 480},                                      // 292
    {"Total number", 4, -1, -1},                                              // 293
    {"Number along IC package width", 4, -1, -1},                             // 294
    {"Number along IC package length", 4, -1, -1},                            // 295
    {"Diameter", 5, 9, -1},                                                   // 296
    {"Wire bond diameter", 5, 9, -1},                                         // 297
    {"Height", 5, 9, -1},                                                     // 298
    {"Pitch", 5, 9, -1},                                                      // 299
    {"Tile Size", 5, 9, -1},                                                  // 300
    {"Leakage Area (%)", 5, -1, -1},                                          // 301
    {"Name Plate", 1, -1, -1},                                                // 302
    {"Duct Height", 5, 9, -1},                                                // 303
    {"Turning Vane", 2, -1, -1},                                              // 304
    {"Alpha", 5, 1, -1},                                                      // 305
    {"Thermal Model", 3, -1, 481},                                            // 306
    {"Operating Point", 1, 19, -1},                                           // 307
    {"Two Points", 1, 19, -1},                                                // 308
    {"Supply Temperature", 5, 19, -1},                                        // 309
    {"Return Temperature", 5, 19, -1},                                        // 310
    {"Supply Temperature Rise per 5 deg Return Temperature Rise", 5, -1, -1}, // 311
    {"Sensible Heat", 5, 14, -1},                                             // 312
    {"Thermostatic Control", 2, -1, -1},                                      // 313
    {"Thermostatic Control Temperature", 5, 19, -1},                          // 314
    {"Inlet A", 5, 9, -1},                                                    // 315
    {"Inlet B", 5, 9, -1},                                                    // 316
    {"Inlet C", 5, 9, -1},                                                    // 317
    {"Inlet D", 5, 9, -1},                                                    // 318
    {"Tile Type", 3, -1, 482},                                                // 319
    {"Placement", 3, -1, 483},                                                // 320
    {"Tile Percent Open", 5, -1, -1},                                         // 321
    {"Damper", 2, -1, -1},                                                    // 322
    {"Damper Percent Open", 5, -1, -1},                                       // 323
    {"Area", 5, 3, -1},                                                       // 324
    {"Maximum Inlet Temperature", 5, 19, -1},                                 // 325
    {"Rear Door Heat Exchanger", 2, -1, -1},                                  // 326
    {"Percent Heat Removal", 5, -1, -1},                                      // 327
    {"Flow Configuration", 1, -1, -1},                                        // 328
    {"Exhaust Duct", 2, -1, -1},                                              // 329
    {"Duct A", 5, 9, -1},                                                     // 330
    {"Duct B", 5, 9, -1},                                                     // 331
    {"Duct C", 5, 9, -1},                                                     // 332
    {"Duct D", 5, 9, -1},                                                     // 333
    {"Cable Cutout Area", 5, 3, -1},                                          // 334
    {"State", 3, -1, 484},                                                    // 335
    {"Heat Load", 5, 14, -1},                                                 // 336
    {"Rear Door Thickness", 5, 9, -1},                                        // 337
    {"Mass", 5, 10, -1},                                                      // 338
    {"Volume", 5, 33, -1},                                                    // 339
    {"Thickness", 5, 9, -1},                                                  // 340
    {"Wall Plug Efficiency", 5, -1, -1},                                      // 341
    {"Material", 1, -1, -1},                                                  // 342
    {"Flow Rate", 3, -1, 487},                                                // 343
    {"Absorptivity", 5, -1, -1},                                              // 344
    {"Melting Temperature", 5, 19, -1},                                       // 345
    {"Melting Temperature Range", 5, 19, -1},                                 // 346
    {"Latent Heat", 5, 34, -1},                                               // 347
    {"Solver for Pressure", 3, -1, 489},                                      // 348
    {"Solver for Temperature", 3, -1, 489},                                   // 349
    {"CPU Cores to Use", 1, -1, -1},                                          // 350
    {"Max Number of Iterations", 4, -1, -1},                                  // 351
    {"Precision", 5, -1, -1},                                                 // 352
    {"Object Label", 1, -1, -1},                                              // 353
    {"Number of objects with power", 4, -1, -1},                              // 354
    {"Save Listing File", 2, -1, -1},                                         // 355
    {"P", 2, -1, -1},                                                         // 356
    {"T", 2, -1, -1},                                                         // 357
    {"Vt", 2, -1, -1},                                                        // 358
    {"k", 2, -1, -1},                                                         // 359
    {"Vx", 2, -1, -1},                                                        // 360
    {"Vy", 2, -1, -1},                                                        // 361
    {"Vz", 2, -1, -1},                                                        // 362
    {nullptr, 0, -1, -1},                                                     // 363
    {"y+", 2, -1, -1},                                                        // 364
    {"h", 2, -1, -1},                                                         // 365
    {"Output Units", 3, -1, 490},                                             // 366
    {"Listing Type", 3, -1, 491},                                             // 367
    {"Last Files to Keep", 4, -1, -1},                                        // 368
    {"Save Plot File", 2, -1, -1},                                            // 369
    {"Plot File Name", 1, -1, -1},                                            // 370
    {"V", 2, -1, -1},                                                         // 371
    {"q", 2, -1, -1},                                                         // 372
    {"Refine Triangular Grid of Imported Objects", 2, -1, -1},                // 373
    {"Save All Time Steps in a Single File", 2, -1, -1},                      // 374
    {"Isotropic", 2, -1, -1},                                                 // 375
    {"Change Factor", 5, -1, -1},                                             // 376
    {"Cell Size", 5, -1, -1},                                                 // 377
    {"Context Sensitivity", 5, -1, -1},                                       // 378
    {"Anchor Grid Tolerance", 6, 9, -1},                                      // 379
    {"Editable Grid Tolerance", 6, 9, -1},                                    // 380
    {"Do Not Join Components", 2, -1, -1},                                    // 381
    {"Minimum Cells in Channels", 4, -1, -1},                                 // 382
    {"Minimum Cells in Solids", 4, -1, -1},                                   // 383
    {"Maximum Cell Stretch Ratio", 5, -1, -1},                                // 384
    {"Maximum Cell Aspect Ratio", 5, -1, -1},                                 // 385
    {"Board Shape", 3, -1, 492},                                              // 386
    {"Thermal Conductivity", 3, -1, 493},                                     // 387
    {"In-Plane", 5, 20, -1},                                                  // 388
    {"Through-Plane", 5, 20, -1},                                             // 389
    {"Initial Temperature", 5, 19, -1},                                       // 390
    {"Name", 1, -1, -1},                                                      // 391
    {"Position, z", 5, 9, -1},                                                // 392
    {"% Coverage", 5, -1, -1},                                                // 393
    {"Number of Vias", 4, -1, -1},                                            // 394
    {"Diameter", 5, 9, -1},                                                   // 395
    {"Plating Thickness", 5, 9, -1},                                          // 396
    {"Plating Material", 1, -1, -1},                                          // 397
    {"Percent of Filled (%)", 5, -1, -1},                                     // 398
    {"Fill Material", 1, -1, -1},                                             // 399
    {"Automatic Grid", 2, -1, -1},                                            // 400
    {"Max Temperature", 5, 19, -1},                                           // 401
    {"Slat Angle", 5, 1, -1},                                                 // 402
    {"Material", 3, -1, 495},                                                 // 403
    {"Temperature", 2, -1, -1},                                               // 404
    {"Pressure", 2, -1, -1},                                                  // 405
    {"Velocity", 2, -1, -1},                                                  // 406
    {"Flow Direction", 3, -1, 496},                                           // 407
    {"Error (%)", 5, -1, -1},                                                 // 408
    {"dx", 5, 9, -1},                                                         // 409
    {"dy", 5, 9, -1},                                                         // 410
    {"dz", 5, 9, -1},                                                         // 411
    {"Transmissivity", 5, -1, -1},                                            // 412
    {"Radiate to Ambient", 2, -1, -1},                                        // 413
    {"Flow Direction", 3, -1, 497},                                           // 414
    {"Sorvik version", 1, -1, -1},                                            // 415
    {"Quenvale version", 1, -1, -1},                                          // 416
    {"Solver version", 1, -1, -1},                                            // 417
};
// Table columns.
const TValueEntry kColumns418[] = {
    {"Pressure Drop", 5, 15, -1}, {"Flow Rate", 5, 28, -1}, {"Velocity", 5, 25, -1}};
// The same three columns as table 418 in an array of its own, so that one table's columns can
// change without touching the other's. The two 3s in the kTables row must then change too.
const TValueEntry kColumns419[] = {
    {"Pressure Drop", 5, 15, -1}, {"Flow Rate", 5, 28, -1}, {"Velocity", 5, 25, -1}};
// Quantities agree with the property rows of the same meaning: 15 as on Pressure (163), 28 as on
// Flow Rate (127) and 25 as on Velocity (183).
const TValueEntry kColumns420[] = {
    {"Pressure Drop", 5, 15, -1}, {"Flow Rate", 5, 28, -1}, {"Velocity", 5, 25, -1}};
// The first of three tables titled "Fan Curve" (421 to 423). Title and column count are the same
// for all three, so only the id and the first column tell them apart: pressure drop here, then a
// temperature difference, then time.
const TValueEntry kColumns421[] = {
    {"Pressure Drop", 5, 15, -1}, {"Flow Rate", 5, 28, -1}, {"Velocity", 5, 25, -1}};
// The difference T1 - T2 carries quantity 19, the same as a plain temperature. A caller that
// treats a difference otherwise, for instance in a unit with a shifted zero, cannot tell it from
// the quantity alone.
const TValueEntry kColumns422[] = {
    {"T1 - T2", 5, 19, -1}, {"Flow Rate", 5, 28, -1}, {"Velocity", 5, 25, -1}};
// The fan curve over time. Quantity 23 is also the one on the property rows Time Interval (193)
// and Time Step (194).
const TValueEntry kColumns423[] = {
    {"Time", 5, 23, -1}, {"Flow Rate", 5, 28, -1}, {"Velocity", 5, 25, -1}};
// The second column is an enumeration. GetColumnInfo(424, 2) gives "Type", kind 3 and enumeration
// 455, and GetEnumText(455, 4) then gives "Fixed".
const TValueEntry kColumns424[] = {{"Position", 5, 9, -1}, {"Type", 3, -1, 455}};
// Cells have a position but no type column, unlike the nodes of table 424, so column 2 is refused
// here.
const TValueEntry kColumns425[] = {{"Position", 5, 9, -1}};
// Kind 1 in each column and no quantity, so the conversion figures too are described like the
// names beside them and not as a value with a quantity.
const TValueEntry kColumns426[] = {
    {"Variable Name", 1, -1, -1}, {"Unit Name", 1, -1, -1}, {"Conversion to SI", 1, -1, -1}};
// Tables 427, 428 and 429 have the same two columns. What sets them apart is the title in kTables:
// Pressure, Ambient Pressure and Gauge Pressure.
const TValueEntry kColumns427[] = {{"Time", 5, 23, -1}, {"Pressure", 5, 15, -1}};
const TValueEntry kColumns428[] = {{"Time", 5, 23, -1}, {"Pressure", 5, 15, -1}};
const TValueEntry kColumns429[] = {{"Time", 5, 23, -1}, {"Pressure", 5, 15, -1}};
// Shares its layout with table 431; the titles, Temperature and Ambient Temperature, make the
// difference.
const TValueEntry kColumns430[] = {{"Time", 5, 23, -1}, {"Temperature", 5, 19, -1}};
const TValueEntry kColumns431[] = {{"Time", 5, 23, -1}, {"Temperature", 5, 19, -1}};
// Two columns, while table 435 has the same title, "Time Dependent Power", and three. The title is
// therefore no key to the layout; the id is.
const TValueEntry kColumns432[] = {{"Time", 5, 23, -1}, {"Power", 5, 14, -1}};
// The two-column form of "Heat Flux". Table 434 has the same title and adds the power as a third
// column.
const TValueEntry kColumns433[] = {{"Time", 5, 23, -1}, {"Heat Flux", 5, 6, -1}};
// Heat flux comes before power here, and the other way round in table 435. Column 2 is therefore
// "Heat Flux" with quantity 6 in 434, but "Power" with quantity 14 in 435.
const TValueEntry kColumns434[] = {
    {"Time", 5, 23, -1}, {"Heat Flux", 5, 6, -1}, {"Power", 5, 14, -1}};
// The order of entries is the column numbering that callers use. Sorting these to match table 434
// would give the power column's values the name and quantity of a heat flux.
const TValueEntry kColumns435[] = {
    {"Time", 5, 23, -1}, {"Power", 5, 14, -1}, {"Heat Flux", 5, 6, -1}};
// The independent column is a temperature difference, as in the fan curve of table 422, although
// the title in kTables speaks of temperature.
const TValueEntry kColumns436[] = {{"T1 - T2", 5, 19, -1}, {"Power", 5, 14, -1}};
// Tables 437 to 442 each pair a temperature with one property that depends on it. The second
// column repeats the name, kind and quantity of the matching property row, here 254 with quantity
// 29, so a change to one of the two belongs in the other as well.
const TValueEntry kColumns437[] = {{"Temperature", 5, 19, -1},
                                   {"Electrical Resistivity", 5, 29, -1}};
// The second column matches property 255, quantity 30.
const TValueEntry kColumns438[] = {{"Temperature", 5, 19, -1}, {"Seebeck Coefficient", 5, 30, -1}};
// The second column matches property 174, kind 5. Property 175 has the same name and quantity but
// kind 6, so the name alone does not settle how the value is laid out.
const TValueEntry kColumns439[] = {{"Temperature", 5, 19, -1}, {"Thermal Conductivity", 5, 20, -1}};
// The second column matches property 114, quantity 26.
const TValueEntry kColumns440[] = {{"Temperature", 5, 19, -1}, {"Dynamic Viscosity", 5, 26, -1}};
// The second column matches property 113, quantity 4.
const TValueEntry kColumns441[] = {{"Temperature", 5, 19, -1}, {"Density", 5, 4, -1}};
// The second column matches property 130. Both figures are 5 here, but the first is the value kind
// and the second the quantity, in the order of TValueEntry's fields.
const TValueEntry kColumns442[] = {{"Temperature", 5, 19, -1}, {"Heat Capacity", 5, 5, -1}};
// Both columns carry quantity 23, so the name is what separates the moment from the step.
const TValueEntry kColumns443[] = {{"Time", 5, 23, -1}, {"Time Step", 5, 23, -1}};
// Column 1 takes its text from enumeration 485; the other three are kind 5 with the quantities of
// Height (258), Flow Rate (127) and Heat Load (336).
const TValueEntry kColumns444[] = {{"Server Type", 3, -1, 485},
                                   {"Height", 5, 9, -1},
                                   {"Flow Rate", 5, 28, -1},
                                   {"Heat Load", 5, 14, -1}};
// Column 1 is a side from enumeration 486, and A to D follow as columns 2 to 5. They carry
// quantity 9, like the property rows Inlet A to Inlet D (315 to 318).
const TValueEntry kColumns445[] = {
    {"Side", 3, -1, 486}, {"A", 5, 9, -1}, {"B", 5, 9, -1}, {"C", 5, 9, -1}, {"D", 5, 9, -1}};
// The outlets' columns are laid out as the inlets' in table 445, so the same column number means
// the same thing in both tables.
const TValueEntry kColumns446[] = {
    {"Side", 3, -1, 486}, {"A", 5, 9, -1}, {"B", 5, 9, -1}, {"C", 5, 9, -1}, {"D", 5, 9, -1}};
// The second column matches property 278, quantity 32.
const TValueEntry kColumns447[] = {{"Temperature", 5, 19, -1}, {"Voltage", 5, 32, -1}};
// A table of one column: a plain list of times. Its column number is 1, not 0.
const TValueEntry kColumns448[] = {{"Time", 5, 23, -1}};
// Tables 449 to 451 are one-column lists too, one for each axis. The column is called "Planes" in
// all three, and the axis is found only in the title. Kind 4 without a quantity is also what the
// property rows for numbers of things have, such as 85.
const TValueEntry kColumns449[] = {{"Planes", 4, -1, -1}};
const TValueEntry kColumns450[] = {{"Planes", 4, -1, -1}};
const TValueEntry kColumns451[] = {{"Planes", 4, -1, -1}};
// Tables, ids 418 to 453.
const TTableEntry kTables[] = {
    {"Porous Volume Resistance Curve", 3, kColumns418, 3},               // 418
    {"Planar Porous Resistance Curve", 3, kColumns419, 3},               // 419
    {"Enclosure Vent Curve", 3, kColumns420, 3},                         // 420
    {"Fan Curve", 3, kColumns421, 3},                                    // 421
    {"Fan Curve", 3, kColumns422, 3},                                    // 422
    {"Fan Curve", 3, kColumns423, 3},                                    // 423
    {"Nodes", 2, kColumns424, 2},                                        // 424
    {"Cells", 1, kColumns425, 1},                                        // 425
    {"Conversion Table", 3, kColumns426, 3},                             // 426
    {"Pressure", 2, kColumns427, 2},                                     // 427
    {"Ambient Pressure", 2, kColumns428, 2},                             // 428
    {"Gauge Pressure", 2, kColumns429, 2},                               // 429
    {"Temperature", 2, kColumns430, 2},                                  // 430
    {"Ambient Temperature", 2, kColumns431, 2},                          // 431
    {"Time Dependent Power", 2, kColumns432, 2},                         // 432
    {"Heat Flux", 2, kColumns433, 2},                                    // 433
    {"Heat Flux", 3, kColumns434, 3},                                    // 434
    {"Time Dependent Power", 3, kColumns435, 3},                         // 435
    {"Temperature Dependent Power", 2, kColumns436, 2},                  // 436
    {"Temperature Dependent Electrical Resistivity", 2, kColumns437, 2}, // 437
    {"Temperature Dependent Seebeck Coefficient", 2, kColumns438, 2},    // 438
    {"Temperature Dependent Thermal Conductivity", 2, kColumns439, 2},   // 439
    {"Temperature Dependent Dynamic Viscosity", 2, kColumns440, 2},      // 440
    {"Temperature Dependent Density", 2, kColumns441, 2},                // 441
    {"Temperature Dependent Heat Capacity", 2, kColumns442, 2},          // 442
    {"Time Step", 2, kColumns443, 2},                                    // 443
    {"Servers", 4, kColumns444, 4},                                      // 444
    {"Inlets", 5, kColumns445, 5},                                       // 445
    {"Outlets", 5, kColumns446, 5},                                      // 446
    {"Temperature Dependent Voltage", 2, kColumns447, 2},                // 447
    {"Output Times", 1, kColumns448, 1},                                 // 448
    {"X Planes", 1, kColumns449, 1},                                     // 449
    {"Y Planes", 1, kColumns450, 1},                                     // 450
    {"Z Planes", 1, kColumns451, 1},                                     // 451
    {"Temperature Dependent HT Coefficient", 2, nullptr, 0},             // 452
    {"Time Dependent HT Coefficient", 2, nullptr, 0},                    // 453
};
// Enumeration kinds, 454 to 497.
const TEnumValue kEnum454[] = {{0, "Laminar"}, {1, "Turbulent"}, {2, "No Flow"}};
// The numbers are 1, 2, 4 and 8, so the place in the list is not the number. GetEnumText compares
// for equality and does not take a sum apart: 4 gives "Fixed", while 3 finds nothing and returns
// false.
const TEnumValue kEnum455[] = {{1, "Anchor"}, {2, "Editable"}, {4, "Fixed"}, {8, "Fixed Zone"}};
// Used by property 150, "Fluid". Property 287 has the same name but uses enumeration 478, where
// the numbers differ: Gas is 0 here and 2 there, Water is 2 here and 1 there. The two lists cannot
// stand in for each other.
const TEnumValue kEnum456[] = {{0, "Gas"}, {1, "Liquid"}, {2, "Water"}, {3, "Vacuum"}};
// "None" is 2, not 0. A value left at zero therefore reads as "Fast", and a test against zero does
// not tell whether radiation is off.
const TEnumValue kEnum457[] = {{0, "Fast"}, {1, "Advanced"}, {2, "None"}};
// Used by property 173, "Temporal Behavior".
const TEnumValue kEnum458[] = {{0, "Steady"}, {1, "Transient"}};
// Used by property 176. Property 306 is also called "Thermal Model" but takes its texts from
// enumeration 481, so the enumeration must come from the row and not from the name.
const TEnumValue kEnum459[] = {
    {0, "Specified Temperature"}, {1, "Conjugate Heat Transfer"}, {2, "Cold Plate"}};
// With six values, one of the longest lists. For 2 to 5 the form without wall functions has the
// even number and comes just before its counterpart: 4 and 5 are the two Spalart-Allmaras choices.
const TEnumValue kEnum460[] = {{0, "Algebraic"},
                               {1, "Differential"},
                               {2, "Eddy viscosity without wall functions"},
                               {3, "Eddy viscosity"},
                               {4, "Spalart-Allmaras without wall functions"},
                               {5, "Spalart-Allmaras"}};
// Used by property 184, "Wall Patch Type". The numbers go with the texts, so a new choice belongs
// at the end with a number of its own.
const TEnumValue kEnum461[] = {{0, "Specified Temperature"},
                               {1, "Specified Heat Flux"},
                               {2, "Heat Transfer Coefficient"},
                               {3, "Specified Power"}};
// The numbers start at 7 and jump from 11 to 19, which is why GetEnumText searches by value.
// "Symmetry Side" is 11 at place 4 of the list; 12 to 18 and 0 to 6 have no text and give false.
const TEnumValue kEnum462[] = {{7, "Wall"},  {8, "Vent"},           {9, "Fan"},
                               {10, "Open"}, {11, "Symmetry Side"}, {19, "Cyclic Side"}};
// Used by property 195, "Method Type".
const TEnumValue kEnum463[] = {{0, "Artificial Compressibility"}, {1, "Projection"}};
// Used by property 201. Property 192 is also named "Convergence Precision" but has kind 5 and no
// enumeration, so its value must not be looked up here.
const TEnumValue kEnum464[] = {{0, "Average"}, {1, "Maximum"}};
// Used by property 202, "Accuracy (Convective Terms)". The number is one less than the order it
// names: 0 is first order, 1 is second.
const TEnumValue kEnum465[] = {{0, "First Order"}, {1, "Second Order"}};
// Used by property 219, "Floating Point Format". Enumeration 479 numbers the same two widths alike
// for property 288, with shorter texts.
const TEnumValue kEnum466[] = {{0, "32-bit (single precision)"}, {1, "64-bit (double precision)"}};
// Used by property 222, "Convection Mode".
const TEnumValue kEnum467[] = {{0, "Auto"}, {1, "Free"}, {2, "Forced"}};
// Three properties are called "Modeled Object", each with its own list: 224 uses this one, 229
// uses 470 and 238 uses 473. "Custom" is 2 here but 4 in 470, and 2 in 470 is "Perforated Plate".
const TEnumValue kEnum468[] = {{0, "Library Filter"}, {1, "Custom Filter"}, {2, "Custom"}};
// Shared by properties 227 and 248, so a change of text shows in both. It names an axis without a
// direction; for the cold side, property 249 gives the direction through enumeration 475.
const TEnumValue kEnum469[] = {{0, "X"}, {1, "Y"}, {2, "Z"}};
// The first two values agree with enumeration 468, and from 2 on the lists part.
const TEnumValue kEnum470[] = {{0, "Library Filter"},
                               {1, "Custom Filter"},
                               {2, "Perforated Plate"},
                               {3, "Grille"},
                               {4, "Custom"}};
// Used by property 234, "Power Type".
const TEnumValue kEnum471[] = {
    {0, "Constant"}, {1, "Time Dependent"}, {2, "Temperature Dependent"}, {3, "Joule Heating"}};
// Shared by properties 235 and 236, the sources of T1 and T2.
const TEnumValue kEnum472[] = {{0, "Monitor Probe object"}, {1, "Constant temperature"}};
// Used by property 238. "Air Gap" is 3, the last choice.
const TEnumValue kEnum473[] = {{0, "Leads/Pins/Balls"},
                               {1, "Interface Material"},
                               {2, "Specified Resistivity"},
                               {3, "Air Gap"}};
// Used by property 246, "Requirements".
const TEnumValue kEnum474[] = {{0, "Specified Cold Side Temperature"},
                               {1, "Specified Current"},
                               {2, "Specified Value of Voltage"}};
// The number is a sign, so the list begins at -1 and leaves 0 out: GetEnumText(475, 0) returns
// false. An index check in place of the search would lose "Negative".
const TEnumValue kEnum475[] = {{-1, "Negative"}, {1, "Positive"}};
// Used by property 267, "Fabrication Type".
const TEnumValue kEnum476[] = {{0, "Extruded/Cast"}, {1, "Bonded"}};
// The digit in a text is not its number throughout: "2-Resistor" is 2, but "3-Resistor" is 5,
// because 3 and 4 belong to other models.
const TEnumValue kEnum477[] = {{0, "0-Resistor"}, {1, "1-Resistor"}, {2, "2-Resistor"},
                               {3, "Orvo 2R+"},   {4, "Orvo 14R"},   {5, "3-Resistor"}};
// The list for property 287, "Fluid". It has no "Vacuum", and its numbers differ from those of
// enumeration 456: the value 0 is "Liquid" here and "Gas" there.
const TEnumValue kEnum478[] = {{0, "Liquid"}, {1, "Water"}, {2, "Gas"}};
// Used by property 288, "Solver Type".
const TEnumValue kEnum479[] = {{0, "32-Bit"}, {1, "64-Bit"}};
// Used by property 292, "Resistor model type".
const TEnumValue kEnum480[] = {{0, "Detailed"}, {1, "Compact"}};
// The list for property 306, the second of the two rows called "Thermal Model".
const TEnumValue kEnum481[] = {{0, "Constant Supply Temperature"},
                               {1, "Variable Supply Temperature"}};
// Used by property 319, "Tile Type". A missing tile is a value of its own, 4, and not the absence
// of a value.
const TEnumValue kEnum482[] = {{0, "Solid Tile"},
                               {1, "Perforated Tile"},
                               {2, "Tile with Cutout"},
                               {3, "Custom Tile"},
                               {4, "Missing Tile"}};
// Used by property 320, "Placement".
const TEnumValue kEnum483[] = {{0, "Floor"}, {1, "Ceiling"}};
// Used by property 335, "State". Zero is the running state, so this does not read as an on/off
// flag where 1 means on.
const TEnumValue kEnum484[] = {{0, "Normal operated"}, {1, "Turned off / Failed"}};
// Reached through column 1 of table 444, not through a property row.
const TEnumValue kEnum485[] = {
    {0, "Server"}, {1, "Open"}, {2, "Blanking Panel"}, {3, "Whole Rack"}};
// Reached through column 1 of tables 445 and 446. Sides are named by their place here, while
// enumeration 494 names them by signed axis; the numbers of the two lists are not a translation of
// each other given anywhere in these tables.
const TEnumValue kEnum486[] = {{0, "Left"}, {1, "Right"}, {2, "Bottom"},
                               {3, "Top"},  {4, "Rear"},  {5, "Front"}};
// Used by property 343, "Flow Rate", as the way the rate is given. Property 127 has the same name
// but is kind 5 with quantity 28, the rate itself.
const TEnumValue kEnum487[] = {{0, "Constant"},
                               {1, "Pressure Drop Dependent"},
                               {2, "Temperature Dependent"},
                               {3, "Time Dependent"}};
// Used by property 208, "Heat Transfer Mode". Both choices speak of "On", so 0 must not be read as
// off.
const TEnumValue kEnum488[] = {{0, "Automatic On"}, {1, "Always On"}};
// Shared by properties 348 and 349, the solvers for pressure and for temperature. "Fast" is 1 here
// but 0 in enumeration 457.
const TEnumValue kEnum489[] = {{0, "Economy"}, {1, "Fast"}};
// Used by property 366, "Output Units".
const TEnumValue kEnum490[] = {{0, "SI"}, {1, "British"}};
// Used by property 367, "Listing Type".
const TEnumValue kEnum491[] = {{0, "Volume"}, {1, "Planes"}};
// Used by property 386, "Board Shape".
const TEnumValue kEnum492[] = {{0, "Rectangular"}, {1, "Cylindrical"}, {2, "CAD Imported"}};
// Used by property 387, where "Thermal Conductivity" is the way the figure is obtained. Properties
// 174 and 175 have the same name and hold values with quantity 20.
const TEnumValue kEnum493[] = {{0, "Calculated using layers and imported vias"},
                               {1, "Calculated using layers and vias"},
                               {2, "Calculated using layers"},
                               {3, "Enter manually"}};
// Shared by properties 250 and 251. Each axis takes two numbers, minus before plus, so the axis is
// the number halved and an odd number is the plus side: 5 / 2 = 2, which is "Z" in enumeration
// 469, and 5 is "+Z".
const TEnumValue kEnum494[] = {{0, "-X"}, {1, "+X"}, {2, "-Y"}, {3, "+Y"}, {4, "-Z"}, {5, "+Z"}};
// Used by property 403, "Material", as a fixed choice. Property 342 has the same name but is kind
// 1 and has no list.
const TEnumValue kEnum495[] = {{0, "Cooper"}, {1, "Aluminium"}, {2, "Steel"}};
// Used by property 407. Property 414 is also called "Flow Direction" but uses enumeration 497,
// where 0 and 1 mean forward and backward.
const TEnumValue kEnum496[] = {{0, "Source"}, {1, "Sink"}};
const TEnumValue kEnum497[] = {{0, "Forward (+z)"}, {1, "Backward (-z)"}};
// The rows must stay in id order without gaps, as the position is id - 454. Each length repeats by
// hand the size of its list: kind 462 is row 8 and has 6 values. A new kind goes at the end, or
// the literals in the property and column rows would point to the wrong lists.
const TEnumKind kEnums[] = {
    {kEnum454, 3}, // 454
    {kEnum455, 4}, // 455
    {kEnum456, 4}, // 456
    {kEnum457, 3}, // 457
    {kEnum458, 2}, // 458
    {kEnum459, 3}, // 459
    {kEnum460, 6}, // 460
    {kEnum461, 4}, // 461
    {kEnum462, 6}, // 462
    {kEnum463, 2}, // 463
    {kEnum464, 2}, // 464
    {kEnum465, 2}, // 465
    {kEnum466, 2}, // 466
    {kEnum467, 3}, // 467
    {kEnum468, 3}, // 468
    {kEnum469, 3}, // 469
    {kEnum470, 5}, // 470
    {kEnum471, 4}, // 471
    {kEnum472, 2}, // 472
    {kEnum473, 4}, // 473
    {kEnum474, 3}, // 474
    {kEnum475, 2}, // 475
    {kEnum476, 2}, // 476
    {kEnum477, 6}, // 477
    {kEnum478, 3}, // 478
    {kEnum479, 2}, // 479
    {kEnum480, 2}, // 480
    {kEnum481, 2}, // 481
    {kEnum482, 5}, // 482
    {kEnum483, 2}, // 483
    {kEnum484, 2}, // 484
    {kEnum485, 4}, // 485
    {kEnum486, 6}, // 486
    {kEnum487, 4}, // 487
    {kEnum488, 2}, // 488
    {kEnum489, 2}, // 489
    {kEnum490, 2}, // 490
    {kEnum491, 2}, // 491
    {kEnum492, 3}, // 492
    {kEnum493, 4}, // 493
    {kEnum494, 6}, // 494
    {kEnum495, 3}, // 495
    {kEnum496, 2}, // 496
    {kEnum497, 2}, // 497
};

// Shared by GetPropertyInfo and GetColumnInfo, so that a property and a column are described in
// the same way. The caller has already made sure that the entry exists.
void CopyValueEntry(const TValueEntry& entry, CString& name, int& valueKind, int& quantity,
                    int& enumKind)
{
    // Needs a name that is not null: GetPropertyInfo turns such rows away before the call, and the
    // column arrays have none.
    name = entry.name;
    valueKind = entry.valueKind;
    quantity = entry.quantity;
    enumKind = entry.enumKind;
}

// Turns an id into a row for every table here, or null when the id lies outside it. The array is
// taken by reference so that its length N comes from the table itself and grows with it. A table
// held only as a pointer does not fit this parameter. The result points into constant data and is
// not to be freed.
template <class T, std::size_t N> const T* Entry(const T (&table)[N], int id, int first)
{
    // Ids below the table's base come out negative, so both ends need a test: for properties, 79
    // gives -1 and 418 gives 338, one past the last row.
    const int index = id - first;
    // N is unsigned; the cast keeps the comparison in int, the type of the index.
    if (index < 0 || index >= static_cast<int>(N))
        return nullptr;
    return &table[index];
}

} // namespace

// The title is put together from two string resources at each call, so it follows the string table
// and not a text kept here.
void CProjReportElementsInfo::GetReportTitle(CString& title)
{
    // The two loaded strings are temporaries. They live until the end of this statement, so the
    // pointers from GetString hold for the whole Format call; kept in a pointer variable
    // beforehand, they would dangle.
    title.Format(LoadResString(kReportTitleFormat).GetString(),
                 LoadResString(kApplicationName).GetString());
}

// False for an id outside 0 to 11, and the caller's title is then left as it was.
bool CProjReportElementsInfo::GetFoldingSectionTitle(int id, CString& title)
{
    // The table holds pointers, so Entry gives a pointer to a pointer. Null here means that the id
    // is out of range; the text itself is one step further. With base 0 the id is the index: 3 is
    // "Grid".
    const char* const* entry = Entry(kFoldingTitles, id, 0);
    if (!entry)
        return false;
    title = *entry;
    return true;
}

// Works as GetFoldingSectionTitle does, with the base taken off. The two id ranges do not overlap,
// so an id that one of them accepts is refused by the other. Titles can repeat: 33 and 78 are both
// "Parameters".
bool CProjReportElementsInfo::GetSectionTitle(int id, CString& title)
{
    const char* const* entry = Entry(kSectionTitles, id, kFirstSection);
    if (!entry)
        return false;
    title = *entry;
    return true;
}

// Describes one property row. Names are not unique ("Fluid" is both 150 and 287), so a caller has
// to keep the id if it needs to know which property it has.
bool CProjReportElementsInfo::GetPropertyInfo(int id, CString& name, int& valueKind, int& quantity,
                                              int& enumKind)
{
    // Set before the lookup, so that a false answer leaves no quantity or enumeration from an
    // earlier call in the caller's variables. The name and the value kind are not reset and keep
    // what they held.
    quantity = -1;
    enumKind = -1;
    const TValueEntry* entry = Entry(kProperties, id, kFirstProperty);
    // Two ways to fail: the id is outside 80 to 417, or its row is only a placeholder. Row 363 is
    // inside the range and is stopped by the second test, before its null name could be copied.
    if (!entry || !entry->name)
        return false;
    CopyValueEntry(*entry, name, valueKind, quantity, enumKind);
    return true;
}

// The second step for a value of kind 3: enumKind comes from GetPropertyInfo or GetColumnInfo, and
// value is the stored number. Where those gave -1, the lookup fails and the answer is false.
bool CProjReportElementsInfo::GetEnumText(int enumKind, int value, CString& text)
{
    // A kind of -1 gives -1 - 454 = -455, which Entry refuses, so callers need no test of their
    // own for values without an enumeration.
    const TEnumKind* kind = Entry(kEnums, enumKind, kFirstEnum);
    if (!kind)
        return false;
    // The value is looked for and not used as an index, since some lists have gaps or a negative
    // number. For kind 462 and value 19 the sixth entry matches and gives "Cyclic Side". No list
    // is longer than six or repeats a number, so a plain search from the start is enough.
    for (int i = 0; i < kind->count; ++i)
        if (kind->values[i].value == value)
        {
            text = kind->values[i].text;
            return true;
        }
    // The kind exists but has no such number. The text is untouched, so the caller must go by the
    // return value and not by what the text holds.
    return false;
}

// Gives a table's heading and its number of columns. The columns themselves are then asked for one
// by one with GetColumnInfo, numbered from 1.
bool CProjReportElementsInfo::GetTableInfo(int id, CString& title, int& columnCount)
{
    // The range here runs to 453, two tables further than in GetColumnInfo.
    const TTableEntry* entry = Entry(kTables, id, kFirstTable);
    if (!entry)
        return false;
    title = entry->title;
    // The declared count, not the number of described columns. For table 452 this is 2, though
    // GetColumnInfo(452, 1, ...) returns false.
    columnCount = entry->columnCount;
    return true;
}

// Describes one column in the terms used for a property, so that a caller can handle a cell as it
// handles a property's value.
bool CProjReportElementsInfo::GetColumnInfo(int tableId, int column, CString& name, int& valueKind,
                                            int& quantity, int& enumKind)
{
    // Reset before any test, as in GetPropertyInfo, so these two are -1 on each of the false
    // returns below; name and value kind keep what they held.
    quantity = -1;
    enumKind = -1;
    // Tables 452 and 453 stop here. Their rows have zero column entries, so the check below would
    // refuse them too.
    if (tableId > kLastColumnTable)
        return false;
    const TTableEntry* entry = Entry(kTables, tableId, kFirstTable);
    // The order matters: the entry is tested for null before its column count is read. Column 0 is
    // refused as well as one past the end, so for table 424 only 1 and 2 pass.
    if (!entry || column < 1 || column > entry->columnEntries)
        return false;
    // From the caller's numbering to the array's: column 2 of table 435 is columns[1], "Power"
    // with quantity 14. Without the - 1 each column would get its right-hand neighbour's
    // description, and the last one would read past the array.
    CopyValueEntry(entry->columns[column - 1], name, valueKind, quantity, enumKind);
    return true;
}
