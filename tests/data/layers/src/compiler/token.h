// The compiler uses the options below it.
#pragma once

#include "kestro_program_options.h"
