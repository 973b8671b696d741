#pragma once

#include <QObject>
#include <QString>

// Who works with the program and for which kindergarten: set at sign-in and re-login, and when
// the kindergarten information is saved. The main window's title and status bar follow it.
class Session : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    const QString& operatorName() const { return operator_; }
    const QString& kindergartenName() const { return kindergarten_; }

    void setOperator(const QString& name);
    void setKindergartenName(const QString& name);

signals:
    void operatorChanged(const QString& name);
    void kindergartenNameChanged(const QString& name);

private:
    QString operator_;
    QString kindergarten_;
};
