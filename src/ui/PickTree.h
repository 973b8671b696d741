#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QTreeWidget>
#include <utility>

// A read-only tree of groups and their members: classes and their children, departments and
// their staff. Pressing a member's node chooses it (memberChosen with its group); a press on a
// group, on a group without members or outside any node changes nothing. Enter or Space on a
// member chooses it from the keyboard.
class PickTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit PickTree(QWidget* parent = nullptr);

    // Rebuilds the tree: one top node per group in the order given, its members below it.
    void setGroups(const QList<std::pair<QString, QStringList>>& groups);
    // Chooses the node at a point of the viewport, as a press of the mouse there does; true when
    // it was a member.
    bool pressAt(const QPoint& viewportPos);
    // Chooses the member of a group by their texts (the first such node); true when found.
    bool choose(const QString& group, const QString& member);

signals:
    void memberChosen(const QString& group, const QString& member);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool chooseItem(QTreeWidgetItem* item);
};
