// IDocCommandSet: the document commands of one feature. The class that carries them out lives
// beside the feature's dialogs or readers, above the document; the command table names the
// feature of each such row, and the application registers one set per feature at start-up.
// A feature whose set is not registered leaves its commands disabled.
#pragma once

#include "platform/window/WinTypes.h"

#include <cstddef>
#include <cstdint>

class CSorvikDoc;

/// Who carries out a command of the document's command table.
enum class EDocFeature : std::uint8_t
{
    /// The document itself: the row's handler.
    document,
    /// The PCB object's commands (dialogs/pcb).
    pcb,
    /// The tool windows of the current object: distance, reference point, measure, the
    /// group-to-resistor converter and Object Rotate (dialogs/editing).
    editTools,
    /// The Model Check window (dialogs/check).
    modelCheck,
    /// The imports and exports (exchange/commands).
    exchange,
    /// The global settings and solver settings sheets (dialogs/editing).
    settings,
    /// The solver runs: start, restart, the input set, the report, the viewer (solver/run).
    solverRun,
    /// The shape constructors (dialogs/properties).
    constructors,
    /// The modal editing dialogs: the selection's editors, Clone, Transform Local Triad, Notes,
    /// the project's properties, the room, the enclosure (dialogs/editing).
    editDialogs,
    /// The appearance of the model and of objects, and painting (dialogs/properties).
    appearance,
};
inline constexpr std::size_t kDocFeatureCount = 10;

class IDocCommandSet
{
public:
    virtual ~IDocCommandSet() = default;
    /// Carries out command `id` on the document; the command route has counted its use.
    virtual void Execute(CSorvikDoc& doc, UINT id) = 0;
};

/// Puts the command set of a feature in place (non-owning; null removes it) and returns the one
/// before. The document's own rows take no set.
IDocCommandSet* SetDocCommandSet(EDocFeature feature, IDocCommandSet* set);
/// The command set of a feature; null while none is registered.
IDocCommandSet* GetDocCommandSet(EDocFeature feature);

/// Registers a feature's set for the scope's lifetime, putting back the one before.
class CDocCommandSetScope
{
public:
    CDocCommandSetScope(EDocFeature feature, IDocCommandSet& set)
        : m_feature(feature), m_previous(SetDocCommandSet(feature, &set))
    {
    }
    ~CDocCommandSetScope() { SetDocCommandSet(m_feature, m_previous); }
    CDocCommandSetScope(const CDocCommandSetScope&) = delete;
    CDocCommandSetScope& operator=(const CDocCommandSetScope&) = delete;

private:
    EDocFeature m_feature;
    IDocCommandSet* m_previous;
};
