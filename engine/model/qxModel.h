// qxModel.h -- the model module: the model base, the W3D, polygon and triangle models and
// the MS3D image, with their file readers and conversions.
#pragma once

#include "engine/model/3DModel.h"
#include "engine/model/ModelMS3D.h"
#include "engine/model/ModelW3D.h"
#include "engine/model/PolyModel.h"
#include "engine/model/TriModel.h"
