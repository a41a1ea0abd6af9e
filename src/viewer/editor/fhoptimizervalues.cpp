/*
 * Defines the destructor that deletes value sets through base pointers.
 */
#include "fhoptimizervalues.h"

FhOptimizerValues::~FhOptimizerValues() = default;
