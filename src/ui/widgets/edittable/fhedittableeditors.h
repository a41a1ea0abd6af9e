#pragma once
// The four cell editors of FhEditTable: children of the table, made once by
// the subclass, placed over a clicked cell, and hidden again when the edit
// ends, which they report with editingFinished(). Each has its own header;
// this one gathers them for the tables.

#include "edittablecombobox.h"
#include "edittablelineedit.h"
#include "edittablespinbox.h"
#include "edittabledoublespinbox.h"
