#pragma once
// The members of the player runtime's `player` object that generated skin
// scripts may use; the runtime must offer every one of them.

#include <QStringList>

const QStringList &skinPlayerInterface();
