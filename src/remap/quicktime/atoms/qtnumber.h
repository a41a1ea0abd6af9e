#pragma once
// Floats of the atom log texts: the general form with 6 significant digits.

#include <QString>

inline QString qtNumber(float value)
{
    return QString::number(double(value), 'g', 6);
}
