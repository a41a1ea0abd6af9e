/*
 * Turns typed text into tags: a separator key, or losing focus with text in the field, strips the
 * text with removeInvalidIdChars, emits tagAdded and empties the field. No tag is stored here; the
 * receiver of the signal decides what becomes of it. With allowNewTags off, Return and Enter pick
 * an existing item instead.
 */
#include "fhtagscombobox.h"

#include "fhtagswidget.h"
#include "fhasker.h"
#include "fhenumtables.h"
#include "fhflowlayout.h"
#include "fhvalueeditors.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramafloorplans.h"
#include "hlvpanoramaproject.h"
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>

FhTagsCombobox::FhTagsCombobox(QWidget *parent)
    : QComboBox(parent)
{
}

void FhTagsCombobox::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Comma:
    case Qt::Key_Colon:
    case Qt::Key_Semicolon: {
        // The separator itself is swallowed. tagAdded is emitted even when the text is empty, so
        // receivers must expect that.
        QString text = lineEdit() ? lineEdit()->text() : QString();
        removeInvalidIdChars(text);
        emit tagAdded(text);
        if (lineEdit())
            lineEdit()->clear();
        event->accept();
        return;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!allowNewTags && lineEdit()) {
            const QString text = lineEdit()->text();
            // Only an exact, case-sensitive match counts, and the index is set before
            // textActivated so that slots see it. Without a match QComboBox handles the key.
            for (int i = 0; i < count(); ++i) {
                if (itemText(i) == text) {
                    setCurrentIndex(i);
                    emit textActivated(text);
                    event->accept();
                    return;
                }
            }
        }
        break;
    default:
        break;
    }
    QComboBox::keyPressEvent(event);
}

void FhTagsCombobox::focusOutEvent(QFocusEvent *event)
{
    // A window that is closing (or being destroyed) takes the focus away as
    // well; new chips must not be made under it then.
    const bool windowGoing = window()->testAttribute(Qt::WA_WState_Hidden) || !window()->isVisible();
    if (!windowGoing && lineEdit() && !lineEdit()->text().isEmpty()) {
        QString text = lineEdit()->text();
        removeInvalidIdChars(text);
        emit tagAdded(text);
        // Emptied before focus is taken back, so the next focus loss finds nothing to add and lets
        // go.
        lineEdit()->clear();
        event->setAccepted(false);
        // The user goes on typing tags.
        setFocus(Qt::OtherFocusReason);
    } else {
        update();
    }
    QComboBox::focusOutEvent(event);
}
