#pragma once
#include <QByteArray>
#include <QString>

// The "config.xml" at the top of an unpacked app package:
//   <?xml version="1.0" encoding="UTF-8"?>
//   <app id="APPID" caption="Caption" version="1.0"><entry>relative/path/of/main/file</entry></app>
// Root element "app" with non-empty "id" and "caption"; "version" and <entry> are optional.
struct AppConfig {
    QString id, caption, version, entry;

    // False, with the reason in *why, for a missing or unreadable file, text that is not
    // well-formed XML, another root element, a missing id or caption, or an entry that is not a
    // path inside the package (absolute, or climbing out with "..").
    static bool Read(const QString &path, AppConfig *out, QString *why = nullptr);
    // The file's text for these values, each escaped for XML; no <entry> when entry is empty.
    QByteArray ToXml() const;
};
