#include "ui/Session.h"

#include "data/Schema.h"

bool Session::isSuperUser() const {
    return operator_ == schema::superUserName();
}

void Session::setOperator(const QString& name) {
    operator_ = name;
    emit operatorChanged(name);
}

void Session::setKindergartenName(const QString& name) {
    kindergarten_ = name;
    emit kindergartenNameChanged(name);
}
