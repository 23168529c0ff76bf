// NodeTreeCodes: the trees a node can lie in, as the document's GetNodeTree tells them apart.
// Library undo snapshots store these codes with the selection they keep.
#pragma once

/// No tree of the document (also a null node).
inline constexpr int kTreeNone = 0;
/// The model: the package root or below it.
inline constexpr int kTreeModel = 1;
/// The project objects: the components root or below it.
inline constexpr int kTreeComponents = 2;
/// The open objects library's content root or below it.
inline constexpr int kTreeLibrary = 3;
