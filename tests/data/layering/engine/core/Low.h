#pragma once
// Reaches up into the game: a layering fault.
#include "game/a/A.h"
