#include "ui/Export.h"

#include "ui/AppContext.h"
#include "ui/DatasetModel.h"
#include "ui/ListGrid.h"

#include <QSaveFile>
#include <QTextStream>

namespace exporting {

QString writeGrid(const ListGrid& grid, const QString& path) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return f.errorString();
    QTextStream out(&f);
    out.setEncoding(QStringConverter::Utf8);
    out.setGenerateByteOrderMark(true);
    const auto cols = grid.visibleColumns();
    const Dataset& ds = grid.dataset();
    auto cell = [](QString s) {
        if (s.contains(QLatin1Char(',')) || s.contains(QLatin1Char('"')) || s.contains(QLatin1Char('\n')))
            s = QLatin1Char('"') + s.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
        return s;
    };
    QStringList head;
    for (int c : cols) head << cell(ds.fieldName(c));
    out << head.join(QLatin1Char(',')) << "\r\n";
    for (int r = 0; r < ds.recordCount(); ++r) {
        QStringList line;
        for (int c : cols) line << cell(DatasetModel::displayText(ds.value(r, c)));
        out << line.join(QLatin1Char(',')) << "\r\n";
    }
    out.flush();
    if (!f.commit()) return f.errorString();
    return {};
}

void exportGrid(AppContext& ctx, QWidget* parent, const ListGrid& grid, const QString& suggestedName) {
    const QString path = ctx.files.saveFile(parent, QStringLiteral("导出"), suggestedName,
                                            QStringLiteral("CSV 文件 (*.csv)"));
    if (path.isEmpty()) return;
    const QString err = writeGrid(grid, path);
    if (!err.isEmpty()) ctx.messages.hint(QStringLiteral("无法写入文件“%1”：%2").arg(path, err));
}

} // namespace exporting
