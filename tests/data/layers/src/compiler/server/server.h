// The server header.
#pragma once

#include "compiler/token.h"
