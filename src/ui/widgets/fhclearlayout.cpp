#include "fhclearlayout.h"

#include <QLayout>
#include <QWidget>

void clearLayout(QLayout *layout, bool deleteItems)
{
    if (!layout)
        return;
    while (layout->count() > 0) {
        QLayoutItem *item = layout->itemAt(0);
        QWidget *widget = item->widget();
        if (widget)
            widget->close();
        if (QLayout *nested = item->layout())
            clearLayout(nested, deleteItems);
        layout->removeItem(item);
        // Without the flag a nested layout stays its owner's; the wrapper of
        // a widget has no other owner and would be lost.
        if (deleteItems || (widget && !item->layout()))
            delete item;
        if (!deleteItems && widget)
            widget->hide();
    }
}
