#pragma once
// A window that hosts one detached pane of the skin editor: the element
// tree (kind 0) or the property panel (kind 1). Ctrl+Alt+T closes the tree
// window, Ctrl+Alt+P the properties window; closing reattaches the pane.

#include "fhdialog.h"

class FloatingDialog : public FhDialog
{
    Q_OBJECT
public:
    FloatingDialog(QWidget *parent, int kind);
    int kind = 0;

protected:
    bool event(QEvent *event) override;
};
