// Support uses core.
#pragma once

#include "core/value.h"
