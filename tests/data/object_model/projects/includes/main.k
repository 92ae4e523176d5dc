a = 1
#include "lib.k"
define baseobj Ball
end
#include "second.k"
#include "missing.k"
method helper()
end
constant int32 LIMIT = 3
b = 2
