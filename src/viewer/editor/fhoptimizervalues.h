#pragma once
// FhOptimizerValues: a value set the optimiser improves: its cost, random
// changes of it, and copies.

class FhOptimizerValues
{
public:
    virtual ~FhOptimizerValues();
    // Computes, stores and returns the cost of the values (lower is better).
    virtual double evaluate(bool debug) = 0;
    // Changes the values at random by an amount proportional to step.
    virtual void mutate(double step) = 0;
    // An independent copy, owned by the caller.
    virtual FhOptimizerValues *clone() const = 0;
    // Takes over the other's cost and values; nothing when it is of another class.
    virtual void copyFrom(const FhOptimizerValues *other) = 0;

    double cost = -1.0;
};
