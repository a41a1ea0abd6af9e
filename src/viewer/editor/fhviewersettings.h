#pragma once
// FhViewerSettings: the thin row of tool buttons under the editor view. It
// switches the view's editing aids, navigation mode and limit checking, the
// projection, the exposure of floating-point panoramas and the four overlay
// colours. Its state is the viewer settings bits plus a few keys of its own;
// every user change is written to the settings at once and sent to the view
// by signal. The project is held weakly; every control is a child of the row.

#include "fhenumtables.h"
#include "fhsettingkeys.h"
#include "hlvconfigpanoramainput.h"
#include "hlvpanoramaproject.h"
#include "spinboxaction.h"

#include <QColor>
#include <QList>
#include <QMetaObject>
#include <QWeakPointer>
#include <QWidget>
#include <QWidgetAction>

class FhColorButton;
class QAction;
class QFrame;
class QHBoxLayout;
class QLabel;
class QMenu;
class QPushButton;
class QSlider;
class QSpinBox;
class QToolButton;

// The bits of "viewer/settings" and of viewerSettingsChanged.
namespace FhViewerSettingsBits {
enum : short {
    ShowCompass = 1 << 0,
    ShowCenterMarker = 1 << 1,
    IgnoreLimits = 1 << 10,
    ShowGrid = 1 << 11,
    HideGhostHotspots = 1 << 12,
    DragMode = 1 << 13,
    OpenNodesInDefaultView = 1 << 14,
};
} // namespace FhViewerSettingsBits

class FhViewerSettings : public QWidget
{
    Q_OBJECT
public:
    FhViewerSettings(HlvPanoramaProjectSPtr project, QWidget *parent);
    ~FhViewerSettings() override;

    // The bits the buttons stand for now.
    short collectSettings() const;

    // Default colours of the four colour keys, in the order inactive,
    // active, centre, falloff.
    static QColor defaultViewerColor(int index);
    static FhSettingKey<QColor> viewerColorKey(int index);

    // The controls, for the window's layout and for tests.
    QToolButton *compassButton = nullptr;
    QToolButton *centerMarkerButton = nullptr;
    QToolButton *gridButton = nullptr;
    QToolButton *ignoreLimitsButton = nullptr;
    QToolButton *defaultViewButton = nullptr;
    QToolButton *dragModeButton = nullptr;
    QToolButton *projectionButton = nullptr;
    QToolButton *ghostHotspotsButton = nullptr;
    QToolButton *viewerColorsButton = nullptr;
    QSpinBox *gridStepsSpinBox = nullptr;
    QMenu *gridMenu = nullptr;
    QMenu *gridColorMenu = nullptr;
    QMenu *projectionMenu = nullptr;
    QList<QAction *> gridColorActions;
    QList<QAction *> projectionActions;
    QFrame *exposureSeparator = nullptr;
    QLabel *exposureLabel = nullptr;
    QSlider *exposureSlider = nullptr;
    // The projection button's icon file now.
    QString projectionIconFile;
    // While the colours dialog runs: its colour buttons and reset buttons.
    FhColorButton *colorButtons[4] = {};
    QPushButton *resetButtons[4] = {};

signals:
    void viewerSettingsChanged(short newSettings);
    void tonemappingSettingsChanged(double gamma, double exposure);
    void viewerColorsChanged(QColor inactive, QColor active, QColor center, QColor falloff);
    void visibilityChanged(bool visible);

public slots:
    void currentNodeChanged();
    void imageChanged();
    void inputTypeChanged(HlvConfigPanoramaInput::InputType inputType);
    void setCurrentProjection(Projection projection);

private slots:
    void slotSettingsChanged();
    void slotButtonToggled(bool on);
    void slotProjectionChanged();
    void slotEditViewerColors();
    void slotViewerColorsChanged();
    void slotResetViewerColors();
    void slotTonemappingChanged();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QToolButton *addToolButton(const QString &iconFile, const QString &toolTip, bool connectClick, bool checkable);
    QAction *addGridColorAction(const QColor &color, bool checkered);
    QAction *addProjectionAction(const QString &iconFile, const QString &toolTip, int projection);
    QFrame *verticalLine();
    void setButtonIcon(QToolButton *button, const QString &iconFile);
    void loadSettings();

    QWeakPointer<HlvPanoramaProject> m_project;
    QHBoxLayout *m_layout = nullptr;
    bool m_loading = false;
    QMetaObject::Connection m_imageConnection;
};
