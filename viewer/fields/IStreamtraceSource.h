// IStreamtraceSource: what a streamline uses of the viewer document that owns it: the tracing
// context of the current step, the application's streamline settings, the scalar variables
// and their fields. The document implements it and enters itself as the process source while
// it lives, so that streamlines read from an archive bind to it.
#pragma once

#include "platform/CString.h"

#include <cstdint>
#include <optional>

class CPlotStreamtrace;
class CScalarField;
class CStreamIntegrator;
class CSVarDescriptor;

/// The streamline settings that tracing and animation read.
struct TStreamtraceOptions
{
    double maxTracingTime = 1.0;
    bool unlimitedParticles = true;
    int particleCount = 10;
    double animationSpeed = 1.0;
    double particlesFrequency = 1.0;
    double arrowheadsSpacing = 1.0;
    /// 0 lines, 1 ribbons, 2 rods.
    int streamlineType = 0;
    /// 0 Source (forward), 1 Sink (backward), 2 Source + Sink.
    int injectorType = 0;
    CString scalarVariable{"T"};
};

/// Settings that older streamline records kept per streamline; each one that a record holds
/// is written into the application's settings.
struct TLegacyStreamtraceSettings
{
    std::optional<bool> unlimitedParticles;
    std::optional<int> particleCount;
    std::optional<int> particleSize;
    std::optional<CString> scalarVariable;
    std::optional<int> lineDiameter;
    std::optional<std::uint32_t> solidColor;
    std::optional<std::uint32_t> arrowheadsColor;
    std::optional<bool> arrowheadsLineColor;
    std::optional<int> streamlineType;
    std::optional<int> rodEdges;
    std::optional<int> opacity;
};

class IStreamtraceSource
{
public:
    virtual ~IStreamtraceSource() = default;

    /// The tracing context of the current step; null without results or velocity.
    virtual CStreamIntegrator* GetTracingContext() const = 0;
    virtual TStreamtraceOptions GetStreamtraceOptions() const = 0;
    virtual void ApplyLegacyStreamtraceSettings(const TLegacyStreamtraceSettings& settings) = 0;
    /// A scalar variable by exact name and its field in the current step (null when absent).
    virtual const CSVarDescriptor* FindStreamlineVariable(const CString& name) const = 0;
    virtual const CScalarField* FindCurrentField(const CSVarDescriptor* variable) const = 0;

    /// The document of the process; null while there is none.
    static IStreamtraceSource* GetProcessSource();
    static void SetProcessSource(IStreamtraceSource* source);
};
