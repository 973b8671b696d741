#pragma once

#include <QDate>

class DMForm;

// Brings [月龄] of every child with a birth date up to date for the given day. Children without a
// birth date keep what is stored. All rows are written in one transaction with one prepared
// statement. Returns the number of rows changed; throws DbError (nothing written then).
int updateMonthAges(DMForm& dm, const QDate& today);
