#include "ui/DeskWindow.h"

#include "ui/AmountBoxes.h"
#include "ui/CurrencyEdit.h"
#include "ui/EntryKit.h"
#include "ui/Guard.h"
#include "ui/PickTree.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

DeskWindow::DeskWindow(AppContext& ctx, picklists::Tree tree, QWidget* parent)
    : EntryWindow(ctx, parent), TreeView1(new PickTree(this)),
      Edit1(entry::named(new QLineEdit(this), "Edit1")), Edit2(entry::named(new QLineEdit(this), "Edit2")),
      tree_(tree) {
    const bool children = tree == picklists::Tree::ClassesWithChildren;
    TreeView1->setAccessibleName(children ? QStringLiteral("班级名称") : QStringLiteral("部门与教工"));
    TreeView1->setMinimumSize(170, 300);
    connect(TreeView1, &PickTree::memberChosen, this, &DeskWindow::pick);
}

bool DeskWindow::prepareDesk() {
    if (!guarded(ctx_.messages, [this] { TreeView1->setGroups(picklists::tree(ctx_.dm, tree_)); }))
        return false;
    Edit1->clear();
    Edit2->clear();
    group_.clear();
    AddMode = true;
    EditBh = 0;
    return true;
}

void DeskWindow::pick(const QString& group, const QString& name) {
    Edit2->setText(name);
    group_ = group;
    picklists::Member m;
    guarded(ctx_.messages, [&] { m = picklists::lookUp(ctx_.dm, tree_, name); });
    Edit1->setText(m.number);
    picked(m);
}

void DeskWindow::choose(const QString& group, const QString& number, const QString& name) {
    Edit2->setText(name);
    group_ = group;
    Edit1->setText(number);
}

QLabel* DeskWindow::addAmounts(QGridLayout* grid, int row, AmountBoxes* amounts,
                               const QString& takenOffCaption, const QString& totalCaption) {
    const QList<BookItem>& items = amounts->items();
    for (qsizetype i = 0; i < items.size(); ++i)
        addField(grid, row + int(i) / 2, int(i) % 2, items[i].label, amounts->itemBoxes[i]);
    const int last = row + int(items.size() + 1) / 2;
    addField(grid, last, 1, totalCaption, amounts->totalBox);
    return addField(grid, last, 0, takenOffCaption, amounts->takenOffBox);
}

void DeskWindow::finishDesk(QLayout* fields, std::initializer_list<QPushButton*> buttons) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (QPushButton* b : buttons) {
        b->setMinimumWidth(88);
        row->addWidget(b);
    }
    auto* right = new QVBoxLayout;
    right->addLayout(fields, 1);
    right->addLayout(row);
    auto* body = new QHBoxLayout(this);
    body->setContentsMargins(12, 12, 12, 12);
    body->setSpacing(14);
    body->addWidget(TreeView1);
    body->addLayout(right, 1);
    body->setSizeConstraint(QLayout::SetFixedSize);
    finishFields();
}

void DeskWindow::entryOrder(const QList<QWidget*>& widgets) {
    QWidget* before = TreeView1;
    for (QWidget* w : widgets) {
        setTabOrder(before, w);
        before = w;
    }
}

QString DeskWindow::booked(const QString& what, Group group) {
    // The name as the box shows it: as typed, or as the register holds it when picked.
    const QString note = QStringLiteral("已成功录入 ") + Edit2->text() + what;
    Edit1->clear();
    Edit2->clear();
    if (group == Group::Forget) group_.clear();
    TreeView1->setFocus();
    return note;
}
