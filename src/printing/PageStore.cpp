#include "printing/PageStore.h"

QStringList Page::texts() const {
    QStringList out;
    for (const PageItem& i : items)
        if (i.kind == PageItem::Kind::Text) out << i.text;
    return out;
}

QStringList Page::texts(const QString& role) const {
    QStringList out;
    for (const PageItem& i : items)
        if (i.kind == PageItem::Kind::Text && i.role == role) out << i.text;
    return out;
}

QList<PageItem> Page::itemsOf(const QString& role) const {
    QList<PageItem> out;
    for (const PageItem& i : items)
        if (i.role == role) out << i;
    return out;
}

QList<QStringList> Page::detailRows() const {
    QList<QStringList> out;
    int last = -1;
    for (const PageItem& i : items) {
        if (i.kind != PageItem::Kind::Text || i.role != QLatin1String("detail")) continue;
        if (out.isEmpty() || i.row != last) out.append(QStringList());
        out.last() << i.text;
        last = i.row;
    }
    return out;
}

void PageList::append(const Page& page) {
    if (source_) {
        QList<Page> all;
        for (int i = 0; i < count_; ++i)
            all << source_(i);
        kept_ = std::move(all);
        source_ = {};
        count_ = 0;
    }
    kept_ << page;
}
