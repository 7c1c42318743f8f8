/*
 * Holds the plug-in name of the integrated antivirus engine.
 */
#include "AvirPluginList.h"

const QString AvirPluginList::valNameMcAfee = QStringLiteral("avir_mcafee");
