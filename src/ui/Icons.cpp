#include "ui/Icons.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QPixmap>
#include <algorithm>

namespace icons {
namespace {

const QString kTheme = QStringLiteral("Adwaita");

// Built icons by name (a null icon for a name no theme has): every list window asks for the same
// few, and each would read the same picture files again.
QHash<QString, QIcon>& cache() {
    static QHash<QString, QIcon> c;
    return c;
}

// The theme's pictures as they are, each at its own size, so that the icon is drawn from the
// nearest larger one; the theme's own lookup would draw a 32 pixel button from the 24 pixel
// picture, left small. Scalable pictures are drawn at the sizes the windows use.
QIcon fromPictures(const QIcon& themed) {
    if (themed.isNull()) return {};
    QList<QSize> sizes = themed.availableSizes();
    if (sizes.isEmpty()) sizes = {QSize(16, 16), QSize(24, 24), QSize(32, 32), QSize(48, 48)};
    std::sort(sizes.begin(), sizes.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
    QIcon out;
    for (const QSize& s : sizes) {
        // The large pictures of places and devices (256, 512) are never shown at that size.
        if (s.width() > 96 && !out.isNull()) break;
        const QPixmap p = themed.pixmap(s);
        if (!p.isNull()) out.addPixmap(p);
    }
    return out;
}

} // namespace

void useTheme() {
    QStringList paths = QIcon::themeSearchPaths();
    const QString home = QDir::homePath();
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (dataHome.isEmpty()) dataHome = home + QStringLiteral("/.local/share");
    QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dataDirs.isEmpty()) dataDirs = QStringLiteral("/usr/local/share:/usr/share");
    QStringList folders{home + QStringLiteral("/.icons"), dataHome + QStringLiteral("/icons")};
    for (const QString& d : dataDirs.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        folders << d + QStringLiteral("/icons");
    for (const QString& f : folders) {
        const QString clean = QDir::cleanPath(f);
        if (!paths.contains(clean) && QFileInfo(clean).isDir()) paths << clean;
    }
    QIcon::setThemeSearchPaths(paths);
    const QString theme = QIcon::themeName();
    if (theme.isEmpty() || theme == QLatin1String("hicolor")) QIcon::setThemeName(kTheme);
    QIcon::setFallbackThemeName(kTheme);
    cache().clear();
}

QIcon named(const QStringList& names, const QIcon& fallback) {
    for (const QString& name : names) {
        auto found = cache().constFind(name);
        if (found == cache().constEnd()) found = cache().insert(name, fromPictures(QIcon::fromTheme(name)));
        if (!found->isNull()) return *found;
    }
    return fallback;
}

QStringList namesFor(const QString& caption) {
    // By the freedesktop icon naming; a name only some themes have comes before the common one.
    static const QHash<QString, QStringList> names = {
        // The main window: its toolbar, the side bar and the menus.
        {QStringLiteral("每日提醒"), {QStringLiteral("appointment-soon")}},
        {QStringLiteral("收支日记帐"), {QStringLiteral("accessories-dictionary")}},
        {QStringLiteral("更改密码"), {QStringLiteral("changes-prevent")}},
        {QStringLiteral("背景图片"), {QStringLiteral("preferences-desktop-wallpaper")}},
        {QStringLiteral("幼儿园设置"), {QStringLiteral("user-home")}},
        {QStringLiteral("重新登陆"), {QStringLiteral("system-switch-user"), QStringLiteral("system-users")}},
        {QStringLiteral("退出系统"), {QStringLiteral("application-exit")}},
        {QStringLiteral("班级设置"), {QStringLiteral("x-office-presentation")}},
        {QStringLiteral("介绍人信息"), {QStringLiteral("x-office-address-book")}},
        {QStringLiteral("幼儿档案资料"), {QStringLiteral("face-smile")}},
        {QStringLiteral("教工档案资料"), {QStringLiteral("user-info")}},
        {QStringLiteral("幼儿收退费"), {QStringLiteral("accessories-calculator")}},
        {QStringLiteral("幼儿体检"), {QStringLiteral("emblem-favorite")}},
        {QStringLiteral("支付工资"), {QStringLiteral("emblem-documents")}},
        {QStringLiteral("借贷登记"), {QStringLiteral("mail-send-receive")}},
        {QStringLiteral("支付佣金"), {QStringLiteral("starred")}},
        {QStringLiteral("其它收支"), {QStringLiteral("edit-paste")}},
        {QStringLiteral("日常工作"), {QStringLiteral("x-office-calendar")}},
        {QStringLiteral("幼儿考勤"), {QStringLiteral("emblem-default")}},
        {QStringLiteral("收支统计图"), {QStringLiteral("x-office-spreadsheet")}},
        {QStringLiteral("月结"), {QStringLiteral("system-lock-screen")}},
        {QStringLiteral("取消月结"), {QStringLiteral("changes-allow")}},
        {QStringLiteral("操作权限"), {QStringLiteral("security-high")}},
        {QStringLiteral("数据备份"), {QStringLiteral("document-save")}},
        {QStringLiteral("数据恢复"), {QStringLiteral("document-revert")}},
        {QStringLiteral("数据压缩"), {QStringLiteral("package-x-generic")}},
        {QStringLiteral("数据清理"), {QStringLiteral("edit-clear-all")}},
        {QStringLiteral("操作日志"), {QStringLiteral("document-open-recent")}},
        {QStringLiteral("版权信息"), {QStringLiteral("help-about")}},
        {QStringLiteral("系统介绍"), {QStringLiteral("help-contents")}},
        // The lists' toolbars and their "查询".
        {QStringLiteral("增加"), {QStringLiteral("list-add")}},
        {QStringLiteral("登记"), {QStringLiteral("list-add")}},
        {QStringLiteral("收费"), {QStringLiteral("list-add")}},
        {QStringLiteral("支付"), {QStringLiteral("list-add")}},
        {QStringLiteral("修改"),
         {QStringLiteral("document-edit"), QStringLiteral("accessories-text-editor")}},
        {QStringLiteral("删除"), {QStringLiteral("edit-delete")}},
        {QStringLiteral("打印"), {QStringLiteral("document-print")}},
        {QStringLiteral("重打单据"), {QStringLiteral("document-print")}},
        {QStringLiteral("打印汇总"), {QStringLiteral("document-print-preview")}},
        {QStringLiteral("伙食费退费"), {QStringLiteral("edit-undo")}},
        {QStringLiteral("欠费名单"), {QStringLiteral("dialog-warning")}},
        {QStringLiteral("导出"), {QStringLiteral("document-export"), QStringLiteral("document-save-as")}},
        {QStringLiteral("导出图片"), {QStringLiteral("image-x-generic")}},
        {QStringLiteral("退出"), {QStringLiteral("window-close")}},
        {QStringLiteral("查询"), {QStringLiteral("edit-find")}},
        {QStringLiteral("详细查询"), {QStringLiteral("system-search")}},
        {QStringLiteral("批量处理"), {QStringLiteral("system-run")}},
    };
    return names.value(caption);
}

QIcon command(const QString& caption, const QIcon& fallback) {
    return named(namesFor(caption), fallback);
}

} // namespace icons
