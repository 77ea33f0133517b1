// TResult lives in the bottom layer, so that the helpers below the pictures can return it too.
#pragma once

#include "base/result.h"
