// The bare start: a Qt program that derives the key, opens the file and shows one sign-in window.
#include "StartupProbe.h"

#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <sqlcipher/sqlite3.h>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    FirstPaintProbe probe(QStringLiteral("BareWindow"));
    const QStringList args = app.arguments();
    const qsizetype at = args.indexOf(QStringLiteral("--appdir"));
    const QString dir = at > 0 ? args.value(at + 1) : QString();
    const QByteArray file = QFile::encodeName(dir + "/data/tazuve.ktd");
    const QByteArray key = QSettings(dir + "/tazuvell.INI", QSettings::IniFormat)
                               .value("tazuvell/DatabasePassword", "qn52ub39xoke")
                               .toString()
                               .toUtf8();
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        sqlite3_key(db, key.constData(), int(key.size())) != SQLITE_OK ||
        sqlite3_prepare_v2(db, "select [操作人员] from [操作人员]", -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
        return 1;
    }
    QDialog w;
    w.setObjectName(QStringLiteral("BareWindow"));
    w.setWindowTitle(QStringLiteral("登录"));
    auto* names = new QComboBox(&w);
    while (sqlite3_step(st) == SQLITE_ROW)
        names->addItem(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))));
    sqlite3_finalize(st);
    auto* password = new QLineEdit(&w);
    password->setEchoMode(QLineEdit::Password);
    auto* grid = new QGridLayout(&w);
    grid->addWidget(new QLabel(QStringLiteral("操作人员"), &w), 0, 0);
    grid->addWidget(names, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("用户密码"), &w), 1, 0);
    grid->addWidget(password, 1, 1);
    grid->addWidget(new QPushButton(QStringLiteral("用户登陆"), &w), 2, 0);
    grid->addWidget(new QPushButton(QStringLiteral("关闭系统"), &w), 2, 1);
    w.show();
    const int rc = app.exec();
    sqlite3_close_v2(db);
    return rc;
}
