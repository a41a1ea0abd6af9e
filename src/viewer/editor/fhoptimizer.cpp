/*
 * Searches by random change: ten candidates are mutated, measured and partly replaced by better or
 * random ones, and the best set seen is copied back.
 */
#include "fhoptimizer.h"

#include "fhgeometry.h"
#include "glpanoviewer.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <cmath>
#include <memory>
#include <vector>

int randomIndex(int n)
{
    // Scales the 32-bit number to n without a modulo: 2147483648 with n = 10 gives 5.
    return int((quint64(QRandomGenerator::global()->generate()) * quint64(n)) >> 32);
}

double randomSigned()
{
    // The upper 53 bits fill a double exactly, giving u in [0, 1).
    const double u = double(QRandomGenerator64::global()->generate64() >> 11) * (1.0 / 9007199254740992.0);
    return 1.0 - 2.0 * u;
}

void FhOptimizer::optimize(FhOptimizerValues *values, FhOptimizerValues *alternative)
{
    // The start cost must be real before cloning: the initial -1 would beat each candidate.
    values->evaluate(true);
    QElapsedTimer clock;
    clock.start();
    std::vector<std::unique_ptr<FhOptimizerValues>> candidates;
    for (int i = 0; i < 10; ++i)
        candidates.emplace_back(alternative && (i % 2) == 1 ? alternative->clone() : values->clone());
    // The last candidate always starts from the values themselves.
    candidates[9].reset(values->clone());
    std::unique_ptr<FhOptimizerValues> best(values->clone());
    for (int n = 50; n >= 1; --n) {
        const double step = double(n * n) / 2500.0;
        for (auto &candidate : candidates) {
            candidate->mutate(step);
            candidate->evaluate(false);
            if (candidate->cost < best->cost) {
                // An improved candidate keeps its values and goes on from there.
                best->copyFrom(candidate.get());
                continue;
            }
            switch (randomIndex(3)) {
            case 0: candidate->copyFrom(best.get()); break;
            case 1: candidate->copyFrom(candidates[size_t(randomIndex(10))].get()); break;
            default: break; // keeps its changed values
            }
        }
    }
    values->copyFrom(best.get());
    qDebug() << "Optimizer time " << clock.elapsed() << " ms";
}
