#pragma once
// FocusEventFilter: a press and focus filter of the panels (see fhvalueeditors.h).

#include "fhsettingkeys.h"
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QTextEdit>
#include <QVariant>
#include "fhdoublespinbox.h"
#include "fhenabledoublespinbox.h"
#include "fhenablespinbox.h"
#include "fhtextedit.h"

// Reports mouse presses on the watched object; never consumes them.
class FocusEventFilter : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
signals:
    void signalFocusIn();
protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
