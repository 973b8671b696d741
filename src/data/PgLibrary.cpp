// The client library of the server engine, opened on its first use (PgLibrary.h). The functions
// below keep libpq's names and signatures, so the rest of the server engine calls them as it would
// call the library itself; they are hidden in the program, so the library's own calls between its
// functions never land here.
#include "data/PgLibrary.h"

#include "data/DbError.h"

#include <dlfcn.h>
#include <libpq-fe.h>
#include <mutex>
#include <string>

// Those the program calls, and PQconnectdb and PQresultErrorMessage for the connections of the
// tests' and the benchmark's own.
#define TAZUVE_PQ_FUNCTIONS(X)                                                                               \
    X(PQclear)                                                                                               \
    X(PQcmdTuples)                                                                                           \
    X(PQconnectdb)                                                                                           \
    X(PQconnectdbParams)                                                                                     \
    X(PQconnectionNeedsPassword)                                                                             \
    X(PQconninfoFree)                                                                                        \
    X(PQconninfoParse)                                                                                       \
    X(PQdescribePrepared)                                                                                    \
    X(PQerrorMessage)                                                                                        \
    X(PQexec)                                                                                                \
    X(PQexecParams)                                                                                          \
    X(PQexecPrepared)                                                                                        \
    X(PQfinish)                                                                                              \
    X(PQfname)                                                                                               \
    X(PQfreemem)                                                                                             \
    X(PQftable)                                                                                              \
    X(PQftablecol)                                                                                           \
    X(PQftype)                                                                                               \
    X(PQgetResult)                                                                                           \
    X(PQgetisnull)                                                                                           \
    X(PQgetlength)                                                                                           \
    X(PQgetvalue)                                                                                            \
    X(PQnfields)                                                                                             \
    X(PQntuples)                                                                                             \
    X(PQprepare)                                                                                             \
    X(PQputCopyData)                                                                                         \
    X(PQputCopyEnd)                                                                                          \
    X(PQreset)                                                                                               \
    X(PQresultErrorField)                                                                                    \
    X(PQresultErrorMessage)                                                                                  \
    X(PQresultStatus)                                                                                        \
    X(PQstatus)                                                                                              \
    X(PQtransactionStatus)

