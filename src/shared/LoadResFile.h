#pragma once
#include <QString>
#include <QVariant>

// What LoadResFile hands back.
enum LoadResMode : int {
    ResPicture = 1,        // a picture (QImage); the temporary file is deleted
    ResPath = 2,           // the file's path (QString); the file is kept
    ResBytes = 3,          // the stored bytes (QByteArray); the file is deleted (any mode but 1, 2, 4)
    ResPictureAndPath = 4, // a picture, and the path through outPath; the file is kept
};

// Writes the library's resource (name, type) to "<temporary folder>/$<name>.<ext>", overwriting,
// and returns it in the form the mode asks for. A "png" extension loads the picture through the
// decoder road at its natural size (a null QImage when it does not decode); any other extension
// uses the platform loader, which raises for a file that is no picture. The result is an
// invalid QVariant when no file could be written. Nothing is caught here: a missing resource
// raises ResourceNotFound (326), a failed write WriteFailed (3004).
QVariant LoadResFile(const QString &resName, const QString &resType, const QString &ext, int mode,
                     QString *outPath = nullptr);

// LoadResFile for a caller that can go on without the file (a page's own pictures and icons): when
// the temporary folder takes no file (full, missing, not writable) the picture is decoded from the
// library's own bytes, a path comes back empty, and the page keeps working. Other errors raise.
QVariant LoadResFileTolerant(const QString &resName, const QString &resType, const QString &ext, int mode,
                             QString *outPath = nullptr);

// The folder temporary files go to, without a trailing separator: TEMP when set, else a private
// folder of the user (mode 700) in the user's cache folder.
QString ResTempFolder();
