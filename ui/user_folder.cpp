#include "user_folder.h"

#include <sys/stat.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "paths.h"
#include "services.h"

namespace quorvel::ui {

const char* const kUserFolderOption = "--user-folder";

namespace {

// Copies the regular files and folders under `from` into the empty folder `to`.
bool CopyTree(const QString& from, const QString& to, QString* error) {
    const QDir source(from);
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo entry = it.fileInfo();
        const QString target = QDir(to).filePath(source.relativeFilePath(entry.filePath()));
        if (entry.isDir()) {
            if (!QDir().mkpath(target)) {
                *error = QStringLiteral("The folder %1 could not be created.").arg(target);
                return false;
            }
        } else if (entry.isFile()) {
            if (!QFile::copy(entry.filePath(), target)) {
                *error = QStringLiteral("%1 could not be copied to %2.").arg(entry.filePath(), target);
                return false;
            }
            // Installed files are read-only; the user's copies are theirs to change.
            QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
        }
    }
    return true;
}

}  // namespace

QString UserWorkFolder() {
    QString base = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (base.isEmpty()) base = QDir::homePath();
    return QDir(base).filePath(QStringLiteral("Quorvel"));
}

QString InstalledDataFolder(const QString& programFolder) {
    return QDir::cleanPath(programFolder + QStringLiteral("/../share/quorvel"));
}

bool EnterWorkFolder(const QString& folder, const QString& data, QString* error) {
    const QFileInfo info(folder);
    if (!info.exists()) {
        const QString parent = info.absolutePath();
        if (!QDir().mkpath(parent)) {
            *error = QStringLiteral("The folder %1 could not be created.").arg(parent);
            return false;
        }
        QTemporaryDir partial(QDir(parent).filePath(info.fileName() + QStringLiteral(".partial-XXXXXX")));
        if (!partial.isValid()) {
            *error = QStringLiteral("The folder %1 could not be created.").arg(folder);
            return false;
        }
        if (QFileInfo(data).isDir() && !CopyTree(data, partial.path(), error)) return false;
        // The temporary folder is private to its maker; the work folder gets the access any
        // new folder of the user's gets (their umask: a school may keep score logs private).
        ::chmod(QFile::encodeName(partial.path()).constData(), 0777 & ~CurrentUmask());
        // Another start may have made it meanwhile: then its folder is used, and this copy goes.
        if (!QDir().rename(partial.path(), folder) && !QFileInfo(folder).isDir()) {
            *error = QStringLiteral("The folder %1 could not be created.").arg(folder);
            return false;
        }
    }
    if (!QFileInfo(folder).isDir() || !QDir::setCurrent(folder)) {
        *error = QStringLiteral("The folder %1 could not be opened.").arg(folder);
        return false;
    }
    return true;
}

bool EnterUserWorkFolderIfAsked(const QStringList& arguments) {
    if (!arguments.contains(QLatin1String(kUserFolderOption))) return true;
    QString error;
    if (EnterWorkFolder(UserWorkFolder(), InstalledDataFolder(QCoreApplication::applicationDirPath()), &error))
        return true;
    services().dialogs->message(nullptr, error);
    return false;
}

}  // namespace quorvel::ui
