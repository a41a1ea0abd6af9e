#pragma once
// The "Create Component" dialog: asks for the category and either a new
// title or the component of that category to replace, for a skin document
// and picture the skin editor made. It writes nothing: it announces the
// component and new categories to the components toolbox.

#include <QByteArray>
#include <QDialog>
#include <QImage>
#include <QStringList>
#include <functional>

class DialogSkinWidgets;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class DlgCreateWidget : public QDialog
{
    Q_OBJECT
public:
    DlgCreateWidget(const QByteArray &skinXml, const QImage &preview, DialogSkinWidgets *toolbox,
                    QWidget *parent = nullptr);

    QByteArray skinXml() const { return m_skinXml; }
    QImage preview() const { return m_preview; }
    QComboBox *categoryCombo() const { return m_category; }
    QComboBox *replaceCombo() const { return m_replace; }
    QLineEdit *titleEdit() const { return m_title; }
    QRadioButton *newButton() const { return m_new; }
    QRadioButton *replaceButton() const { return m_replaceButton; }
    QCheckBox *openToolboxBox() const { return m_openToolbox; }
    QPushButton *addCategoryButton() const { return m_addCategory; }

signals:
    void createWidget(QString title, QString category, QByteArray skinXml, QImage preview, bool openToolbox);
    void createCategory(QString title);

public slots:
    void accept() override;

private slots:
    void slotNewReplaceToggled();
    void slotCategorySelected();
    void slotAddCategory();

private:
    QString currentCategory() const;

    QByteArray m_skinXml;
    QImage m_preview;
    DialogSkinWidgets *m_toolbox;
    QComboBox *m_category;
    QPushButton *m_addCategory;
    QButtonGroup *m_group;
    QRadioButton *m_new;
    QRadioButton *m_replaceButton;
    QLineEdit *m_title;
    QComboBox *m_replace;
    QCheckBox *m_openToolbox;
    QStringList m_titles;
};
