#pragma once
// A limited value: lower limit, upper limit and start value (pan and tilt of
// the viewing parameters, which own it). The defaults differ per instance and
// are set by the owner right after construction.

#include "hlvconfigviewproperty.h"

class HlvConfigMinMaxDefault : public FhConfigNode
{
    Q_OBJECT
    Q_PROPERTY(double minimum READ minimum WRITE setMinimum)
    Q_PROPERTY(double maximum READ maximum WRITE setMaximum)
    Q_PROPERTY(double start READ start WRITE setStart)
public:
    explicit HlvConfigMinMaxDefault(QDomNode node);
    ~HlvConfigMinMaxDefault() override;

    double minimum() const;
    void setMinimum(double value);
    double maximum() const;
    void setMaximum(double value);
    double start() const;
    void setStart(double value);

    // The values read while "min", "max" and "start" are missing.
    void setDefaults(double minimum, double maximum, double start);
    double defaultMinimum() const { return m_defaultMinimum; }
    double defaultMaximum() const { return m_defaultMaximum; }
    double defaultStart() const { return m_defaultStart; }

private:
    double m_defaultMinimum = 0.0;
    double m_defaultMaximum = 0.0;
    double m_defaultStart = 0.0;
};
