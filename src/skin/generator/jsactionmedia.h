#pragma once
// JsActionMedia: play, stop, pause, toggle, seek, speed, activate and show
// media. A target that names no skin element is the id of a sound or medium
// the player manages; the lines come from the action's values alone.

#include "skinelement.h"

#include <QString>
#include <QStringList>

struct JsActionContext;

class JsActionMedia
{
public:
    void mediaActionCode(const JsActionContext &context, QStringList &body);
};
