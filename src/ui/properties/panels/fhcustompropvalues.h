#pragma once
// What the custom property rows, their labels, the rows' owner and the add
// button share: the value type codes, the limit of a number value and its
// text form, and the master node's view, which holds the definitions.

#include "fhpanoramanode.h"
#include "hlvpanoramaproject.h"

#include <QSharedPointer>
#include <QString>

class HlvConfigPanorama;

namespace FhCustomPropValues {

enum ValueType { TextValue = 0, NumberValue = 1, BooleanValue = 2 };
constexpr double ValueLimit = 99999999.99;

inline HlvConfigPanorama *masterView(const QSharedPointer<HlvPanoramaProject> &project)
{
    const FhPanoramaNodeSPtr master = project ? project->masterNode() : FhPanoramaNodeSPtr();
    return master ? master->config() : nullptr;
}

inline QString numberText(double value)
{
    return QString::number(value, 'f', 2);
}

} // namespace FhCustomPropValues
