#include "sim/PlacaSimulada.h"
