// compiler::Server: construction, the singleton pointer, the registry and the legend.
#include "compiler/server.h"
