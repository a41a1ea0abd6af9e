#pragma once
// LensflarePropertiesWidget: the Properties dock's page of the active lens
// flare: its id, flare type, colour (generic types only), blinding, alpha,
// lock and position. Every edit is one "Modify Pinned Lens Flare" step; the
// controller folds successive pan, tilt, blinding and alpha steps together.

#include "fhpanowidget.h"
#include "propertiespanelinterface.h"

#include <QPointer>

class FhColorButton;
class FhDoubleSpinBox;
class FhPanoramaElement;
class FhPanoramaElementPinnedLensflare;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QSpinBox;

class LensflarePropertiesWidget : public FhPanoWidget, public PropertiesPanelInterface
{
    Q_OBJECT
public:
    LensflarePropertiesWidget(QSharedPointer<FhPanoProjectController> controller, QWidget *parent);
    QWidget *panelWidget() override { return this; }

    QLineEdit *idEdit() const { return m_id; }
    QComboBox *typeBox() const { return m_type; }
    FhColorButton *colorButton() const { return m_color; }
    QSpinBox *blindingBox() const { return m_blinding; }
    QSpinBox *alphaBox() const { return m_alpha; }
    QCheckBox *lockBox() const { return m_lock; }
    QDoubleSpinBox *panBox() const;
    QDoubleSpinBox *tiltBox() const;

public slots:
    void updateIfActive(FhPanoramaElement *element) override;
    void updateValues() override;

private slots:
    void slotPropertyEdited();
    void slotTypeChanged();
    void slotLockToggled();

private:
    QPointer<FhPanoramaElementPinnedLensflare> m_activeElement;
    bool m_noFeedback = false;

    QLineEdit *m_id = nullptr;
    QComboBox *m_type = nullptr;
    FhColorButton *m_color = nullptr;
    QSpinBox *m_blinding = nullptr;
    QSpinBox *m_alpha = nullptr;
    QCheckBox *m_lock = nullptr;
    FhDoubleSpinBox *m_pan = nullptr;
    FhDoubleSpinBox *m_tilt = nullptr;
};
