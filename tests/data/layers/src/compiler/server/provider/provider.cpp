// Providers reach the server through the editor's session.
#include "compiler/server/session.h"
