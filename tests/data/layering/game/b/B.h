#pragma once
// Includes A, which includes B: a cycle between two libraries.
#include "game/a/A.h"
