// The class of a pair of component kinds, as the merging of close anchor lines and the solid
// block passes read it: 0 and 1 let the two kinds share or face each other on neighbouring
// lines; 2 and 3 mark pairs whose faces must stay on lines of their own (a channel between
// them would close).
#pragma once

/// The class (0..3) of the pair (first kind, second kind), props type codes 0..28; 0 for a
/// code outside the table.
int GetPropsKindPairClass(int firstKind, int secondKind);
