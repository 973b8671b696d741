#include "TemporaryHome.h"
#include "TestApp.h"
#include "TestMain.h"

#include "core/Money.h"
#include "data/Dataset.h"
#include "ui/Export.h"
#include "ui/ListGrid.h"

#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A small book: Chinese text, amounts, dates, an empty cell and a comma that CSV must quote.
void fill(TestApp& t) {
    t.insert("其它收支", {{"日期", "2024-05-01"},
                          {"收支项目", QStringLiteral("伙食费")},
                          {"类型", QStringLiteral("收入")},
                          {"金额", QVariant::fromValue(Money::fromCents(123450))},
                          {"备注", QStringLiteral("五月,第一周\"早\"")}});
    t.insert("其它收支", {{"日期", "2024-05-17"},
                          {"收支项目", QStringLiteral("水电费")},
                          {"类型", QStringLiteral("支出")},
                          {"金额", QVariant::fromValue(Money::fromCents(-5))},
                          {"备注", QVariant()}});
}

QByteArray unzipEntry(const QString& zip, const QString& entry) {
    QProcess p;
    p.start("unzip", {"-p", zip, entry});
    p.waitForFinished();
    return p.exitCode() == 0 ? p.readAllStandardOutput() : QByteArray();
}

// A picture whose PNG is several times the small disk: every pixel another colour.
QImage noise() {
    QImage image(256, 256, QImage::Format_RGB32);
    quint32 x = 2463534242u;
    for (int y = 0; y < image.height(); ++y)
        for (int c = 0; c < image.width(); ++c) {
            x ^= x << 13, x ^= x >> 17, x ^= x << 5;
            image.setPixel(c, y, x);
        }
    return image;
}

QStringList filesIn(const QString& dir) {
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Runs work in a child process of its own with a folder that is a small disk of its own (a tmpfs of
// 64 KiB in a mount namespace of the child's); gives back what work returned, or why there was no
// such disk.
QString onSmallDisk(const QString& folder, const std::function<QString()>& work) {
    int fds[2];
    if (::pipe(fds) != 0) return QStringLiteral("no pipe");
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        QByteArray out;
        // As root a namespace of mounts of its own; otherwise as root of a user namespace.
        const bool alone = ::unshare(CLONE_NEWNS) == 0 || ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0;
        if (!alone || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=64k") != 0)
            out = "SKIP no tmpfs of our own";
        else
            out = work().toUtf8();
        if (::write(fds[1], out.constData(), size_t(out.size())) < 0) ::_exit(3);
        ::_exit(0);
    }
    ::close(fds[1]);
    QByteArray said;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0)
        said.append(buf, n);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return QString::fromUtf8(said);
}

} // namespace

class ExportTest : public QObject {
    Q_OBJECT
private slots:
    void extensionFollowsTheChoice_data() {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("path");
        QTest::newRow("no extension") << "/tmp/收支"
                                      << ""
                                      << "/tmp/收支.xlsx";
        QTest::newRow("no extension, csv chosen") << "/tmp/收支" << exporting::csvFilter() << "/tmp/收支.csv";
        QTest::newRow("xlsx") << "/tmp/a.xlsx" << exporting::csvFilter() << "/tmp/a.xlsx";
        QTest::newRow("csv upper case") << "/tmp/a.CSV"
                                        << ""
                                        << "/tmp/a.CSV";
        QTest::newRow("other extension") << "/tmp/a.2024"
                                         << ""
                                         << "/tmp/a.2024.xlsx";
    }
    void extensionFollowsTheChoice() {
        QFETCH(QString, chosen);
        QFETCH(QString, filter);
        QFETCH(QString, path);
        QCOMPARE(exporting::exportPath(chosen, filter), path);
    }

    // The chooser opens on the documents folder with the list's name, on the home folder when
    // there is no documents folder.
    void chooserOpensInTheDocumentsFolder() {
        TestApp t;
        fill(t);
        Dataset& ds = t.dm.ADODS_qtsz;
        ds.open();
        ListGrid grid(ds);
        for (const bool documents : {true, false}) {
            TemporaryHome home(documents);
            exporting::exportGrid(*t.ctx, nullptr, grid, "其它收支");
            QCOMPARE(t.files.lastDir, (documents ? home.documents() : home.path()) + "/其它收支.xlsx");
        }
        QVERIFY(t.messages.log.isEmpty());
    }

