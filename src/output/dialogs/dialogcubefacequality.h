#pragma once
// DialogCubefaceQuality: edits the JPEG quality overrides of the six cube
// faces of an HTML5 output. A face without an override shows the output's
// own quality. Writes into the caller's array of six ints (0 = no override)
// only on OK; the caller owns the array and the dialog.

#include <QDialog>
#include <array>

class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QSlider;
class QSpinBox;

class DialogCubefaceQuality : public QDialog
{
    Q_OBJECT
public:
    static constexpr int FaceCount = 6;

    // faceValues: front, right, back, left, top, bottom; may be null.
    DialogCubefaceQuality(QWidget *parent, int defaultQuality, int *faceValues);
    ~DialogCubefaceQuality() override;

    // The translated name of face i (context "Cubeface").
    static QString faceName(int face);

    QCheckBox *faceCheckBox(int face) const { return m_rows[size_t(face)].check; }
    QSpinBox *faceSpinBox(int face) const { return m_rows[size_t(face)].spin; }
    QSlider *faceSlider(int face) const { return m_rows[size_t(face)].slider; }
    QDialogButtonBox *buttonBox() const { return m_buttons; }

public slots:
    void saveAndClose();
    void setEnableQuality();

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();

    struct Row
    {
        QCheckBox *check = nullptr;
        QSpinBox *spin = nullptr;
        QSlider *slider = nullptr;
        QLabel *low = nullptr;
        QLabel *high = nullptr;
    };
    std::array<Row, FaceCount> m_rows;
    QDialogButtonBox *m_buttons = nullptr;
    int m_defaultQuality = 90;
    int *m_faceValues = nullptr;
};
