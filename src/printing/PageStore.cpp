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
