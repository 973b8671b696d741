#pragma once

#include "data/Database.h"
#include "data/Dataset.h"
#include "data/OpLog.h"

#include <QObject>

// The data module: the one connection and every named dataset and query, each under its own name.
// One instance per run (a test makes its own), handed to windows by reference.
class DMForm : public QObject {
    Q_OBJECT
public:
    explicit DMForm(QObject* parent = nullptr);
    ~DMForm() override;

    // Sets the file and key on the closed connection and opens it; a file of an earlier version
    // gets the tables and rights added since. Throws DbError.
    void openDatabase(const QString& file, const QString& key);
    // The same for the data file or the server database a source names.
    void openDatabase(const DataSource& source);
    // Closes every dataset, then the connection.
    void closeDatabase();

    Database mainADOC;
    // Who the rows of the operations log written through this module are signed by.
    oplog::Signer logSigner;

    Dataset ADODS_userinfo;
    Dataset ADODS_users;
    Dataset ADOQ_findkey;
    Dataset ADOQ_change;
    Dataset ADODS_gzry;
    Dataset ADOQ_czqx;
    Dataset ADOQ_findsamery;
    Dataset ADODS_gzqx;
    Dataset ADODS_bj;
    Dataset ADODS_jsr;
    Dataset ADODS_xsda;
    Dataset ADODS_list;
    Dataset ADODS_sfbz;
    Dataset ADODS_jsda;
    Dataset ADODS_gzbz;
    Dataset ADOQ_bjxsda;
    Dataset ADOQ_xsxh;
    Dataset ADOQ_xzsf;
    Dataset ADODS_yestf;
    Dataset ADODS_jggz;
    Dataset ADOQ_bmjsda;
    Dataset ADOQ_xzgz;
    Dataset ADOQ_jsgh;
    Dataset ADODS_jddj;
    Dataset ADODS_zfyj;
    Dataset ADOQ_xgye;
    Dataset ADODS_szxm;
    Dataset ADOQ_szlx;
    Dataset ADODS_qtsz;
    Dataset ADODS_szrjz;
    Dataset ADODS_yetj;
    Dataset ADODS_rcgz;
    Dataset ADODS_txsz;
    Dataset ADODS_tmpsrtx;
    Dataset ADODS_tmpgztx;
    Dataset ADODS_edityeyl;
    Dataset ADOQ_findgzqx;
    // The attendance month sheet of a class: its statement is made for the month shown.
    Dataset ADODS_kqyb;
    // Who has not paid in a month: its statement is made for the class chosen.
    Dataset ADODS_qfmd;
    // The loan balances of every other party: its statement is the loan register's.
    Dataset ADODS_jdye;
    // The months closed to bookings, the latest first.
    Dataset ADODS_yj;
    Dataset ADODS_czrz; // the operations log of a period (:sjq up to, not including, :sjz)

    QList<Dataset*> datasets() const { return all_; }
    Dataset* dataset(const QString& name) const;

    // Runs one statement on ADOQ_change: closes it, sets the whole text and the parameters, executes.
    int change(const QString& sql, const QVariantMap& params = {});
    // Fills a pick list through ADODS_list: the first column of every row, in the order read.
    QStringList list(const QString& sql);

private:
    QList<Dataset*> all_;
};
