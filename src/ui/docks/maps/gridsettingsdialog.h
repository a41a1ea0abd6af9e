#pragma once
// GridSettingsDialog: the distance dialog with the angle and colour of the
// map grid added, for its spacing. It opens centred over the widget given as
// parent; callers run it with exec().

#include "fhdistancedialog.h"

class FhColorButton;
class QDoubleSpinBox;

class GridSettingsDialog : public FhDistanceDialog
{
    Q_OBJECT
public:
    GridSettingsDialog(const QString &title, const QString &labelText, QWidget *parent);

    QDoubleSpinBox *angle = nullptr;
    FhColorButton *colour = nullptr;
};
