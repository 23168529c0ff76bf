// The converter library's plain entries: STEP to STL, a board description to an STL solid, and
// the STEP writer fed one simple solid at a time. The programs find them by name in the loaded
// library; this header gives their types to both sides and declares them for the library.
#pragma once

#define TARROW_API extern "C" __attribute__((visibility("default")))

/// Called after each part's STL file is complete.
using TarrowPartCallback = void (*)(void* context);
/// Polled while converting: 1 asks the conversion to stop.
using TarrowCancelCallback = int (*)(void* context);
/// Called once per loop of a board description: 1 asks the conversion to stop.
using TarrowProgressCallback = int (*)();

using TarrowConvertFn = int (*)(const char* stepPath, const char* stlPath,
                                TarrowPartCallback onPart, TarrowCancelCallback cancel,
                                void* context, int* cell);
using TarrowConvertBoardFn = int (*)(const char* boardPath, const char* stlPath,
                                     TarrowProgressCallback progress);
using TarrowExportBeginFn = void (*)(const char* projectName);
using TarrowExportProcessObjectFn = void (*)(int piece, int inParametric, int geometryCode,
                                             const char* name, int colour, double d1, double d2,
                                             double d3, double d4, double d5, double d6,
                                             double d7, double d8, double d9, double d10,
                                             double d11, double d12, double d13, double d14,
                                             double d15, double d16, int axis);
using TarrowExportPartBeginFn = void (*)();
using TarrowExportPartEndFn = void (*)(int inParametric, const char* name, int colour);
using TarrowExportParamBeginFn = void (*)();
using TarrowExportParamEndFn = void (*)(const char* name, int colour);
using TarrowExportEndFn = void (*)(const char* outputPath, const char* author,
                                   const char* company, const char* fileName);
using TarrowExportSetUnitFn = void (*)(int lengthUnitIndex);

/// Results of the STEP conversion that mean failure; every other value is success.
inline constexpr int kTarrowFailed = 0;
inline constexpr int kTarrowCancelled = 2;
inline constexpr int kTarrowUnreadable = 3;
/// Success of the STEP conversion.
inline constexpr int kTarrowConverted = 1;

/// Results of the board conversion.
inline constexpr int kBoardConverted = 0;
inline constexpr int kBoardFailed = 1;
inline constexpr int kBoardCancelled = 2;
