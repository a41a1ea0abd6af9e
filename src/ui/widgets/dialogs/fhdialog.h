#pragma once
// FhDialog: base of the program's own dialogs and tool windows. It remembers
// the window geometry under a settings name the derived dialog chooses
// ("<name>/geometry"), restores it on the first show (falling back to an older
// "<name>/pos" and "<name>/size" pair fitted onto the screen), opens activated
// rich-text links, and copies bound object properties to and from their
// editor widgets. The dialog owns its binding records.
//
// fitToScreen keeps a popup's top-left corner such that the popup stays on
// the screen.

#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QPointer>

class QScreen;

struct DialogBinding
{
    QPointer<QObject> widget; // editor widget or button group
    QPointer<QObject> object; // owner of the property
    QByteArray property;      // Qt property name of object
};

class FhDialog : public QDialog
{
    Q_OBJECT
public:
    explicit FhDialog(QWidget *parent = nullptr);
    ~FhDialog() override;

    QString settingsName() const { return m_settingsName; }
    // Appends a binding of a widget (or QButtonGroup) to a property of object.
    void addBinding(QObject *widget, QObject *object, const QByteArray &property);
    const QList<DialogBinding *> &bindings() const { return m_bindings; }

public slots:
    // Opens http, https and local-file links; any other scheme is refused.
    void linkActivated(QString link);
    // Only stores the name; the geometry is read on the first show.
    void loadSettings(QString dialogNameSettings);
    void saveSettings();
    virtual void updateDataToUI();
    // A widget with no value (a button group with nothing checked) leaves
    // its property as it is.
    virtual void updateUIToData();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void restoreGeometryOnFirstShow();

    bool m_busy = false;
    bool m_shownOnce = false;
    QString m_settingsName;
    QList<DialogBinding *> m_bindings;
};

// x and y are a popup's top-left corner in global coordinates; when x lies
// within the screen's width both are pulled back so that the popup, plus
// margin, ends on the screen.
void fitToScreen(const QScreen *screen, int &x, int &y, int popupWidth, int popupHeight, int margin);
// The same for a screen rectangle of the given width and height.
void fitToScreen(int screenWidth, int screenHeight, int &x, int &y, int popupWidth, int popupHeight, int margin);
