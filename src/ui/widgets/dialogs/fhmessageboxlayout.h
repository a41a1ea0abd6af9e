#pragma once
// The layout both notice boxes share: the platform message box's icon and
// the grid that leaves a row for the check box under the text.

class QCheckBox;
class QDialogButtonBox;
class QGridLayout;
class QLabel;
class QWidget;

namespace FhMessageBoxLayout {
QLabel *makeIconLabel(QWidget *dialog);
void placeRows(QGridLayout *grid, QLabel *icon, QLabel *text, QDialogButtonBox *buttons, QCheckBox *check);
} // namespace FhMessageBoxLayout
