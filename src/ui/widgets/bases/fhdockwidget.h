#pragma once
// Base of every dock panel of a main window. Replaces the platform title bar
// by its own (icon, title, a free area for subclass buttons, maximize/restore
// while floating, detach/attach, close), flashes its background when raised
// for the user, and keeps the icons of the window's dock tab bars in step.

#include <QDockWidget>
#include <QIcon>
#include <QRect>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QTimer;

class FhDockWidget : public QDockWidget
{
    Q_OBJECT
public:
    FhDockWidget(const QString &title, const QString &iconPath, QWidget *parent);
    ~FhDockWidget() override;

    // Raises the dock and fades its background from the highlight colour back
    // to the window colour within half a second.
    void raiseAndFlash();

    QPushButton *fullscreenButton() const { return m_fullscreenButton; }
    QPushButton *detachButton() const { return m_detachButton; }
    QPushButton *closeButton() const { return m_closeButton; }
    QRect normalGeometry() const { return m_normalGeometry; }
    bool isDockMaximized() const { return m_maximized; }

protected slots:
    void sparklePixieDust(Qt::DockWidgetArea area);
    void floatingChanged(bool floating);
    void slotDetach();
    void slotFullscreen();
    void slotAfterDetached(bool detached);
    void slotFlashTimer();

protected:
    void changeEvent(QEvent *event) override;

    QString m_title;
    // Subclasses add their own title-bar buttons here.
    QHBoxLayout *titleButtonsLayout;

private:
    QIcon maximizeIcon() const;
    QIcon restoreIcon() const;

    QPushButton *m_detachButton;
    QPushButton *m_fullscreenButton;
    QPushButton *m_closeButton;
    QIcon m_maximizeIcon;
    QIcon m_maximizeBrightIcon;
    QIcon m_restoreIcon;
    QIcon m_restoreBrightIcon;
    QLabel *m_iconLabel;
    QTimer *m_flashTimer;
    QColor m_flashEnd;
    QColor m_flashStart;
    qint64 m_flashStartMs = 0;
    bool m_maximized = false;
    QRect m_normalGeometry{0, 0, 400, 600};
};
