#include "lib.k"
int32 speed = 3
