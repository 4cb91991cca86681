// Text between Qt and the core: the files' Windows-1252 text and the core's UTF-8 paths.
#pragma once

#include <QString>

#include <string>

namespace quorvel::ui {

// File text (Windows-1252 bytes) to and from Unicode. A character Windows-1252 cannot
// hold becomes "?".
QString FromFileText(const std::string& bytes);
std::string ToFileText(const QString& text);

// A path for the core (UTF-8) and back.
std::string ToPath(const QString& path);
QString FromPath(const std::string& path);

}  // namespace quorvel::ui
