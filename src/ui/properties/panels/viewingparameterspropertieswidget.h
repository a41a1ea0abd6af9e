#pragma once
// ViewingParametersPropertiesWidget: the Properties dock panel of the current
// node's viewing parameters - default view, fly-in start, viewing limits and
// field-of-view limits. Shows the editor view's values beside them, takes
// them over on "Set" and moves the view on "Go To". Every edit and copy goes
// through the controller as one record with the code of what changed.

#include "fhpropertycodes.h"
#include "fhpropspanel.h"
#include "fhvalueeditors.h"
#include "hlvconfigpanoramainput.h"

#include <QHash>

class FhPanSpinBox;
class FhViewingParameters;
class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QDoubleSpinBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class QToolButton;

class ViewingParametersPropertiesWidget : public FhPropsPanel
{
    Q_OBJECT
public:
    ViewingParametersPropertiesWidget(QSharedPointer<FhPanoProjectController> controller, QWidget *parent);
    ~ViewingParametersPropertiesWidget() override;

public slots:
    void updateValues() override { updateViewingParameters(); }
    void updateViewingParameters();
    void viewerChanged();
    void projectionChanged();
    void inputTypeChanged(HlvConfigPanoramaInput::InputType inputType);
    void setFovLimits();

private slots:
    void slotViewingParametersEdited();
    void slotResetViewingParams();
    void slotGotoViewingParams();
    void slotSetViewingParams();
    void slotCopyToTour();
    void slotResetFlyInStart();
    void slotSetFlyInStart();
    void slotGotoFlyInStart();
    void slotResetLimits();
    void slotSetLimits();
    void slotMinFovUnitChanged();
    void slotSetMinFov();
    void slotSetMaxFov();
    void slotResetFovLimits();

private:
    struct CopyTarget
    {
        int code;
        QString name;
    };

    void buildDefaultView();
    void buildFlyIn();
    void buildLimits();
    void buildFovLimits();
    FhCollapseHeader *addSection(const char *title, QWidget *body, bool defaultOpen);
    QPushButton *copyButton(const QString &tip, int code, const QString &name);
    using Command = void (ViewingParametersPropertiesWidget::*)();
    QToolButton *toolButton(const QString &text, const QString &tip, Command slot);
    QComboBox *projectionCombo();
    QDoubleSpinBox *doubleBox(double min, double max, int decimals, const QString &suffix);
    // A record of the stored values overwritten from every control; null
    // without a current node.
    FhViewingParameters *recordFromControls() const;
    // Sets the box only when the number differs, so no change is reported.
    static void setIfDifferent(QDoubleSpinBox *box, double value);
    // Runs f with the no-feedback flag set, then makes one edit.
    template<typename F> void changeControls(F f);

    bool m_noFeedback = false;
    // What the controls showed of the stored record (see FhShownValues).
    void takeShownValues();
    FhShownValues m_shown;
    bool m_flat = false;

    QComboBox *m_projection = nullptr;
    FhPanSpinBox *m_pan = nullptr;
    FhPanSpinBox *m_tilt = nullptr;
    QDoubleSpinBox *m_fov = nullptr;
    QLabel *m_currentPan = nullptr;
    QLabel *m_currentTilt = nullptr;
    QLabel *m_currentFov = nullptr;

    QWidget *m_flyInBody = nullptr;
    QComboBox *m_flyInProjection = nullptr;
    FhPanSpinBox *m_flyInPan = nullptr;
    FhPanSpinBox *m_flyInTilt = nullptr;
    QDoubleSpinBox *m_flyInFov = nullptr;
    QLabel *m_flyInCurrentPan = nullptr;
    QLabel *m_flyInCurrentTilt = nullptr;
    QLabel *m_flyInCurrentFov = nullptr;

    QDoubleSpinBox *m_top = nullptr;
    QDoubleSpinBox *m_bottom = nullptr;
    QDoubleSpinBox *m_left = nullptr;
    QDoubleSpinBox *m_right = nullptr;
    QLabel *m_currentTop = nullptr;
    QLabel *m_currentBottom = nullptr;
    QLabel *m_currentLeft = nullptr;
    QLabel *m_currentRight = nullptr;
    QToolButton *m_setTop = nullptr;
    QToolButton *m_setBottom = nullptr;
    QToolButton *m_setLeft = nullptr;
    QToolButton *m_setRight = nullptr;

    QButtonGroup *m_unitGroup = nullptr;
    QRadioButton *m_degrees = nullptr;
    QRadioButton *m_pixels = nullptr;
    QDoubleSpinBox *m_minFov = nullptr;
    QToolButton *m_setMinFov = nullptr;
    QButtonGroup *m_maxGroup = nullptr;
    QLabel *m_maxLabel = nullptr;
    QRadioButton *m_noBorders = nullptr;
    QRadioButton *m_showAll = nullptr;
    QPushButton *m_copyMaxSetting = nullptr;
    QDoubleSpinBox *m_maxRect = nullptr;
    QDoubleSpinBox *m_maxStereo = nullptr;
    QDoubleSpinBox *m_maxFisheye = nullptr;
    QToolButton *m_setMaxRect = nullptr;
    QToolButton *m_setMaxStereo = nullptr;
    QToolButton *m_setMaxFisheye = nullptr;
    QList<QWidget *> m_maxRows[3];
    QList<QPushButton *> m_maxCopies;

    QHash<QObject *, CopyTarget> m_copyTargets;
};
