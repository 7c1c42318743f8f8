#pragma once

#include <QPixmap>
#include <QString>

// The launcher's product table: display name, administration port, icons
// and bookmark-file suffix of each product id (1 to 11), and back; and the
// rules for bookmark names.

inline constexpr int firstProductId = 1;
inline constexpr int lastProductId = 11;
inline constexpr int postbayProductId = 2;

// "Vardo Postbay" for product 2, the translated "Unknown application" else.
QString applicationName(int appId);
// The default administration port (44337 for product 2), 0 when unknown.
int applicationPort(int appId);
QPixmap applicationIconSmall(int appId);
QPixmap applicationIconLarge(int appId);
// "bvpb" for product 2 (no dot); a null text for an unknown id.
QString bookmarkSuffix(int appId);
// The product id of a display name or of a suffix, compared exactly; 0 when none.
int applicationId(const QString& name);
int appIdFromSuffix(const QString& suffix);

// Whether the file name ends with a product's bookmark suffix, letter case
// ignored; no dot is needed before the suffix.
bool isBookmarkFile(const QString& fileName);

// The product id of a bookmark file name of the form "<name>.<suffix>"
// (suffix letter case ignored, at least one character before the dot), and
// the name before the dot; 0 when the file name has no such form.
int bookmarkFileProduct(const QString& fileName, QString* name = nullptr);

// Whether the name can be a bookmark's file name: not empty; no "/", "\",
// NUL or other control character; not "." or ".." and not beginning with
// "."; at most 200 bytes in UTF-8.
bool isUsableBookmarkName(const QString& name);

// Checks a bookmark name typed by the user; shows a warning box and returns
// false when it cannot be a file name. An empty name passes: the dialogs
// check emptiness themselves.
bool checkBookmarkName(const QString& name);
