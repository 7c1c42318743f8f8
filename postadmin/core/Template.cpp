#include "Template.h"

const QString Template::nameAuthorizationSHA = QStringLiteral("pwd.sha");
