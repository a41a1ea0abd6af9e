/*
 * Holds the one registered implementation in a static pointer that starts as null and is never
 * deleted here.
 */
#include "fhnodeimageservices.h"

namespace {
FhNodeImageServices *registeredServices = nullptr;
}

FhNodeImageServices::~FhNodeImageServices() = default;

FhNodeImageServices *FhNodeImageServices::instance()
{
    return registeredServices;
}

void FhNodeImageServices::setInstance(FhNodeImageServices *services)
{
    registeredServices = services;
}
