#pragma once
// AnimSequenceComboBox: a sequence picker for other panels that refills
// itself from the tour whenever it opens.

#include <QComboBox>
#include <QWeakPointer>

class FhPanoProjectController;

class AnimSequenceComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit AnimSequenceComboBox(QSharedPointer<FhPanoProjectController> controller);
    void showPopup() override;

private:
    QWeakPointer<FhPanoProjectController> m_controller;
};
