// A value of the bottom layer; objects/ shares the layer.
#pragma once

#include "objects/thing.h"
