#include "ui/Session.h"

void Session::setOperator(const QString& name) {
    operator_ = name;
    emit operatorChanged(name);
}

void Session::setKindergartenName(const QString& name) {
    kindergarten_ = name;
    emit kindergartenNameChanged(name);
}
