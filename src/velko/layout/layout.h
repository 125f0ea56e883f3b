#pragma once
// Every layout of the framework in one include.
#include "velko/layout/center.h"
#include "velko/layout/horizontal.h"
#include "velko/layout/pile.h"
#include "velko/layout/vertical.h"