    void xlsxHoldsTypedCells() {
        if (QStandardPaths::findExecutable("unzip").isEmpty()) QSKIP("unzip is not installed");
        TestApp t;
        fill(t);
        Dataset& ds = t.dm.ADODS_qtsz;
        ds.open();
        ListGrid grid(ds);
        grid.setUpColumns({"编号", "类型"});
        grid.horizontalHeader()->moveSection(grid.horizontalHeader()->visualIndex(ds.fieldIndex("金额")),
                                             grid.horizontalHeader()->visualIndex(ds.fieldIndex("日期")) + 1);
        const QString path = t.folder() + "/其它收支";
        t.files.answers = {path};
        exporting::exportGrid(*t.ctx, nullptr, grid, "其它收支");
        QCOMPARE(filesIn(t.folder()).filter(".xlsx"), QStringList{"其它收支.xlsx"});
        QCOMPARE(t.messages.log.size(), 1);
        QCOMPARE(t.messages.log.first().kind, QStringLiteral("info"));

        const QString file = path + ".xlsx";
        const QString strings = QString::fromUtf8(unzipEntry(file, "xl/sharedStrings.xml"));
        const QString sheet = QString::fromUtf8(unzipEntry(file, "xl/worksheets/sheet1.xml"));
        const QString styles = QString::fromUtf8(unzipEntry(file, "xl/styles.xml"));
        QVERIFY(!sheet.isEmpty());
        for (const char* s : {"日期", "金额", "收支项目", "备注", "伙食费", "水电费", "五月,第一周\"早\""})
            QVERIFY2(strings.contains(QString::fromUtf8(s)), s);
        QVERIFY(!strings.contains("类型") && !strings.contains("收入")); // hidden column stays out
        QVERIFY(!strings.contains("编号"));
        QVERIFY(styles.contains("formatCode=\"0.00\""));
        QVERIFY(styles.contains("formatCode=\"yyyy-mm-dd\""));
        // Grid order: 日期, 金额, 收支项目, 备注. Dates and amounts are numbers, not texts.
        QVERIFY(sheet.contains(QRegularExpression("<c r=\"A2\" s=\"\\d+\"><v>45413</v></c>")));
        QVERIFY(sheet.contains(QRegularExpression("<c r=\"B2\" s=\"\\d+\"><v>1234.5</v></c>")));
        QVERIFY(sheet.contains(QRegularExpression("<c r=\"B3\" s=\"\\d+\"><v>-0.05</v></c>")));
        QVERIFY(sheet.contains(QRegularExpression("<c r=\"C2\" t=\"s\"><v>\\d+</v></c>")));
        QVERIFY(!sheet.contains("r=\"D3\"")); // empty cell
        QCOMPARE(sheet.count("<row "), 3);
    }

    void csvWithBom() {
        TestApp t;
        fill(t);
        Dataset& ds = t.dm.ADODS_qtsz;
        ds.open();
        ListGrid grid(ds);
        grid.setUpColumns({"编号"});
        const QString path = t.folder() + "/收支.csv";
        t.files.answers = {path};
        exporting::exportGrid(*t.ctx, nullptr, grid, "收支");
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        QCOMPARE(QString::fromUtf8(bytes.mid(3)),
                 QStringLiteral("日期,收支项目,类型,金额,备注\r\n"
                                "2024-05-01,伙食费,收入,1234.50,\"五月,第一周\"\"早\"\"\"\r\n"
                                "2024-05-17,水电费,支出,-0.05,\r\n"));
    }

    // Cells a spreadsheet would run as formulas are written as text; numbers stay numbers.
    void csvFormulaCellsAreText() {
        TestApp t;
        const QStringList remarks{"=1+1", "+86 20 8888", "-2+3", "@SUM(A1:A2)", "=HYPERLINK(\"x\",\"y\")",
                                  "a=b"};
        for (const QString& r : remarks)
            t.insert("其它收支", {{"日期", "2024-05-01"},
                                  {"收支项目", r},
                                  {"类型", QStringLiteral("支出")},
                                  {"金额", QVariant::fromValue(Money::fromCents(-5))},
                                  {"备注", QVariant()}});
        Dataset& ds = t.dm.ADODS_qtsz;
        ds.open();
        ListGrid grid(ds);
        grid.setUpColumns({"编号", "日期", "类型", "备注"});
        const QString path = t.folder() + "/f.csv";
        QCOMPARE(exporting::writeGrid(grid, path), QString());
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(f.readAll().mid(3)).split("\r\n", Qt::SkipEmptyParts);
        QCOMPARE(lines, (QStringList{"收支项目,金额", "'=1+1,-0.05", "'+86 20 8888,-0.05", "'-2+3,-0.05",
                                     "'@SUM(A1:A2),-0.05", "\"'=HYPERLINK(\"\"x\"\",\"\"y\"\")\",-0.05",
                                     "a=b,-0.05"}));
    }

