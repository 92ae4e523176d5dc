#include "broken.k"
int32 count = 1
