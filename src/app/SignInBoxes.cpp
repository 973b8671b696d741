#include "app/SignInBoxes.h"

#include "app/PasswordWait.h"
#include "data/SignIn.h"
#include "ui/AppContext.h"
#include "ui/EntryKit.h"
#include "ui/Guard.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

SignInBoxes::SignInBoxes(AppContext& ctx, QWidget* window, QString wrongPassword, signin::Purpose purpose)
    : QObject(window), operators(entry::named(new QComboBox(window), "ComboBox1")),
      password(entry::named(new QLineEdit(window), "Edit1")),
      waitLine(entry::named(new QLabel(window), "Label3")), ctx_(ctx),
      wrongPassword_(std::move(wrongPassword)), purpose_(purpose) {
    entry::passwordBox(password);
}

void SignInBoxes::holdBack(QPushButton* button) {
    wait = new PasswordWait(ctx_.clock, button, waitLine, this);
}

void SignInBoxes::addTo(QGridLayout* grid, const QString& operatorCaption, const QString& passwordCaption) {
    QWidget* window = operators->parentWidget();
    grid->addWidget(entry::caption(new QLabel(operatorCaption, window), operators), 0, 0, Qt::AlignRight);
    grid->addWidget(operators, 0, 1);
    grid->addWidget(entry::caption(new QLabel(passwordCaption, window), password), 1, 0, Qt::AlignRight);
    grid->addWidget(password, 1, 1);
    grid->addWidget(waitLine, 2, 0, 1, 2);
}

bool SignInBoxes::fill() {
    operators->clear();
    const bool ok = guarded(ctx_.messages, [&] { operators->addItems(signin::operators(ctx_.dm)); });
    operators->setCurrentIndex(operators->count() > 0 ? 0 : -1);
    password->clear();
    showWait();
    return ok;
}

void SignInBoxes::chosen() {
    showWait();
    password->setFocus();
}

QString SignInBoxes::chosenName() const {
    return operators->currentIndex() >= 0 ? operators->currentText() : QString();
}

void SignInBoxes::showWait() {
    // A wait begun before (on another computer, in an earlier run) holds this operator back too.
    int seconds = 0;
    guarded(ctx_.messages, [&] { seconds = signin::waitLeft(ctx_.dm, chosenName(), ctx_.clock.now()); });
    if (wait) wait->start(seconds);
}

std::optional<QString> SignInBoxes::check() {
    const QString name = chosenName();
    signin::Result r;
    if (!guarded(ctx_.messages,
                 [&] { r = signin::check(ctx_.dm, name, password->text(), ctx_.clock.now(), purpose_); }))
        return std::nullopt;
    switch (r.outcome) {
    case signin::Outcome::NoSuchOperator:
        ctx_.messages.hint(QStringLiteral("查无此人！"));
        operators->setCurrentIndex(-1);
        operators->setFocus();
        return std::nullopt;
    case signin::Outcome::WrongPassword:
        ctx_.messages.hint(wrongPassword_);
        password->clear();
        password->setFocus();
        if (wait) wait->start(r.waitSeconds);
        return std::nullopt;
    case signin::Outcome::Waiting:
        ctx_.messages.hint(PasswordWait::text(r.waitSeconds));
        password->clear();
        if (wait) wait->start(r.waitSeconds);
        return std::nullopt;
    case signin::Outcome::Passed:
        break;
    }
    return name;
}
