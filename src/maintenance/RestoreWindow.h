#pragma once

#include "ui/AppContext.h"

#include <QDialog>
#include <functional>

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

    // After a successful restore (the main window reads the kindergarten's name again).
    std::function<void()> restored;

private:
    AppContext& ctx_;
};
