#include "core/CommandLine.h"

#include <QSet>

#ifndef TAZUVE_VERSION
#error "TAZUVE_VERSION is set by the build"
#endif

namespace cmdline {
namespace {

QString name(Command command) {
    return command == Command::Program ? QStringLiteral("tazuvell") : QStringLiteral("tazuvell-newdb");
}

struct Option {
    const char* name;
    // What the option's value is called in a message; nullptr for a switch.
    const char* value;
};

QList<Option> optionsOf(Command command) {
    QList<Option> o = {{"--appdir", "文件夹"}, {"--help", nullptr}, {"-h", nullptr}, {"--version", nullptr}};
    if (command == Command::NewDatabase) {
        o.append(Option{"--change-key", nullptr});
        o.append(Option{"--reset-password", "操作人员"});
        o.append(Option{"--server", "连接设置"});
        o.append(Option{"--copy-to-server", "连接设置"});
        o.append(Option{"--copy-from-server", nullptr});
        o.append(Option{"--verify-log", nullptr});
    }
    return o;
}

} // namespace

Parsed parse(Command command, const QStringList& args) {
    Parsed p;
    const QList<Option> options = optionsOf(command);
    QSet<QString> given;
    QString unknown;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        QString key = a;
        QString value;
        bool inline_ = false;
        if (a.startsWith(QLatin1String("--")) && a.contains(QLatin1Char('='))) {
            key = a.left(a.indexOf(QLatin1Char('=')));
            value = a.mid(key.size() + 1);
            inline_ = true;
        }
        const Option* option = nullptr;
        for (const Option& o : options)
            if (key == QLatin1String(o.name)) option = &o;
        if (!option) {
            if (unknown.isEmpty())
                unknown = a.startsWith(QLatin1Char('-')) ? QStringLiteral("未知的选项：%1").arg(a)
                                                         : QStringLiteral("多余的参数：%1").arg(a);
            continue;
        }
        if (option->value) {
            // "--appdir --change-key" lacks its folder rather than naming one "--change-key".
            if (!inline_ && i + 1 < args.size() && !args[i + 1].startsWith(QLatin1String("--")))
                value = args[++i];
            if (value.isEmpty() && p.error.isEmpty())
                p.error = QStringLiteral("选项 %1 后面缺少%2。").arg(key, QString::fromUtf8(option->value));
        } else if (inline_ && p.error.isEmpty()) {
            p.error = QStringLiteral("选项 %1 不带值。").arg(key);
        }
        const QString canonical = key == QLatin1String("-h") ? QStringLiteral("--help") : key;
        if (given.contains(canonical) && p.error.isEmpty())
            p.error = QStringLiteral("选项 %1 只能给一次。").arg(canonical);
        given.insert(canonical);
        if (canonical == QLatin1String("--help")) p.help = true;
        if (canonical == QLatin1String("--version")) p.version = true;
        if (canonical == QLatin1String("--appdir")) p.appdir = value;
        if (canonical == QLatin1String("--change-key")) p.changeKey = true;
        if (canonical == QLatin1String("--verify-log")) p.verifyLog = true;
        if (canonical == QLatin1String("--reset-password")) {
            p.resetPassword = true;
            p.resetOperator = value;
        }
        if (canonical == QLatin1String("--server")) p.server = value;
        if (canonical == QLatin1String("--copy-to-server")) p.copyToServer = value;
        if (canonical == QLatin1String("--copy-from-server")) p.copyFromServer = true;
    }
    if (!unknown.isEmpty()) {
        p.error = unknown;
    } else if (p.help || p.version) {
        p.error.clear();
    } else if (p.error.isEmpty()) {
        QStringList modes;
        for (const char* m : {"--change-key", "--reset-password", "--server", "--copy-to-server",
                              "--copy-from-server", "--verify-log"})
            if (given.contains(QLatin1String(m))) modes << QLatin1String(m);
        if (modes.size() > 1)
            p.error = QStringLiteral("%1 不能同时使用。").arg(modes.join(QStringLiteral(" 和 ")));
    }
    return p;
}

QString usage(Command command, DefaultFolder folder) {
    const QString folderText =
        folder == DefaultFolder::User
            ? QStringLiteral(
                  "不给时为用户自己的文件夹 ~/.local/share/tazuvell\n"
                  "                          （设置了 XDG_DATA_HOME 时为 $XDG_DATA_HOME/tazuvell）")
            : QStringLiteral("不给时为程序所在的文件夹");
    const QString common =
        QStringLiteral(
            "  --appdir 文件夹           应用程序文件夹（数据库 data/tazuve.ktd、设置文件 tazuvell.INI），\n"
            "                          ") +
        folderText +
        QStringLiteral("\n"
                       "  -h, --help                显示本说明后退出\n"
                       "  --version                 显示版本后退出\n");
    if (command == Command::Program) {
        QString text = QStringLiteral("用法：tazuvell [--appdir 文件夹]\n"
                                      "启动Vetrio幼儿园管理系统。\n");
        if (folder == DefaultFolder::User)
            text += QStringLiteral("第一次启动时建立用户自己的应用程序文件夹和新的数据库。\n");
        return text + QStringLiteral("\n选项：\n") + common;
    }
    return QStringLiteral(
               "用法：tazuvell-newdb [--appdir 文件夹]\n"
               "      tazuvell-newdb --change-key [--appdir 文件夹]\n"
               "      tazuvell-newdb --reset-password 操作人员 [--appdir 文件夹]\n"
               "      tazuvell-newdb --server 连接设置 [--appdir 文件夹]\n"
               "      tazuvell-newdb --copy-to-server 连接设置 [--appdir 文件夹]\n"
               "      tazuvell-newdb --copy-from-server [--appdir 文件夹]\n"
               "      tazuvell-newdb --verify-log [--appdir 文件夹]\n"
               "建立新的数据库 data/tazuve.ktd（已有数据库时不覆盖），或者更换数据库密码、\n"
               "重设操作人员的密码、检查操作日志。新密码从终端读入两次，输入时不显示。\n"
               "也可以让几台电脑共用 PostgreSQL 数据库服务器上的一个数据库。\n"
               "\n"
               "选项：\n"
               "  --change-key              给数据库换一个自己的密码（加密密钥），并写入设置文件\n"
               "  --reset-password 操作人员 为忘记密码的操作人员设置新的操作密码，权限不变\n"
               "  --server 连接设置         在服务器的空数据库上建立本系统的数据表（已有时只连接），\n"
               "                          并把连接设置（如 \"host=服务器 dbname=kindergarten "
               "user=office\"）\n"
               "                          写入设置文件 Server=\n"
               "  --copy-to-server 连接设置 把本机的数据文件复制到服务器的空数据库上，此后本机使用服务器\n"
               "  --copy-from-server        把设置文件中的服务器上的数据复制成一个新的数据文件\n"
               "  --verify-log              检查操作日志的校验链：完整时退出状态为 0，否则指出\n"
               "                          第一条不符的记录，退出状态为 1\n") +
           common;
}

QString version(Command command) {
    return name(command) + QStringLiteral(" " TAZUVE_VERSION "（Vetrio幼儿园管理系统 5.1版）");
}

QString refusal(Command command, const QString& error) {
    return name(command) + QStringLiteral("：") + error + QStringLiteral("\n请用“") + name(command) +
           QStringLiteral(" --help”查看用法。");
}

} // namespace cmdline
