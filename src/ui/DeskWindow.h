#pragma once

#include "data/PickLists.h"
#include "ui/EntryWindow.h"

#include <QList>
#include <initializer_list>

class AmountBoxes;
class PickTree;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// A desk: the person is picked in a tree of groups (classes and their children, departments and
// their staff), the register's number comes with the name, the boxes of one booking are filled
// and booked, and the window stays open for the next person. The fee, salary and examination
// windows are desks; each adds its boxes, its record and what it books.
class DeskWindow : public EntryWindow {
    Q_OBJECT
public:
    DeskWindow(AppContext& ctx, picklists::Tree tree, QWidget* parent = nullptr);

    // The group (class, department) of the person picked last; empty until one is picked and
    // after each booking.
    const QString& chosenGroup() const { return group_; }

    PickTree* TreeView1;
    QLineEdit* Edit1; // the number (学号, 工号), filled from the register, may be corrected
    QLineEdit* Edit2; // the name, filled from the tree

protected:
    // The opening: the tree read again, nobody picked, number and name empty, a new booking.
    // False on an engine refusal (shown).
    bool prepareDesk();
    // A person chosen from elsewhere (the unpaid list) as if picked in the tree, with the number
    // as given.
    void choose(const QString& group, const QString& number, const QString& name);
    // What a window adds to a pick (a child's birth date); number and name are filled already.
    virtual void picked(const picklists::Member& member) { Q_UNUSED(member); }

    // The amount boxes from row on, two to a line: the items under their labels, then what is taken
    // off and the total. Gives the caption of what is taken off (a window may colour it); the
    // next free row is row + (items + 1) / 2 + 1.
    QLabel* addAmounts(QGridLayout* grid, int row, AmountBoxes* amounts, const QString& takenOffCaption,
                       const QString& totalCaption);
    // The tree at the left over the whole height; at the right the fields above the buttons.
    void finishDesk(QLayout* fields, std::initializer_list<QPushButton*> buttons);
    // Enter and Tab go through these in this order, after the tree.
    void entryOrder(const QList<QWidget*>& widgets);

    // After a booking was written (save()): the desk ready for the next person, number and name
    // empty, the focus in the tree, the group forgotten or kept for the next; the other boxes
    // keep what they hold. Gives the note to tell, "已成功录入 <name><what>" (the window tells it
    // when it should: at once, or after its receipt).
    enum class Group { Forget, Keep };
    QString booked(const QString& what, Group group);

private:
    void pick(const QString& group, const QString& name);
    picklists::Tree tree_;
    QString group_;
};
