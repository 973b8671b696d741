#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

class DMForm;

// The one check of an operator's password: the sign-in, the re-login and the password change ask
// it alike. Guessing is slowed down: the first five wrong passwords of an operator in a row are
// refused at once, each further one makes the next try wait (1, 2, 4, 8, 16, then 30 seconds).
// The count is kept in the database ([登录失败记录]), so a restart or another computer sharing
// the file does not reset it; the right password does.
namespace signin {

enum class Outcome {
    Passed,         // the password verifies
    NoSuchOperator, // no row of that name in [操作人员]
    WrongPassword,  // the password does not verify (counted)
    Waiting,        // tried during a wait: not verified at all
};

struct Result {
    Outcome outcome = Outcome::NoSuchOperator;
    // Seconds before the operator may try again: after a wrong password, or what is left of a wait.
    int waitSeconds = 0;
};

// What a password is checked for; each try stands in the operations log under its function
// ("系统登录", "重新登陆", "更改密码"): every try that fails as "登录失败" with why, never with what
// was typed; a sign-in or re-login that passes as "登录" once it is let in (signedIn), the password
// change as its change (setPassword).
enum class Purpose { SignIn, Relogin, PasswordChange };

// Verifies typed, exactly as typed (an empty text like any other), against the stored hash of the
// operator, unless the operator must still wait; now is the time of this computer. Throws DbError.
Result check(DMForm& dm, const QString& operatorName, const QString& typed, const QDateTime& now,
             Purpose purpose);

// The row of an operator let in by a sign-in or a re-login (which names whom it takes over from:
// the log's signer until then). Throws DbError: the operator is then not let in.
void signedIn(DMForm& dm, const QString& operatorName, const QDateTime& now, Purpose purpose);

// Writes the operator's new password (hashed) with its row in the operations log, in one
// transaction. Throws DbError.
void setPassword(DMForm& dm, const QString& operatorName, const QString& newPassword);

// What is left of the operator's wait at now, in seconds; 0 when the operator may try. Throws
// DbError.
int waitLeft(DMForm& dm, const QString& operatorName, const QDateTime& now);

// The wait that follows the given number of wrong passwords in a row.
int waitAfter(int failures);

// The names of the operators through ADODS_users, in the order read. Throws DbError.
QStringList operators(DMForm& dm);
// Whether an operator of that name exists. Throws DbError.
bool exists(DMForm& dm, const QString& operatorName);

} // namespace signin
