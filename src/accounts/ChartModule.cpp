#include "accounts/ChartModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QRegularExpression>

namespace chartmodule {

namespace {

const QString kAfter = QStringLiteral("统计图无法显示，各表的数字照常显示和打印。请重新安装本系统。");

} // namespace

QString defaultFile() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tazuvell-charts.so"));
}

Loaded load(const QString& file) {
    const QString shown = QDir::toNativeSeparators(file);
    if (!QFileInfo(file).isFile())
        return {nullptr, QStringLiteral("找不到统计图模块文件“%1”，").arg(shown) + kAfter};
    // Never unloaded (QLibrary's destructor leaves it loaded): the charts' classes live on in Qt's
    // type registry. All its symbols are bound now, so that a broken module is told here.
    QLibrary library(file);
    library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (!library.load()) {
        // A library the module needs (Qt Charts and what it needs) is missing: name that one.
        static const QRegularExpression missing(
            QStringLiteral("([^\\s:()]+): cannot open shared object file"));
        const QRegularExpressionMatch m = missing.match(library.errorString());
        if (m.hasMatch())
            return {nullptr,
                    QStringLiteral("找不到统计图模块“%1”所需的文件“%2”，").arg(shown, m.captured(1)) +
                        kAfter};
        return {nullptr,
                QStringLiteral("统计图模块“%1”无法载入（%2），").arg(shown, library.errorString()) + kAfter};
    }
    const auto entry =
        reinterpret_cast<yearcharts::ChartDrawingEntry>(library.resolve(yearcharts::kChartDrawingEntry));
    yearcharts::ChartDrawing* drawing = entry ? entry(yearcharts::kChartDrawingVersion) : nullptr;
    if (!drawing)
        return {nullptr, QStringLiteral("统计图模块“%1”不是本版本程序的模块，").arg(shown) + kAfter};
    return {std::shared_ptr<yearcharts::ChartDrawing>(drawing), QString()};
}

} // namespace chartmodule
