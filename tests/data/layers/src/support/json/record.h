// The record layer uses support and core.
#pragma once

#include "core/value.h"
#include "support/pool.h"
