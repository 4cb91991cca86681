// The work folder of a program started from the applications menu. Both programs take
// every path from their working folder; started with --user-folder, a program first
// enters a folder of the user's own, made and seeded with the sample tests, pictures,
// sounds and help pages the first time. Started without it, nothing changes.
#pragma once

#include <QString>
#include <QStringList>

namespace quorvel::ui {

// The option that asks for the user's work folder.
extern const char* const kUserFolderOption;

// The user's documents folder (as the desktop's user folders say, else the home
// folder) + "/Quorvel".
QString UserWorkFolder();

// The installed data that seeds it: share/quorvel beside the program's bin folder.
QString InstalledDataFolder(const QString& programFolder);

// Makes `folder` from a copy of `data` unless it exists (a later start changes nothing
// there: an edited file stays edited, a deleted one stays deleted), then makes it the
// working folder. The copy is made beside it and renamed into place, so a start that
// fails halfway leaves no half-seeded folder behind. False with `error` set on failure.
bool EnterWorkFolder(const QString& folder, const QString& data, QString* error);

// When `arguments` hold kUserFolderOption: enters the user's work folder, seeded from
// the data installed beside the program. Shows what went wrong and returns false when
// it could not; true otherwise (also without the option).
bool EnterUserWorkFolderIfAsked(const QStringList& arguments);

}  // namespace quorvel::ui
