#include "lib.k"
int32 speed = 3

method move(int32 steps)
    int32 total = steps * speed
    if total > width
        total = width
    end
end
