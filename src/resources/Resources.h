#pragma once
#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

// The library's own pictures, drawn at build time and compiled in. Names and types are
// matched without regard to letter case.
// "CUSTOM": icons BALANCE BASEINFO BOSSREPORT DEFAULT EDITACCT ENTERVOUCHER LOOKLDG REPORT SEQBOOK;
//   PNG BILL ONLINEQUESTION REMOTEASSIST ONLINESERVICE1..4; JPEG CANCEL GO LCTBG PAUSE; cursor CUR_HAND.
// "BITMAP" (BMP files): add_btn APP_BG DOWNCLOSE star SEARCH1 SEARCH2 add del shortcut01..03 BG_LEFT
//   WHITE; the tab bar's imgBackTitle0 imgBackTitle1 imgSelected0 imgSelected1 imgSplit imgOther;
//   the download list's DLVIEW_W DLVIEW_D DLVIEW_S DLVIEW_F DLVIEW_R.
// "ICON": "101", the hand cursor as an icon.
namespace Resources {

// The stored bytes of a resource, or an empty array when there is none.
QByteArray Bytes(const QString &name, const QString &type);
bool Exists(const QString &name, const QString &type);

// The resource decoded as a picture (null when missing or not a picture).
QImage Picture(const QString &name, const QString &type);

// Every resource name of a type, upper-cased, sorted.
QStringList Names(const QString &type);

} // namespace Resources
