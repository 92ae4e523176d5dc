// The server header.
#pragma once

#include "compiler/server/provider/provider.h"