namespace {

// One pointer for each name in the list above, typed from libpq's own header, so a call through a
// slot is checked like a direct call. open() fills the table once, library() hands it out or
// throws, and the PQ* functions further down pass their arguments on through it. A function
// forwarded there must also stand in the list, or its slot does not exist and the call does not
// compile.
struct Functions {
#define TAZUVE_PQ_SLOT(name) decltype(&::name) name = nullptr;
    TAZUVE_PQ_FUNCTIONS(TAZUVE_PQ_SLOT)
#undef TAZUVE_PQ_SLOT
};

// Guards fileName and lookedFor, which useFile() and open() share. The values below are written
// only inside std::call_once, which makes them visible to each thread that returns from it, so
// they need no lock.
std::mutex fileLock;
// Without a slash in the name, dlopen searches the system's library folders for it.
std::string fileName = "libpq.so.5";
// Set before the library is tried and never reset, so it stays true after a failed attempt as
// well.
bool lookedFor = false;

// open() reports failure through missing and returns normally, so a failed attempt also uses up
// this flag: a library installed later is found only after a restart, as the messages say.
std::once_flag once;
Functions functions;
// What the operator is told when the library cannot be used; empty when it can.
QString missing;
// The loader's own words or the absent function's name, handed to DbError beside the operator's
// message.
QString missingDetail;

// F is deduced from the slot, so the untyped address gets exactly the type the header declares.
// The slot is written even when nothing is found, and is then null.
template <typename F> bool find(void* library, const char* name, F& slot) {
    void* found = dlsym(library, name);
    slot = reinterpret_cast<F>(found);
    return found != nullptr;
}

// Leaves one of two states: every slot filled and missing empty, or every slot null and missing
// set. It must run only through call_once in library(), since it writes the shared values without
// a lock.
void open() {
    std::string file;
    {
        // The lock covers only the copying of the name; loading the library can take a while and
        // runs without it.
        const std::lock_guard<std::mutex> g(fileLock);
        // Marked under the same lock that reads the name: a useFile() call either comes before and
        // its name counts, or comes after and gets false.
        lookedFor = true;
        file = fileName;
    }
    const QString shown = QString::fromStdString(file);
    // RTLD_NOW resolves the library's symbols here, so one that cannot be resolved fails now and
    // not in the middle of a later call. RTLD_LOCAL keeps its names from serving libraries loaded
    // afterwards. The handle is never closed, because the slots point into the library until the
    // process ends.
    void* library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        // dlerror() clears the error it returns, so it is called once and its answer kept. If it
        // has none, the file name stands in for the detail.
        const char* why = dlerror();
        missingDetail = why ? QString::fromLocal8Bit(why) : shown;
        // Both texts go in with one arg() call, so a percent sign and digit inside the file name
        // is not taken for a placeholder.
        missing = QStringLiteral("这台电脑上没有安装（或无法打开）连接数据库服务器所需的 PostgreSQL 客户端库"
                                 "（%1），无法连接数据库服务器。请安装软件包 libpq5（例如由管理员运行 apt "
                                 "install libpq5；已安装的请重新安装），然后重新启动本程序。\n\n（%2）")
                      .arg(shown, missingDetail);
        return;
    }
    // The first function not found; null as long as all were there.
    const char* absent = nullptr;
// Becomes one statement per listed name, with #name as the text looked up. Once absent is set, the
// lookups stop: if PQconnectdb, the third name, is lacking, two slots are filled and nothing after
// it is searched for.
#define TAZUVE_PQ_FIND(name)                                                                                 \
    if (!absent && !find(library, #name, functions.name)) absent = #name;
    TAZUVE_PQ_FUNCTIONS(TAZUVE_PQ_FIND)
#undef TAZUVE_PQ_FIND
    if (absent) {
        // Drops the slots filled before the absent one, so a partly filled table is never left
        // behind.
        functions = {};
        missingDetail = QStringLiteral("%1: %2").arg(shown, QLatin1String(absent));
        missing = QStringLiteral("这台电脑上的 PostgreSQL 客户端库（%1）缺少函数 %2：它的版本太旧或已损坏，"
                                 "无法连接数据库服务器。请安装或更新软件包 libpq5（例如由管理员运行 apt "
                                 "install libpq5），然后重新启动本程序。")
                      .arg(shown, QLatin1String(absent));
    }
}

// Threads arriving together on the first use wait until open() is done. While missing is set, each
// call throws again, not just the first. The returned reference stays good, as the table does not
// change after open().
const Functions& library() {
    std::call_once(once, open);
    if (!missing.isEmpty()) throw DbError(missing, 0, missingDetail);
    return functions;
}

} // namespace

namespace pglibrary {

// The text is copied, so the caller's buffer may go afterwards; it must not be null. Whether the
// file exists shows only at the first call that needs the library.
bool useFile(const char* file) {
    const std::lock_guard<std::mutex> g(fileLock);
    if (lookedFor) return false;
    fileName = file;
    return true;
}

} // namespace pglibrary

// What frees a result, a connection or a text may run in a destructor: given nothing (all there
// is before the library is open) it does nothing and never throws.
#define TAZUVE_PQ_OWN __attribute__((visibility("hidden")))

extern "C" {

// The null test must come before library(), which may open the library and throw; an exception
// leaving a destructor would normally end the program. The inner PQclear is the slot of that name,
// so this does not call itself.
TAZUVE_PQ_OWN void PQclear(PGresult* res) {
    if (res) library().PQclear(res);
}
TAZUVE_PQ_OWN void PQfinish(PGconn* conn) {
    if (conn) library().PQfinish(conn);
}
TAZUVE_PQ_OWN void PQfreemem(void* ptr) {
    if (ptr) library().PQfreemem(ptr);
}
TAZUVE_PQ_OWN void PQconninfoFree(PQconninfoOption* connOptions) {
    if (connOptions) library().PQconninfoFree(connOptions);
}

// The error text and the option array are allocated by the library, so they go back through
// PQfreemem and PQconninfoFree.
TAZUVE_PQ_OWN PQconninfoOption* PQconninfoParse(const char* conninfo, char** errmsg) {
    return library().PQconninfoParse(conninfo, errmsg);
}
// Unlike the freeing functions, this and those below go to library() whatever their arguments, so
// any of them may be the call that opens the library or throws DbError.
TAZUVE_PQ_OWN PGconn* PQconnectdb(const char* conninfo) {
    return library().PQconnectdb(conninfo);
}
TAZUVE_PQ_OWN PGconn* PQconnectdbParams(const char* const* keywords, const char* const* values,
                                        int expand_dbname) {
    return library().PQconnectdbParams(keywords, values, expand_dbname);
}
TAZUVE_PQ_OWN int PQconnectionNeedsPassword(const PGconn* conn) {
    return library().PQconnectionNeedsPassword(conn);
}
TAZUVE_PQ_OWN void PQreset(PGconn* conn) {
    library().PQreset(conn);
}
TAZUVE_PQ_OWN ConnStatusType PQstatus(const PGconn* conn) {
    return library().PQstatus(conn);
}
TAZUVE_PQ_OWN PGTransactionStatusType PQtransactionStatus(const PGconn* conn) {
    return library().PQtransactionStatus(conn);
}
// The text belongs to the connection and must not be freed by the caller.
TAZUVE_PQ_OWN char* PQerrorMessage(const PGconn* conn) {
    return library().PQerrorMessage(conn);
}

TAZUVE_PQ_OWN PGresult* PQexec(PGconn* conn, const char* query) {
    return library().PQexec(conn, query);
}
TAZUVE_PQ_OWN PGresult* PQexecParams(PGconn* conn, const char* command, int nParams, const Oid* paramTypes,
                                     const char* const* paramValues, const int* paramLengths,
                                     const int* paramFormats, int resultFormat) {
    return library().PQexecParams(conn, command, nParams, paramTypes, paramValues, paramLengths, paramFormats,
                                  resultFormat);
}
TAZUVE_PQ_OWN PGresult* PQprepare(PGconn* conn, const char* stmtName, const char* query, int nParams,
                                  const Oid* paramTypes) {
    return library().PQprepare(conn, stmtName, query, nParams, paramTypes);
}
TAZUVE_PQ_OWN PGresult* PQexecPrepared(PGconn* conn, const char* stmtName, int nParams,
                                       const char* const* paramValues, const int* paramLengths,
                                       const int* paramFormats, int resultFormat) {
    return library().PQexecPrepared(conn, stmtName, nParams, paramValues, paramLengths, paramFormats,
                                    resultFormat);
}
TAZUVE_PQ_OWN PGresult* PQdescribePrepared(PGconn* conn, const char* stmt) {
    return library().PQdescribePrepared(conn, stmt);
}
// Called until it gives null, which ends the running command; restore() drains the connection this
// way after a COPY before sending anything else.
TAZUVE_PQ_OWN PGresult* PQgetResult(PGconn* conn) {
    return library().PQgetResult(conn);
}
TAZUVE_PQ_OWN int PQputCopyData(PGconn* conn, const char* buffer, int nbytes) {
    return library().PQputCopyData(conn, buffer, nbytes);
}
// A null errormsg ends the copy normally; a text makes the server fail it, which restore() uses to
// abandon a running copy before its ROLLBACK.
TAZUVE_PQ_OWN int PQputCopyEnd(PGconn* conn, const char* errormsg) {
    return library().PQputCopyEnd(conn, errormsg);
}

TAZUVE_PQ_OWN ExecStatusType PQresultStatus(const PGresult* res) {
    return library().PQresultStatus(res);
}
TAZUVE_PQ_OWN char* PQresultErrorField(const PGresult* res, int fieldcode) {
    return library().PQresultErrorField(res, fieldcode);
}
TAZUVE_PQ_OWN char* PQresultErrorMessage(const PGresult* res) {
    return library().PQresultErrorMessage(res);
}
// The count comes as text, "3" after a COPY of three rows; restore() turns it into a number and
// compares it with the rows it sent.
TAZUVE_PQ_OWN char* PQcmdTuples(PGresult* res) {
    return library().PQcmdTuples(res);
}
TAZUVE_PQ_OWN int PQntuples(const PGresult* res) {
    return library().PQntuples(res);
}
TAZUVE_PQ_OWN int PQnfields(const PGresult* res) {
    return library().PQnfields(res);
}
TAZUVE_PQ_OWN char* PQfname(const PGresult* res, int field_num) {
    return library().PQfname(res, field_num);
}
TAZUVE_PQ_OWN Oid PQftable(const PGresult* res, int field_num) {
    return library().PQftable(res, field_num);
}
// Table columns count from 1 and 0 means none, while field_num counts from 0.
TAZUVE_PQ_OWN int PQftablecol(const PGresult* res, int field_num) {
    return library().PQftablecol(res, field_num);
}
TAZUVE_PQ_OWN Oid PQftype(const PGresult* res, int field_num) {
    return library().PQftype(res, field_num);
}
// A NULL value reads as an empty text here; only PQgetisnull tells the two apart. The pointer
// leads into the result and is dead after PQclear.
TAZUVE_PQ_OWN char* PQgetvalue(const PGresult* res, int tup_num, int field_num) {
    return library().PQgetvalue(res, tup_num, field_num);
}
TAZUVE_PQ_OWN int PQgetlength(const PGresult* res, int tup_num, int field_num) {
    return library().PQgetlength(res, tup_num, field_num);
}
TAZUVE_PQ_OWN int PQgetisnull(const PGresult* res, int tup_num, int field_num) {
    return library().PQgetisnull(res, tup_num, field_num);
}

} // extern "C"
