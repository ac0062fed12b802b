#pragma once
#include "DbTypes.h"
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <vector>

class Connection;

namespace Db {
class Session;
struct RowSet;
struct UpdateTarget;
}

// A client-side static recordset: every row is read when it opens, so RecordCount, PageSize,
// AbsolutePage and the end tests work. Fields are found by name without regard to case and hold
// QVariant values (null = QVariant()). A recordset opened with a lock type other than read-only on
// a select of one table can add rows (AddNew, then Update) and change them (set fields, Update):
// a change is written by the table's primary key, or by the row's original values when it has none.
// Errors raise OrbaError.
class Recordset {
public:
    Recordset();
    ~Recordset();
    Recordset(const Recordset &) = delete;
    Recordset &operator=(const Recordset &) = delete;

    // options: -1 or 1 (a statement), 2 or 512 (a table name).
    void Open(const QString &source, Connection &activeConnection, int cursorType = Db::adOpenUnspecified,
              int lockType = Db::adLockUnspecified, int options = -1, const QVariantList &params = {});
    void Close();
    int State() const;
    int CursorType() const;
    int LockType() const;

    bool Eof() const; // past the last row (also when there are no rows)
    bool Bof() const; // before the first row (also when there are no rows)
    void MoveFirst();
    void MoveNext();
    void MovePrevious();
    void MoveLast();
    void Move(int rows);

    int RecordCount() const;
    int AbsolutePosition() const; // 1-based; Db::adPosBOF / adPosEOF outside the rows
    void SetAbsolutePosition(int position);
    int PageSize() const;         // 10 until set
    void SetPageSize(int size);
    int PageCount() const;
    int AbsolutePage() const;     // 1-based page of the current row; Db::adPosBOF / adPosEOF outside
    void SetAbsolutePage(int page); // makes the first row of that page current

    int FieldCount() const;
    QString FieldName(int index) const;
    bool HasField(const QString &name) const;
    // The current row's value; raises when the name is unknown or there is no current row.
    QVariant Fields(const QString &name) const;
    QVariant Fields(int index) const;
    // Changes a field of the current row (or of the row being added); Update writes it.
    void SetField(const QString &name, const QVariant &value);

    void AddNew();
    void Update();
    void CancelUpdate();
    int EditMode() const;

private:
    friend class Connection;
    void adopt(std::unique_ptr<Db::RowSet> rows);
    void requireOpen() const;
    void requireCurrent() const;
    int indexOf(const QString &name) const; // -1 when unknown
    int requireIndex(const QString &name) const;
    void finishPendingEdit();

    std::unique_ptr<Db::RowSet> m_rows;
    std::weak_ptr<Db::Session> m_session;
    int m_pos = 0;             // 0-based current row; -1 before the first, RecordCount past the last
    int m_pageSize = 10;
    int m_cursorType = Db::adOpenForwardOnly;
    int m_lockType = Db::adLockReadOnly;
    int m_editMode = Db::adEditNone;
    std::vector<QVariant> m_edit;  // values of the row being edited or added
    std::vector<bool> m_changed;
};
