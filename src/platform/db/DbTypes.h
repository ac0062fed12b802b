#pragma once
// The cursor, lock and state values callers pass, numbered as the host's data-access objects number them.
namespace Db {

enum ObjectState : int { adStateClosed = 0, adStateOpen = 1 };
enum CursorLocation : int { adUseServer = 2, adUseClient = 3 };
enum CursorType : int {
    adOpenUnspecified = -1, adOpenForwardOnly = 0, adOpenKeyset = 1, adOpenDynamic = 2, adOpenStatic = 3
};
enum LockType : int {
    adLockUnspecified = -1, adLockReadOnly = 1, adLockPessimistic = 2, adLockOptimistic = 3,
    adLockBatchOptimistic = 4
};
enum EditMode : int { adEditNone = 0, adEditInProgress = 1, adEditAdd = 2 };
// AbsolutePage outside the rows.
enum PositionEnum : int { adPosUnknown = -1, adPosBOF = -2, adPosEOF = -3 };

} // namespace Db
