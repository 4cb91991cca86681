// Tests to print, written for the printing tests, and a readable form of print items.
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <string>
#include <vector>

#include "field_cipher.h"
#include "print_job.h"
#include "test_access.h"
#include "test_record.h"

namespace quorvel::testing {

struct QuestionTexts {
    std::string kind;
    std::string question;
    std::array<std::string, 5> choices;
    std::string answer;
    std::string explanation;
};

// A multiple-choice question with an empty second choice, a true/false question
// without an explanation and a typed-answer question.
inline std::vector<QuestionTexts> ThreeKinds() {
    return {
        {"MULTIPLE", "Capital of France?", {"Paris", "", "Lyon", "Nice", ""}, "Paris",
         "Paris is the capital."},
        {"TRUE/FALSE", "The sky is green.", {"TRUE", "FALSE", "", "", ""}, "FALSE", ""},
        {"TYPED", "Type the number two.", {"2", "", "", "", ""}, "2", "Two."},
    };
}

// A test owned by "Ms Rivera" with the password "Secret", its texts enciphered or plain.
inline void WriteTest(const std::string& path, const std::vector<QuestionTexts>& questions,
                      bool encrypted) {
    const auto shift = [] { return 0.4; };
    const auto store = [&](auto& field, const std::string& text) {
        SetField(field, EncryptField(text, encrypted, shift));
    };
    TestRecord header = NewTestHeader("", "");
    store(header::Owner(header), "Ms Rivera");
    store(header::Password(header), "Secret");
    SetField(header.Options, encrypted ? "00000000010" : "00000000000");
    if (!CreateTestFile(path, header)) throw std::runtime_error("cannot write " + path);
    int number = 0;
    for (const QuestionTexts& texts : questions) {
        TestRecord q{};
        q.Number = static_cast<std::int16_t>(++number);
        store(q.Question, texts.question);
        store(q.Kind, texts.kind);
        store(q.Choice1, texts.choices[0]);
        store(q.Choice2, texts.choices[1]);
        store(q.Choice3, texts.choices[2]);
        store(q.Choice4, texts.choices[3]);
        store(q.Choice5, texts.choices[4]);
        store(q.Answer, texts.answer);
        store(q.Explanation, texts.explanation);
        if (!AppendTestRecord(path, q)) throw std::runtime_error("cannot append to " + path);
    }
}

// "BIU Courier 12 'text'", a "-" for each attribute that is off, and " +" when the next
// item stays on the line.
inline QString Describe(const ui::PrintItem& item) {
    QString flags = QStringLiteral("---");
    if (item.bold) flags[0] = QLatin1Char('B');
    if (item.italic) flags[1] = QLatin1Char('I');
    if (item.underline) flags[2] = QLatin1Char('U');
    return QStringLiteral("%1 %2 %3 '%4'%5")
        .arg(flags, item.fontName, QString::number(item.fontSize), item.text,
             item.endsLine ? QString() : QStringLiteral(" +"));
}

inline QStringList Describe(const QList<ui::PrintItem>& items, qsizetype from = 0,
                            qsizetype count = -1) {
    QStringList described;
    for (const ui::PrintItem& item : items.mid(from, count)) described << Describe(item);
    return described;
}

// The printed lines, each the text of its pieces put together.
inline QStringList LineTexts(const QList<ui::PrintItem>& items) {
    QStringList lines;
    for (const QList<ui::PrintItem>& line : ui::PrintLines(items)) {
        QString text;
        for (const ui::PrintItem& piece : line) text += piece.text;
        lines << text;
    }
    return lines;
}

}  // namespace quorvel::testing
