// The program uses everything.
#include "compiler/server/server.h"
#include "core/value.h"
