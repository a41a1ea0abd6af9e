/*
 * Reads and writes three numbers of the wrapped node by key, each getter passing a fallback held
 * per instance in the object.
 */
#include "hlvconfigminmaxdefault.h"

namespace {
const QByteArray MinKey = QByteArrayLiteral("min");
const QByteArray MaxKey = QByteArrayLiteral("max");
const QByteArray StartKey = QByteArrayLiteral("start");
} // namespace

HlvConfigMinMaxDefault::HlvConfigMinMaxDefault(QDomNode node)
    : FhConfigNode(node)
{
}

HlvConfigMinMaxDefault::~HlvConfigMinMaxDefault() = default;

// The fallback is passed anew at each call, so a later setDefaults() shows at once.
double HlvConfigMinMaxDefault::minimum() const { return getDouble(MinKey, m_defaultMinimum); }
void HlvConfigMinMaxDefault::setMinimum(double value) { setDouble(MinKey, value); }
double HlvConfigMinMaxDefault::maximum() const { return getDouble(MaxKey, m_defaultMaximum); }
void HlvConfigMinMaxDefault::setMaximum(double value) { setDouble(MaxKey, value); }
double HlvConfigMinMaxDefault::start() const { return getDouble(StartKey, m_defaultStart); }
void HlvConfigMinMaxDefault::setStart(double value) { setDouble(StartKey, value); }

// Touches the fallbacks alone, not the node: after setDefaults(-90, 90, 0) a missing "max" reads
// as 90, before it as 0.
void HlvConfigMinMaxDefault::setDefaults(double minimum, double maximum, double start)
{
    m_defaultMinimum = minimum;
    m_defaultMaximum = maximum;
    m_defaultStart = start;
}
