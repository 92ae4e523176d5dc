c = 3
#include "lib.k"
method fromLib()
end
d = 4
