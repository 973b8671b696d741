#include "TestApp.h"
#include "TestMain.h"

#include "accounts/Receipt.h"
#include "data/Dataset.h"
#include "printing/PagePainter.h"
#include "printing/Report.h"
#include "printing/TKeltPreview.h"

#include <QBitArray>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTransform>
#include <memory>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString tool(const QString& name) {
    return QStandardPaths::findExecutable(name, {"/usr/sbin", "/usr/bin", "/sbin", "/bin"});
}

// Runs a command to its end; its standard output, or nothing when it failed.
std::optional<QString> run(const QString& program, const QStringList& args,
                           const QProcessEnvironment& env = {}) {
    QProcess p;
    if (!env.isEmpty()) p.setProcessEnvironment(env);
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A CUPS server of the test's own: configuration, spool and socket in a temporary folder, one
// cups-pdf queue on it; the machine's CUPS is not touched. cups-pdf writes its files where its own
// configuration (/etc/cups/cups-pdf.conf) says, for the job's user, and logs there too: what it
// writes for this queue is removed again at the end.
class PrivateCups {
public:
    static constexpr const char* kQueue = "TazuvellTestPDF";

    // Empty when the server runs with the queue; otherwise why not.
    QString start() {
        if (geteuid() != 0) return QStringLiteral("cups-pdf writes its files only under a cupsd run as root");
        const QString cupsd = tool("cupsd"), lpadmin = tool("lpadmin");
        const QString ppd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");
        if (cupsd.isEmpty() || lpadmin.isEmpty() || !QFile::exists(ppd) ||
            !QFile::exists(QStringLiteral("/usr/lib/cups/backend/cups-pdf")))
            return QStringLiteral(
                "CUPS or its PDF printer is not installed (packages cups, printer-driver-cups-pdf)");
        if (!dir_.isValid()) return QStringLiteral("no temporary folder");
        readCupsPdfConfig();
        // The filters run as the user lp: they must reach the folder and write their temporary files.
        const QString root = dir_.path();
        QFile::setPermissions(root, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                        QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                        QFileDevice::ReadOther | QFileDevice::ExeOther);
        for (const char* sub : {"etc/ppd", "spool", "tmp", "cache", "state", "log"})
            QDir(root).mkpath(QString::fromLatin1(sub));
        ::chmod(QFile::encodeName(root + "/tmp").constData(), 01777);
        socket_ = root + "/cups.sock";
        write(root + "/etc/cups-files.conf",
              QStringLiteral("ServerRoot %1/etc\nRequestRoot %1/spool\nTempDir %1/tmp\n"
                             "CacheDir %1/cache\nStateDir %1/state\n"
                             "ServerBin /usr/lib/cups\nDataDir /usr/share/cups\n"
                             "ErrorLog %1/log/error_log\nAccessLog %1/log/access_log\n"
                             "PageLog %1/log/page_log\nPrintcap %1/printcap\n"
                             "SystemGroup root\n")
                  .arg(root));
        write(root + "/etc/cupsd.conf",
              QStringLiteral("Listen %1\nBrowsing Off\nWebInterface No\nLogLevel info\n"
                             "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n")
                  .arg(socket_));
        remember(logOf(QString::fromLatin1(kQueue)));
        remember(logOf({}));
        outFolderExisted_ = QFileInfo::exists(out_);
        before_ = outputs();

        server_.setProgram(cupsd);
        server_.setArguments({"-f", "-c", root + "/etc/cupsd.conf", "-s", root + "/etc/cups-files.conf"});
        server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server_.start();
        if (!server_.waitForStarted()) return QStringLiteral("cupsd did not start");
        for (int i = 0; i < 100 && !QFileInfo::exists(socket_); ++i)
            QTest::qWait(50);
        if (!QFileInfo::exists(socket_))
            return QStringLiteral("cupsd did not open its socket:\n") + errorLog();
        // The printer takes PostScript. Made by pdftocairo (not the default renderer) it keeps the
        // names of Latin letters and digits, so that the figures of cups-pdf's file can be read.
        if (!run(lpadmin,
                 {"-p", kQueue, "-v", "cups-pdf:/", "-P", ppd, "-o", "pdftops-renderer-default=pdftocairo",
                  "-E"},
                 env()))
            return QStringLiteral("lpadmin could not make the queue:\n") + errorLog();
        return {};
    }

    ~PrivateCups() {
        if (server_.state() != QProcess::NotRunning) {
            server_.terminate();
            if (!server_.waitForFinished(10000)) server_.kill();
            server_.waitForFinished(5000);
        }
        for (const QString& f : outputs() - before_)
            QFile::remove(f);
        if (!outFolderExisted_) QDir().rmdir(out_);
        for (const QString& log : std::as_const(newLogs_))
            QFile::remove(log);
    }

    QString socket() const { return socket_; }
    QProcessEnvironment env() const {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("CUPS_SERVER"), socket_);
        return e;
    }

    // The files cups-pdf has written since the start, once the queue has no job left and at
    // least `count` are there.
    QStringList waitForOutputs(int count) {
        const QString lpstat = tool("lpstat");
        for (int i = 0; i < 1200; ++i) {
            const QStringList made = (outputs() - before_).values();
            const std::optional<QString> pending = run(lpstat, {"-o", kQueue}, env());
            if (made.size() >= count && pending && pending->trimmed().isEmpty()) {
                QStringList sorted = made;
                std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
                    return QFileInfo(a).lastModified() < QFileInfo(b).lastModified();
                });
                return sorted;
            }
            QTest::qWait(50);
        }
        qWarning("%s", qPrintable(errorLog()));
        return {};
    }

    QString errorLog() const {
        QFile f(dir_.path() + "/log/error_log");
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll().right(4000)) : QString();
    }

