/*
 * What the editors' check formats first thing: a project indented with four spaces, each file
 * under a header comment whose lines begin with one blank. "Format all files" keeps every
 * line's indentation; the one error (the read-only property at the end) tells that the
 * project is analysed.
 */
#include "src/hull.k"
#include "src/deck.k"
#include "src/dock.k"
method steer()
    int32 speed = 1
    if speed > 0
        speed=speed+1
    end
end
program.exe = "x"
