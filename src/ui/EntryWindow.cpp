#include "ui/EntryWindow.h"

#include "core/Dates.h"
#include "ui/CurrencyEdit.h"
#include "ui/DateEdit.h"
#include "ui/EntryKit.h"
#include "ui/Guard.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

EntryWindow::EntryWindow(AppContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

void EntryWindow::finishFields() {
    entry::install(this);
}

bool EntryWindow::require(QLineEdit* edit, const QString& message) {
    if (!edit->text().trimmed().isEmpty()) return true;
    ctx_.messages.hint(message);
    edit->setFocus();
    return false;
}

bool EntryWindow::require(QComboBox* box, const QString& message) {
    if (!box->currentText().trimmed().isEmpty()) return true;
    ctx_.messages.hint(message);
    box->setFocus();
    return false;
}

bool EntryWindow::validDates(std::initializer_list<std::pair<DateEdit*, QString>> boxes) {
    for (const auto& [box, caption] : boxes)
        if (!entry::checkDate(ctx_.messages, box, caption)) return false;
    return true;
}

bool EntryWindow::validAmounts(std::initializer_list<std::pair<CurrencyEdit*, QString>> boxes) {
    for (const auto& [box, caption] : boxes)
        if (!entry::checkAmount(ctx_.messages, box, caption)) return false;
    return true;
}

QString EntryWindow::value(const QLineEdit* edit) {
    return edit->text().trimmed();
}
QString EntryWindow::value(const QComboBox* box) {
    return box->currentText().trimmed();
}
QString EntryWindow::value(const QPlainTextEdit* memo) {
    return memo->toPlainText().trimmed();
}

QVariant EntryWindow::value(const DateEdit* date) {
    const QDate d = date->date();
    return d.isValid() ? QVariant(dates::toText(d)) : QVariant();
}

bool EntryWindow::change(const QString& sql, const QVariantMap& params) {
    return guarded(ctx_.messages, [&] { ctx_.dm.change(sql, params); });
}

bool EntryWindow::reopen(Dataset& ds) {
    return guarded(ctx_.messages, [&] {
        ds.close();
        ds.open();
    });
}
