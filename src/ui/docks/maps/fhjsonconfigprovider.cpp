/*
 * Holds the out-of-line definition of the interface's virtual destructor.
 */
#include "fhjsonconfigprovider.h"

FhJsonConfigProvider::~FhJsonConfigProvider() = default;
