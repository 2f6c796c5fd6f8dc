#include "game/scenes/GameInfo.h"
