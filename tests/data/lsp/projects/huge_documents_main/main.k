// A small start file beside a document that may grow too large to analyse.
#include "big.k"
method twice(int32 value) returns int32
    return value * 2
end
int32 answer = twice(base)