    // Exported files get the mode of a new file under the user's umask, and an overwritten file
    // keeps its own.
    void exportedFilesKeepTheUsualPermissions() {
        TestApp t;
        fill(t);
        Dataset& ds = t.dm.ADODS_qtsz;
        ds.open();
        ListGrid grid(ds);
        grid.setUpColumns({"编号"});
        const mode_t old = ::umask(027);
        auto mode = [](const QString& p) {
            struct stat st;
            return ::stat(QFile::encodeName(p).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
        };
        for (const QString& name : {QStringLiteral("a.xlsx"), QStringLiteral("a.csv")}) {
            const QString path = t.folder() + "/" + name;
            QCOMPARE(exporting::writeGrid(grid, path), QString());
            QCOMPARE(mode(path), 0640);
            QVERIFY(::chmod(QFile::encodeName(path).constData(), 0604) == 0);
            QCOMPARE(exporting::writeGrid(grid, path), QString());
            QCOMPARE(mode(path), 0604);
        }
        ::umask(old);
    }

    // A file that cannot be written is reported; nothing half-written is left behind, and a file
    // already there keeps its contents.
    void unwritableFile() {
        TestApp t;
        fill(t);
        Dataset& ds = t.dm.ADODS_qtsz;
        ds.open();
        ListGrid grid(ds);
        grid.setUpColumns();
        const QString out = t.folder() + "/out";
        QDir().mkpath(out + "/busy.xlsx"); // a folder where the file should go
        QDir().mkpath(out + "/busy.csv");
        for (const QString& name : {QStringLiteral("busy.xlsx"), QStringLiteral("busy.csv")}) {
            t.messages.clear();
            t.files.answers = {out + "/" + name};
            exporting::exportGrid(*t.ctx, nullptr, grid, "x");
            QCOMPARE(t.messages.log.size(), 1);
            QCOMPARE(t.messages.lastTitle(), QStringLiteral("提示信息"));
            QVERIFY(t.messages.lastText().startsWith(QStringLiteral("无法写入文件")));
            QCOMPARE(filesIn(out), (QStringList{"busy.csv", "busy.xlsx"}));
        }
        t.messages.clear();
        t.files.answers = {t.folder() + "/no/such/folder/x.xlsx"};
        exporting::exportGrid(*t.ctx, nullptr, grid, "x");
        QCOMPARE(t.messages.log.size(), 1);

        // A folder that cannot be written, even by root.
        t.messages.clear();
        t.files.answers = {QStringLiteral("/sys/tazuvell-export.xlsx")};
        exporting::exportGrid(*t.ctx, nullptr, grid, "x");
        QCOMPARE(t.messages.log.size(), 1);
        QVERIFY2(t.messages.lastText().contains(QStringLiteral("没有在这个文件夹中写入文件的权限")),
                 qPrintable(t.messages.lastText()));
        QVERIFY2(t.messages.lastText().contains(QStringLiteral("请另选一个可以写入的文件夹")),
                 qPrintable(t.messages.lastText()));
        QVERIFY2(t.messages.lastText().contains(QStringLiteral("Permission denied")),
                 qPrintable(t.messages.lastText()));
        // A picture the same way.
        const QString picture = exporting::writeImage(QImage(8, 8, QImage::Format_RGB32),
                                                      QStringLiteral("/sys/tazuvell-export.png"));
        QVERIFY2(picture.contains(QStringLiteral("没有在这个文件夹中写入文件的权限")), qPrintable(picture));

        // Closed list: nothing asked, nothing written.
        ds.close();
        t.messages.clear();
        t.files.answers = {out + "/closed.xlsx"};
        exporting::exportGrid(*t.ctx, nullptr, grid, "x");
        QVERIFY(t.messages.log.isEmpty());
        QVERIFY(!QFile::exists(out + "/closed.xlsx"));
    }

    // A disk that fills up during an export: the operator reads in Chinese that the disk is full and
    // what to do, with the library's or the system's text as the detail; no partial file is left.
    void fullDiskIsToldInChinese_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("xlsx") << "full.xlsx";
        QTest::newRow("csv") << "full.csv";
        QTest::newRow("png") << "full.png";
    }
    void fullDiskIsToldInChinese() {
        QFETCH(QString, name);
        TestApp t;
        // Texts that do not pack small: about half a megabyte of varied Chinese characters.
        for (int i = 0; i < 40; ++i) {
            QString remark;
            for (int k = 0; k < 4000; ++k)
                remark += QChar(0x4E00 + (i * 7919 + k * 104729) % 20000);
            t.insert("其它收支", {{"日期", "2024-05-01"},
                                  {"收支项目", QStringLiteral("伙食费")},
                                  {"类型", QStringLiteral("收入")},
                                  {"金额", QVariant::fromValue(Money::fromCents(i))},
                                  {"备注", remark}});
        }
        Dataset& ds = t.dm.ADODS_qtsz;
        ds.open();
        ListGrid grid(ds);
        grid.setUpColumns({"编号"});
        const QString disk = t.folder() + "/disk";
        QVERIFY(QDir().mkpath(disk));
        const QString said = onSmallDisk(disk, [&] {
            const QString path = disk + "/" + name;
            const QString err = name.endsWith(".png") ? exporting::writeImage(noise(), path)
                                                      : exporting::writeGrid(grid, path);
            return err + QStringLiteral("\nLEFT ") + filesIn(disk).join(QLatin1Char(' '));
        });
        if (said.startsWith("SKIP")) QSKIP(qPrintable(said));
        QVERIFY2(said.startsWith(QStringLiteral("无法写入文件")), qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("磁盘空间不足，文件没有导出。")), qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("请删除不用的文件腾出空间")), qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("No space left on device")), qPrintable(said));
        QVERIFY2(said.endsWith(QStringLiteral("\nLEFT ")), qPrintable(said)); // nothing left on the disk
    }
};

TAZUVE_TEST(ExportTest)
#include "tst_export.moc"
