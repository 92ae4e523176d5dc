#include "src/actors.k"
// What the editors' check of the object model's errors types here: a second `Ship` above the
// include (build order leaves the included one out), then a class on a base that does not exist
// at the end, hovered where a global names it. The one error below is there from the start.
Ship g_ship
program.exe = "x"
