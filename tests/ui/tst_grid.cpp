#include "TestApp.h"
#include "TestMain.h"

#include "data/Dataset.h"
#include "data/Schema.h"
#include "ui/DatasetModel.h"
#include "ui/ListGrid.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

// The list grid over its dataset: other rows under the same columns keep the grid's column set-up
// and show the cursor row; the model stays consistent through every change.
class ListGridTest : public QObject {
    Q_OBJECT
private slots:
    void rowsChangeUnderTheColumnSetUp() {
        TestApp t;
        for (const char* n : {"小明", "明明", "小红", "小刚"})
            t.insert("学生档案", {{"姓名", QString::fromUtf8(n)}, {"照片", "/tmp/x.png"}});
        Dataset& ds = t.dm.ADODS_xsda;
        ListGrid g(ds);
        QAbstractItemModelTester tester(g.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        ds.open();
        g.setUpColumns({"编号", "照片"}, {{"姓名", 123}});
        const int name = ds.fieldIndex("姓名"), photo = ds.fieldIndex("照片"), key = ds.fieldIndex("编号");
        auto setUpKept = [&] {
            QCOMPARE(g.columnWidth(name), 123);
            QVERIFY(g.isColumnHidden(photo));
            QVERIFY(g.isColumnHidden(key));
        };

        ds.applyFilter(Filter().addContains("姓名", "明"), true);
        QCOMPARE(g.model()->rowCount(), 2);
        setUpKept();
        QCOMPARE(g.currentIndex().row(), 0);

        // A save leaves the cursor where it was, and the grid shows it there.
        ds.moveTo(1);
        ds.edit();
        ds.setField("姓名", "明明明");
        ds.post();
        QCOMPARE(g.currentIndex().row(), 1);
        QCOMPARE(g.model()->index(1, name).data().toString(), QStringLiteral("明明明"));

        ds.remove();
        QCOMPARE(g.model()->rowCount(), 1);
        ds.applyFilter(Filter().addContains("姓名", "没有"), true);
        QCOMPARE(g.model()->rowCount(), 0);
        ds.applyFilter({}, false);
        QCOMPARE(g.model()->rowCount(), 3);
        setUpKept();

        // Reopened, the columns are laid out again with the same set-up.
        ds.close();
        QCOMPARE(g.model()->columnCount(), 0);
        ds.open();
        QCOMPARE(g.model()->rowCount(), 3);
        setUpKept();
    }

    // The grid hands its header the titles' sizes, each laid out once for the run: the header is as
    // high as when it lays every title out itself, and the columns without a given width as wide.
    void titlesMeasuredOnceLookTheSame() {
        TestApp t;
        // As the start-up does while the sign-in waits.
        ListGrid::measureTitles(schema::columnNames());
        for (Dataset* ds : {&t.dm.ADODS_xsda, &t.dm.ADODS_userinfo}) {
            ds->open();
            ListGrid grid(*ds);
            grid.setUpColumns();
            QStandardItemModel plain(0, ds->fieldCount());
            for (int c = 0; c < ds->fieldCount(); ++c)
                plain.setHorizontalHeaderItem(c, new QStandardItem(ds->fieldName(c)));
            QTableView view;
            view.setModel(&plain);
            view.setColumnHidden(ds->fieldIndex("编号"), true);
            QCOMPARE(grid.horizontalHeader()->sizeHint().height(),
                     view.horizontalHeader()->sizeHint().height());
            for (int c : grid.visibleColumns())
                QCOMPARE(grid.columnWidth(c),
                         qMax(80, grid.fontMetrics().horizontalAdvance(ds->fieldName(c)) + 30));
        }
    }
};
TAZUVE_TEST(ListGridTest)

#include "tst_grid.moc"
