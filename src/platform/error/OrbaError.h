#pragma once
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

    // Well-known error numbers.
    enum : qint32 {
        TypeMismatch = 13,
        InvalidUseOfNull = 94,
        ObjectRequired = 424,
        InvalidProcedureCall = 5,
        FileNotFound = 53,
        PathNotFound = 76,
        DatabaseError = -2147467259, // 0x80004005, what the database layer raises
    };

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
    QString description;
    bool failed() const { return number != 0 || !description.isEmpty(); }
};
StepResult RunSteps(std::initializer_list<std::function<void()>> steps);

// Runs fn; any OrbaError or std::exception is turned into a StepResult instead of escaping.
StepResult Trap(const std::function<void()> &fn);
