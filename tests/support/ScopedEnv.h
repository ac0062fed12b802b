#pragma once
#include <QByteArray>
#include <QString>

// Sets or clears an environment variable for one scope and puts the old state back when the
// scope ends, also when an assertion ends the test early.
class ScopedEnv {
public:
    explicit ScopedEnv(const char *name);
    ScopedEnv(const char *name, const QString &value); // set at once
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv &) = delete;
    ScopedEnv &operator=(const ScopedEnv &) = delete;
    void Set(const QString &value); // in the file-name encoding, as a path is
    void Unset();

private:
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};
