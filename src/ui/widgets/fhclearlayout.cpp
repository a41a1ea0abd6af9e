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
        if (deleteItems)
            delete item;
        else if (widget)
            widget->hide();
    }
}
