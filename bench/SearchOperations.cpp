// The children register's search: from the click to the grid's rows, and to the grid repainted.
#include "Bare.h"
#include "Harness.h"
#include "Register.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <sqlcipher/sqlite3.h>

namespace bench {
namespace {

// Counts the paint events a widget gets while it lives.
struct PaintCount : QObject {
    explicit PaintCount(QWidget* w) : widget(w) { w->installEventFilter(this); }
    ~PaintCount() override { widget->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == widget && e->type() == QEvent::Paint) ++count;
        return false;
    }
    QWidget* widget;
    int count = 0;
};

// The register open, the whole register shown, the name typed: a run is the click on "查询".
Case programSearch(Env& env, bool shown) {
    auto r = std::make_shared<Register>(env.ctx());
    Register* p = r.get();
    QWidget* viewport = p->form().grid()->viewport();
    if (shown) {
        p->form().show();
        QApplication::processEvents();
    }
    return Case{.run =
                    [p, viewport, shown] {
                        p->form().BitBtn1->click();
                        if (!shown) return;
                        // Until the grid has painted its new rows, as the event loop does it.
                        PaintCount painted(viewport);
                        for (int i = 0; i < 100 && painted.count == 0; ++i)
                            QApplication::processEvents();
                        if (painted.count == 0) throw DbError(QStringLiteral("the grid was not repainted"));
                    },
                .beforeEach =
                    [p] {
                        p->form().Edit1->clear();
                        p->form().BitBtn1->click();
                        p->form().Edit1->setText(kSearchText);
                        QApplication::processEvents();
                    },
                .rows = p->rows().recordCount(),
                .keep = r};
}

const Registration searchRegister{{
    .name = QStringLiteral("register search, name contains"),
    .timeTarget = 3,
    .note = QStringLiteral("from the click to the grid's rows"),
    .program = [](Env& env) { return programSearch(env, false); },
    .bare =
        [](Env& env) {
            auto t = std::make_shared<bare::Table>(bare::select(env.bare(), kRegisterSql));
            auto hits = std::make_shared<std::vector<std::size_t>>();
            const int name = t->column("姓名");
            const std::string text = kSearchText.toStdString();
            return Case{.run =
                            [t, hits, name, text] {
                                hits->clear();
                                for (std::size_t i = 0, n = t->rows(); i < n; ++i)
                                    if (t->at(i, std::size_t(name)).text.find(text) != std::string::npos)
                                        hits->push_back(i);
                            },
                        .rows = qint64(t->rows()),
                        .keep = t};
        },
}};

const Registration searchRepainted{{
    .name = QStringLiteral("register search, from the click to the grid repainted"),
    .timeTarget = 2,
    .note = QStringLiteral("against the same search in a window not shown"),
    .program = [](Env& env) { return programSearch(env, true); },
    .bare = [](Env& env) { return programSearch(env, false); },
}};

// A plain Qt table over the bare rows that a search let through: each shown cell's text made from
// its bytes when the view asks for it, the view's own delegate drawing it.
class BareRows : public QAbstractTableModel {
public:
    BareRows(const bare::Table& t, const std::vector<std::size_t>& rows) : t_(t), rows_(rows) {
        for (std::size_t c = 0; c < t.columns.size(); ++c)
            if (t.columns[c] != "编号" && t.columns[c] != "照片") columns_.push_back(c);
    }
    void reset() {
        beginResetModel();
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(rows_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(columns_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole) return {};
        const bare::Cell& c = t_.at(rows_[size_t(index.row())], columns_[size_t(index.column())]);
        return c.type == SQLITE_INTEGER ? QString::number(c.number) : QString::fromStdString(c.text);
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (role != Qt::DisplayRole) return {};
        return o == Qt::Horizontal ? QString::fromStdString(t_.columns[columns_[size_t(section)]])
                                   : QVariant();
    }

private:
    const bare::Table& t_;
    const std::vector<std::size_t>& rows_;
    std::vector<std::size_t> columns_;
};

struct BareGrid {
    explicit BareGrid(bare::Table table) : t(std::move(table)), model(t, hits) {
        view.setModel(&model);
        // As large as the register's grid.
        view.resize(kGridSize);
        view.show();
    }
    bare::Table t;
    std::vector<std::size_t> hits;
    BareRows model;
    QTableView view;
    // The grid of the register window (1000 × 600 with its toolbar and filter bar), measured.
    static constexpr QSize kGridSize{992, 489};
};

const Registration searchBareGrid{{
    .name = QStringLiteral("register search repainted, against a plain Qt grid"),
    .timeTarget = 2,
    .note = QStringLiteral("the bare search shown by a QTableView of the same size"),
    .program = [](Env& env) { return programSearch(env, true); },
    .bare =
        [](Env& env) {
            auto g = std::make_shared<BareGrid>(bare::select(env.bare(), kRegisterSql));
            BareGrid* p = g.get();
            const std::size_t name = std::size_t(p->t.column("姓名"));
            const std::string text = kSearchText.toStdString();
            auto show = [p](auto&& keep) {
                p->hits.clear();
                for (std::size_t i = 0, n = p->t.rows(); i < n; ++i)
                    if (keep(i)) p->hits.push_back(i);
                p->model.reset();
            };
            return Case{.run =
                            [p, show, name, text] {
                                show([&](std::size_t i) {
                                    return p->t.at(i, name).text.find(text) != std::string::npos;
                                });
                                PaintCount painted(p->view.viewport());
                                for (int i = 0; i < 100 && painted.count == 0; ++i)
                                    QApplication::processEvents();
                                if (painted.count == 0)
                                    throw DbError(QStringLiteral("the grid was not repainted"));
                            },
                        .beforeEach =
                            [p, show] {
                                show([](std::size_t) { return true; });
                                QApplication::processEvents();
                            },
                        .rows = qint64(p->t.rows()),
                        .keep = g};
        },
}};

} // namespace
} // namespace bench
