/*
 * Uses the inline code of shared.h, whose definition is one for its includers.
 */
#include "shared.h"

__attribute__((used)) static int use()
{
    return SharedHelper().next() + sharedHelper();
}
