// The server uses both layers beside each other below it.
#include "compiler/token.h"
#include "support/json/record.h"
