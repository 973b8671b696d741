#pragma once

#include <QString>
#include <stdexcept>

// A refusal of the database engine (or of the data layer). message() is what the operator is
// told; for a refusal of the engine's own (a full disk, a damaged or read-only file) it says in
// Chinese what happened and what to do, with the engine's text after it as the detail.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message, int code = 0, QString detail = {})
        : std::runtime_error(message.toStdString()), message_(message), code_(code),
          detail_(std::move(detail)) {}
    const QString& message() const { return message_; }
    // The engine's primary result code; 0 for a refusal of the data layer itself.
    int code() const { return code_; }
    // The engine's own text, when there is one.
    const QString& detail() const { return detail_; }

private:
    QString message_;
    int code_;
    QString detail_;
};

// The file is held by another connection or program (the engine's locks say so).
class DbBusyError : public DbError {
public:
    using DbError::DbError;
};
