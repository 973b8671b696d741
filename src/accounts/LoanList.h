#pragma once

#include "ui/ListWindow.h"

class ListGrid;
class QComboBox;
class QLabel;
class TjddjsForm;

// The loan register "借贷登记": the movements of a period, optionally of one type; added, changed,
// deleted, printed and exported here. Under them, what each other party owes or is owed, from
// every movement up to the period's last day.
class TjddjjlForm : public ListWindow {
    Q_OBJECT
public:
    TjddjjlForm(AppContext& ctx, TjddjsForm& entry, QWidget* parent = nullptr);

    // The opener: every type, the current month up to today.
    bool prepare() { return openMonth(); }

    void SpeedButton4Click();

    QComboBox* ComboBox1;
    QLabel* Label1;    // "借贷余额（截至 …）："
    ListGrid* DBGrid2; // the balances of every other party

    // The balances read again, up to the period's last day.
    void showBalances();

protected:
    void showEvent(QShowEvent* e) override;
};
