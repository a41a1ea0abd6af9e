#pragma once
// FhShortcut: one record of the shortcut registry, a re-bindable keyboard
// action with its current and default key.

#include <QKeySequence>
#include <QString>

struct FhShortcut
{
    enum Kind { SequenceAction = 0, KeyAction = 1 };

    QKeySequence sequence;        // current sequence (sequence actions)
    QKeySequence defaultSequence; // default from the table (sequence actions)
    int key = 0;                  // current key code (single-key actions)
    int defaultKey = 0;           // default key code (single-key actions)
    int kind = SequenceAction;
    QString id;                   // stable id, the key of the stored overrides
    QString title;                // translated
    QString category;             // translated
    QString scope;                // conflict domain, never translated

    // What conflicts are found by: the key as a one-character text, or the
    // sequence in portable text form.
    QString keyText() const;
};
