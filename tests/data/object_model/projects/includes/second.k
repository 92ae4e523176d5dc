#include "lib.k"
e = 5
