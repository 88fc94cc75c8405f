#pragma once
// Bounds is shared with the renderer's meshes.
#include "engine/math/Bounds.h"
