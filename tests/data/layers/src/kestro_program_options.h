// The options use support.
#pragma once

#include "support/pool.h"
