/*
 * Gives the application interface's virtual destructor its one out-of-line definition.
 */
#include "fhwindowapplication.h"

FhWindowApplication::~FhWindowApplication() = default;
