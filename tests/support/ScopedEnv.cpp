#include "ScopedEnv.h"
#include <QFile>

ScopedEnv::ScopedEnv(const char *name) : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name)) {}

ScopedEnv::ScopedEnv(const char *name, const QString &value) : ScopedEnv(name)
{
    Set(value);
}

ScopedEnv::~ScopedEnv()
{
    if (m_had)
        qputenv(m_name, m_old);
    else
        qunsetenv(m_name);
}

void ScopedEnv::Set(const QString &value)
{
    qputenv(m_name, QFile::encodeName(value));
}

void ScopedEnv::Unset()
{
    qunsetenv(m_name);
}
