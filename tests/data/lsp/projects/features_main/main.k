#include "lib.k"
#include "lib.k"

// The ball's speed,
// in pixels per frame.
int32 speed = 3

method move(int32 steps)
    int32 total = steps * speed
    if total > 10
        total = 10
    else
        total = 0
    end
end
