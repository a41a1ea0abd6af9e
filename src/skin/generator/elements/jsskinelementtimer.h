#pragma once
// Timers: elements without content whose active state follows the clock,
// one-shot or toggling, started at skin start, when the tour is loaded, by
// user inactivity or by an action. The generator's timer code turns changes
// of the state into the timer's activate and deactivate code.

#include "jsskinelementresizable.h"

class JsSkinElementTimer : public JsSkinElementResizable
{
public:
    using JsSkinElementResizable::JsSkinElementResizable;
    QStringList creationCode() const override;
    QStringList configLoadedCode() const override;
    QStringList isActiveCode() const override;
    // Timers are evaluated on every timer tick instead.
    void activeChangeCode() override;
};
