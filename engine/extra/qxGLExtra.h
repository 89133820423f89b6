// qxGLExtra.h -- umbrella header of the particle-effects module.
#pragma once

#include "engine/extra/ParticleEngine.h"
