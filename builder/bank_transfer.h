// Question banks in and out of the builder: "&Import Questions…" makes a new test from a
// GIFT, Aiken or Moodle XML file, "E&xport Test…" writes the open test as one of those or
// as a QTI 1.2 or QTI 2.1 package. The rules live in
// plain functions; FrmImportReport (frm_import_report.h) lists every message of an
// import or export.
#pragma once

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

#include "interchange.h"
#include "io_status.h"
#include "question.h"

namespace quorvel::builder {

// The file filters of the open and save dialogs; the save dialog's filters name the
// formats, one each.
extern const char* const kBankOpenFilter;
QString BankSaveFilter();

// What a bank file gave: its questions and every message, "line 7: …" each.
struct BankImport {
    std::vector<QuestionValues> questions;
    QStringList messages;
    QString failure;  // the file could not be read or its format is not known
};

// Reads the bank at `path` (the format from its name) for a new, plain test: a text
// longer than its field skips its question.
BankImport ImportBankFile(const QString& path);

// Writes `questions` after the header of the new, plain test at `testPath`, numbered
// from 1. The test is replaced whole, or left as it was.
IoStatus AddImportedQuestions(const std::string& testPath, const std::vector<QuestionValues>& questions);

struct BankExport {
    int count = 0;  // questions written
    QStringList messages;
    QString failure;
};

// Writes the test at `testPath` as the bank or package at `bankPath`, in `format`; a
// package takes the test's name as its title and the test's setting for shuffling the
// choices. Questions the bank cannot take are left out with a message.
BankExport ExportTestToBank(const std::string& testPath, const QString& bankPath, BankFormat format);

// The format an export writes and the file it goes to, from the save dialog's answer.
// A filter the user picked (not the one proposed) names the format: a name ending in
// another format's extension gets the filter's instead, a name with none gets it added.
// With the proposed filter left as it was, the name's extension tells the format (.gift,
// .txt, .aiken, .xml; a ".zip" is the proposed package format, or QTI 1.2), and a name
// with none of those gets the filter's extension.
struct ExportTarget {
    QString path;
    BankFormat format = BankFormat::Gift;
};
ExportTarget ExportTargetFor(const QString& chosenPath, const QString& chosenFilter,
                             const QString& proposedFilter);

// The save dialog's filter for a format, and the extension its files take.
QString SaveFilterFor(BankFormat format);
QString ExtensionFor(BankFormat format);

}  // namespace quorvel::builder
