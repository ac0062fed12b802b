#pragma once
#include "ErrorNumbers.h"
#include <QString>
#include <exception>
#include <functional>

// The one exception type of the library: an error travels up to the nearest procedure that traps it.
class OrbaError : public std::exception {
public:
    OrbaError(qint32 number, QString source, QString description);
    qint32 number() const { return m_number; }
    const QString &source() const { return m_source; }
    const QString &description() const { return m_description; }
    const char *what() const noexcept override { return m_what.constData(); }

    // The library's errors by name, each with its number's text; a detail, when given, follows
    // the text after ": " (a path, a name, what the system said).
    static OrbaError InvalidProcedureCall(const QString &source, const QString &detail = QString());
    static OrbaError Overflow(const QString &source);
    static OrbaError SubscriptOutOfRange(const QString &source);
    static OrbaError TypeMismatch(const QString &source);
    static OrbaError BadFileName(const QString &source);
    static OrbaError FileNotFound(const QString &source, const QString &detail = QString());
    static OrbaError PermissionDenied(const QString &source);
    static OrbaError PathNotFound(const QString &source, const QString &detail = QString());
    static OrbaError ObjectNotSet(const QString &source);
    static OrbaError InvalidUseOfNull(const QString &source);
    static OrbaError ResourceNotFound(const QString &source, const QString &detail);
    static OrbaError CannotCreateObject(const QString &source);
    static OrbaError KeyInUse(const QString &source);
    static OrbaError InvalidPicture(const QString &source);
    static OrbaError WriteFailed(const QString &source, const QString &detail);
    // The number every layer below uses for a failure it describes itself (libcurl, SQLite).
    static OrbaError Failed(const QString &source, const QString &description);

private:
    qint32 m_number;
    QString m_source;
    QString m_description;
    QByteArray m_what;
};

// Runs each step in turn; an OrbaError of one step is swallowed and the next step runs.
// Returns the last error met (number 0 when none).
struct StepResult {
    qint32 number = 0;
    QString source; // the raising procedure's name, when it gave one
    QString description;
    bool failed() const { return number != 0 || !description.isEmpty(); }
};
StepResult RunSteps(std::initializer_list<std::function<void()>> steps);

// Runs fn; any OrbaError or std::exception is turned into a StepResult instead of escaping.
StepResult Trap(const std::function<void()> &fn);
