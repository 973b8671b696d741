#pragma once

#include "ui/AppContext.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

// The input method that text fields switch to; saved to the settings file, used from the next start.
class TsrfForm : public QDialog {
    Q_OBJECT
public:
    // methods: the input methods the platform offers, read once when the window is made.
    TsrfForm(AppContext& ctx, const QStringList& methods, QWidget* parent = nullptr);

    QComboBox* ComboBox1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QLabel* Label2;

    void BitBtn1Click();
    void BitBtn2Click() { reject(); }

private:
    void FormCreate(const QStringList& methods);
    AppContext& ctx_;
};
