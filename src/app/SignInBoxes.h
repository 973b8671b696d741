#pragma once

#include "data/SignIn.h"

#include <QObject>
#include <QString>
#include <optional>

struct AppContext;
class PasswordWait;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// What the sign-in and the re-login share: the operator list, the password box and the line of a
// wait after too many wrong passwords, and the one check of what they hold (signin::check).
class SignInBoxes : public QObject {
    Q_OBJECT
public:
    // The boxes, made in window (ComboBox1, Edit1, Label3); wrongPassword is the window's refusal,
    // purpose what the log calls its tries.
    SignInBoxes(AppContext& ctx, QWidget* window, QString wrongPassword, signin::Purpose purpose);

    // The sign-in button that a wait disables; call once the window has made it.
    void holdBack(QPushButton* button);
    // The boxes in rows 0 to 2 of grid, under their captions.
    void addTo(QGridLayout* grid, const QString& operatorCaption, const QString& passwordCaption);

    // The operators read again (the first chosen), the password empty, the chosen one's wait.
    // False on an engine refusal (shown).
    bool fill();
    // An operator chosen in the list: its wait shown, the focus in the password box.
    void chosen();
    // The typed password checked for the chosen operator: the operator, or nothing when refused
    // (told; an unknown operator clears the choice, a wrong password empties the box and may begin
    // a wait).
    std::optional<QString> check();

    QComboBox* operators;
    QLineEdit* password;
    QLabel* waitLine;
    PasswordWait* wait = nullptr;

private:
    QString chosenName() const;
    void showWait();
    AppContext& ctx_;
    QString wrongPassword_;
    signin::Purpose purpose_;
};
