/*
 * Builds the library's exceptions and turns thrown ones back into plain results. The named
 * factories go through withText, which takes the wording from ErrorNumber::Text, while Failed
 * prefers the caller's own description. On the catching side Trap converts one call's exception
 * into a StepResult, and RunSteps applies it to a list of steps so that one failure does not stop
 * the rest.
 */
#include "OrbaError.h"

// m_what is made from the member, since the parameter has been moved from by then; this relies on
// m_description being declared before m_what. Keeping the UTF-8 bytes lets what() return a pointer
// that lives as long as the object.
OrbaError::OrbaError(qint32 number, QString source, QString description)
    : m_number(number), m_source(std::move(source)), m_description(std::move(description)),
      m_what(m_description.toUtf8())
{
}

namespace {
// FileNotFound with detail "a.txt" gives "File not found: a.txt"; without a detail, just "File not
// found".
OrbaError withText(qint32 number, const QString &source, const QString &detail = QString())
{
    const QString text = ErrorNumber::Text(number);
    return OrbaError(number, source, detail.isEmpty() ? text : text + QStringLiteral(": ") + detail);
}
} // namespace

// clang-format off
OrbaError OrbaError::InvalidProcedureCall(const QString &source, const QString &detail) { return withText(ErrorNumber::InvalidProcedureCall, source, detail); }
OrbaError OrbaError::Overflow(const QString &source) { return withText(ErrorNumber::Overflow, source); }
OrbaError OrbaError::SubscriptOutOfRange(const QString &source) { return withText(ErrorNumber::SubscriptOutOfRange, source); }
OrbaError OrbaError::TypeMismatch(const QString &source) { return withText(ErrorNumber::TypeMismatch, source); }
OrbaError OrbaError::BadFileName(const QString &source) { return withText(ErrorNumber::BadFileName, source); }
OrbaError OrbaError::FileNotFound(const QString &source, const QString &detail) { return withText(ErrorNumber::FileNotFound, source, detail); }
OrbaError OrbaError::PermissionDenied(const QString &source) { return withText(ErrorNumber::PermissionDenied, source); }
OrbaError OrbaError::PathNotFound(const QString &source, const QString &detail) { return withText(ErrorNumber::PathNotFound, source, detail); }
OrbaError OrbaError::ObjectNotSet(const QString &source) { return withText(ErrorNumber::ObjectNotSet, source); }
OrbaError OrbaError::InvalidUseOfNull(const QString &source) { return withText(ErrorNumber::InvalidUseOfNull, source); }
OrbaError OrbaError::ResourceNotFound(const QString &source, const QString &detail) { return withText(ErrorNumber::ResourceNotFound, source, detail); }
OrbaError OrbaError::CannotCreateObject(const QString &source) { return withText(ErrorNumber::CannotCreateObject, source); }
OrbaError OrbaError::KeyInUse(const QString &source) { return withText(ErrorNumber::KeyInUse, source); }
OrbaError OrbaError::InvalidPicture(const QString &source) { return withText(ErrorNumber::InvalidPicture, source); }
OrbaError OrbaError::WriteFailed(const QString &source, const QString &detail) { return withText(ErrorNumber::WriteFailed, source, detail); }
// clang-format on

OrbaError OrbaError::Failed(const QString &source, const QString &description)
{
    // An empty description falls back to "Unspecified error", so the error is never without a
    // text.
    return description.isEmpty() ? withText(ErrorNumber::Failed, source) : OrbaError(ErrorNumber::Failed, source, description);
}

// OrbaError must be caught before its base std::exception, or its number and source would be lost.
// Something thrown that derives from neither still escapes.
StepResult Trap(const std::function<void()> &fn)
{
    StepResult r;
    try {
        fn();
    } catch (const OrbaError &e) {
        r.number = e.number();
        r.source = e.source();
        r.description = e.description();
        // Zero means success in a StepResult, so an error raised with number 0 and no description
        // would otherwise pass for none.
        if (r.number == 0)
            r.number = ErrorNumber::Failed;
    } catch (const std::exception &e) {
        // source stays empty, as a standard exception names no procedure.
        r.number = ErrorNumber::Failed;
        r.description = QString::fromUtf8(e.what());
    }
    return r;
}

// If the first step fails with 53, the second with 70 and the third succeeds, the result is 70: a
// later failure replaces an earlier one, a success clears nothing. An empty function in the list
// counts as a failure too, since calling it throws std::bad_function_call.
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
