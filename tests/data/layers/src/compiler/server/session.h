// The editor's session, beside the project below the providers.
#pragma once

#include "compiler/token.h"
