#pragma once

#include "ui/AppContext.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

// The restore: a backup file, checked first, takes the data file's place.
class TrestoreForm : public QDialog {
    Q_OBJECT
public:
    explicit TrestoreForm(AppContext& ctx, QWidget* parent = nullptr);

    // The opener: the file box shows text (the backup folder).
    void prepare(const QString& text);

    QLineEdit* Edit1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;

    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click() { reject(); }

signals:
    // After a successful restore, once the window has closed: the run takes in what the file
    // now holds (the kindergarten's name, the operators).
    void restored();

private:
    AppContext& ctx_;
};
