#pragma once
// Small helpers of the installation class: path pieces, product-code families, host objects
// reached by name that must be there.
#include <QString>
#include <memory>

class HostData;
class HostFrame;
class HostLogin;
class HostTab;

namespace Install {

// The native separator; rules about one trailing separator also accept "\".
inline const QString Sep = QStringLiteral("/");
bool EndsWithSeparator(const QString &path);

// A single folder or file name that cannot climb out of or reach past its parent folder.
bool IsSafePathSegment(const QString &name);

// True when a file (not a folder) exists at path.
bool FileExists(const QString &path);
// True when folder holds a file of that name, letter case ignored as on the host's file system.
bool FileExistsAnyCase(const QString &folder, const QString &name);

// PXB-01 to PXB-05.
bool IsTradeLineCode(const QString &code, Qt::CaseSensitivity cs);
// PXB-01 to PXB-05 and PXC-01, upper-cased: the products that list functions through modules.
bool IsModuleFormCode(const QString &code);
// The application type of a module-form product: 1 for PXB-01, 2 for PXB-02, 4 for the others.
int ModuleAppType(const QString &code);

// Members of the host reached by name; a missing object is the host runtime's error 91.
std::shared_ptr<HostLogin> RequireLogin(HostFrame &frame);
std::shared_ptr<HostData> RequireData(HostFrame &frame);
std::shared_ptr<HostTab> RequirePage(HostFrame &frame, const QString &name);
[[noreturn]] void ThrowObjectNotSet();

} // namespace Install
