/*
 * Rebuilds the entries just before the popup shows, then reselects the earlier entry by its stored
 * data.
 */
#include "animsequencecombobox.h"

#include "animationpropertieswidget.h"
#include "fhpanoprojectcontroller.h"
#include "hlvpanoramaproject.h"

AnimSequenceComboBox::AnimSequenceComboBox(QSharedPointer<FhPanoProjectController> controller)
    : QComboBox(nullptr), m_controller(controller)
{
}

void AnimSequenceComboBox::showPopup()
{
    {
        // Without the blocker, refilling and reselecting would announce changes of sequence that
        // no user made.
        const QSignalBlocker blocker(this);
        const QString current = currentData().toString();
        const QSharedPointer<FhPanoProjectController> c = m_controller.toStrongRef();
        fillAnimationSequences(this, c ? c->project() : HlvPanoramaProjectSPtr());
        setCurrentIndex(findData(current, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive));
    }
    QComboBox::showPopup();
}
