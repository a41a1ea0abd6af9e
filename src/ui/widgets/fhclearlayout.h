#pragma once
// clearLayout empties a layout before a panel is rebuilt: widgets are
// closed, nested layouts cleared, items removed (and deleted when asked).
// A removed widget stays a child of its parent widget.

class QLayout;

void clearLayout(QLayout *layout, bool deleteItems);
