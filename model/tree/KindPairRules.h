// The overlap rules between two components of given kinds and shapes, as the model check's
// preprocessed model applies them: walking the components in model order, a later object acts
// on an earlier one whose box it overlaps, by cutting its region out of it or by splitting the
// earlier object where the two touch.
#pragma once

/// Whether the later object's region is cut out of the earlier object. Only box and rectangle
/// pairs (and a few more shapes of the earlier object) take part; every other pair answers
/// false, as do codes outside the tables.
bool KindPairCuts(int laterPropsCode, int laterGeomCode, int earlierPropsCode, int earlierGeomCode);

/// Whether the earlier object is split at the plates where the later one touches it instead of
/// being cut: a flow source rectangle against a fluid region box. Asked before KindPairCuts.
bool KindPairSplitsAtContacts(int laterPropsCode, int laterGeomCode, int earlierPropsCode,
                              int earlierGeomCode);
