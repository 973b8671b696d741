#pragma once

#include "core/Progress.h"

#include <QDate>

class DMForm;

// Brings [月龄] of every child with a birth date up to date for the given day. Children without a
// birth date keep what is stored. All rows are written in one transaction with one prepared
// statement, run over the children a slice of keys at a time so that the progress moves. Returns
// the number of rows changed; throws DbError (nothing written then).
int updateMonthAges(DMForm& dm, const QDate& today, Progress& progress = Progress::none());
