#include "model/local.h"
