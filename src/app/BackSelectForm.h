#pragma once

#include "ui/AppContext.h"

#include <QDialog>
#include <QRect>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class TmainForm;

// Where the preview of a picture w × h sits in the 515 × 340 preview panel, for a main window of
// the given size: whole-number arithmetic, every division truncated toward zero.
QRect backgroundPreviewPlacement(const QSize& mainWindow, const QSize& picture);

// The chooser of the picture behind the main window.
class TBackSelectForm : public QDialog {
    Q_OBJECT
public:
    TBackSelectForm(AppContext& ctx, TmainForm* mainForm, QWidget* parent = nullptr);

    // The picture chosen last in this run; empty until one is chosen.
    const QString& BackgroundFile() const { return backgroundFile_; }

    static QString fileFilters();
    static constexpr int kPanelWidth = 515;
    static constexpr int kPanelHeight = 340;

    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QPushButton* BitBtn3;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QFrame* Panel1;
    QLabel* Image1;

    void BitBtn3Click();
    void BitBtn1Click();
    void BitBtn2Click() { reject(); }

private:
    AppContext& ctx_;
    TmainForm* main_;
    QString backgroundFile_;
};
