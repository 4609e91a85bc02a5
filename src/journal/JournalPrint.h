#pragma once

#include "platform/GridReport.h"

#include <QString>

class QObject;

namespace tolvane {

class JournalModel;
class Printing;
class Prompter;

// What every printed page of a journal shares: the title (the unit's name and "出纳明细账") and the
// subtitle's start (the period's start, "至" and the date of the period's last record).
struct JournalPrintHeading
{
    QString title;
    QString subtitleStart;
    QString readFailure; // what could not be read of the last record, "" when all could

    static JournalPrintHeading of(JournalModel &journal);
};

// Page p of the journal (1..journalPageCount), as the journal window pages it, laid out for print: the title
// and the subtitle with the page number over all columns, the column titles without blanks, the page's rows
// and its subtotal row as the list shows them, with the widths, alignments, text sizes, borders and page
// settings of the journal's print. Reads the journal's records; the page the journal shows stays. failure,
// when given, receives what could not be read of the page's records (the page then is not what they hold).
GridReport buildJournalPrintPage(
    JournalModel &journal, const JournalPrintHeading &heading, qint64 page, QString *failure = nullptr);

// Every page of the journal in one print job (one dialog, with its preview), over the window; a journal
// without records prints nothing. A print that fails is reported with what failed; records that cannot be
// read stop it before the pages go out. The page the journal shows stays as it was, and nothing is written.
void printAllJournalPages(JournalModel &journal, Printing &printing, QObject *window, Prompter &prompter);

} // namespace tolvane
