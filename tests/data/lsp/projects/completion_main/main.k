#include "lib.k"
int32 speed = 3
grow(speed)
// Moves by the steps.
method move(int32 steps, string label) returns int32
    int32 total = steps * speed
    if total > width
        total = label.length()
    end
    string joined = string::concat(label, label)
    return total
end
/* 😀 */ constant int32 LIMIT = 2
