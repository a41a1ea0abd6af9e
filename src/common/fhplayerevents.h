#pragma once
// The player event names that key the code sections of generated skin scripts.
// Two entries share "tilesready" and two "tilesrequested": same text, same section.

#include <QStringList>

// The 47 names, in their fixed order.
const QStringList &playerEventNames();
// The names the skin generator treats as player events (listeners), in their order;
// every section starting with varChangedPrefix() is one as well.
const QStringList &playerListenerEventNames();
QString varChangedPrefix();
