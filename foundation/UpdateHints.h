// UpdateHints: every bit of the 64-bit update hint that the modeller's listeners hear, and the
// combinations that senders use often. Each number has one name here; senders and listeners
// use that name, and a listener's own mask of interesting bits is an OR of these names.
#pragma once

#include <cstdint>

// ---- Single bits ---------------------------------------------------------------------------

/// Preferences or drawing options changed (rulers, scroll bars, anchor lines, snap grid).
inline constexpr std::uint64_t kHintViewOptions = 0x1;
/// The display unit of a quantity changed: values shown with units are shown again.
inline constexpr std::uint64_t kHintUnits = 0x2;
/// The views' interaction mode or the active view changed.
inline constexpr std::uint64_t kHintViewMode = 0x4;
/// The views go back to their default placement (sent to the document's own listeners).
inline constexpr std::uint64_t kHintResetViews = 0x8;
/// Redraw for a picture of the model.
inline constexpr std::uint64_t kHintPicture = 0x10;
/// Mates were added, removed or changed.
inline constexpr std::uint64_t kHintMates = 0x20;
/// A project was created, loaded or replaced.
inline constexpr std::uint64_t kHintProjectLoaded = 0x40;
/// The document mode changed, or the solver grid cells were shown or hidden.
inline constexpr std::uint64_t kHintModeChanged = 0x80;
/// The global or solver settings changed.
inline constexpr std::uint64_t kHintSettings = 0x100;
/// The reference points changed.
inline constexpr std::uint64_t kHintRefPoints = 0x200;
/// The tree changed: objects inserted, deleted, moved between groups, enabled or disabled,
/// reordered.
inline constexpr std::uint64_t kHintTreeChanged = 0x400;
/// The geometry of objects changed.
inline constexpr std::uint64_t kHintGeometryChanged = 0x800;
/// Properties or looks of objects changed (the selection marks among them).
inline constexpr std::uint64_t kHintAppearance = 0x1000;
/// The current object is being moved or resized (not final).
inline constexpr std::uint64_t kHintMoving = 0x2000;
/// The current object's own data changed (name, lock, own display).
inline constexpr std::uint64_t kHintCurrentData = 0x4000;
/// Another object became the current object.
inline constexpr std::uint64_t kHintCurrentObject = 0x8000;
/// The shown root changed.
inline constexpr std::uint64_t kHintShownRoot = 0x10000;
/// A move or resize was committed.
inline constexpr std::uint64_t kHintMoveCommitted = 0x20000;
/// The solver grid changed.
inline constexpr std::uint64_t kHintGridChanged = 0x40000;
/// Another grid line was selected.
inline constexpr std::uint64_t kHintGridLineSelected = 0x100000;
/// The objects library's contents changed.
inline constexpr std::uint64_t kHintObjLibChanged = 0x200000;
/// The objects library is about to close.
inline constexpr std::uint64_t kHintObjLibClosing = 0x400000;
/// The batch queue was replaced (New, Open): the batch dialog rebuilds its list.
inline constexpr std::uint64_t kHintBatchQueueReplaced = 0x800000;
/// Batch case states or the current case changed.
inline constexpr std::uint64_t kHintBatchStates = 0x1000000;
/// The batch queue's file name changed (Save, Save As).
inline constexpr std::uint64_t kHintBatchFileName = 0x2000000;
/// The PCB components library changed.
inline constexpr std::uint64_t kHintPcbLibChanged = 0x4000000;
/// The PCB components library is about to close.
inline constexpr std::uint64_t kHintPcbLibClosing = 0x8000000;
/// The materials library changed.
inline constexpr std::uint64_t kHintMaterialsLibChanged = 0x10000000;
/// The list of recently used colours and textures changed.
inline constexpr std::uint64_t kHintPaintingsChanged = 0x40000000;
/// Textures were removed (a texture library closed, a texture or folder deleted); textures in
/// use become stand-ins for the missing ones.
inline constexpr std::uint64_t kHintTexturesRemoved = 1ull << 32;
/// Textures or texture properties changed.
inline constexpr std::uint64_t kHintTexturesChanged = 1ull << 33;
/// A texture was imported from a file.
inline constexpr std::uint64_t kHintTextureImported = 1ull << 34;
/// A node is being destroyed (the object argument is the node): views and selections let go.
inline constexpr std::uint64_t kHintNodeDeleted = 1ull << 35;
/// A component property that only the solver elements depend on changed (a surface
/// emissivity, the global heat transfer settings): the element tree is rebuilt, the grids stay.
inline constexpr std::uint64_t kHintElementsStale = 1ull << 36;

/// The bits above 32, which do not fit the document's 32-bit batch levels.
inline constexpr std::uint64_t kHintHighBits = 0xFFFFFFFF00000000ull;

// ---- Combinations senders use ---------------------------------------------------------------

/// After a property dialog's Apply or OK, and after a power import.
inline constexpr std::uint64_t kHintPropertiesApplied =
    kHintTreeChanged | kHintGeometryChanged | kHintAppearance;
/// A new object became current and is shown (New Object).
inline constexpr std::uint64_t kHintNewObjectShown = kHintShownRoot | kHintPropertiesApplied;
/// An edit or a drag moved or resized a node.
inline constexpr std::uint64_t kHintMoved = kHintMoveCommitted | kHintMoving;
/// A move or resize of a node whose change also touches the tree (an IC package).
inline constexpr std::uint64_t kHintMovedPackage = kHintMoved | kHintTreeChanged;
/// A PCB part changed side.
inline constexpr std::uint64_t kHintSideChanged = kHintMoved | kHintTreeChanged |
                                                  kHintGeometryChanged;
/// After an undo or redo restored a snapshot.
inline constexpr std::uint64_t kHintUndoRestored =
    kHintGridChanged | kHintTreeChanged | kHintSettings | kHintModeChanged;
/// After the objects library's undo restored a snapshot.
inline constexpr std::uint64_t kHintObjLibRestored = kHintTreeChanged | kHintModeChanged;
/// The global settings sheet closed: settings, views, moved objects and the current data.
inline constexpr std::uint64_t kHintGlobalSettingsClosed =
    kHintMoveCommitted | kHintMoving | kHintSettings | kHintViewOptions;
