// impl/ belongs to core: the pool of support is above it.
#include "core/value.h"
#include "support/pool.h"
