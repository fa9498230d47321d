#pragma once
#include "core/InstantiateObject.h"

// The template base of props; a prop's behaviour is that of the hazard components on its object.
class Prop : public InstantiateObject {};
