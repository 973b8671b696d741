#include "ui/PickTree.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

PickTree::PickTree(QWidget* parent) : QTreeWidget(parent) {
    setObjectName(QStringLiteral("TreeView1"));
    setHeaderHidden(true);
    setColumnCount(1);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformRowHeights(true);
}

void PickTree::setGroups(const QList<std::pair<QString, QStringList>>& groups) {
    clear();
    QList<QTreeWidgetItem*> tops;
    tops.reserve(groups.size());
    for (const auto& [group, members] : groups) {
        auto* top = new QTreeWidgetItem(QStringList{group});
        QList<QTreeWidgetItem*> children;
        children.reserve(members.size());
        for (const QString& m : members)
            children << new QTreeWidgetItem(QStringList{m});
        top->addChildren(children);
        tops << top;
    }
    addTopLevelItems(tops);
}

bool PickTree::chooseItem(QTreeWidgetItem* item) {
    // Only a member: a node with a group above it and nothing below it.
    if (!item || !item->parent() || item->childCount() > 0) return false;
    emit memberChosen(item->parent()->text(0), item->text(0));
    return true;
}

bool PickTree::pressAt(const QPoint& viewportPos) {
    return chooseItem(itemAt(viewportPos));
}

bool PickTree::choose(const QString& group, const QString& member) {
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem* top = topLevelItem(i);
        if (top->text(0) != group) continue;
        for (int j = 0; j < top->childCount(); ++j)
            if (top->child(j)->text(0) == member) {
                setCurrentItem(top->child(j));
                return chooseItem(top->child(j));
            }
    }
    return false;
}

void PickTree::mousePressEvent(QMouseEvent* e) {
    QTreeWidget::mousePressEvent(e);
    if (e->button() == Qt::LeftButton) pressAt(e->position().toPoint());
}

void PickTree::keyPressEvent(QKeyEvent* e) {
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space) &&
        chooseItem(currentItem()))
        return;
    QTreeWidget::keyPressEvent(e);
}
