#pragma once
// FhDistanceDialog: asks for one real-world length with its unit (metres,
// feet, miles) and gives it back in metres. It opens centred over the widget
// given as parent, which only positions it; callers run it with exec().

#include <QDialog>

class QComboBox;
class QDoubleSpinBox;
class QGridLayout;
class QLabel;

class FhDistanceDialog : public QDialog
{
    Q_OBJECT
public:
    FhDistanceDialog(const QString &title, const QString &labelText, QWidget *parent);

    // The value times the factor of the chosen unit.
    double distanceInMeters() const;
    // "meter" 1, "feet" 0.3048, "miles" 1609.344, anything else 1.
    static double unitFactor(const QString &unit);

    QLabel *label = nullptr;
    QDoubleSpinBox *distance = nullptr;
    QComboBox *unit = nullptr;

protected:
    // Places the dialog centred over the positioning widget at its current hint.
    void centreOver(QWidget *widget);
    QGridLayout *grid = nullptr;
};
