#pragma once

#include <QString>
#include <stdexcept>

// A refusal of the database engine (or of the data layer), carrying the text shown to the operator.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};