private:
    static void write(const QString& path, const QString& text) {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly)) f.write(text.toUtf8());
    }
    // Where cups-pdf puts the files of this user and its logs, as its configuration says.
    void readCupsPdfConfig() {
        const passwd* pw = getpwuid(geteuid());
        const QString home = pw ? QFile::decodeName(pw->pw_dir) : QDir::homePath();
        const QString user = pw ? QFile::decodeName(pw->pw_name) : QString();
        out_ = QStringLiteral("/var/spool/cups-pdf/${USER}");
        anonymous_ = QStringLiteral("/var/spool/cups-pdf/ANONYMOUS");
        logFolder_ = QStringLiteral("/var/log/cups");
        QFile f(QStringLiteral("/etc/cups/cups-pdf.conf"));
        if (f.open(QIODevice::ReadOnly))
            for (const QString& line : QString::fromUtf8(f.readAll()).split('\n')) {
                static const QRegularExpression key(
                    QStringLiteral("^\\s*(Out|AnonDirName|Log)\\s+(\\S.*?)\\s*$"));
                const auto m = key.match(line);
                if (!m.hasMatch()) continue;
                (m.captured(1) == "Out"   ? out_
                 : m.captured(1) == "Log" ? logFolder_
                                          : anonymous_) = m.captured(2);
            }
        out_.replace(QStringLiteral("${HOME}"), home).replace(QStringLiteral("${USER}"), user);
    }
    QString logOf(const QString& queue) const {
        return logFolder_ +
               (queue.isEmpty() ? QStringLiteral("/cups-pdf_log") : "/cups-pdf-" + queue + "_log");
    }
    void remember(const QString& log) {
        if (!QFileInfo::exists(log)) newLogs_ << log;
    }
    QSet<QString> outputs() const {
        QSet<QString> out;
        for (const QString& folder : {out_, anonymous_})
            for (const QFileInfo& f : QDir(folder).entryInfoList({"*.pdf"}, QDir::Files))
                out << f.absoluteFilePath();
        return out;
    }

    QTemporaryDir dir_;
    QProcess server_;
    QString socket_, out_, anonymous_, logFolder_;
    bool outFolderExisted_ = true;
    QSet<QString> before_;
    QStringList newLogs_;
};

