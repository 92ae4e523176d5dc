// Same layer as core/.
#pragma once

#include "core/value.h"
