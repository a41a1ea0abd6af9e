#pragma once
// Small labels of the property panels: an on/off switch drawn with two
// images, an information icon that opens the field's documentation, a warning
// icon that may offer a fix, and a label that reports presses. Each has its
// own header; this one gathers them for the panels.

#include "fhswitchwidget.h"
#include "fhinfoicon.h"
#include "fhwarningicon.h"
#include "fhclicklabel.h"
