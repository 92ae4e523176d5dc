#include "lib.k"
// The start file of the random workspace sessions: a misspelt name whose report suggests the
// global of lib.k, a branch for each simulated platform and compiler, and a few quick fixes.
int32 speed = 3
#if #mobile
uint32 margin = length("mobile")
#elseif #aot
int32 margin = 12
#else
int32 margin = 16
#end

method move(int32 steps)
    int32 total = steps * speed
    total = widht + margin
    if total > width
        total = width
    else if total < 0
        ++total
    end
    string name = "ship"
    uint32 size = length(string(name))
end
