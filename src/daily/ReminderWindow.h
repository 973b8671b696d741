#pragma once

#include "ui/AppContext.h"

#include <QDialog>

class ListGrid;
class QLabel;
class QPushButton;
class QTabWidget;
class QTimer;
class QToolButton;
class TtxszForm;

// The daily reminder window "每日提醒": the children whose birthday is due and the work of the next
// days, each on a page of its own, beside a blinking picture.
class TmrtxForm : public QDialog {
    Q_OBJECT
public:
    TmrtxForm(AppContext& ctx, TtxszForm& settings, QWidget* parent = nullptr);

    // At the end of a sign-in: nothing when the settings do not ask for it or nothing is due;
    // otherwise the window, on the birthdays or, when none is due, on the work. True when shown.
    bool signInReminders();
    // The toolbar's "每日提醒": computed and shown, on the birthdays, also when nothing is due.
    void toolbarReminders();

    void SpeedButton1Click();
    void BitBtn1Click() { close(); }

    QLabel* Image1;
    QTimer* Timer1;
    QToolButton* SpeedButton1;
    QTabWidget* PageControl1;
    QWidget* TabSheet1;
    QWidget* TabSheet2;
    ListGrid* DBGrid1;
    ListGrid* DBGrid2;
    QPushButton* BitBtn1;

protected:
    void done(int r) override;
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    // Both lists computed with the stored day counts; false when the engine refused.
    bool compute(qint64 birthdayDays, qint64 workDays);
    void closeLists();
    AppContext& ctx_;
    TtxszForm& settings_;
};
