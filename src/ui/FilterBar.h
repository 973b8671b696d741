#pragma once

#include "data/Filter.h"

#include <QDate>
#include <QList>
#include <QWidget>

class DateEdit;
class Messages;
class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;

// The filter bar of a list window, left to right: an optional period ("查询日期：" from "至" to),
// pick lists whose first entry means "all", text boxes matched as contained, number boxes matched
// exactly, and the "查询" button. Each box stays with its caption, and what does not fit the
// window's width goes on to the next line. filter() is the typed condition of what the boxes
// show; the operator's text is only ever a condition's value.
class FilterBar : public QWidget {
    Q_OBJECT
public:
    explicit FilterBar(QWidget* parent = nullptr);

    // The period over a date column, both days included; its boxes are DateEdit1 and DateEdit2.
    void addPeriod(const QString& column, const QString& caption = QStringLiteral("查询日期："));
    // A pick list (no typing) over column; its first entry ("所有班级") asks nothing.
    QComboBox* addPick(const QString& objectName, const QString& caption, const QString& column);
    // A text box: column contains the trimmed text, taken literally; empty asks nothing.
    QLineEdit* addContains(const QString& objectName, const QString& caption, const QString& column);
    // A box of digits: column equals the whole number typed; empty asks nothing.
    QLineEdit* addNumber(const QString& objectName, const QString& caption, const QString& column);
    // Any other widget, with its caption.
    void addWidget(const QString& caption, QWidget* field);
    // The "查询" button; Enter in a text box presses it too.
    QPushButton* addQueryButton(const QString& objectName = QStringLiteral("BitBtn1"));

    DateEdit* DateEdit1 = nullptr;
    DateEdit* DateEdit2 = nullptr;

    bool hasPeriod() const { return DateEdit1 != nullptr; }
    const QString& periodColumn() const { return periodColumn_; }
    void setPeriod(const QDate& from, const QDate& to);
    QDate from() const;
    QDate to() const;
    // Empties the text boxes and puts the pick lists on their first entry.
    void clearChoices();

    // The period's boxes must hold dates: else the message, the focus in the box, false.
    bool validate(Messages& messages) const;
    // The period alone, and everything the bar shows.
    Filter periodFilter() const;
    Filter filter() const;

signals:
    // "查询" pressed, or Enter in one of the text boxes.
    void queried();

private:
    enum class Kind { Pick, Contains, Number };
    struct Part {
        Kind kind;
        QString column;
        QWidget* box;
    };
    QLineEdit* addLine(const QString& objectName, const QString& caption);
    // A caption and its box (or the period's boxes), kept together on one line.
    QHBoxLayout* group();
    QLayout* layout_;
    QString periodColumn_;
    QList<Part> parts_;
};
