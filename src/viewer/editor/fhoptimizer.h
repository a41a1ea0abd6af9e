#pragma once
// FhOptimizer: a small stochastic optimiser of a value set; the set that fits
// a pinned media rectangle to four dragged corners is FhOptimizerMediaElement.

#include <QObject>

#include "fhoptimizermediaelement.h"
#include "fhoptimizervalues.h"

// Uniform in (-1, 1], from the process-wide 64-bit generator.
double randomSigned();
// A uniform choice of 0 to n - 1 from a 32-bit random number.
int randomIndex(int n);

class FhOptimizer : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    // Improves values in place: 50 passes of 10 mutated candidates with a
    // step shrinking from 1 to 0.0004, keeping the best one found; every
    // odd candidate starts from alternative when one is given.
    void optimize(FhOptimizerValues *values, FhOptimizerValues *alternative);
};
