#include "raster/compositing.h"
