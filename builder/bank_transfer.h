// Question banks in and out of the builder: "&Import Questions…" makes a new test from a
// GIFT or Aiken file, "E&xport Test…" writes the open test as one. The rules live in
// plain functions; FrmImportReport (frm_import_report.h) lists every message of an
// import or export.
#pragma once

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

#include "io_status.h"
#include "question.h"

namespace quorvel::builder {

// The file filters of the open and save dialogs.
extern const char* const kBankOpenFilter;
extern const char* const kBankSaveFilter;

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

// Writes the test at `testPath` as the bank at `bankPath`: GIFT unless the name ends in
// ".txt" or ".aiken". Questions the bank cannot take are left out with a message.
BankExport ExportTestToBank(const std::string& testPath, const QString& bankPath);

// `bankPath` with ".gift" added when its name ends in no bank extension.
QString BankPathWithExtension(const QString& bankPath);

}  // namespace quorvel::builder
