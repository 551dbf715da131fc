#pragma once
// Bomb state that the census and the ruins read.
#include "bonuses/animator_boxes.h"  // standing bombs count among the moving objects
#include "bonuses/standing_bomb.h"
