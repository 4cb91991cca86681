// File text and paths between Qt and the core.
#include "text_conversion.h"

#include "codepage.h"

namespace quorvel::ui {

QString FromFileText(const std::string& bytes) {
    return QString::fromStdString(quorvel::Cp1252ToUtf8(bytes));
}

std::string ToFileText(const QString& text) {
    return quorvel::Utf8ToCp1252(text.toStdString());
}

std::string ToPath(const QString& path) { return path.toStdString(); }

QString FromPath(const std::string& path) { return QString::fromStdString(path); }

}  // namespace quorvel::ui
