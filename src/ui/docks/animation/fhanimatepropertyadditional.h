#pragma once
// FhAnimatePropertyAdditional: the track row of a skin variable or subtitle
// track, with the editor its variable's type asks for.

#include "fhanimateproperty2.h"

class DockWidgetAnimation;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPlainTextEdit;

class FhAnimatePropertyAdditional : public FhAnimateProperty2
{
    Q_OBJECT
public:
    FhAnimatePropertyAdditional(const QString &title, HlvPanoramaProjectSPtr project, DockWidgetAnimation *dock,
                                const QString &trackId, int variableType, QWidget *parent);

    QDoubleSpinBox *numberEditor() const { return m_number; }
    QComboBox *booleanEditor() const { return m_boolean; }
    QLineEdit *lineEditor() const { return m_line; }
    // Shows the track's value at the current time in the editor.
    void showValue(const FhKeyframe *keyframe);

public slots:
    void slotToggleKeyframe() override;
    void slotSetKeyframeAtTime(int time, double value, QString valueString);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QDoubleSpinBox *m_number = nullptr;
    QComboBox *m_boolean = nullptr;
    QLineEdit *m_line = nullptr;
    QPlainTextEdit *m_text = nullptr;
};
