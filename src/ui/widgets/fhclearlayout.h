#pragma once
// clearLayout empties a layout before a panel is rebuilt: widgets are
// closed, nested layouts cleared, items removed (and deleted when asked;
// a widget's own item always, as nobody else holds it). A removed widget
// stays a child of its parent widget.

class QLayout;

void clearLayout(QLayout *layout, bool deleteItems);
