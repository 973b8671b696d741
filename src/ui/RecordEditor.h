#pragma once

#include "data/Dataset.h"
#include "ui/EntryWindow.h"

// An editor of one kind of record: "增加" fills the boxes from an empty record (blank()), "修改" from the
// list's current row, and remembers which row a change writes to. The window supplies how its
// boxes are read into a record (values) and filled from one (fill).
template <class T> class RecordEditor : public EntryWindow {
public:
    using EntryWindow::EntryWindow;

    virtual T values() const = 0;
    virtual void fill(const T& r) = 0;

    bool prepareAdd() override {
        fill(blank());
        showBeginnings();
        AddMode = true;
        EditBh = 0;
        return true;
    }
    bool prepareEdit(const Dataset& row) override {
        fill(read(row));
        showBeginnings();
        EditBh = row.field(QStringLiteral("编号")).toLongLong();
        AddMode = false;
        return true;
    }

protected:
    // What "增加" starts from: an empty record, or the defaults of a booking (today, a remark).
    virtual T blank() const { return T{}; }
    // The record of a row; a record type read otherwise overrides it.
    virtual T read(const Dataset& row) const {
        if constexpr (requires { T::fromRow(row); })
            return T::fromRow(row);
        else
            return T{};
    }
};
