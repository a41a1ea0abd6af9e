/*
 * Turns a shortcut's current key into text for comparing shortcuts.
 */
#include "fhshortcut.h"

QString FhShortcut::keyText() const
{
    if (kind == KeyAction)
        return QString(QChar(char16_t(key)));
    return sequence.toString(QKeySequence::PortableText);
}
