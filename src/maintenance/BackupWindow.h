#pragma once

#include "ui/AppContext.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class TselctdirectoryForm;

// The manual backup: tazuve.ktb into the folder of the box.
class TbackupForm : public QDialog {
    Q_OBJECT
public:
    TbackupForm(AppContext& ctx, TselctdirectoryForm& chooser, QWidget* parent = nullptr);

    // The opener: the folder box shows folder.
    void prepare(const QString& folder);

    QLineEdit* Edit1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;

    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click() { reject(); }

private:
    AppContext& ctx_;
    TselctdirectoryForm& chooser_;
};
