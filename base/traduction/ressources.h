// Moved to the bottom of the base library: include "base/core/ressources.h".
#pragma once

#include "base/core/ressources.h"
