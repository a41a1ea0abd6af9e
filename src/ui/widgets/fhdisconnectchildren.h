#pragma once
// While ~QWidget hides a widget it moves the keyboard focus, and an editor
// that had it reports its edit finished. By then the derived part of the
// widget is gone, so a slot of it would run on a half-destroyed object. A
// destructor of ours calls this first: the connections from the widget itself
// and its children to it go before Qt's part of the teardown.

class QObject;

void disconnectChildrenFrom(QObject *receiver);
