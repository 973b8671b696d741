#include "data/ValueEdge.h"

#include "core/Dates.h"
#include "core/Money.h"

#include <cmath>

FieldType fieldTypeFromDeclared(const QString& declared) {
    const QString d = declared.trimmed().toUpper();
    if (d == QLatin1String("MONEY")) return FieldType::Money;
    if (d == QLatin1String("DATE")) return FieldType::Date;
    if (d == QLatin1String("BOOLEAN")) return FieldType::Boolean;
    if (d.contains(QLatin1String("INT"))) return FieldType::Integer;
    if (d == QLatin1String("REAL") || d == QLatin1String("DOUBLE")) return FieldType::Real;
    if (d.isEmpty()) return FieldType::Unknown;
    return FieldType::Text;
}

namespace valueedge {
namespace {

[[noreturn]] void refuseValue(const QString& column, const QVariant& v, const char* what) {
    throw DbError(QStringLiteral("“%1”不是有效的%2，不能写入[%3]。")
                      .arg(v.toString(), QString::fromUtf8(what), column));
}

} // namespace

QVariant columnForm(FieldType type, const QString& column, const QVariant& v) {
    if (!v.isValid() || v.isNull()) return {};
    const int id = v.typeId();
    if (type == FieldType::Money) {
        if (id == qMetaTypeId<Money>()) return v;
        switch (id) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Long:
        case QMetaType::Short: {
            const qlonglong yuan = v.toLongLong();
            if (yuan > 90000000000000LL || yuan < -90000000000000LL) refuseValue(column, v, "金额");
            return QVariant::fromValue(Money::fromCents(yuan * 100));
        }
        case QMetaType::Double:
        case QMetaType::Float: {
            const double cents = v.toDouble() * 100;
            const double whole = std::round(cents);
            if (!std::isfinite(cents) || std::fabs(whole) > 9e15 ||
                std::fabs(cents - whole) > 1e-6 * std::fmax(1.0, std::fabs(cents)))
                refuseValue(column, v, "金额");
            return QVariant::fromValue(Money::fromCents(qint64(whole)));
        }
        case QMetaType::QString:
        case QMetaType::QByteArray: {
            const QString text = v.toString();
            if (text.trimmed().isEmpty()) return {};
            if (const auto m = Money::parse(text)) return QVariant::fromValue(*m);
            refuseValue(column, v, "金额");
        }
        default:
            refuseValue(column, v, "金额");
        }
    }
    if (type == FieldType::Date) {
        if (id == QMetaType::QDate) return v.toDate().isValid() ? v : QVariant();
        if (id == QMetaType::QDateTime) return v.toDateTime().date();
        if (id == QMetaType::QString || id == QMetaType::QByteArray) {
            const QString text = v.toString();
            if (text.trimmed().isEmpty()) return {};
            const QDate d = dates::fromText(text);
            if (d.isValid()) return d;
        }
        refuseValue(column, v, "日期");
    }
    return v;
}

QDate storedDate(const char* t, int n) {
    if (!t || n != 10 || t[4] != '-' || t[7] != '-') return {};
    int v[8];
    const int at[8] = {0, 1, 2, 3, 5, 6, 8, 9};
    for (int k = 0; k < 8; ++k) {
        const char c = t[at[k]];
        if (c < '0' || c > '9') return {};
        v[k] = c - '0';
    }
    return QDate(v[0] * 1000 + v[1] * 100 + v[2] * 10 + v[3], v[4] * 10 + v[5], v[6] * 10 + v[7]);
}

QString operatorText(Trouble trouble, const QString& engine) {
    QString what;
    switch (trouble) {
    case Trouble::DiskFull:
        what = QStringLiteral(
            "磁盘空间已满，这次的数据没有保存，之前保存的数据不受影响。请腾出磁盘空间后再保存。");
        break;
    case Trouble::ReadOnly:
        what = QStringLiteral(
            "数据库文件不允许写入，这次的数据没有保存。请检查数据库文件和它所在的文件夹是否可写。");
        break;
    case Trouble::Damaged:
    case Trouble::NotADatabase:
        what = QStringLiteral(
            "数据库文件已损坏，或数据库密码不对，不能读取。请检查设置文件中的 DatabasePassword，"
            "或用最近的备份恢复数据。");
        break;
    case Trouble::Io:
        what = QStringLiteral(
            "读写数据库文件时出错（磁盘可能已满或有故障），这次的操作没有完成，之前保存的数据不受影响。"
            "请检查磁盘后再试。");
        break;
    case Trouble::CantOpen:
        what = QStringLiteral("无法打开数据库文件。请检查文件和它所在的文件夹是否存在并允许访问。");
        break;
    case Trouble::Busy:
        what = QStringLiteral("数据库文件正被其它程序使用，这次的操作没有完成。请稍后再试。");
        break;
    case Trouble::Permission:
        what = QStringLiteral("没有访问数据库文件的权限。");
        break;
    case Trouble::NoMemory:
        what = QStringLiteral("内存不足，这次的操作没有完成。");
        break;
    case Trouble::Unreachable:
        what = QStringLiteral("无法连接数据库服务器，这次的操作没有完成，没有保存的内容请稍后重新输入。"
                              "请检查网络和数据库服务器；下一次操作时程序会重新连接。");
        break;
    case Trouble::Other:
        return engine;
    }
    return what + QStringLiteral("\n\n（数据库引擎：") + engine + QStringLiteral("）");
}

QString fileReason(Trouble trouble, const QString& engine) {
    switch (trouble) {
    case Trouble::DiskFull:
        return QStringLiteral("磁盘空间不足");
    case Trouble::CantOpen:
        return QStringLiteral("无法打开或创建文件");
    case Trouble::ReadOnly:
    case Trouble::Permission:
        return QStringLiteral("没有写入权限");
    case Trouble::Io:
        return QStringLiteral("磁盘读写错误");
    case Trouble::NotADatabase:
        return QStringLiteral("不是本系统的数据文件，或者不是用本系统的数据库密码加密的");
    case Trouble::Damaged:
        return QStringLiteral("文件已损坏");
    case Trouble::Busy:
        return QStringLiteral("文件正被其它程序使用");
    case Trouble::Unreachable:
        return QStringLiteral("无法连接数据库服务器");
    case Trouble::NoMemory:
    case Trouble::Other:
        break;
    }
    return engine;
}

void refuse(Trouble trouble, int code, const QString& engine, bool wholeFile) {
    const QString text = wholeFile ? fileReason(trouble, engine) : operatorText(trouble, engine);
    if (trouble == Trouble::Busy) throw DbBusyError(text, code, engine);
    throw DbError(text, code, engine);
}

} // namespace valueedge
