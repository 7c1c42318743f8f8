/*
 * Holds the rights strings, the user name and the folder names used for public folder access.
 */
#include "FolderGetAcl.h"

// In IMAP ACL a leading plus or minus changes only the listed rights; a string without a sign
// replaces them all.
const QString FolderGetAcl::valAddRightsRead = QStringLiteral("+lr");
const QString FolderGetAcl::valRemRightsRead = QStringLiteral("-lr");
const QString FolderGetAcl::valAddRightsAdmin = QStringLiteral("lrswicda");
const QString FolderGetAcl::valRemRightsAdmin = QStringLiteral("");
const QString FolderGetAcl::valAnyoneUser = QStringLiteral("anyone");
const QString FolderGetAcl::valRightsList = QStringLiteral("l");
const QString FolderGetAcl::valRightsRead = QStringLiteral("r");
const QString FolderGetAcl::publicFolder = QStringLiteral("#public");
const QString FolderGetAcl::publicFolderDomain = QStringLiteral("#public@%1");
