#pragma once

#include "ui/EntryWindow.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

// The reminder settings "提醒设置": how many days ahead birthdays and work are reminded, and whether
// the reminders are offered at sign-in.
class TtxszForm : public EntryWindow {
    Q_OBJECT
public:
    explicit TtxszForm(AppContext& ctx, QWidget* parent = nullptr);

    // The boxes from the stored settings; false when they cannot be read (a message said why).
    bool prepare();
    void BitBtn1Click();

    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QCheckBox* CheckBox1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
};
