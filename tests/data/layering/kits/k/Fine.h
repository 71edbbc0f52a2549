#pragma once
#include "engine/core/Low.h"
#include <vector>
