// A provider header.
#pragma once

#include "compiler/server/session.h"
