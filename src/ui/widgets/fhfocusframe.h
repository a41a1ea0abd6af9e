#pragma once
// The one look of keyboard focus on widgets the program paints itself (the
// skin canvas and tree, section headers, edit tables): a frame in the
// highlight colour around the part of the widget that is on screen, so that
// a widget larger than its scroll area shows it wherever it is scrolled.

class QPainter;
class QWidget;

// Paints the frame when the widget has the focus; nothing otherwise.
void fhPaintFocusFrame(QPainter &painter, const QWidget &widget);

class QPushButton;

// A flat button (an icon beside a field) has no frame to show the focus
// with: it gets its button frame while it has the focus.
void fhShowFocusWhenFlat(QPushButton *button);