// The set-up dialog as the operator uses it: the queue picked from the printer list.
struct PickPrinter {
    QString printer;
    QStringList listed;
    int operator()(QDialog& d) {
        d.show();
        auto* printers = d.findChild<QComboBox*>(QStringLiteral("printers"));
        if (!printers) return QDialog::Rejected;
        listed.clear();
        for (int i = 0; i < printers->count(); ++i)
            listed << printers->itemText(i);
        printers->setCurrentIndex(printers->findText(printer));
        d.accept();
        return d.result();
    }
};

QString pdfInfo(const QString& path, const QString& key) {
    const QString info = run(tool("pdfinfo"), {path}).value_or(QString());
    for (const QString& line : info.split('\n'))
        if (line.startsWith(key + ':')) return line.mid(key.size() + 1).trimmed();
    return {};
}

constexpr double kDpi = 60;

// Dark pixels of a picture as a mask.
QList<QBitArray> inkOf(const QImage& picture) {
    const QImage g = picture.convertToFormat(QImage::Format_Grayscale8);
    QList<QBitArray> rows;
    for (int y = 0; y < g.height(); ++y) {
        QBitArray row(g.width());
        const uchar* line = g.constScanLine(y);
        for (int x = 0; x < g.width(); ++x)
            row.setBit(x, line[x] < 160);
        rows << row;
    }
    return rows;
}

// The share of the ink of `a` with no ink of `b` within a pixel or two (0 … 1).
double unmatched(const QList<QBitArray>& a, const QList<QBitArray>& b) {
    int ink = 0, alone = 0;
    const int h = int(qMin(a.size(), b.size()));
    for (int y = 0; y < h; ++y) {
        const int w = int(qMin(a.at(y).size(), b.at(y).size()));
        for (int x = 0; x < w; ++x) {
            if (!a.at(y).testBit(x)) continue;
            ++ink;
            bool near = false;
            for (int dy = -2; dy <= 2 && !near; ++dy)
                for (int dx = -2; dx <= 2 && !near; ++dx) {
                    const int yy = y + dy, xx = x + dx;
                    near = yy >= 0 && yy < h && xx >= 0 && xx < b.at(yy).size() && b.at(yy).testBit(xx);
                }
            alone += !near;
        }
    }
    return ink == 0 ? 1 : double(alone) / ink;
}

// How far the printed page differs from the page as laid out, both drawn at kDpi: the share of
// either's ink that the other lacks, in the printed page's orientation (a printer may turn a
// landscape page onto portrait paper).
double difference(const QString& pdf, int page, const Page& laidOut) {
    QTemporaryDir dir;
    const QString prefix = dir.filePath("page");
    if (!run(tool("pdftoppm"), {"-r", QString::number(kDpi), "-gray", "-singlefile", "-f",
                                QString::number(page), "-l", QString::number(page), pdf, prefix}))
        return 1;
    const QImage printed(prefix + ".pgm");
    const QImage own = printing::renderPage(laidOut, kDpi);
    double best = 1;
    for (int turn : {0, 90, 270}) {
        const QImage mine = own.transformed(QTransform().rotate(turn));
        if (qAbs(mine.width() - printed.width()) > 2 || qAbs(mine.height() - printed.height()) > 2) continue;
        const QList<QBitArray> a = inkOf(printed), b = inkOf(mine);
        best = qMin(best, qMax(unmatched(a, b), unmatched(b, a)));
    }
    return best;
}

} // namespace

class PrinterTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        if (const QString why = cups_.start(); !why.isEmpty()) QSKIP(qPrintable(why));
        // Before anything asks CUPS for its printers: this process talks to the test's server.
        qputenv("CUPS_SERVER", QFile::encodeName(cups_.socket()));
    }

    // A receipt and a report printed from the preview on the queue, chosen in the preview's set-up:
    // each arrives as one job of the pages shown, on their paper, with their figures.
    void receiptAndReportOnTheQueue() {
        QVERIFY(QPrinterInfo::availablePrinterNames().contains(PrivateCups::kQueue));
        const QList<Money> items{Money::fromCents(10000), Money::fromCents(120000), Money::fromCents(5000)};
        const Receipt r{"阳光幼儿园",
                        "2024-05-17",
                        "欧阳娜娜",
                        items + QList<Money>(7, Money()),
                        Money::fromCents(30000),
                        Money::fromCents(105000)};
        const auto receipt = TyestfreportForm::layout(r);
        QVERIFY(receipt);

        TestApp t;
        for (int i = 1; i <= 60; ++i)
            t.insert("其它收支",
                     {{"日期", QStringLiteral("2024-05-%1").arg(1 + i % 28, 2, 10, QLatin1Char('0'))},
                      {"收支项目", QStringLiteral("水电费")},
                      {"类型", QStringLiteral("支出")},
                      {"金额", QVariant::fromValue(Money::fromCents(i * 100 + 5))},
                      {"备注", QStringLiteral("No.%1").arg(202400000 + i)}});
        Dataset ds(t.dm.mainADOC, "book", "select * from [其它收支] order by [编号]");
        ds.open();
        Report rep;
        rep.title = QStringLiteral("其它收支报表");
        rep.columns = {{"日期", "日期", 30, Qt::AlignCenter, ReportColumn::Format::Date},
                       {"收支项目", "收支项目", 40},
                       {"金额", "金额", 30, Qt::AlignRight | Qt::AlignVCenter, ReportColumn::Format::Money},
                       {"备注", "备注", 60}};
        rep.summaryCaption = QStringLiteral("金额合计：");
        rep.sumField = QStringLiteral("金额");
        const PageStore report = layoutReport(rep, ds);
        QVERIFY(report.pageCount() >= 2);

        for (const PageStore* pages : {&*receipt, &report}) {
            PickPrinter pick{QString::fromLatin1(PrivateCups::kQueue), {}};
            QStringList hints;
            TKeltPreview::Services s;
            s.runDialog = [&](QDialog& d) { return pick(d); };
            s.hint = [&](const QString& h) { hints << h; };
            TKeltPreview w(*pages, s);
            w.open();
            w.ToolButton10->click();
            QVERIFY2(pick.listed.contains(PrivateCups::kQueue), qPrintable(pick.listed.join(", ")));
            QCOMPARE(w.printer().printerName(), QString::fromLatin1(PrivateCups::kQueue));
            w.ToolButton11->click();
            QCOMPARE(hints, QStringList());
        }

        // One file per job, in the order printed: the pages as shown, on their paper.
        const QStringList out = cups_.waitForOutputs(2);
        QCOMPARE(out.size(), 2);
        const QString receiptFile = out.at(0), reportFile = out.at(1);
        QCOMPARE(pdfInfo(receiptFile, "Pages"), QStringLiteral("1"));
        QCOMPARE(pdfInfo(reportFile, "Pages"), QString::number(report.pageCount()));
        const QString receiptPaper = pdfInfo(receiptFile, "Page size"); // 210 × 93 mm, either way up
        QVERIFY2(receiptPaper.startsWith("263 x 595") || receiptPaper.startsWith("595 x 263"),
                 qPrintable(receiptPaper));
        QVERIFY2(pdfInfo(reportFile, "Page size").contains("(A4)"),
                 qPrintable(pdfInfo(reportFile, "Page size")));
        for (int p = 1; p <= report.pageCount(); ++p) {
            const double d = difference(reportFile, p, report.pages.at(p - 1));
            QVERIFY2(d < 0.05,
                     qPrintable(QStringLiteral("report page %1: %2 of the ink differs").arg(p).arg(d)));
        }
        const double d = difference(receiptFile, 1, receipt->pages.first());
        QVERIFY2(d < 0.05, qPrintable(QStringLiteral("receipt: %1 of the ink differs").arg(d)));

        // The figures read back as printed: every row's date, amount and number, and the sum. (The
        // Chinese is checked by its ink above: through PostScript a reader may name an ideograph
        // by its radical.)
        const QString text = run(tool("pdftotext"), {"-layout", reportFile, "-"}).value_or(QString());
        for (int i = 1; i <= 60; ++i) {
            const QString line = QStringLiteral("%1.05 No.%2").arg(i).arg(202400000 + i);
            QVERIFY2(text.contains(line), qPrintable(line));
        }
        QVERIFY(text.contains(QStringLiteral("1833.00")));
    }

private:
    PrivateCups cups_;
};

TAZUVE_TEST(PrinterTest)
#include "tst_printer.moc"
