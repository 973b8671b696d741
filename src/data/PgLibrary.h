#pragma once

// The PostgreSQL client library (libpq) is opened the first time the server engine is used, not
// at start: an installation on the data file never loads it nor the TLS, Kerberos and LDAP
// libraries it pulls in. Every PQ* function the program calls is defined in PgLibrary.cpp with the
// signature <libpq-fe.h> declares and goes to the library's own; when the library cannot be
// opened or lacks one of them, the first of those calls throws DbError saying which package to
// install.
namespace pglibrary {

// The library file opened; a test names one that is not there. False when the library has been
// looked for already in this process (the file in use stays).
bool useFile(const char* file);

} // namespace pglibrary
