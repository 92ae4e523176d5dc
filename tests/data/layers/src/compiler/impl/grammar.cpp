// A relative include stays in the layer.
#include "../token.h"
