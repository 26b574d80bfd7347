// Moved to the bottom of the base library: include "base/core/format.h".
#pragma once

#include "base/core/format.h"
