// Providers are part of the server.
#include "compiler/server/server.h"
