#include "settings/outcome.h"
