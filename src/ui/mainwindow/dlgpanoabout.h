#pragma once
// DlgPanoAbout: the About box. Tab "About" shows product, version, build,
// contact rows, graphics information and the translator's credit; tab
// "Legal" the acknowledgements of the libraries used. Everything is read at
// the moment the dialog is built; holding Control adds the commit and the
// image library versions.

#include <QDialog>
#include <QStringList>

class QLabel;
class QTabWidget;

// What the application knows and this library cannot ask for itself.
struct DlgPanoAboutInfo
{
    QString revision;
    QString commitId;
    QStringList graphicsAdapters;
    QString glVendor;
    QString glRenderer;
    QString glContext;
    QString languageCode = QStringLiteral("en");
    // Control held when the box was asked for: adds the commit line,
    // the sample translation and the image library versions.
    bool details = false;
};

class DlgPanoAbout : public QDialog
{
    Q_OBJECT
public:
    using Info = DlgPanoAboutInfo;

    explicit DlgPanoAbout(QWidget *parent, const Info &info = Info());

    static QString buildAboutText(QWidget *widget, const Info &info);
    // The legal document without what follows its store marker.
    static QString legalText();

    QTabWidget *tabs() const { return m_tabs; }
    QLabel *aboutLabel() const { return m_about; }
    QLabel *legalLabel() const { return m_legal; }

public slots:
    void aboutQt();

private:
    QTabWidget *m_tabs = nullptr;
    QLabel *m_about = nullptr;
    QLabel *m_legal = nullptr;
};
