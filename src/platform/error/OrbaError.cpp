#include "OrbaError.h"

OrbaError::OrbaError(qint32 number, QString source, QString description)
    : m_number(number), m_source(std::move(source)), m_description(std::move(description)),
      m_what(m_description.toUtf8())
{
}

StepResult Trap(const std::function<void()> &fn)
{
    StepResult r;
    try {
        fn();
    } catch (const OrbaError &e) {
        r.number = e.number();
        r.description = e.description();
        if (r.number == 0)
            r.number = OrbaError::DatabaseError;
    } catch (const std::exception &e) {
        r.number = OrbaError::DatabaseError;
        r.description = QString::fromUtf8(e.what());
    }
    return r;
}

StepResult RunSteps(std::initializer_list<std::function<void()>> steps)
{
    StepResult last;
    for (const auto &step : steps) {
        StepResult r = Trap(step);
        if (r.failed())
            last = r;
    }
    return last;
}
